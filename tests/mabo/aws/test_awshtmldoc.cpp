// The HTML view's document: styles and the built-in sheet, the markup
// parser (one table of texts against node trees and laid-out drawings on
// the fixed headless metrics), the render state, and the parser faults that
// once hung it or cut documents short.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "formsupport.h"
#include "mabo/aws/awshtml.h"
#include "mabo/aws/headless/huser.h"

using namespace aws;
using formtest::xml;
using mabo::string;

namespace {

// The tree as text: words as they are, "_" a space, "br", "hr", "center",
// "/center", "img" (with a picture) or "img-", "tag(content)" and
// "ul[(item)(item)]".
std::string tree(HTMLNode* n) {
  if (auto* p = dynamic_cast<HTMLPoly*>(n)) {
    std::string r;
    for (HTMLNode* c : p->children) r += (r.empty() ? "" : " ") + tree(c);
    return r;
  }
  if (auto* w = dynamic_cast<HTMLWord*>(n)) return w->text.cstr();
  if (auto* f = dynamic_cast<HTMLFmt*>(n)) return std::string(f->tag.cstr()) + "(" + tree(&f->content) + ")";
  if (auto* l = dynamic_cast<HTMLList*>(n)) {
    std::string r = "ul[";
    for (HTMLPoly* item : l->items) r += "(" + tree(item) + ")";
    return r + "]";
  }
  if (auto* img = dynamic_cast<HTMLImage*>(n)) return img->picture ? "img" : "img-";
  if (dynamic_cast<HTMLSpace*>(n)) return "_";
  if (dynamic_cast<HTMLWrap*>(n)) return "br";
  if (dynamic_cast<HTMLLine*>(n)) return "hr";
  if (dynamic_cast<HTMLCenterOn*>(n)) return "center";
  if (dynamic_cast<HTMLCenterOff*>(n)) return "/center";
  return "?";
}

// The drawing a paint replays, compacted: "{12bi}" a font (size, bold,
// italic, underline), "word@x,y", "_@x,y" a space, "o" and "-" an ellipse
// and a line with their corners, "pic@x,y". The white fill and the pen
// colours are left out.
std::string drawing(const awh::HCanvas& dev) {
  std::string r;
  for (int i = 0; i < dev.log.count(); ++i) {
    std::string l = dev.log[i].cstr();
    std::string item;
    int x = 0, y = 0, a = 0, b = 0;
    int at = 0;
    if (std::sscanf(l.c_str(), "text %d,%d '%n", &x, &y, &at) == 2 && at > 0) {
      std::string text = l.substr(size_t(at), l.size() - size_t(at) - 1);
      item = (text == " " ? std::string("_") : text) + "@" + std::to_string(x) + "," + std::to_string(y);
    } else if (l.rfind("font ", 0) == 0) {
      // "font <name words> <size> [b] [u] [i] [s] <colour>"
      std::vector<std::string> w;
      for (size_t p = 5, q; p < l.size(); p = q + 1) {
        q = l.find(' ', p);
        if (q == std::string::npos) q = l.size();
        w.push_back(l.substr(p, q - p));
      }
      std::string flags;
      size_t k = w.size() - 2;
      while (k > 0 && w[k].size() == 1 && std::string("buis").find(w[k]) != std::string::npos) flags = w[k--] + flags;
      item = "{" + w[k] + flags + "}";
    } else if (std::sscanf(l.c_str(), "ellipse %d,%d,%d,%d", &x, &y, &a, &b) == 4) {
      item = "o" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(a) + "," + std::to_string(b);
    } else if (std::sscanf(l.c_str(), "line %d,%d,%d,%d", &x, &y, &a, &b) == 4) {
      item = "-" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(a) + "," + std::to_string(b);
    } else if (std::sscanf(l.c_str(), "picture %*dx%*d at %d,%d", &x, &y) == 2) {
      item = "pic@" + std::to_string(x) + "," + std::to_string(y);
    }
    if (!item.empty()) r += (r.empty() ? "" : " ") + item;
  }
  return r;
}

// Ends the program when fn has not returned within the limit: a parser
// that hangs fails the run instead of stalling it.
template <class F>
void withinseconds(int seconds, const char* what, F fn) {
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  std::thread dog([&] {
    std::unique_lock<std::mutex> lock(m);
    if (!cv.wait_for(lock, std::chrono::seconds(seconds), [&] { return done; })) {
      std::fprintf(stderr, "hangs: %s\n", what);
      std::fflush(stderr);
      std::_Exit(3);
    }
  });
  struct Release {
    std::mutex& m;
    std::condition_variable& cv;
    bool& done;
    std::thread& dog;
    ~Release() {
      {
        std::lock_guard<std::mutex> lock(m);
        done = true;
      }
      cv.notify_one();
      dog.join();
    }
  } release{m, cv, done, dog};
  fn();
}

// A view 232 pixels wide, so lines are 200 wide; the base font (12 points
// on the headless back end) is 6 pixels a character and 12 high.
struct HtmlDocTest : ::testing::Test {
  formtest::FormSystem sys;
  Window* window = new Window(&sys, &sys);
  HTMLView* view = new HTMLView(window, &sys);
  HtmlDocTest() { view->setbounds(0, 0, 232, 600); }

  std::string parsed(const char* text) {
    view->settext(text);
    return tree(&view->root);
  }
  // The second paint's drawing: the first one's layout also selects
  // fonts on the canvas it measures with.
  std::string painted() {
    awh::HCanvas dev(232, 600);
    awh::paintnow(view, dev);
    dev.clearlog();
    awh::paintnow(view, dev);
    return drawing(dev);
  }
  // The message of the parse error text raises, or "no error".
  std::string parseerror(const char* text) {
    try {
      view->settext(text);
    } catch (const gram::AnalError& e) {
      return e.getmessage().cstr();
    }
    return "no error";
  }
};

struct Case {
  const char* text;
  const char* tree;
  const char* drawing;
};

const Case cases[] = {
    // Entities, in words only; a '&' that starts none stays.
    {"&lt;b&gt;", "<b>", "{12} <b>@10,10"},
    {"&amp;lt; &quot;&apos;", "&lt; _ \"'", "{12} &lt;@10,10 _@34,10 \"'@40,10"},
    {"a & b", "a _ & _ b", "{12} a@10,10 _@16,10 &@22,10 _@28,10 b@34,10"},
    // Blanks of any kind give one space; at a line start it takes no room.
    {" a \t\n b ", "_ a _ b _", "{12} a@10,10 _@16,10 b@22,10 _@28,10"},
    {"a<br>  b", "a br _ b", "{12} a@10,10 b@10,22"},
    // Words separated only by tags join; nested styles accumulate.
    {"a<b>b</b>c", "a b(b) c", "{12} a@10,10 {12b} b@16,10 {12} c@22,10"},
    {"<b>x<i>y</i>z</b>w", "b(x i(y) z) w", "{12} {12b} x@10,10 {12bi} y@16,10 {12b} z@22,10 {12} w@28,10"},
    // Content ends at the first closing tag of any name; the closing "b"
    // then closes nothing and is dropped.
    {"<b>x</i>y</b>z", "b(x) y z", "{12} {12b} x@10,10 {12} y@16,10 z@22,10"},
    {"a</li>b</td>c</tr>d</p>e", "a b c d e", "{12} a@10,10 b@16,10 c@22,10 d@28,10 e@34,10"},
    {"x<li>y<td>z", "x br y br z", "{12} x@10,10 y@10,22 z@10,34"},
    // Elements without a style are plain containers.
    {"<p>x</p><A href='t'>y</A>", "p(x) A(y)", "{12} x@10,10 y@16,10"},
    // Lists: indented by 16, a bullet left of each item, a line each.
    {"<ul><li>a<li>b</ul>c", "ul[(a)(b)] c", "{12} o15,13,21,19 a@26,10 o15,25,21,31 b@26,22 c@10,34"},
    {"<ul><li>a</li> <li>b", "ul[(a _)(b)]", "{12} o15,13,21,19 a@26,10 _@32,10 o15,25,21,31 b@26,22"},
    {"<ul>x<li>a</ul>", "ul[(x)(a)]", "{12} o15,13,21,19 x@26,10 o15,25,21,31 a@26,22"},
    {"<ul><li>a<ul><li>b</ul>c</ul>d", "ul[(a ul[(b)] c)] d",
     "{12} o15,13,21,19 a@26,10 o31,25,37,31 b@42,22 c@26,34 d@10,46"},
    // An item after a nested list's end is the outer list's again; an
    // empty item's bullet stands on a line of its own.
    {"<ul><li>one<ul><li>n1</ul><li>two</ul>", "ul[(one ul[(n1)])(two)]",
     "{12} o15,13,21,19 one@26,10 o31,25,37,31 n1@42,22 o15,37,21,43 two@26,34"},
    {"<ul><li>a<li></ul>b", "ul[(a)()] b", "{12} o15,13,21,19 a@26,10 o15,25,21,31 b@10,34"},
    {"a<ul></ul>b", "a ul[] b", "{12} a@10,10 b@10,22"},
    // Centring, between the margin and the line's end.
    {"<center>ab</center>c", "center ab /center c", "{12} ab@99,10 c@10,22"},
    // A rule below the ended line, 20 pixels high.
    {"a<hr>b", "a hr b", "{12} a@10,10 -10,32,190,32 b@10,42"},
    // A heading stands on its own line; the base font comes back after it.
    {"<h1>T</h1>x", "h1(T) x", "{12} {24b} T@10,10 {12} x@10,34"},
    // A word wider than the line stands alone and sticks out.
    {"a wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww", "a _ wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
     "{12} a@10,10 _@16,10 wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww@10,22"},
    {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa bbb", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa _ bbb",
     "{12} aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa@10,10 _@196,10 bbb@10,22"},
    // Comments and declarations are passed over.
    {"<!DOCTYPE html><!-- <b>x</b> -->a<!---->b", "a b", "{12} a@10,10 b@16,10"},
    // An image that is not registered takes no room.
    {"a<img src='none.png'>b", "a img- b", "{12} a@10,10 b@16,10"},
};

}  // namespace

TEST_F(HtmlDocTest, TextsGiveTreesAndDrawings) {
  for (const Case& c : cases) {
    EXPECT_EQ(parsed(c.text), c.tree) << c.text;
    EXPECT_EQ(painted(), c.drawing) << c.text;
  }
}

TEST_F(HtmlDocTest, AttributesAndTheirValues) {
  const struct {
    const char* text;
    const char* attrs;  // name=value;...
  } rows[] = {
      {"<x a=\"q\\\"d\" b='s' c=plain d e=''>", "a=q\"d;b=s;c=plain;d=1;e=;"},
      {"<x a=1 a=2>", "a=2;"},
      {"<x href=t&amp;1 alt='&lt;&gt;'>", "href=t&1;alt=<>;"},
      {"<x a = 'v'  b>", "a=v;b=1;"},
      // Tabs and line breaks between attributes are blanks like spaces.
      {"<x\ta='1'\n\tb='2'\r\n>", "a=1;b=2;"},
      // An unquoted value ends at '>'.
      {"<x href=t>", "href=t;"},
      // A character that starts no name ends the list at the tag's '>'.
      {"<x a='1' / b='2'>", "a=1;"},
      {"<x a='1'/>", "a=1;"},
      // A tab after '=' ends the list there too.
      {"<x a='1' b=\t'2' c='3'>", "a=1;"},
      {"<x a='1' b=", "a=1;b=;"},
  };
  for (const auto& r : rows) {
    gram::TextCursor c(r.text + 2);
    mabo::VarList attrs;
    withinseconds(10, r.text, [&] { readattributes(c, attrs); });
    std::string got;
    for (mabo::VarRecord* v : attrs) got += std::string(v->name.cstr()) + "=" + v->value.cstr() + ";";
    EXPECT_EQ(got, r.attrs) << r.text;
    // The '>' stays for the caller.
    EXPECT_TRUE(*c.cur == '>' || !*c.cur) << r.text;
  }
  gram::TextCursor c("a>b");
  skiptag(c);
  EXPECT_STREQ(c.cur, "b");
  skiptag(c);
  EXPECT_STREQ(c.cur, "");
  EXPECT_EQ(decodeentities("&amp;amp;&am&gt"), "&amp;&am&gt");
}

// Markup that once hung the parser or cut the document short.
TEST_F(HtmlDocTest, NoMarkupHangsOrCutsTheDocumentShort) {
  const struct {
    const char* text;
    const char* tree;
  } rows[] = {
      {"<br\t/>x<hr\n>y", "br x hr y"},
      {"<a href='t'/>x</a>y", "a(x) y"},
      {"<img src='p.png' />x", "img- x"},
      {"<img src=\n'p.png'><b>x</b>", "img- b(x)"},
      // "td" in a list starts an item as "li" does.
      {"<ul><li>a<td>b<tr><td>c</ul>d", "ul[(a)(b tr())(c)] d"},
      {"<ul><td>a", "ul[(a)]"},
      // Stray closing tags are passed over, in an item and in the document.
      {"<ul><li>a</b>b</ul>c", "ul[(a b)] c"},
      {"a</b>b</ul>c", "a b c"},
      {"<b>a<li>b</b>c", "b(a) br b c"},
      {"<a href=t>link</a>", "a(link)"},
  };
  for (const auto& r : rows) {
    withinseconds(10, r.text, [&] { view->settext(r.text); });
    EXPECT_EQ(tree(&view->root), r.tree) << r.text;
  }
  view->settext("<a href=t>link</a>");
  EXPECT_EQ(static_cast<HTMLFmt*>(view->root.children[0])->attributes.get("href"), "t");
}

TEST_F(HtmlDocTest, ParseErrorsKeepWhatWasRead) {
  const struct {
    const char* text;
    const char* message;
    const char* tree;
  } rows[] = {
      {"a <", "Identifier expected", "a _"},
      {"a < b", "Identifier expected", "a _"},
      {"a</", "Identifier expected", "a"},
      {"a<?xml?>", "Identifier expected", "a"},
      // The unfinished element is dropped with what it held.
      {"x<b>y<", "Identifier expected", "x"},
  };
  for (const auto& r : rows) {
    view->laidout = true;
    EXPECT_EQ(parseerror(r.text), r.message) << r.text;
    EXPECT_EQ(tree(&view->root), r.tree) << r.text;
    EXPECT_FALSE(view->laidout) << r.text;
  }
  // The kept nodes are shown at the next paint.
  parseerror("a <");
  EXPECT_EQ(painted(), "{12} a@10,10 _@16,10");
}

// Unclosed elements nest; nesting deep enough to exhaust the stack is a
// parse error instead.
TEST_F(HtmlDocTest, DeepNestingIsAnErrorNotACrash) {
  std::string fine, deep;
  for (int i = 0; i < HTML_MAXDEPTH; ++i) fine += i % 2 ? "<ul>" : "<p>";
  view->settext((fine + "x").c_str());
  HTMLNode* n = &view->root;
  int depth = 0;
  for (;;) {
    HTMLPoly* p = dynamic_cast<HTMLPoly*>(n);
    if (!p || !p->children.count()) break;
    n = p->children[p->children.count() - 1];
    if (auto* f = dynamic_cast<HTMLFmt*>(n)) {
      n = &f->content;
      ++depth;
    } else if (auto* l = dynamic_cast<HTMLList*>(n)) {
      n = l->items[0];
      ++depth;
    }
  }
  EXPECT_EQ(depth, HTML_MAXDEPTH);
  EXPECT_EQ(tree(n), "x");
  EXPECT_NE(painted(), "");

  for (int i = 0; i < 100000; ++i) deep += "<b>";
  EXPECT_EQ(parseerror(("y" + deep + "x").c_str()), "Markup nested too deeply");
  EXPECT_EQ(tree(&view->root), "y");
}

TEST(HtmlStyle, LoadTakesOnlyTheAttributesPresent) {
  HTMLStyle s;
  s.load(xml("<style/>"));
  EXPECT_EQ(s.bold, -1);
  EXPECT_EQ(s.size, -1);
  EXPECT_EQ(s.hascolor, 0);
  EXPECT_EQ(s.color, 0xFFFFFFFFu);
  EXPECT_FALSE(s.wrap);

  s.load(
      xml("<style name='n' font.size='0' font.bold='x' font.italic='2' font.color='nosuch' wrap='7' "
          "link='href' font.name='Arial'/>"));
  EXPECT_EQ(s.size, 0);
  EXPECT_EQ(s.bold, 0);
  EXPECT_EQ(s.italic, 2);
  EXPECT_EQ(s.underline, -1);
  EXPECT_EQ(s.hascolor, 1);
  EXPECT_EQ(s.color, NOCOLOR);
  EXPECT_TRUE(s.wrap);
  EXPECT_EQ(s.link, "href");
  EXPECT_EQ(s.fontname, "Arial");
  EXPECT_EQ(s.name, "n");

  // Numbers missing keep their values; the texts are taken anew.
  s.load(xml("<style font.color='BLUE' wrap='x'/>"));
  EXPECT_EQ(s.size, 0);
  EXPECT_EQ(s.color, gr::strtocolor("blue"));
  EXPECT_FALSE(s.wrap);
  EXPECT_EQ(s.link, "");
  EXPECT_EQ(s.name, "");
}

TEST(HtmlStyle, ApplySetsOnlyWhatIsSet) {
  awh::HFont f;
  f.bold = true;
  f.size = 9;
  HTMLStyle none;
  none.apply(&f);
  EXPECT_TRUE(f.bold);
  EXPECT_EQ(f.size, 9);
  EXPECT_EQ(f.name, "Headless");

  HTMLStyle s;
  s.load(
      xml("<style font.bold='0' font.italic='1' font.underline='1' font.strikeout='1' font.size='0' "
          "font.name='Courier New' font.color='#102030'/>"));
  s.apply(&f);
  EXPECT_FALSE(f.bold);
  EXPECT_TRUE(f.italic && f.underline && f.strikeout);
  EXPECT_EQ(f.size, 0);
  EXPECT_EQ(f.name, "Courier New");
  EXPECT_EQ(f.color, gr::strtocolor("#102030"));
}

TEST_F(HtmlDocTest, TheBuiltInSheet) {
  HTMLViewMain& m = view->main;
  EXPECT_EQ(m.styles.count(), 11);
  EXPECT_EQ(m.base.fontname, "Times New Roman");
  EXPECT_EQ(m.base.size, 12);
  EXPECT_EQ(m.base.bold, -1);
  const struct {
    const char* name;
    int size, bold;
    bool wrap;
  } headings[] = {{"h1", 24, 1, true}, {"h2", 20, 1, true}, {"h3", 16, 1, true},
                  {"h4", 14, 1, true}, {"h5", 12, 1, true}, {"h6", 10, 1, true}};
  for (const auto& h : headings) {
    HTMLStyle* s = m.findstyle(h.name);
    ASSERT_NE(s, nullptr) << h.name;
    EXPECT_EQ(s->size, h.size);
    EXPECT_EQ(s->bold, h.bold);
    EXPECT_EQ(s->wrap, h.wrap);
  }
  EXPECT_EQ(m.findstyle("b")->bold, 1);
  EXPECT_EQ(m.findstyle("i")->italic, 1);
  EXPECT_EQ(m.findstyle("u")->underline, 1);
  EXPECT_EQ(m.findstyle("tt")->fontname, "Courier New");
  HTMLStyle* a = m.findstyle("a");
  EXPECT_EQ(a->link, "href");
  EXPECT_EQ(a->underline, 1);
  EXPECT_EQ(a->hascolor, 1);
  EXPECT_EQ(a->color, gr::strtocolor("blue"));
  EXPECT_FALSE(a->wrap);
  // Exact names only; the base style has none to be found by.
  EXPECT_EQ(m.findstyle("H1"), nullptr);
  EXPECT_EQ(m.findstyle("A"), nullptr);
  EXPECT_EQ(m.findstyle("basestyle"), nullptr);
  EXPECT_EQ(m.findstyle(""), nullptr);
}

TEST_F(HtmlDocTest, SheetsWithoutBaseAndWithDuplicates) {
  HTMLViewMain m(view);
  m.loadstyles(
      xml("<sheet><style name='x' font.size='8'/><other name='y'/><Style name='y'/>"
          "<style name='x' font.size='30'/><basestyle font.size='5'/><basestyle font.size='6'/></sheet>"));
  EXPECT_EQ(m.styles.count(), 2);
  EXPECT_EQ(m.findstyle("x")->size, 8);
  EXPECT_EQ(m.findstyle("y"), nullptr);
  EXPECT_EQ(m.base.size, 5);

  // Without "basestyle" the base font is the system's own.
  HTMLViewMain bare(view);
  bare.loadstyles(xml("<styles><style name='b' font.bold='1'/></styles>"));
  MetaCanvas rec;
  awh::HCanvas measure;
  {
    HTMLCanvas cv(measure.getsmartptr(), Canvas(rec.getsmartptr(), 0, 0), 200, &sys, &bare);
    cv.addword("ab");
    EXPECT_EQ(cv.finish(), 20);
  }
  awh::HCanvas dev;
  Canvas c = dev.canvas();
  rec.draw(&c);
  EXPECT_EQ(dev.logtext(), "font Headless 10 00000000\ntext 10,10 'ab'\n");
}

TEST_F(HtmlDocTest, RenderStateOperations) {
  MetaCanvas rec;
  awh::HCanvas measure;
  HTMLCanvas cv(measure.getsmartptr(), Canvas(rec.getsmartptr(), 0, 0), 100, &sys, &view->main);
  EXPECT_EQ(cv.getpos(), Point(10, 10));
  EXPECT_EQ(cv.getmargin(), 10);
  // A space at a line start takes no room.
  EXPECT_EQ(cv.addspace(), Rect::corners(10, 10, 10, 10));
  EXPECT_EQ(cv.addword("abc"), Rect::corners(10, 10, 28, 22));
  EXPECT_EQ(cv.addspace(), Rect::corners(28, 10, 34, 22));
  // A space never wraps, even past the width.
  for (int i = 0; i < 20; ++i) cv.addspace();
  EXPECT_EQ(cv.getpos(), Point(154, 10));
  EXPECT_EQ(cv.addword("d"), Rect::corners(10, 22, 16, 34));
  // The font stack: push keeps a copy, pop brings it back.
  cv.pushfont();
  Font* big = cv.clonefont();
  big->setsize(20);
  cv.setfont(big);
  EXPECT_EQ(cv.addword("e"), Rect::corners(16, 22, 26, 42));
  cv.popfont();
  EXPECT_EQ(cv.addword("f"), Rect::corners(26, 22, 32, 42));
  EXPECT_THROW(cv.popfont(), mabo::XAssertionFailed);
  cv.centeroff();  // never below 0
  cv.centeron();
  cv.addword("g");
  cv.centeroff();
  EXPECT_EQ(cv.finish(), 54);
  awh::HCanvas dev;
  Canvas c = dev.canvas();
  rec.draw(&c);
  // "g" is centred in (100 - 16) / 2.
  EXPECT_NE(dev.logtext().find("text 52,42 'g'"), std::string::npos) << dev.logtext().cstr();
  mabotest::cleardiagnostics();
}

namespace {

// A measuring device that counts what it is asked to measure.
struct CountingMeasure : RealCanvas {
  ~CountingMeasure() = default;
  void setfont(Font* f) override { device.setfont(f); }
  int gettextwi(const string& text) override {
    ++asked;
    return device.gettextwi(text);
  }
  int gettexthi(const string& text) override {
    ++asked;
    return device.gettexthi(text);
  }
  awh::HCanvas device;
  int asked = 0;
};

}  // namespace

TEST_F(HtmlDocTest, MeasuredTextsAreKeptPerFontAndText) {
  // Each document laid out with sizes a first one left behind, against a
  // layout of its own: the same drawing, and the device asked only when a
  // text or the font it is in is new.
  const struct {
    const char* first;
    const char* then;
    bool measures;
  } rows[] = {
      {"abc abc <b>x</b>", "<b>x</b> abc", false},
      {"<b>abc</b>", "<h1>abc</h1>", true},  // another size
      {"abc", "<b>abc</b>", true},     // another style
      {"abc", "<a href='t'>abc</a>", true},
      {"abc", "abcd", true},
      {"<ul><li>a</ul>", "<ul><li>b <i>a</i></ul>", true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.then);
    auto layout = [this](const char* text, HTMLMeasures* sizes, CountingMeasure& device) {
      view->settext(text);
      MetaCanvas rec;
      HTMLCanvas cv(device.getsmartptr(), Canvas(rec.getsmartptr(), 0, 0), 200, &sys, &view->main, sizes);
      view->root.render(cv);
      cv.finish();
      awh::HCanvas dev;
      Canvas c = dev.canvas();
      rec.draw(&c);
      return drawing(dev);
    };
    HTMLMeasures kept;
    CountingMeasure device;
    layout(r.first, &kept, device);
    EXPECT_GT(device.asked, 0);
    device.asked = 0;
    std::string cached = layout(r.then, &kept, device);
    EXPECT_EQ(device.asked > 0, r.measures);
    CountingMeasure other;
    EXPECT_EQ(cached, layout(r.then, nullptr, other));
  }
}

TEST_F(HtmlDocTest, APaintReplaysOnlyTheLinesItMayShow) {
  std::string text;
  for (int i = 0; i < 40; ++i)
    text += "<h2>Part " + std::to_string(i) + "</h2><p>Some <b>bold and <i>italic</i> words</b> wrap over " +
            "the width of the view <a href='x'>here</a>.</p><ul><li>one<li><tt>two</tt></ul>" +
            "<center>mid</center><hr>";
  view->settext(text.c_str());
  // Every text as "font|text@x,y", from a paint of the whole document.
  auto texts = [](const awh::HCanvas& dev) {
    std::vector<std::string> r;
    std::string font;
    for (int i = 0; i < dev.log.count(); ++i) {
      std::string l = dev.log[i].cstr();
      if (l.rfind("font ", 0) == 0) font = l;
      if (l.rfind("text ", 0) == 0) r.push_back(font + "|" + l);
    }
    return r;
  };
  awh::HCanvas whole(232, 600);
  awh::paintnow(view, whole, Rect(0, 0, 232, 1 << 20));
  ASSERT_TRUE(view->banded);
  std::vector<std::string> all = texts(whole);
  ASSERT_GT(view->getinsize().h, 3000);
  for (const Rect& clip : {Rect(0, 0, 232, 40), Rect(0, 1500, 232, 3), Rect(0, 2990, 232, 100)}) {
    SCOPED_TRACE(clip.top);
    awh::HCanvas some(232, 600);
    awh::paintnow(view, some, clip);
    std::vector<std::string> part = texts(some);
    EXPECT_LT(part.size() * 4, all.size());
    // What meets the clip is drawn, in its font; nothing else is.
    for (const std::string& t : all) {
      int x = 0, y = 0;
      std::sscanf(t.c_str() + t.find("|text ") + 6, "%d,%d", &x, &y);
      if (y >= clip.top && y <= clip.bottom) {
        EXPECT_NE(std::find(part.begin(), part.end(), t), part.end()) << t;
      }
    }
    for (const std::string& t : part) EXPECT_NE(std::find(all.begin(), all.end(), t), all.end()) << t;
  }
}

TEST_F(HtmlDocTest, AFirstPaintDrawsAsAWholeLayoutDoes) {
  // Long plain paragraphs: most lines draw in a font an earlier line chose.
  std::string plain;
  for (int w = 0; w < 40; ++w) plain += " the words of a long plain paragraph";
  std::string text;
  for (int i = 0; i < 25; ++i)
    text += "<h2>Part " + std::to_string(i) + "</h2><p>Some <b>bold and <i>italic " +
            "words</i></b> wrap over the width of <a href='p" + std::to_string(i) +
            "'>the view</a>.</p><ul><li>one<li><tt>two</tt></ul><center>mid</center><i>x</i>" + plain + "<hr>";
  // A second view lays the same text out whole; each clip, painted after
  // the first paint (at the top, or far down), draws the same calls.
  HTMLView* whole = new HTMLView(window, &sys);
  whole->setbounds(0, 0, 232, 600);
  whole->settext(text.c_str());
  awh::HCanvas all(232, 600);
  awh::paintnow(whole, all, Rect(0, 0, 232, 1 << 20));
  ASSERT_GT(whole->getinsize().h, 5000);
  for (const Rect& first : {Rect(0, 0, 232, 600), Rect(0, 4000, 232, 600), Rect(0, 4333, 232, 600)}) {
    SCOPED_TRACE(first.top);
    view->settext(text.c_str());
    awh::HCanvas dev(232, 600);
    awh::paintnow(view, dev, first);
    EXPECT_EQ(view->getinsize(), whole->getinsize());
    EXPECT_FALSE(view->whole);
    // Links answer everywhere: the areas are the whole layout's.
    int links = 0;
    const int h = whole->getinsize().h;
    for (int y = 0; y < h; y += y < 1500 || y > h - 1500 ? 3 : 1000)
      for (int x : {20, 60, 120}) {
        string link = view->root.getlinkat(x, y);
        ASSERT_EQ(link, whole->root.getlinkat(x, y)) << x << "," << y;
        links += !link.isempty();
      }
    EXPECT_GT(links, 10);
    // The first clip again and others near it replay the first layout's
    // drawing; those far from it (and the whole) a new one.
    int top = first.top;
    bool far = false;  // a clip reached past two screens either side of the first
    for (const Rect& clip : {first, Rect(0, top + 100, 232, 300), Rect(0, top + 1000, 232, 3),
                             Rect(0, top - 1150, 232, 40), Rect(0, top - 1100, 232, 300), Rect(0, 0, 232, 40),
                             Rect(0, whole->getinsize().h - 100, 232, 100), Rect(0, 0, 232, 1 << 20)}) {
      SCOPED_TRACE(clip.top);
      EXPECT_EQ(view->whole, far);
      far = far || clip.top < first.top - 1200 || clip.bottom > first.bottom + 1200;
      awh::HCanvas a(232, 600), b(232, 600);
      awh::paintnow(view, a, clip);
      awh::paintnow(whole, b, clip);
      EXPECT_EQ(a.logtext(), b.logtext());
    }
    EXPECT_TRUE(view->whole);
  }
}

// The words and nodes of a document live in memory the next document of a
// view takes over: a replaced document, a text set again, and a text of
// one document kept past it all read as they should.
TEST_F(HtmlDocTest, DocumentsReplacedAndSetAgain) {
  const std::string longword(5000, 'w');  // longer than a block of the memory
  const std::string tables = "<ul><li>a<td>b &amp; c<li><ul><li>d</ul>e</ul>";
  const std::string texts[] = {
      "x y <b>z</b>",
      longword + " " + std::string(1500, 'v') + " end",
      tables + tables + "<hr>" + tables,
      "a&lt;b <i>" + std::string(300, 'i') + "</i>",
      "",
  };
  // What a fresh view makes of each text.
  std::vector<std::pair<std::string, std::string>> fresh;
  for (const std::string& t : texts) {
    HTMLView* v = new HTMLView(window, &sys);
    v->setbounds(0, 0, 232, 600);
    v->settext(t.c_str());
    awh::HCanvas dev(232, 600);
    awh::paintnow(v, dev);
    dev.clearlog();
    awh::paintnow(v, dev);
    fresh.emplace_back(tree(&v->root), drawing(dev));
  }
  // One view through all of them, each twice, and back again.
  mabo::string kept, keptlong;
  for (int round = 0; round < 2; ++round)
    for (size_t i = 0; i < std::size(texts); ++i) {
      SCOPED_TRACE(i);
      for (int again = 0; again < 2; ++again) {
        EXPECT_EQ(parsed(texts[i].c_str()), fresh[i].first);
        EXPECT_EQ(painted(), fresh[i].second);
      }
      if (i == 0) kept = static_cast<HTMLWord*>(view->root.children[0])->text;
      if (i == 1) keptlong = static_cast<HTMLWord*>(view->root.children[0])->text;
    }
  view->settext("");
  EXPECT_EQ(kept, "x");
  EXPECT_EQ(std::string(keptlong.cstr()), longword);
}
