// The HTML view as a control: painting and layout, resizing, the picture
// registry and "onfindpicture", links with the hand cursor and "onlink",
// the two record classes, and the view made from a form by the standard
// creator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creatorsupport.h"
#include "mabo/aws/awshtml.h"
#include "mabo/aws/headless/huser.h"

using namespace aws;
using formtest::Recorder;
using mabo::string;

namespace {

// Registers a picture for every "onfindpicture" it sees, when it has one.
struct PictureSupplier : EventHandler {
  explicit PictureSupplier(HTMLView* v) : view(v) {}
  void namedevent(BaseEvent* e) override {
    if (!e->isfrom(view, "onfindpicture")) return;
    asked.push_back(static_cast<FindPictureEvent*>(e)->src);
    if (picture) view->addpicture(static_cast<FindPictureEvent*>(e)->src, picture);
  }
  HTMLView* view;
  Picture* picture = nullptr;
  std::vector<std::string> asked;
};

// Reads the target of every "onlink".
struct LinkReader : EventHandler {
  void namedevent(BaseEvent* e) override {
    if (mabo::strequal(e->name, "onlink")) {
      hrefs.push_back(static_cast<LinkEvent*>(e)->href);
      record = e->rtticlass;
    }
  }
  std::vector<std::string> hrefs;
  rtti::Class* record = nullptr;
};

struct HtmlViewTest : ::testing::Test {
  formtest::FormSystem sys;
  Window* window = new Window(&sys, &sys);
  HTMLView* view = new HTMLView(window, &sys);
  awh::HCanvas dev{232, 300};
  HtmlViewTest() { view->setbounds(0, 0, 232, 300); }
  void paint() {
    dev.clearlog();
    awh::paintnow(view, dev);
  }
  int cursorat(int x, int y) {
    view->onmousemove(x, y, ShiftState(), nullptr);
    return formtest::peerof(view)->cursor;
  }
};

}  // namespace

TEST_F(HtmlViewTest, APaintFillsLaysOutOnceAndReplays) {
  Recorder rec;
  view->addeventhandler(&rec);
  view->settext("ab<br>cd");
  EXPECT_FALSE(view->laidout);
  paint();
  EXPECT_TRUE(view->laidout);
  EXPECT_EQ(view->width, 232);
  EXPECT_EQ(dev.logtext(),
            "bg 00ffffff\nfg 1fffffff\nrect 0,0,231,299\n"
            // selected for measuring, then replayed
            "font Times New Roman 12 00000000\n"
            "font Times New Roman 12 00000000\ntext 10,10 'ab'\ntext 10,22 'cd'\n");
  // The inner size: the layout width by the document's height.
  EXPECT_EQ(view->getinsize(), Size(200, 34));
  // Later paints replay without a layout, so a new width shows only after
  // a resize; no paint raises "onpaint".
  view->getrealcontrol()->setbounds(Point(0, 0), Size(100, 300));
  paint();
  EXPECT_NE(dev.logtext().find("text 10,22 'cd'"), std::string::npos);
  EXPECT_EQ(view->width, 232);
  EXPECT_TRUE(rec.take().empty());
  // A scrolled paint fills the clip it is given.
  view->setinsize(Size(200, 1000));
  view->setscrollpos(Point(0, 50));
  dev.clearlog();
  awh::paintnow(view, dev, Rect(0, 0, 100, 40));
  EXPECT_EQ(dev.log[2], "rect 0,0,99,39");
}

TEST_F(HtmlViewTest, OnlyAWidthChangeParsesAgain) {
  PictureSupplier supplier(view);
  view->addeventhandler(&supplier);
  view->settext("<img src='p'>");
  EXPECT_EQ(supplier.asked.size(), 1u);
  // The stored width starts at 0: the first resize parses again.
  view->onresize(232, 300);
  EXPECT_EQ(supplier.asked.size(), 2u);
  EXPECT_FALSE(view->laidout);
  paint();
  EXPECT_TRUE(view->laidout);
  view->onresize(232, 500);
  EXPECT_EQ(supplier.asked.size(), 2u);
  EXPECT_TRUE(view->laidout);
  Recorder rec;
  view->addeventhandler(&rec);
  view->onresize(300, 500);
  EXPECT_EQ(supplier.asked.size(), 3u);
  EXPECT_FALSE(view->laidout);
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"onfindpicture:", "onresize:"}));
}

TEST_F(HtmlViewTest, PicturesAreRequestedOncePerParse) {
  PictureSupplier supplier(view);
  view->addeventhandler(&supplier);
  // No "src", no request; an unregistered name is asked for each image.
  view->settext("<img><img src=''><img src='a.bmp'>x<img src='a.bmp'>");
  EXPECT_EQ(supplier.asked, (std::vector<std::string>{"a.bmp", "a.bmp"}));
  paint();
  EXPECT_NE(dev.logtext().find("text 10,10 'x'"), std::string::npos);

  // The handler registers it: asked once, then found without an event.
  awh::HPicture* pic = new awh::HPicture(20, 30);
  mabo::RefTo<Picture> keep(pic);
  supplier.picture = pic;
  supplier.asked.clear();
  view->settext("a<img src='a.bmp'>b<img src='a.bmp'>");
  EXPECT_EQ(supplier.asked, (std::vector<std::string>{"a.bmp"}));
  view->settext("<img src='a.bmp'>");
  EXPECT_EQ(supplier.asked.size(), 1u);
  EXPECT_EQ(view->findpicture("a.bmp"), pic);
  EXPECT_EQ(view->findpicture("A.bmp"), nullptr);

  // A registered image takes its room on the line's bottom edge.
  view->settext("a<img src='a.bmp'>b");
  paint();
  EXPECT_NE(dev.logtext().find("picture 20x30 at 16,10 src 0,0,19,29 copy 0\ntext 36,28 'b'"), std::string::npos)
      << dev.logtext().cstr();
  EXPECT_NE(dev.logtext().find("text 10,28 'a'"), std::string::npos);

  // The first registration of a name stays.
  mabo::RefTo<Picture> other(new awh::HPicture(1, 1));
  view->addpicture("a.bmp", other);
  EXPECT_EQ(view->findpicture("a.bmp"), pic);
  EXPECT_EQ(view->pictures.count(), 1);

  // The record's name is cut to 255 characters.
  std::string longname(300, 'n');
  supplier.picture = nullptr;
  supplier.asked.clear();
  view->requestpicture(longname.c_str());
  ASSERT_EQ(supplier.asked.size(), 1u);
  EXPECT_EQ(supplier.asked[0], longname.substr(0, 255));
}

// A handler that sets another text while the first is read: the later
// text wins whole, and the reading of the first stops there.
TEST_F(HtmlViewTest, AHandlerMaySetTheTextDuringAParse) {
  struct Replacer : EventHandler {
    explicit Replacer(HTMLView* v) : view(v) {}
    void namedevent(BaseEvent* e) override {
      if (!e->isfrom(view, "onfindpicture") || done) return;
      done = true;
      view->settext("other");
    }
    HTMLView* view;
    bool done = false;
  } replacer(view);
  view->addeventhandler(&replacer);
  // Held by the view alone, as after a resize.
  view->text = ("a<img src='p'>" + std::string(5000, 'x') + " z").c_str();
  view->parsetext();
  EXPECT_TRUE(replacer.done);
  EXPECT_EQ(view->gettext(), "other");
  ASSERT_EQ(view->root.children.count(), 1);
  EXPECT_EQ(static_cast<HTMLWord*>(view->root.children[0])->text, "other");
  paint();
  EXPECT_NE(std::string(dev.logtext().cstr()).find("'other'"), std::string::npos) << dev.logtext().cstr();
  EXPECT_EQ(std::string(dev.logtext().cstr()).find("'z'"), std::string::npos) << dev.logtext().cstr();
}

TEST_F(HtmlViewTest, LinksShowTheHandAndRaiseOnlink) {
  Recorder rec;
  LinkReader links;
  view->addeventhandler(&rec);
  view->addeventhandler(&links);
  view->onlink.text = "go(href)";
  view->onmousedownhandler.text = "down()";
  view->settext("x <a href='t&amp;1'>link</a> y");
  paint();
  // "link" spans 22..46 wide and 10..22 high, borders included.
  EXPECT_EQ(cursorat(22, 10), 8);
  EXPECT_EQ(cursorat(46, 22), 8);
  EXPECT_EQ(cursorat(47, 22), 0);
  EXPECT_EQ(cursorat(21, 15), 0);
  rec.take();
  view->onmousedown(30, 15, MB_LEFT, ShiftState(), nullptr);
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"onmousedown:down()", "onlink:go(href)"}));
  EXPECT_EQ(links.hrefs, (std::vector<std::string>{"t&1"}));
  EXPECT_EQ(links.record, &linkeventclass);
  view->onmousedown(60, 15, MB_LEFT, ShiftState(), nullptr);
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"onmousedown:down()"}));
}

TEST_F(HtmlViewTest, WhichLinkAnswers) {
  const struct {
    const char* text;
    int x, y;
    const char* link;
  } rows[] = {
      // Not a link without a target, but a link inside it answers.
      {"<a>x</a>", 12, 15, ""},
      {"<a href=''>x <a href='in'>y</a></a>", 24, 15, "in"},
      // The outer target answers everywhere inside the outer element.
      {"<a href='out'>x <a href='in'>y</a></a>", 24, 15, "out"},
      // A link over a line break answers in its whole rectangle.
      {"<a href='t'>aaaaaaaaaaaaaaaaaaaaaaaaaaaaa bbbbbbbbbbb</a>", 150, 30, "t"},
      // Elements without a link style never answer.
      {"<b href='t'>x</b>", 12, 15, ""},
      // A rule or a centring mark in a link adds its own point only: the
      // link does not reach up to (0, 0).
      {"x<a href='t'>y<hr>z</a>", 0, 0, ""},
      {"x<a href='t'>y<hr>z</a>", 5, 5, ""},
      {"x<a href='t'>y<hr>z</a>", 12, 40, "t"},
      {"<br><br>x<a href='t'>y<center>z</center></a>", 0, 0, ""},
  };
  for (const auto& r : rows) {
    view->settext(r.text);
    paint();
    EXPECT_EQ(view->root.getlinkat(r.x, r.y), r.link) << r.text;
  }
}

TEST(HtmlViewRecords, TheirClassesDescribeTheTextField) {
  formtest::FormSystem sys;  // its constructor registers the records
  const struct {
    rtti::Class* c;
    const char* name;
    const char* field;
    int size;
  } rows[] = {{&findpictureeventclass, "FindPictureEvent", "src", int(sizeof(FindPictureEvent))},
              {&linkeventclass, "LinkEvent", "href", int(sizeof(LinkEvent))}};
  for (const auto& r : rows) {
    EXPECT_STREQ(r.c->name, r.name);
    EXPECT_EQ(r.c->size, r.size);
    ASSERT_EQ(r.c->fields.count(), 1) << r.name;
    rtti::FldDef* f = r.c->findfield(r.field);
    ASSERT_NE(f, nullptr) << r.name;
    EXPECT_TRUE(f->isarrayof(&rtti::charclass));
    EXPECT_EQ(f->count, 256);
    EXPECT_EQ(f->offset, int(sizeof(BaseEvent)));
  }
  FindPictureEvent fp;
  LinkEvent le;
  EXPECT_EQ(fp.rtticlass, &findpictureeventclass);
  EXPECT_EQ(le.rtticlass, &linkeventclass);
}

// The form's receivers get the view's events with the form's handler
// texts; the script bridge runs those texts once it exists.
TEST(HtmlViewForm, MadeByTheStandardCreatorWithItsHandlers) {
  creatortest::StdCreatorSystem sys;
  Form form(&sys, &sys);
  Window* w = form.loadwindow(
      formtest::xml("<window><html name='h' w='232' h='200' onfindpicture='picture(src)' onlink='open(href)' "
                    "onmousedown='pressed()'/></window>"));
  ASSERT_NE(w, nullptr);
  HTMLView* view = dynamic_cast<HTMLView*>(form.search("h"));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->onfindpicture.text, "picture(src)");
  EXPECT_EQ(view->onlink.text, "open(href)");
  Recorder rec;
  form.addeventhandler(&rec);
  view->settext("<img src='logo'> <a href=home>Home</a>");
  awh::HCanvas dev(232, 200);
  awh::paintnow(view, dev);
  view->onmousedown(12, 15, MB_LEFT, ShiftState(), nullptr);
  EXPECT_EQ(rec.take(),
            (std::vector<std::string>{"onfindpicture:picture(src)", "onmousedown:pressed()", "onlink:open(href)"}));
}
