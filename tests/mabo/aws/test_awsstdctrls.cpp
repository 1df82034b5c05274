// The standard controls on the headless back end: a form holding every one
// of them (peer kinds, translated and untranslated texts, handler texts,
// pages), data documents loaded into and saved from every bound kind, the
// sizes, and the events the back end raises.
#include <gtest/gtest.h>

#include "stdsupport.h"

using namespace aws;
using namespace stdtest;
using formtest::parse;
using formtest::Recorder;
using formtest::xml;
using mabo::string;
using mabo::XMLNode;

namespace {

const char* ALLCONTROLS =
    "<window rep.name='form.all' text='$title'>"
    "<label name='lab' text='$save' root='@caption'/>"
    "<wraplabel name='wrap' text='$open-file now'/>"
    "<edit name='ed' text='$save stays' root='@name' onchange='edited()'/>"
    "<memo name='mem' text='$save too' root='notes/@' onchange='typed()'/>"
    "<button name='btn' text='$save' onclick='pressed()' hint='$open-file'/>"
    "<checkbox name='chk' text='$save' checked='1' onclick='ticked()' root='flags/@on'/>"
    "<radiogroup name='radio' text='$save' items='$save;two;three' cur='1' onchange='picked()' root='@choice'/>"
    "<pagecontrol name='pages' root='pages' onchange='paged()'>"
    "<page name='p1' text='$save'><edit name='inpage' root='@inner'/></page>"
    "<label name='ignored' text='not a page'/>"
    "<page name='p2' text='Second'><checkbox name='pagebox' root='@box'/></page>"
    "</pagecontrol>"
    "<trackbar name='track' min='-5' max='10' frequency='2' cur='3' root='@pos' onchange='slid()'/>"
    "<groupbox name='group' text='$save' root='group'><checkbox name='ingroup' root='@c'/></groupbox>"
    "<place name='place'><edit name='inplace' root='@p'/></place>"
    "<scrollbox name='scroll' onvscroll='never()'><wraplabel name='inscroll' text='x'/></scrollbox>"
    "</window>";

struct StdControls : FormFixture {};

}  // namespace

TEST_F(StdControls, AFormOfEveryControlReachesThePeers) {
  Language lang("save=ulozit\nopen-file=otevrit soubor\ntitle=Hlavni\n");
  Window* w = load(ALLCONTROLS);
  EXPECT_EQ(w->gettext(), "Hlavni");

  struct {
    const char* name;
    const char* kind;
    const char* text;  // what the peer shows
  } cases[] = {
      // Captions are translated ...
      {"lab", "Label", "ulozit"},
      {"wrap", "WrapLabel", "otevrit soubor now"},
      {"btn", "Button", "ulozit"},
      {"chk", "CheckBox", "ulozit"},
      {"radio", "RadioGroup", "ulozit"},
      {"p1", "PageSheet", "ulozit"},
      {"p2", "PageSheet", "Second"},
      {"group", "GroupBox", "ulozit"},
      // ... what the user edits is not.
      {"ed", "Edit", "$save stays"},
      {"mem", "Memo", "$save too"},
      {"pages", "PageControl", ""},
      {"track", "TrackBar", ""},
      {"place", "Place", ""},
      {"scroll", "ScrollBox", ""},
  };
  for (auto& c : cases) {
    Control* control = form->search(c.name);
    ASSERT_NE(control, nullptr) << c.name;
    awh::Peer* p = peerof(control);
    EXPECT_STREQ(awh::kindname(p->kind), c.kind) << c.name;
    EXPECT_EQ(p->text, c.text) << c.name;
  }
  EXPECT_EQ(peerof(form->search("btn"))->hint, "otevrit soubor");
  // Radio-group items pass unchanged, one per line.
  RadioGroup* radio = find<RadioGroup>(*form, "radio");
  EXPECT_EQ(radio->getitems(), "$save\ntwo\nthree");
  EXPECT_EQ(radio->getcur(), 1);
  EXPECT_TRUE(find<CheckBox>(*form, "chk")->getchecked());
  TrackBar* track = find<TrackBar>(*form, "track");
  EXPECT_EQ(track->getmin(), -5);
  EXPECT_EQ(track->getmax(), 10);
  EXPECT_EQ(track->getfrequency(), 2);
  EXPECT_EQ(track->getcur(), 3);
  EXPECT_FALSE(peerof(track)->vertical);

  // Handler texts, each under its own event.
  EXPECT_EQ(find<Edit>(*form, "ed")->onchange.text, "edited()");
  EXPECT_EQ(find<Memo>(*form, "mem")->onchange.text, "typed()");
  EXPECT_EQ(find<Button>(*form, "btn")->onclickhandler.text, "pressed()");
  EXPECT_EQ(find<CheckBox>(*form, "chk")->onclick.text, "ticked()");
  EXPECT_EQ(radio->onchange.text, "picked()");
  EXPECT_EQ(find<PageControl>(*form, "pages")->onchange.text, "paged()");
  EXPECT_EQ(track->onchange.text, "slid()");
  // The scroll handlers are never read from the form.
  EXPECT_EQ(find<ScrollBox>(*form, "scroll")->onvscrollhandler.text, "");

  // Pages: only "page" elements, owned by the page control, in tab order,
  // each with its own children and the form among its receivers.
  PageControl* pages = find<PageControl>(*form, "pages");
  mabo::TCntVec<PageSheet*> sheets;
  pages->getpages(sheets);
  ASSERT_EQ(sheets.count(), 2);
  EXPECT_EQ(sheets[0]->name, "p1");
  EXPECT_EQ(sheets[1]->name, "p2");
  EXPECT_EQ(sheets[0]->owner, pages);
  EXPECT_EQ(form->search("ignored"), nullptr);
  EXPECT_EQ(form->search("inpage")->getparent(), sheets[0]);
  EXPECT_GE(sheets[0]->handlers.find(form), 0);

  // Children of the containers sit inside them.
  EXPECT_EQ(form->search("ingroup")->getparent(), form->search("group"));
  EXPECT_EQ(form->search("inplace")->getparent(), form->search("place"));
  EXPECT_EQ(form->search("inscroll")->getparent(), form->search("scroll"));
}

TEST_F(StdControls, DataRoundTripThroughEveryBoundKind) {
  Language lang("greeting=ahoj\n");
  Window* w = load(ALLCONTROLS);
  XMLNode data = xml(
      "<data caption='$greeting' name='Anna' choice='2' pos='7'>"
      "<notes>line one</notes><flags on='0'/>"
      "<pages inner='in page' box='1'/>"
      "<group c='1'/>"
      "</data>");
  data.setvar("p", "placed");
  w->loaddata(data);
  EXPECT_EQ(find<Label>(*form, "lab")->gettext(), "ahoj");  // translated
  EXPECT_EQ(find<Edit>(*form, "ed")->gettext(), "Anna");
  EXPECT_EQ(find<Memo>(*form, "mem")->gettext(), "line one");
  EXPECT_FALSE(find<CheckBox>(*form, "chk")->getchecked());
  EXPECT_EQ(find<RadioGroup>(*form, "radio")->getcur(), 2);
  EXPECT_EQ(find<TrackBar>(*form, "track")->getcur(), 7);
  EXPECT_EQ(find<Edit>(*form, "inpage")->gettext(), "in page");
  EXPECT_TRUE(find<CheckBox>(*form, "pagebox")->getchecked());
  EXPECT_TRUE(find<CheckBox>(*form, "ingroup")->getchecked());
  EXPECT_EQ(find<Edit>(*form, "inplace")->gettext(), "placed");

  // What the user changes is what comes back.
  find<Edit>(*form, "ed")->settext("Bara");
  find<Memo>(*form, "mem")->settext("two\nlines");
  find<CheckBox>(*form, "chk")->setchecked(true);
  find<RadioGroup>(*form, "radio")->setcur(0);
  find<TrackBar>(*form, "track")->setcur(-2);
  find<Edit>(*form, "inpage")->settext("changed");
  find<CheckBox>(*form, "pagebox")->setchecked(false);
  XMLNode saved = xml("<data/>");
  w->savedata(saved);
  // A label saves nothing; missing elements are made.
  EXPECT_EQ(written(saved),
            "<data name=\"Bara\" choice=\"0\" pos=\"-2\" p=\"placed\">\n"
            "<notes>\ntwo\nlines\n</notes>\n"
            "<flags on=\"1\"/>\n"
            "<pages inner=\"changed\" box=\"0\"/>\n"
            "<group c=\"1\"/>\n"
            "</data>\n");

  // Loading the saved document gives the same controls back.
  XMLNode again = xml("<data/>");
  again.assign(saved);
  w->loaddata(again);
  XMLNode twice = xml("<data/>");
  w->savedata(twice);
  EXPECT_TRUE(twice.equalto(saved));
}

TEST_F(StdControls, LoaderDefaultsAndLeftAlone) {
  load("<window>"
       "<radiogroup name='nocur' items='a;b'/>"
       "<trackbar name='bare' cur='-3'/>"
       "<checkbox name='empty' checked=''/>"
       "</window>");
  // Without "cur" the peer's own selection stays (none after new items).
  EXPECT_EQ(find<RadioGroup>(*form, "nocur")->getcur(), -1);
  // Missing "min" and "max" are 0 before "cur" is applied.
  TrackBar* bare = find<TrackBar>(*form, "bare");
  EXPECT_EQ(bare->getmin(), 0);
  EXPECT_EQ(bare->getmax(), 0);
  EXPECT_EQ(bare->getcur(), 0);

  // "checked": empty leaves the mark, a number sets it when not 0.
  struct {
    const char* checked;
    bool before;
    bool after;
  } boxes[] = {{"", true, true}, {"", false, false}, {"0", true, false}, {"2", false, true}, {"yes", true, false}};
  CheckBox* c = find<CheckBox>(*form, "empty");
  for (auto& b : boxes) {
    c->setchecked(b.before);
    c->loadprops(xml(std::string("<checkbox checked='") + b.checked + "'/>"), form);
    EXPECT_EQ(c->getchecked(), b.after) << b.checked << " " << b.before;
  }
}

TEST_F(StdControls, DataGuardsOfTheKinds) {
  Window* w = load("<window>"
                   "<edit name='ed' text='kept'/>"
                   "<memo name='mem' text='cleared'/>"
                   "<label name='lab' text='as loaded' root='caption'/>"
                   "<checkbox name='chk' root='@flag'/>"
                   "<radiogroup name='radio' items='a;b;c' cur='2' root='@r'/>"
                   "</window>");
  find<CheckBox>(*form, "chk")->setchecked(true);
  w->loaddata(xml("<data flag='on' r='x'><caption>text</caption></data>"));
  // An edit without a root keeps its text; a memo without one is cleared.
  EXPECT_EQ(find<Edit>(*form, "ed")->gettext(), "kept");
  EXPECT_EQ(find<Memo>(*form, "mem")->gettext(), "");
  // A label path that addresses no value leaves the label as it was.
  EXPECT_EQ(find<Label>(*form, "lab")->gettext(), "as loaded");
  // Values that are no numbers read as 0.
  EXPECT_FALSE(find<CheckBox>(*form, "chk")->getchecked());
  EXPECT_EQ(find<RadioGroup>(*form, "radio")->getcur(), 0);

  // Saving without roots stores nothing for the edit and the memo.
  XMLNode out = xml("<data/>");
  w->savedata(out);
  EXPECT_EQ(written(out), "<data flag=\"0\" r=\"0\"/>\n");
}

TEST_F(StdControls, SizesWhenAContainerAutosizes) {
  load("<window><place name='box'>"
       "<button name='b' w='7' h='7'/><edit name='e' w='7' h='7'/><checkbox name='c' w='33' h='11'/>"
       "</place></window>");
  Place* box = find<Place>(*form, "box");
  box->autosize();
  EXPECT_EQ(form->search("b")->getsize(), Size(100, 40));
  EXPECT_EQ(form->search("e")->getsize(), Size(100, 0));
  EXPECT_EQ(form->search("c")->getsize(), Size(33, 11));
  // Stacked with 5 pixels after each.
  EXPECT_EQ(form->search("c")->getpos(), Point(0, 50));
  EXPECT_EQ(box->getsize(), Size(100, 40 + 5 + 0 + 5 + 11 + 5));
}

TEST_F(StdControls, EventsTheBackEndRaises) {
  load(ALLCONTROLS);
  Recorder rec;
  form->addeventhandler(&rec);
  awh::postclick(sys, find<Button>(*form, "btn"));
  awh::postclick(sys, find<CheckBox>(*form, "chk"));
  awh::posttype(sys, find<Edit>(*form, "ed"), "new");
  awh::posttype(sys, find<Memo>(*form, "mem"), "memo text");
  awh::postslide(sys, find<TrackBar>(*form, "track"), 9);
  awh::postpage(sys, find<PageControl>(*form, "pages"), 1);
  awh::postchoose(sys, find<RadioGroup>(*form, "radio"), 2);
  awh::postscroll(sys, find<ScrollBox>(*form, "scroll"), Point(0, 0));  // nothing to scroll
  sys.processmessages();
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"onclick:pressed()", "onclick:ticked()", "onchange:edited()",
                                                  "onchange:typed()", "onchange:slid()", "onchange:paged()",
                                                  "onchange:picked()"}));
  EXPECT_FALSE(find<CheckBox>(*form, "chk")->getchecked());
  EXPECT_TRUE(find<Edit>(*form, "ed")->getmodified());
  EXPECT_EQ(find<TrackBar>(*form, "track")->getcur(), 9);
  EXPECT_EQ(find<PageControl>(*form, "pages")->getcur(), 1);
  EXPECT_EQ(find<RadioGroup>(*form, "radio")->getcur(), 2);

  // A scroll box whose content is larger than it scrolls; its events carry
  // no handler text.
  ScrollBox* scroll = find<ScrollBox>(*form, "scroll");
  scroll->setsize(50, 20);
  form->search("inscroll")->setbounds(0, 0, 200, 100);
  awh::postscroll(sys, scroll, Point(10, 30));
  sys.processmessages();
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"onvscroll:", "onhscroll:"}));
  EXPECT_TRUE(scroll->scrollinview(Rect(0, 0, 5, 5)));
  EXPECT_EQ(scroll->getscrollpos(), Point(0, 0));
}

TEST(StdControlsPeers, MissingPeerOperationsRaiseNamingTheInterface) {
  // A back end whose peers implement nothing of the kind.
  struct BareSystem : StdSystem {
    RealButton* createbutton(Button*) override { return new RealButton; }
  } sys;
  Button b(&sys, &sys);
  EXPECT_THROW(b.settext("x"), mabo::XCallingOfAbstractMethod);
}
