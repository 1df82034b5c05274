/*
 * Checks the defaults that the peer interfaces in awsreal.h give to subclasses that override
 * nothing. The empty Bare peers call each abstract operation through a table of cases. Each call
 * must throw XCallingOfAbstractMethod with a message naming the source, the declaring interface,
 * the run-time class and a line number. On non-Windows builds that line is checked against the
 * header text. The test system must record exactly one shown report and one diagnostic matching
 * the message. Other tests check the neutral defaults that return empty values, and check Complex,
 * which derives every interface: one override answers through all of them, and deleting through
 * any interface runs its destructor.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "mabo/aws/awsreal.h"
#include "mabo/com/arrays.h"
#include "support/testsupport.h"

using mabo::string;
using namespace aws;

namespace peers {
// Peers that override nothing: every call reaches the interface defaults.
struct BareControl : RealChildControl {};
struct BareWindow : RealWindow {};
struct BareEdit : RealEdit {};
struct BareListBox : RealListBox {};
struct BarePackedList : RealPackedList {};
struct BareButton : RealButton {};
struct BarePageSheet : RealPageSheet {};
struct BarePageControl : RealPageControl {};
struct BareRadioGroup : RealRadioGroup {};
struct BareLabel : RealLabel {};
struct BareWrapLabel : RealWrapLabel {};
struct BareMemo : RealMemo {};
struct BareCheckBox : RealCheckBox {};
struct BareGroupBox : RealGroupBox {};
struct BareScrollBox : RealScrollBox {};
struct BarePaintControl : RealPaintControl {};
struct BareTrackBar : RealTrackBar {};
struct BareScrolledPainter : RealScrolledPainter {};
// Used only to check that deletion through RealWindow completes.
struct BareComplex : RealComplex {};
}  // namespace peers

using namespace peers;

namespace {

// func and klass are the expected Funkce and Objekt parts of the raised message; call performs the
// operation.
struct AbstractCase {
  const char* func;   // declaring interface and operation
  const char* klass;  // run-time class of the peer
  std::function<void()> call;
};

std::vector<AbstractCase> abstractcases() {
  // The peers are static locals, so the capture-less lambdas can name them and they outlive this
  // function. Only r, a local, has to be captured by value.
  static BareControl c;
  static BareWindow w;
  static BareEdit e;
  static BareListBox lb;
  static BarePackedList pl;
  static BareButton b;
  static BarePageSheet ps;
  static BarePageControl pc;
  static BareRadioGroup rg;
  static BareLabel l;
  static BareWrapLabel wl;
  static BareMemo m;
  static BareCheckBox cb;
  static BareGroupBox gb;
  static BareScrollBox sb;
  static BarePaintControl pt;
  static BareTrackBar tb;
  static BareScrolledPainter sp;
  Rect r;
  return {
      {"RealControl::gethint", "peers::BareControl", [] { c.gethint(); }},
      {"RealControl::sethint", "peers::BareControl", [] { c.sethint("x"); }},
      {"RealControl::getcursor", "peers::BareControl", [] { c.getcursor(); }},
      {"RealControl::setcursor", "peers::BareControl", [] { c.setcursor(8); }},
      {"RealControl::getvisible", "peers::BareControl", [] { c.getvisible(); }},
      {"RealControl::setvisible", "peers::BareControl", [] { c.setvisible(true); }},
      {"RealControl::getenabled", "peers::BareControl", [] { c.getenabled(); }},
      {"RealControl::setenabled", "peers::BareControl", [] { c.setenabled(false); }},
      // Called through a derived interface, the text names the declaring one.
      {"RealControl::getvisible", "peers::BareWindow", [] { w.getvisible(); }},
      {"RealWindow::getstate", "peers::BareWindow", [] { w.getstate(); }},
      {"RealWindow::setstate", "peers::BareWindow", [] { w.setstate(2); }},
      {"RealWindow::getposition", "peers::BareWindow", [] { w.getposition(); }},
      {"RealWindow::setposition", "peers::BareWindow", [] { w.setposition(1); }},
      {"RealWindow::gettext", "peers::BareWindow", [] { w.gettext(); }},
      {"RealWindow::settext", "peers::BareWindow", [] { w.settext("t"); }},
      {"RealWindow::getclientsize", "peers::BareWindow", [] { w.getclientsize(); }},
      {"RealWindow::setclientsize", "peers::BareWindow", [] { w.setclientsize(Size(1, 1)); }},
      {"RealWindow::getstyle", "peers::BareWindow", [] { w.getstyle(); }},
      {"RealWindow::setstyle", "peers::BareWindow", [] { w.setstyle("tool"); }},
      {"RealWindow::showmodal", "peers::BareWindow", [] { w.showmodal(); }},
      {"RealWindow::close", "peers::BareWindow", [] { w.close(); }},
      {"RealWindow::denyclose", "peers::BareWindow", [] { w.denyclose(); }},
      {"RealWindow::setmenu", "peers::BareWindow", [] { w.setmenu(nullptr); }},
      {"RealEdit::gettext", "peers::BareEdit", [] { e.gettext(); }},
      {"RealEdit::settext", "peers::BareEdit", [] { e.settext("t"); }},
      {"RealEdit::getmodified", "peers::BareEdit", [] { e.getmodified(); }},
      {"RealEdit::setmodified", "peers::BareEdit", [] { e.setmodified(true); }},
      {"RealListControl::getitems", "peers::BareListBox", [] { lb.getitems(); }},
      {"RealListControl::setitems", "peers::BareListBox", [] { lb.setitems("a\nb"); }},
      {"RealListControl::getcur", "peers::BareListBox", [] { lb.getcur(); }},
      {"RealListControl::setcur", "peers::BareListBox", [] { lb.setcur(0); }},
      {"RealListBox::getmultiselect", "peers::BareListBox", [] { lb.getmultiselect(); }},
      {"RealListBox::setmultiselect", "peers::BareListBox", [] { lb.setmultiselect(true); }},
      {"RealListBox::getselected", "peers::BareListBox", [] { lb.getselected(); }},
      {"RealListBox::setselected", "peers::BareListBox", [] { lb.setselected("0;"); }},
      {"RealListControl::getitems", "peers::BarePackedList", [] { pl.getitems(); }},
      {"RealListControl::getcur", "peers::BarePackedList", [] { pl.getcur(); }},
      {"RealPackedList::getdropdowncount", "peers::BarePackedList", [] { pl.getdropdowncount(); }},
      {"RealPackedList::setdropdowncount", "peers::BarePackedList", [] { pl.setdropdowncount(8); }},
      {"RealButton::gettext", "peers::BareButton", [] { b.gettext(); }},
      {"RealButton::settext", "peers::BareButton", [] { b.settext("OK"); }},
      {"RealPageSheet::gettext", "peers::BarePageSheet", [] { ps.gettext(); }},
      {"RealPageSheet::settext", "peers::BarePageSheet", [] { ps.settext("p"); }},
      {"RealPageControl::getcur", "peers::BarePageControl", [] { pc.getcur(); }},
      {"RealPageControl::setcur", "peers::BarePageControl", [] { pc.setcur(1); }},
      {"RealPageControl::getpages", "peers::BarePageControl",
       [] {
         // getpages fills a caller-provided array, so each run makes a fresh local one.
         mabo::TCntVec<PageSheet*> pages;
         pc.getpages(pages);
       }},
      {"RealRadioGroup::getitems", "peers::BareRadioGroup", [] { rg.getitems(); }},
      {"RealRadioGroup::setitems", "peers::BareRadioGroup", [] { rg.setitems("a"); }},
      {"RealRadioGroup::gettext", "peers::BareRadioGroup", [] { rg.gettext(); }},
      {"RealRadioGroup::settext", "peers::BareRadioGroup", [] { rg.settext("g"); }},
      {"RealRadioGroup::getcur", "peers::BareRadioGroup", [] { rg.getcur(); }},
      {"RealRadioGroup::setcur", "peers::BareRadioGroup", [] { rg.setcur(0); }},
      {"RealLabel::gettext", "peers::BareLabel", [] { l.gettext(); }},
      {"RealLabel::settext", "peers::BareLabel", [] { l.settext("l"); }},
      {"RealWrapLabel::gettext", "peers::BareWrapLabel", [] { wl.gettext(); }},
      {"RealWrapLabel::settext", "peers::BareWrapLabel", [] { wl.settext("l"); }},
      {"RealMemo::gettext", "peers::BareMemo", [] { m.gettext(); }},
      {"RealMemo::settext", "peers::BareMemo", [] { m.settext("m"); }},
      {"RealMemo::getcur", "peers::BareMemo", [] { m.getcur(); }},
      {"RealMemo::setcur", "peers::BareMemo", [] { m.setcur(3); }},
      {"RealMemo::getmodified", "peers::BareMemo", [] { m.getmodified(); }},
      {"RealMemo::setmodified", "peers::BareMemo", [] { m.setmodified(false); }},
      {"RealCheckBox::gettext", "peers::BareCheckBox", [] { cb.gettext(); }},
      {"RealCheckBox::settext", "peers::BareCheckBox", [] { cb.settext("c"); }},
      {"RealCheckBox::getchecked", "peers::BareCheckBox", [] { cb.getchecked(); }},
      {"RealCheckBox::setchecked", "peers::BareCheckBox", [] { cb.setchecked(true); }},
      {"RealGroupBox::gettext", "peers::BareGroupBox", [] { gb.gettext(); }},
      {"RealGroupBox::settext", "peers::BareGroupBox", [] { gb.settext("g"); }},
      {"RealScrollBox::getscrollpos", "peers::BareScrollBox", [] { sb.getscrollpos(); }},
      {"RealScrollBox::setscrollpos", "peers::BareScrollBox", [] { sb.setscrollpos(Point(1, 1)); }},
      {"RealScrollBox::scrollinview", "peers::BareScrollBox", [r] { sb.scrollinview(r); }},
      {"RealPaintControl::getdoublebuffer", "peers::BarePaintControl", [] { pt.getdoublebuffer(); }},
      {"RealPaintControl::setdoublebuffer", "peers::BarePaintControl", [] { pt.setdoublebuffer(2); }},
      {"RealPaintControl::geterasebkgnd", "peers::BarePaintControl", [] { pt.geterasebkgnd(); }},
      {"RealPaintControl::seterasebkgnd", "peers::BarePaintControl", [] { pt.seterasebkgnd(true); }},
      {"RealTrackBar::getmin", "peers::BareTrackBar", [] { tb.getmin(); }},
      {"RealTrackBar::setmin", "peers::BareTrackBar", [] { tb.setmin(0); }},
      {"RealTrackBar::getmax", "peers::BareTrackBar", [] { tb.getmax(); }},
      {"RealTrackBar::setmax", "peers::BareTrackBar", [] { tb.setmax(9); }},
      {"RealTrackBar::getcur", "peers::BareTrackBar", [] { tb.getcur(); }},
      {"RealTrackBar::setcur", "peers::BareTrackBar", [] { tb.setcur(4); }},
      {"RealTrackBar::getfrequency", "peers::BareTrackBar", [] { tb.getfrequency(); }},
      {"RealTrackBar::setfrequency", "peers::BareTrackBar", [] { tb.setfrequency(2); }},
      {"RealTrackBar::getvertical", "peers::BareTrackBar", [] { tb.getvertical(); }},
      {"RealTrackBar::setvertical", "peers::BareTrackBar", [] { tb.setvertical(true); }},
      {"RealScrolledPainter::scrollinview", "peers::BareScrolledPainter", [r] { sp.scrollinview(r); }},
      {"RealScrolledPainter::getscrollpos", "peers::BareScrolledPainter", [] { sp.getscrollpos(); }},
      {"RealScrolledPainter::setscrollpos", "peers::BareScrolledPainter", [] { sp.setscrollpos(Point()); }},
      {"RealScrolledPainter::getinsize", "peers::BareScrolledPainter", [] { sp.getinsize(); }},
      {"RealScrolledPainter::setinsize", "peers::BareScrolledPainter", [] { sp.setinsize(Size(9, 9)); }},
      {"RealScrolledPainter::getdoublebuffer", "peers::BareScrolledPainter", [] { sp.getdoublebuffer(); }},
      {"RealScrolledPainter::setdoublebuffer", "peers::BareScrolledPainter", [] { sp.setdoublebuffer(5); }},
      {"RealScrolledPainter::getcaretpos", "peers::BareScrolledPainter", [] { sp.getcaretpos(); }},
      {"RealScrolledPainter::setcaretpos", "peers::BareScrolledPainter", [] { sp.setcaretpos(Point()); }},
      {"RealScrolledPainter::getcaretsize", "peers::BareScrolledPainter", [] { sp.getcaretsize(); }},
      {"RealScrolledPainter::setcaretsize", "peers::BareScrolledPainter", [] { sp.setcaretsize(-1); }},
  };
}

// Line number of "Radka:<n>\n" at the end of a located text, or -1.
int lineof(const string& text, const string& prefix) {
  if (!text.beginswith(prefix) || !text.endswith("\n")) return -1;
  // Takes the text between the prefix and the trailing newline: for prefix + "42\n", rest is "42".
  std::string rest(text.cstr() + prefix.length(), text.length() - prefix.length() - 1);
  if (rest.empty()) return -1;
  // Requires digits only, because stoi would accept "4x" as 4 or a leading sign; "4x\n" therefore
  // returns -1.
  for (char ch : rest)
    if (!std::isdigit((unsigned char)ch)) return -1;
  return std::stoi(rest);
}

}  // namespace

TEST(PeerDefaults, AbstractOperationsRaiseNamingInterfaceAndPeer) {
  std::vector<std::string> header;
#ifndef _WIN32
  // The raised line is that of the declaration in the header.
  {
    // MABO_SOURCE_DIR is joined to the literal at compile time. If the header is not read (on
    // Windows), the checks against the declaration line are skipped.
    std::string path = MABO_SOURCE_DIR "/mabo/aws/awsreal.h";
    std::ifstream in(path);
    for (std::string l; std::getline(in, l);) header.push_back(l);
    ASSERT_FALSE(header.empty()) << path;
  }
#endif
  for (const AbstractCase& c : abstractcases()) {
    SCOPED_TRACE(c.func);
    // Clearing both logs makes each case see only its own report, which the size-1 check depends
    // on.
    mabotest::cleardiagnostics();
    mabotest::testsystem().shown.clear();
    // The message fields Soubor, Funkce and Objekt each end with ";\n", and Radka is followed by
    // the number and a single "\n".
    string prefix("Soubor:aws/awsreal;\nFunkce:");
    prefix << c.func << ";\nObjekt:" << c.klass << ";\nRadka:";
    string message;
    try {
      c.call();
      // Records a failure without leaving the loop, so message stays empty, lineof returns -1 and
      // the ASSERT below ends the test.
      ADD_FAILURE() << "no exception";
    } catch (mabo::XCallingOfAbstractMethod& e) {
      message = e.getmessage();
    }
    int line = lineof(message, prefix);
    ASSERT_GT(line, 0) << message.cstr();
    if (!header.empty()) {
      ASSERT_LE(line, int(header.size()));
      // Header lines are numbered from 1. For "RealWindow::close", the declaration line must
      // contain both " close(" and the quoted "RealWindow::close".
      std::string decl = header[line - 1];
      std::string op = std::string(c.func).substr(std::string(c.func).find("::") + 2);
      EXPECT_NE(decl.find(" " + op + "("), std::string::npos) << decl;
      EXPECT_NE(decl.find(std::string("\"") + c.func + "\""), std::string::npos) << decl;
    }
    // Reported once, at the call.
    ASSERT_EQ(mabotest::testsystem().shown.size(), 1u);
    EXPECT_EQ(mabotest::testsystem().shown[0],
              string("mabo::XCallingOfAbstractMethod\n") + message + "\n(tento popis je v souboru stderr)");
    string d = mabotest::diagnostics();
    // The diagnostic repeats the class name and message, followed by a dashed separator and a
    // blank line.
    EXPECT_EQ(d, string("mabo::XCallingOfAbstractMethod\n") + message + "\n--------------------------\n\n");
  }
}

// None of these defaults raise; the getters give empty, zero or null values.
TEST(PeerDefaults, NeutralOperations) {
  // Overrides only getsize, so getprefsize below shows that the default derives from it.
  struct Sized : RealChildControl {
    Size getsize() override { return Size(40, 12); }
  };
  BareControl c;
  Sized s;
  c.removecomponent(nullptr);
  c.show();
  c.hide();
  c.setbounds(Point(1, 2), Size(3, 4));
  c.setparent(nullptr);
  c.setfont(nullptr);
  c.lockupdate();
  c.unlockupdate();
  c.setfocus();
  c.setprop("multicol", "1");
  EXPECT_FALSE(c.isshown());
  EXPECT_EQ(c.getpos(), Point());
  EXPECT_EQ(c.getscreenpos(), Point());
  EXPECT_EQ(c.getsize(), Size());
  EXPECT_EQ(c.getparent(), nullptr);
  EXPECT_EQ(c.getfont(), nullptr);
  EXPECT_TRUE(c.canupdate());
  EXPECT_EQ(c.getclientrect(), Rect::corners(0, 0, 0, 0));
  EXPECT_EQ(c.getprop("multicol"), "");
  EXPECT_FALSE(c.hasprop("multicol"));
  EXPECT_EQ(c.getprefsize(), Size());
  // The preferred size follows an overridden getsize.
  EXPECT_EQ(s.getprefsize(), Size(40, 12));
  Rect m = Rect::corners(5, 6, 7, 8);
  // Starting from non-zero corners shows that the default overwrites the rect with zeros rather
  // than leaving it alone.
  c.getmargins(m);
  EXPECT_EQ(m, Rect::corners(0, 0, 0, 0));

  // The default getchilds leaves the array as it was.
  BareGroupBox g;
  mabo::TCntVec<Control*> childs;
  // The cast pointer serves only as a marker compared by value, showing that the default adds or
  // removes nothing.
  childs.add(reinterpret_cast<Control*>(&g));
  g.getchilds(childs);
  ASSERT_EQ(childs.count(), 1);
  EXPECT_EQ(childs[0], reinterpret_cast<Control*>(&g));

  BareEdit e;
  // These defaults simply return, unlike the abstract operations above.
  e.selectall();
  BarePaintControl p;
  p.repaint();
  p.repaint(Rect(0, 0, 5, 5));
  BareScrolledPainter sp;
  sp.repaint();
  sp.repaint(Rect(0, 0, 5, 5));
}

namespace peers {
// One implementation behind every interface, as a back end's control base.
struct Complex : RealComplex {
  int cur = 7;
  string text = "caption";
  int* destroyed = nullptr;
  ~Complex() override {
    if (destroyed) ++*destroyed;
  }
  int getcur() override { return cur; }
  string gettext() override { return text; }
  Size getsize() override { return Size(3, 4); }
};
}  // namespace peers

TEST(PeerDefaults, ComplexOverridesServeEveryInterface) {
  Complex x;
  EXPECT_EQ(static_cast<RealTrackBar&>(x).getcur(), 7);
  EXPECT_EQ(static_cast<RealMemo&>(x).getcur(), 7);
  // A list box and a packed list reach getcur through their own RealListControl, so the inner cast
  // picks which subobject is called.
  EXPECT_EQ(static_cast<RealListControl&>(static_cast<RealListBox&>(x)).getcur(), 7);
  EXPECT_EQ(static_cast<RealListControl&>(static_cast<RealPackedList&>(x)).getcur(), 7);
  EXPECT_EQ(static_cast<RealRadioGroup&>(x).getcur(), 7);
  EXPECT_EQ(static_cast<RealPageControl&>(x).getcur(), 7);

  std::vector<RealControl*> parts = {
      static_cast<RealListBox*>(&x),  static_cast<RealPackedList*>(&x),   static_cast<RealEdit*>(&x),
      static_cast<RealLabel*>(&x),    static_cast<RealGroupBox*>(&x),     static_cast<RealRadioGroup*>(&x),
      static_cast<RealCheckBox*>(&x), static_cast<RealPageSheet*>(&x),    static_cast<RealPageControl*>(&x),
      static_cast<RealPlace*>(&x),    static_cast<RealButton*>(&x),       static_cast<RealWindow*>(&x),
      static_cast<RealScrollBox*>(&x), static_cast<RealPaintControl*>(&x), static_cast<RealMemo*>(&x),
      static_cast<RealWrapLabel*>(&x), static_cast<RealScrolledPainter*>(&x), static_cast<RealTrackBar*>(&x)};
  // Eighteen distinct RealControl parts, one getsize override for all.
  for (size_t i = 0; i < parts.size(); ++i) {
    EXPECT_EQ(parts[i]->getsize(), Size(3, 4)) << i;
    // getprefsize defaults to getsize, so it also gives 3 by 4 through each part.
    EXPECT_EQ(parts[i]->getprefsize(), Size(3, 4)) << i;
    // Compares each pointer with every earlier one: 18 * 17 / 2 = 153 comparisons, all of which
    // must differ.
    for (size_t j = 0; j < i; ++j) EXPECT_NE(parts[i], parts[j]);
  }
  EXPECT_EQ(static_cast<RealEdit&>(x).gettext(), "caption");
  EXPECT_EQ(static_cast<RealWindow&>(x).gettext(), "caption");
  EXPECT_EQ(static_cast<RealLabel&>(x).gettext(), "caption");
  EXPECT_EQ(static_cast<RealCheckBox&>(x).gettext(), "caption");

  // A kind the class does not implement keeps its raising default.
  try {
    // getchecked is not overridden, so it raises, and Objekt names the run-time class
    // peers::Complex.
    static_cast<RealCheckBox&>(x).getchecked();
    FAIL();
  } catch (mabo::XCallingOfAbstractMethod& e) {
    EXPECT_TRUE(e.getmessage().beginswith("Soubor:aws/awsreal;\nFunkce:RealCheckBox::getchecked;\nObjekt:peers::Complex;"))
        << e.getmessage().cstr();
  }
}

TEST(PeerDefaults, ComplexDeletedThroughAnyInterface) {
  int destroyed = 0;
  Complex* a = new Complex;
  a->destroyed = &destroyed;
  RealControl* asedit = static_cast<RealEdit*>(a);
  // Deleting through RealControl, reached via RealEdit and then via RealTrackBar, must run the
  // Complex destructor each time, giving a count of 2.
  delete asedit;
  Complex* b = new Complex;
  b->destroyed = &destroyed;
  RealControl* astrack = static_cast<RealTrackBar*>(b);
  delete astrack;
  EXPECT_EQ(destroyed, 2);
  BareComplex* bare = new BareComplex;
  delete static_cast<RealWindow*>(bare);
}
