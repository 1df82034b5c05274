// The item list of Arrays (the natives come with the Array class): counted
// references, the value behaviour and what the collector sees.
#include <gtest/gtest.h>

#include "kelotest.h"
#include "mabo/kelo/klarray.h"
#include "mabo/kelo/klrt.h"

using namespace kelo;

TEST(Arrays, ItemsAndValues) {
  kelotest::Machine m(true);
  Runtime* rt = &m.rt;
  klArray* a = new klArray(rt);
  EXPECT_EQ(std::string(a->tostring().cstr()), "");
  klObject* x = makestring("a", rt);
  klObject* n = makenumber(2.5, rt);
  klObject* objs[] = {x, rt->getnull(), n, x};
  klArray::addobjects(a, objs, 4);
  klArray::addobjects(a, objs, 0);
  klArray::addobjects(a, objs, -1);
  EXPECT_EQ(x->refcnt, 3);  // one per occurrence
  EXPECT_EQ(std::string(a->tostring().cstr()), "a\n\n2.5\na\n");
  EXPECT_EQ(a->toint(), 4);
  EXPECT_EQ(a->tofloat(), 4.0);
  EXPECT_EQ(std::string(a->typestr().cstr()), "Object");

  klArray* b = new klArray(rt);
  klHasItems::assign(b, a);
  EXPECT_EQ(b->items.count(), 4);
  EXPECT_EQ(x->refcnt, 5);
  klHasItems::assign(a, a);  // assigning an Array to itself empties it
  EXPECT_EQ(a->items.count(), 0);
  EXPECT_EQ(x->refcnt, 3);
  b->release();
  EXPECT_EQ(x->refcnt, 1);
  a->release();
  x->release();
  n->release();
}

// Arrays holding each other are freed when the runtime goes (LeakSanitizer
// sees anything left).
TEST(Arrays, CyclesAreCollected) {
  Runtime rt;
  kelotest::loadtext(rt, "interface Exception.instance\nbegin\nend\n");
  klArray* a = new klArray(&rt);
  klArray* b = new klArray(&rt);
  klObject* ab[] = {b, a};
  klArray::addobjects(a, ab, 2);  // a holds b and itself
  klArray::addobjects(b, ab + 1, 1);
  a->release();
  b->release();
}
