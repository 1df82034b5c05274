// Name/value lists as scripts use them: case-sensitive names in the order
// first set, values kept as texts, the iterator over names that reads the
// count afresh, and a list shared with another owner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mabo/kelo/std/klvarlist.h"
#include "mabo/kelo/vm/klrt.h"
#include "tests/mabo/kelo/kelotest.h"
#include "tests/mabo/kelo/scripttest.h"

namespace {

using kelotest::Lines;

const kelotest::ModuleRunner run{"klvarlist", "program module Lists;\n" + kelotest::iteratedtexts("names")};

TEST(VarLists, NamesValuesAndOrder) {
  EXPECT_EQ(run(R"(var l = new VarList();
l->b = 1.5; l->A = "x"; l->a = "y"; l->e = "";
Print.line(names(l));
Print.line(l->b + l->b);
Print.line(l->A + l->a);
Print.line("[" + l->missing + "]");
Print.line(l->missing is String);
l->b = "again";
Print.line(names(l));
Print.line(l->b);
l.eraseVar("A"); l.eraseVar("none");
Print.line(names(l));
l.clear();
Print.line("[" + names(l) + "]");
)"),
            (Lines{"b;A;a;e;", "1.51.5", "xy", "[]", "true", "b;A;a;e;", "again", "b;a;e;", "[]"}));
}

TEST(VarLists, IteratorReadsTheCountAfresh) {
  EXPECT_EQ(run(R"(var l = new VarList();
l->x = 1; l->y = 2;
var i = l.getIterator();
Print.line(i.getValue());
i.moveNext();
l->z = 3;
i.moveNext();
Print.line(i.getValue());
l.eraseVar("x");
Print.line(i.getValue());
l.clear();
Print.line(i.getValue());
var j = l.getIterator();
l = null;
Print.line(j.getValue());
)"),
            (Lines{"x", "z", "false", "false", "false"}));
}

// An edit through the script object is an edit of the shared list, which
// outlives the object.
TEST(VarLists, SharedList) {
  kelotest::Machine m(true);
  mabo::RefTo<mabo::VarList> shared(new mabo::VarList);
  shared->set("k", "v");
  kelo::klVarList* l = new kelo::klVarList(shared.get(), &m.rt);
  EXPECT_EQ(l->getlist().get("k"), "v");
  l->getlist().set("n", "1");
  l->release();
  EXPECT_EQ(shared->count(), 2);
  EXPECT_EQ(shared->get("n"), "1");
}

}  // namespace
