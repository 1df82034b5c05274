// The ready-made dialogs run modally on the headless back end, driven by
// clicks and keys injected while they wait: the message box's buttons and
// result, the XML dialog's confirm/cancel/apply/reload, the input box and
// the settings dialog on the application's own form resources, the wait
// window, and one whole session from the form folder to the options file
// written at exit.
#include <gtest/gtest.h>

#include <sstream>

#include "creatorsupport.h"
#include "mabo/aws/awsdialogs.h"
#include "mabo/aws/awslayout.h"
#include "mabo/aws/awssettings.h"
#include "mabo/aws/headless/huser.h"
#include "mabo/com/langman.h"

namespace {

using namespace aws;
using creatortest::key;
using formtest::peerof;

struct MsgWin : ::testing::Test {
  creatortest::StdCreatorSystem sys;
  Window* window() { return dynamic_cast<Window*>(sys.newest()); }
  mabo::TCntVec<Button*> buttons() {
    mabo::TCntVec<Control*> all;
    window()->getcontrols(all);
    mabo::TCntVec<Button*> out;
    for (int i = 0; i < all.count(); ++i)
      if (Button* b = dynamic_cast<Button*>(all[i])) out.add(b);
    return out;
  }
};

TEST_F(MsgWin, ButtonsShareTheWidthAndTheClickedOneIsReturned) {
  std::vector<Rect> bounds;
  std::vector<std::string> texts;
  sys.script({[&] {
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(window()->getsize(), Size(300, 180));
    EXPECT_EQ(window()->gettext(), "Question");
    for (int i = 0; i < buttons().count(); ++i) {
      bounds.push_back(Rect(buttons()[i]->getpos(), buttons()[i]->getsize()));
      texts.push_back(peerof(buttons()[i])->text.cstr());
    }
    awh::postclick(sys, buttons()[1]);
  }});
  EXPECT_EQ(msgwin(&sys, "Question", "Save the score?", "Yes;No;Cancel"), 1);
  ASSERT_EQ(bounds.size(), 3u);
  EXPECT_EQ(texts, (std::vector<std::string>{"Yes", "No", "Cancel"}));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(bounds[i].left, 100 * i + 50 - 37) << i;  // 75 wide, centred in its 100-pixel cell
    EXPECT_EQ(bounds[i].width(), 75);
    EXPECT_EQ(bounds[i].top, 110);
    EXPECT_EQ(bounds[i].bottom, 139);
  }
  EXPECT_EQ(sys.newest(), nullptr);  // the window was deleted
}

TEST_F(MsgWin, OneButtonFillsThreeQuartersAndAFrameCloseGivesMinusOne) {
  Rect bound;
  sys.script({[&] {
    ASSERT_EQ(buttons().count(), 1);
    bound = Rect(buttons()[0]->getpos(), buttons()[0]->getsize());
    sys.postclose(peerof(window()));
  }});
  EXPECT_EQ(msgwin(&sys, "Note", "Done.", "OK"), -1);
  EXPECT_EQ(bound.width(), 225);
  EXPECT_EQ(bound.left, 150 - 112);
}

// Mended: no captions divided the width by zero; now the box has no buttons
// and only its frame closes it.
TEST_F(MsgWin, NoCaptionsShowNoButtons) {
  int count = -1;
  sys.script({[&] {
    count = buttons().count();
    sys.postclose(peerof(window()));
  }});
  EXPECT_EQ(msgwin(&sys, "Note", "Nothing to choose.", ""), -1);
  EXPECT_EQ(count, 0);
}

const char* DIALOG =
    "<window rep.name='form.dlg' text='Dialog'>"
    "<edit name='name' root='@name'/>"
    "<button name='ok' text='OK' onclick='@ok'/>"
    "<button name='cancel' text='Cancel' onclick='@cancel'/>"
    "<button name='apply' text='Apply' onclick='@apply'/>"
    "<button name='reload' text='Reload' onclick='@reload'/>"
    "<button name='script' text='Script' onclick='run()'/>"
    "<button name='other' text='Other' onclick='@other'/>"
    "</window>";

struct XMLDialog : ::testing::Test {
  creatortest::StdCreatorSystem sys;
  mabo::XMLNode data = formtest::xml("<data name='Bach'/>");
  Form* form() { return dynamic_cast<Form*>(sys.newest()); }
  template <class T>
  T* get(const char* name) {
    return dynamic_cast<T*>(form()->search(name));
  }
  void click(const char* name) { awh::postclick(sys, get<Button>(name)); }
  void type(const std::string& text) { awh::posttype(sys, get<Edit>("name"), text.c_str()); }
  void press(const char* k) { sys.postkey(get<Edit>("name"), EV_KEYDOWN, key(k)); }
  bool run() { return runxmldialog(&sys, formtest::xml(DIALOG), data); }
  std::string name() { return data.getvarstring("name").cstr(); }
};

TEST_F(XMLDialog, ConfirmAndCancelByButtonsAndKeys) {
  struct Case {
    const char* how;
    bool ok;
    const char* saved;
  };
  const Case cases[] = {{"@ok", true, "Handel"},   {"Enter", true, "Handel"}, {"@cancel", false, "Bach"},
                        {"Esc", false, "Bach"},    {"Shift+Enter", false, "Bach"}};
  for (const Case& c : cases) {
    data.setvar("name", "Bach");
    std::string how = c.how;
    std::string shown;
    sys.script({[&] {
                  shown = peerof(get<Edit>("name"))->text.cstr();
                  type("Handel");
                },
                [&] {
                  if (how == "@ok") click("ok");
                  else if (how == "@cancel") click("cancel");
                  else if (how == "Shift+Enter") {
                    press("Shift+Enter");  // not plain: nothing happens
                    click("cancel");
                  } else press(how.c_str());
                }});
    EXPECT_EQ(run(), c.ok) << c.how;
    EXPECT_EQ(shown, "Bach") << c.how;
    EXPECT_EQ(name(), c.saved) << c.how;
    EXPECT_EQ(sys.newest(), nullptr) << c.how;
  }
}

TEST_F(XMLDialog, ApplySavesAndStaysReloadDiscardsOthersDoNothing) {
  std::string afterapply, afterreload;
  sys.script({[&] { type("Handel"); },
              [&] {
                click("apply");
                click("script");
                click("other");
              },
              [&] {
                EXPECT_NE(form(), nullptr);  // still open
                afterapply = name();
                type("Haydn");
              },
              [&] { click("reload"); },
              [&] {
                afterreload = peerof(get<Edit>("name"))->text.cstr();
                click("cancel");
              }});
  EXPECT_FALSE(run());
  EXPECT_EQ(afterapply, "Handel");
  EXPECT_EQ(afterreload, "Handel");
  EXPECT_EQ(name(), "Handel");  // applied data stays after a cancel
}

// A check sees what was typed when the dialog is confirmed, by the button
// or by Enter; while it refuses, the dialog stays open with the text typed,
// and a confirmation it accepts closes it. Cancel after a refusal answers
// false.
TEST_F(XMLDialog, ACheckKeepsTheDialogOpenUntilItAccepts) {
  for (const char* how : {"@ok", "Enter", "@cancel"}) {
    data.setvar("name", "Bach");
    std::vector<std::string> seen;
    std::string left;
    bool open = false;
    auto confirm = [&] {
      if (std::string(how) == "Enter") press("Enter");
      else click("ok");
    };
    sys.script({[&] { type("Hndl"); },
                [&] { confirm(); },
                [&] {
                  open = form() != nullptr;
                  left = peerof(get<Edit>("name"))->text.cstr();
                  type("Handel");
                },
                [&] {
                  if (std::string(how) == "@cancel") click("cancel");
                  else confirm();
                }});
    bool ok = runxmldialog(&sys, formtest::xml(DIALOG), data, [&](mabo::XMLNode typed) {
      seen.push_back(typed.getvarstring("name").cstr());
      return typed.getvarstring("name") == "Handel";
    });
    bool confirmed = std::string(how) != "@cancel";
    EXPECT_EQ(ok, confirmed) << how;
    EXPECT_TRUE(open) << how;
    EXPECT_EQ(left, "Hndl") << how;
    EXPECT_EQ(seen, confirmed ? (std::vector<std::string>{"Hndl", "Handel"}) : std::vector<std::string>{"Hndl"})
        << how;
    EXPECT_EQ(sys.newest(), nullptr) << how;
  }
}

TEST_F(XMLDialog, AFormThatIsNoWindowFailsAndLeavesNothing) {
  EXPECT_EQ(formtest::errortext([&] { runxmldialog(&sys, formtest::xml("<edit/>"), data); }),
            "Form::loadwindow:loaded object is not window");
  EXPECT_EQ(sys.newest(), nullptr);
}

// The application's own forms, from the source tree.
std::string formsfolder() { return mabo::sFile(MABO_SOURCE_DIR).join("data").join("forms").getpath().cstr(); }

TEST(InputBox, RunsOnTheApplicationsForm) {
  creatortest::StdCreatorSystem sys;
  mabo::string unchanged = "x";
  EXPECT_THROW(inputbox(&sys, "Title?", unchanged), awsXMLNotFound);
  EXPECT_EQ(sys.newest(), nullptr);  // before any window is built
  sys.getrepositary()->loadmask(formsfolder().c_str(), "*.xml", "rep.name");

  auto form = [&] { return dynamic_cast<Form*>(sys.newest()); };
  std::string msg;
  sys.script({[&] {
                msg = peerof(dynamic_cast<Control*>(form()->search("msg")))->text.cstr();
                awh::posttype(sys, dynamic_cast<Edit*>(form()->search("value")), "Sonata");
              },
              [&] { awh::postclick(sys, dynamic_cast<Button*>(form()->search("ok"))); }});
  mabo::string value = "Song";
  EXPECT_TRUE(inputbox(&sys, "Title?", value));
  EXPECT_EQ(msg, "Title?");
  EXPECT_EQ(value, "Sonata");

  sys.script({[&] { awh::posttype(sys, dynamic_cast<Edit*>(form()->search("value")), "Lost"); },
              [&] { sys.postkey(form()->search("value"), EV_KEYDOWN, key("Esc")); }});
  EXPECT_FALSE(inputbox(&sys, "Title?", value));
  EXPECT_EQ(value, "Sonata");
}

// A prompt longer than a line wraps in the box, whose prompt row and height
// grow by the lines beyond the first: line feeds end lines, and a long line
// breaks between words. A short prompt keeps the form's sizes.
TEST(InputBox, TheBoxGrowsToTheWrappedPrompt) {
  creatortest::StdCreatorSystem sys;
  sys.getrepositary()->loadmask(formsfolder().c_str(), "*.xml", "rep.name");
  auto form = [&] { return dynamic_cast<Form*>(sys.newest()); };
  // The headless font: 10 pixels high, 5 wide a character, so a line of
  // the 320-pixel box holds 64 characters.
  std::string words;
  for (int i = 0; i < 30; ++i) words += "word ";  // 149 characters: three lines
  const struct {
    const char* what;
    std::string prompt;
    int lines;
  } cases[] = {
      {"short", "Title?", 1},
      {"three lines", "First line.\nSecond line.\nThird line?", 3},
      {"one long line", words, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Size box;
    std::vector<int> rows;
    std::string shown;
    sys.script({[&] {
      Control* msg = dynamic_cast<Control*>(form()->search("msg"));
      ASSERT_NE(dynamic_cast<WrapLabel*>(msg), nullptr);
      shown = peerof(msg)->text.cstr();
      for (Component* k : form()->components)
        if (auto* w = dynamic_cast<Window*>(k)) {
          box = w->getsize();
          for (const VListLayout::Item& row : dynamic_cast<VListLayout*>(w->getlayout())->items)
            rows.push_back(row.value);
        }
      awh::postclick(sys, dynamic_cast<Button*>(form()->search("cancel")));
    }});
    mabo::string v = "x";
    EXPECT_FALSE(inputbox(&sys, c.prompt.c_str(), v));
    EXPECT_EQ(shown, c.prompt);
    int extra = 10 * (c.lines - 1);
    EXPECT_EQ(box, Size(320, 100 + extra));
    EXPECT_EQ(rows, (std::vector<int>{30 + extra, 30, 40}));
  }
}

// A settings description: one topic with a page holding an edit of the
// composer's name under general/.
const char* SETTINGS =
    "<settings>"
    "<item text='All' expand='1'>"
    "<item text='General' root='general' expand='1'>"
    "<place text='Names'><edit name='composer' root='@composer'/></place>"
    "</item>"
    "</item>"
    "</settings>";

// Opens the page of the settings dialog's one page node and types the name.
struct SettingsUser {
  creatortest::StdCreatorSystem& sys;
  Form* form() { return dynamic_cast<Form*>(sys.newest()); }
  Settings* settings() { return dynamic_cast<Settings*>(form()->findinline("settings")); }
  Edit* composer() { return dynamic_cast<Edit*>(form()->search("composer")); }
  void openpage() {
    NodeImage* general = settings()->tree->getroot()->child(0);
    settings()->tree->nodeclick(general->child(0));
  }
};

TEST(SettingsDialog, ConfirmedPagesWriteIntoTheDataCancelledOnesDoNot) {
  creatortest::StdCreatorSystem sys;
  mabo::XMLNode data = formtest::xml("<options langid='en'><general composer='Bach' year='1720'/><recent/></options>");
  EXPECT_THROW(runsettingsdialog(&sys, formtest::xml(SETTINGS), data), awsXMLNotFound);
  EXPECT_EQ(sys.newest(), nullptr);  // before anything was built
  sys.getrepositary()->loadmask(formsfolder().c_str(), "*.xml", "rep.name");
  SettingsUser user{sys};

  struct Case {
    const char* how;
    bool ok;
    const char* saved;
  };
  const Case cases[] = {{"@cancel", false, "Bach"}, {"Esc", false, "Bach"}, {"@ok", true, "Handel"},
                        {"Enter", true, "Haydn"}};
  std::string last = "Bach";
  for (const Case& c : cases) {
    std::string shown;
    std::string how = c.how;
    std::string typed = c.ok ? c.saved : "Lost";
    sys.script({[&] {
                  ASSERT_NE(user.settings(), nullptr);
                  // The panel fills the inline element.
                  EXPECT_EQ(user.settings()->getparent(), user.form()->search("settings"));
                  EXPECT_EQ(user.composer(), nullptr);  // pages are made on first click
                  user.openpage();
                  shown = peerof(user.composer())->text.cstr();
                  awh::posttype(sys, user.composer(), typed.c_str());
                },
                [&] {
                  if (how[0] == '@')
                    awh::postclick(sys, dynamic_cast<Button*>(user.form()->search(how.c_str() + 1)));
                  else
                    sys.postkey(user.composer(), EV_KEYDOWN, key(how.c_str()));
                }});
    EXPECT_EQ(runsettingsdialog(&sys, formtest::xml(SETTINGS), data), c.ok) << c.how;
    EXPECT_EQ(shown, last) << c.how;
    EXPECT_EQ(data.getsubnode("general").getvarstring("composer"), c.saved) << c.how;
    last = c.saved;
    // What no page shows comes back as it was, once.
    EXPECT_EQ(data.getvarstring("langid"), "en");
    EXPECT_EQ(data.getsubnode("general").getvarstring("year"), "1720");
    ASSERT_EQ(data.getcount(), 2) << c.how;
    EXPECT_EQ(data.child(0).getname(), "general");
    EXPECT_EQ(data.child(1).getname(), "recent");
    EXPECT_EQ(sys.newest(), nullptr) << c.how;
  }
}

TEST(SettingsDialog, AnElementThatMakesNoSettingsLeavesTheDialogEmpty) {
  creatortest::StdCreatorSystem sys;
  sys.getrepositary()->loadmask(formsfolder().c_str(), "*.xml", "rep.name");
  mabo::XMLNode data = formtest::xml("<options a='1'/>");
  int kids = -1;
  sys.script({[&] {
    Form* form = dynamic_cast<Form*>(sys.newest());
    EXPECT_EQ(form->findinline("settings"), nullptr);
    mabo::TCntVec<Control*> list;
    dynamic_cast<InlineControl*>(form->search("settings"))->getcontrols(list);
    kids = list.count();
    awh::postclick(sys, dynamic_cast<Button*>(form->search("ok")));
  }});
  EXPECT_TRUE(runsettingsdialog(&sys, formtest::xml("<place><edit/></place>"), data));
  EXPECT_EQ(kids, 0);
  EXPECT_EQ(data.getvarstring("a"), "1");
}

TEST(WaitWindow, ShowsTheTitleAboveAndTheTranslatedMessageBelow) {
  mabotest::Translations table("busy=Saving the score\n");
  creatortest::StdCreatorSystem sys;
  sys.settitle("Notes");
  auto* w = new WaitWindow(&sys, &sys);
  EXPECT_FALSE(w->canbemain());
  EXPECT_EQ(w->getstyle(), "simple");
  EXPECT_EQ(peerof(w)->position, 2);
  EXPECT_EQ(w->getsize(), Size(300, 100));
  mabo::TCntVec<Control*> kids;
  w->getcontrols(kids);
  ASSERT_EQ(kids.count(), 1);
  EXPECT_EQ(kids[0], w->control);
  // The fill layout gives its child the client rectangle's far corner.
  EXPECT_EQ(w->getclientrect(), Rect(0, 0, 300, 100));
  EXPECT_EQ(w->control->getsize(), Size(299, 99));

  bool handled = false;
  sys.postcall([&] { handled = true; });
  int repaints = peerof(w->control)->repaints;
  w->setmsg("$busy");
  EXPECT_EQ(w->msg, "Saving the score");
  EXPECT_GT(peerof(w->control)->repaints, repaints);
  EXPECT_TRUE(handled);  // pending messages ran at once

  // The control is resized to a known client area for the geometry.
  w->control->setsize(300, 99);
  Rect r = w->control->getclientrect();
  ASSERT_EQ(r, Rect::corners(0, 0, 299, 98));
  awh::HCanvas device(400, 200);
  Canvas c = device.canvas();
  w->control->paint(&c, nullptr);
  // Fill Aqua, frame Navy 3 wide; the title (20 points: 10 pixels a
  // character and 20 high on this device) centred in rows 0..65, the
  // message (12 points, Black) in rows 65..98.
  std::string log = device.logtext().cstr();
  const char* lines[] = {"fg 00800000",          "bg 00ffff00",           "penwi 3",
                         "rect 0,0,299,98",      "font Headless 20 00008000", "text 124,22 'Notes'",
                         "font Headless 12 00000000", "text 101,75 'Saving the score'"};
  size_t at = 0;
  for (const char* line : lines) {
    size_t found = log.find(line, at);
    EXPECT_NE(found, std::string::npos) << line << "\n" << log;
    if (found != std::string::npos) at = found;
  }
}

// One session as the application runs it: the form folder scanned, the
// options file set, the settings dialog opened and confirmed, the program
// left; the options file is written once, at exit, well formed, with the
// language's id and no element twice.
TEST(Session, SettingsConfirmedAndOptionsWrittenOnceAtExit) {
  mabotest::Translations table("");
  mabo::sFile saved = mabo::programfolder;
  mabo::programfolder = mabotest::testfolder();
  mabotest::freshfolder("data");
  mabotest::putfile(mabotest::freshfolder("data/lang").join("english"), "#id=en\nsettings=preferences\n");
  mabo::sFile options = mabotest::freshfolder("session").join("options.xml");
  const std::string before = "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\n"
                             "<options lang=\"english\"><general composer=\"Bach\"/><recent file=\"a.xml\"/></options>\n";
  mabotest::putfile(options, before);
  std::string title;
  {
    creatortest::StdCreatorSystem sys;
    sys.getrepositary()->scandir(formsfolder().c_str(), "*.xml", "rep.name");
    sys.setoptionfile(options.getpath());
    SettingsUser user{sys};
    sys.script({[&] {
                  for (Component* c : user.form()->components)
                    if (auto* w = dynamic_cast<Window*>(c)) title = w->gettext().cstr();
                  user.openpage();
                  awh::posttype(sys, user.composer(), "Handel");
                },
                [&] { awh::postclick(sys, dynamic_cast<Button*>(user.form()->search("ok"))); }});
    EXPECT_TRUE(runsettingsdialog(&sys, formtest::xml(SETTINGS), sys.getoptions()));
    EXPECT_EQ(mabotest::getfile(options), before);  // nothing is written before the exit
    sys.quit();
    sys.processmessages();
    EXPECT_TRUE(sys.isquitting());
  }
  mabo::programfolder = saved;
  EXPECT_EQ(title, "Preferences");

  std::string text = mabotest::getfile(options);
  EXPECT_EQ(text.find("<?xml"), 0u) << text;
  EXPECT_EQ(text.find("<?xml", 1), std::string::npos) << text;  // one document
  mabo::XMLNode back;
  back.load(options.getpath());  // throws when malformed
  EXPECT_EQ(back.getname(), "options");
  EXPECT_EQ(back.getvarstring("langid"), "en");
  EXPECT_EQ(back.getvarstring("lang"), "english");
  ASSERT_EQ(back.getcount(), 2) << text;
  EXPECT_EQ(back.child(0).getname(), "general");
  EXPECT_EQ(back.child(0).getvarstring("composer"), "Handel");
  EXPECT_EQ(back.child(0).getcount(), 0);
  EXPECT_EQ(back.child(1).getname(), "recent");
  EXPECT_EQ(back.child(1).getvarstring("file"), "a.xml");
}

}  // namespace
