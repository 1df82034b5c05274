// The null control: neutral answers, a parent that is only remembered, and
// the peer defaults that still raise.
#include <gtest/gtest.h>

#include "formsupport.h"

using namespace aws;
using namespace formtest;

// The null control reports fixed values and drops what it is given: properties, bounds and
// autosize leave no trace, and `getpos` stays at (-1, -1).
TEST(NullControl, NeutralAnswers) {
  FormSystem sys;
  NullControl n(&sys, &sys);
  EXPECT_EQ(n.getpos(), Point(-1, -1));
  EXPECT_EQ(n.getrealcontrol()->getscreenpos(), Point(-1, -1));
  EXPECT_EQ(n.getsize(), Size(0, 0));
  EXPECT_EQ(n.getparent(), nullptr);
  EXPECT_EQ(n.getfont(), nullptr);
  EXPECT_FALSE(n.canupdate());
  EXPECT_EQ(n.gethint(), "");
  EXPECT_EQ(n.getmargins(), Rect::corners(0, 0, 0, 0));
  EXPECT_EQ(n.getrealcontrol()->getclientrect(), Rect::corners(-1, -1, -2, -2));
  n.setprop("a", "b");
  EXPECT_FALSE(n.hasprop("a"));
  EXPECT_EQ(n.getprop("a"), "");
  n.setbounds(Point(5, 5), Size(10, 10));
  n.autosize();
  EXPECT_EQ(n.getsize(), Size(0, 0));
  EXPECT_EQ(n.getpos(), Point(-1, -1));
  // No peer was asked of the system.
  EXPECT_EQ(sys.peers.count(), 0);
}

TEST(NullControl, ParentIsRememberedAndForgotten) {
  FormSystem sys;
  Box* box = new Box(&sys, &sys);
  Box other(&sys, &sys);
  NullControl n(&sys, &sys);
  n.setparent(box);
  EXPECT_EQ(n.getparent(), box);
  mabo::TCntVec<Control*> childs;
  box->getcontrols(childs);
  EXPECT_EQ(childs.count(), 0);  // never among the parent's children
  // The null control is not among the box's children, so autosizing the box finds nothing to fit
  // and leaves it at 0 by 0.
  box->autosize();
  EXPECT_EQ(box->getsize(), Size(0, 0));

  // Removing a component that is not its parent leaves the remembered parent alone.
  n.removecomponent(&other);
  EXPECT_EQ(n.getparent(), box);
  delete box;  // its removal reaches every control of the tree
  EXPECT_EQ(n.getparent(), nullptr);
}

TEST(NullControl, VisibilityEnabledStateAndCursorRaise) {
  FormSystem sys;
  NullControl n(&sys, &sys);
  // These texts are in the same order as the calls below, and `i` indexes both.
  const char* const texts[] = {"RealControl::getvisible", "RealControl::setvisible", "RealControl::getenabled",
                               "RealControl::setenabled", "RealControl::setcursor"};
  int i = 0;
  // The unary `+` turns each captureless lambda into a plain function pointer, so the list has one
  // element type.
  for (auto call : {+[](NullControl& c) { c.getvisible(); }, +[](NullControl& c) { c.setvisible(true); },
                    +[](NullControl& c) { c.getenabled(); }, +[](NullControl& c) { c.setenabled(false); },
                    +[](NullControl& c) { c.setcursor(1); }}) {
    SCOPED_TRACE(texts[i]);
    try {
      call(n);
      ADD_FAILURE() << "no error";
    } catch (const mabo::XCallingOfAbstractMethod& e) {
      mabo::string m = e.getmessage();
      // `find` gives -1 when the text is absent, so `>= 0` means the message names both the
      // function and the object's class.
      EXPECT_GE(m.find((mabo::string("Funkce:") + texts[i] + ";\n").cstr()), 0) << m.cstr();
      EXPECT_GE(m.find("Objekt:aws::RealNullControl;"), 0) << m.cstr();
    }
    ++i;
  }
  // So does a loader that meets "visible".
  mabo::XMLNode e;
  parse(e, "<null visible='1'/>");
  EXPECT_THROW(n.loadprops(e, nullptr), mabo::XCallingOfAbstractMethod);
  // Attributes other than "visible" load without raising.
  parse(e, "<null name='quiet' tag='t'/>");
  n.loadprops(e, nullptr);
  EXPECT_EQ(n.name, "quiet");
  EXPECT_EQ(n.gettag(), "t");
}
