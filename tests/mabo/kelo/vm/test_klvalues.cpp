/*
 * Checks the VM's value objects. Numbers and strings must give the listed text, integer, float,
 * type name and truth. A multi-index built from a vector of ints prints as a parenthesised list
 * and needs its interface loaded in the runtime. Each object is made on the runtime, checked, then
 * released.
 */
#include "mabo/kelo/vm/klvalues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "mabo/kelo/vm/klint.h"
#include "mabo/kelo/vm/klrt.h"
#include "tests/mabo/kelo/kelotest.h"

using namespace kelo;

TEST(KlNumber, TextAndConversions) {
  Runtime rt;
  struct {
    double v;
    const char* text;
    int32_t i;
  } cases[] = {{3, "3", 3},           {2.5, "2.5", 3},       {-2.5, "-2.5", -2},   {-0.5, "-0.5", 0},
               {1.4999, "1.4999", 1}, {12.0, "12", 12},      {0.1, "0.1", 0},      {1e-7, "0", 0},
               {-1e-7, "-0", 0},      {1234567.891, "1234567.891", 1234568},
               {4294967296.0 + 5.2, "4294967301.2", 5},    {3e9, "3000000000", int32_t(int64_t(3e9) - 4294967296LL)}};
  // The expected integers round halves upward: 2.5 gives 3, -2.5 gives -2 and -0.5 gives 0. Past
  // the int32 range they wrap modulo 2^32, so 4294967296 + 5.2 gives 5 and 3e9 gives 3e9 −
  // 4294967296. Every number is true, tiny ones printed as "0" or "-0" included.
  for (auto& c : cases) {
    klNumber* n = new klNumber(c.v, &rt);
    EXPECT_EQ(n->tostring(), c.text) << c.v;
    EXPECT_EQ(n->toint(), c.i) << c.v;
    EXPECT_EQ(n->tofloat(), c.v);
    EXPECT_EQ(n->typestr(), "Number");
    EXPECT_STREQ(n->intf->name, "Number.instance");
    EXPECT_TRUE(n->tobool());
    n->release();
  }
  // NaN has no integer and converts to 0.
  klNumber* nan = new klNumber(std::nan(""), &rt);
  EXPECT_EQ(nan->toint(), 0);
  nan->release();
}

TEST(KlString, TextAndConversions) {
  Runtime rt;
  struct {
    const char* text;
    int32_t i;
    double f;
  } cases[] = {{"12abc", 12, 12},     {"", 0, 0},           {"abc", 0, 0},          {" -7", -7, -7},
               {" 2.5e3", 2, 2500},   {"3000000000", INT32_MAX, 3e9}, {"-3000000000", INT32_MIN, -3e9}};
  // toint reads a leading integer and saturates at the int32 limits. " 2.5e3" gives 2 as an
  // integer but 2500 as a float, and text without digits gives 0 for both.
  for (auto& c : cases) {
    klString* s = new klString(mabo::string(c.text), &rt);
    EXPECT_EQ(s->tostring(), c.text);
    EXPECT_EQ(s->getvalue(), c.text);
    EXPECT_EQ(s->toint(), c.i) << c.text;
    EXPECT_EQ(s->tofloat(), c.f) << c.text;
    EXPECT_EQ(s->typestr(), "String");
    EXPECT_TRUE(s->tobool());  // the empty string too
    s->release();
  }
  // The text is shared, not copied.
  mabo::string t("shared");
  klString* s = new klString(t, &rt);
  EXPECT_EQ(s->getvalue().getbuf(), t.getbuf());
  s->release();
}

TEST(KlMultiIndex, Text) {
  Runtime rt;
  kelotest::loadtext(rt, "interface MultiIndex.instance\nbegin\nend\n");
  mabo::TCntVec<int32_t> ints;
  // An empty vector prints as "()".
  klObject* empty = makemultiindex(ints, &rt);
  EXPECT_EQ(empty->tostring(), "()");
  EXPECT_EQ(empty->typestr(), "Object");
  EXPECT_EQ(empty->toint(), 0);
  EXPECT_EQ(dynamic_cast<klMultiIndex*>(empty)->ints.count(), 0);
  empty->release();
  for (int v : {1, 0, 2}) ints.add(v);
  klObject* m = makemultiindex(ints, &rt);
  EXPECT_EQ(m->tostring(), "(1,0,2)");
  ints.add(-4);  // a copy: the object keeps three
  EXPECT_EQ(m->tostring(), "(1,0,2)");
  EXPECT_STREQ(m->intf->name, "MultiIndex.instance");
  m->release();
}

TEST(KlMultiIndex, NeedsItsInterface) {
  Runtime rt;
  mabo::TCntVec<int32_t> ints;
  // Without MultiIndex.instance loaded, construction raises an error naming the interface.
  kelotest::expectmerror([&] { makemultiindex(ints, &rt); }, "Interface not found:MultiIndex.instance");
}
