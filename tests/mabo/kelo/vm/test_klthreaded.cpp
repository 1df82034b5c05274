// The derived form's variable sites: what a site learnt of where a variable
// lives through the joined objects must give way whenever a search would
// now end elsewhere. Each site below is a near-called block run several
// times by one method, with the scope changed between the runs.
#include <gtest/gtest.h>

#include <string>

#include "mabo/kelo/vm/klobj.h"
#include "mabo/kelo/vm/klrt.h"
#include "tests/mabo/kelo/kelotest.h"

namespace {

using kelo::klInstance;

// The locals join "this", then the system object; the global x is 1.
const std::string SCOPE =
    "pushthis\npushlocals\njoin\npolypop 2\n"
    "pushsys\npushlocals\njoin\npolypop 2\n"
    "pushnum 1\npushsys\nsetprop x\npolypop 2\n";
// Block 1 pushes the variable x; block 2 assigns it the top value.
const std::string BLOCKS =
    "@1:\npushlocals\nfind 01 x\ngetprop x\nxchg 1 2\nretnear\n"
    "@2:\nxchg 1 2\npushlocals\nfind 01 x\nassignprop x\npop\npop\nretnear\n";

std::string setthis(const std::string& value) { return "pushnum " + value + "\npushthis\nsetprop x\npolypop 2\n"; }

TEST(ScopeCache, ReadsFollowTheScope) {
  kelotest::Machine vm;
  klInstance* holder = new klInstance(&vm.rt, "");
  vm.rt.getsystem()->setprop("holder", holder);
  holder->release();
  const std::string code = SCOPE +
                           "callnear 1\n"                                 // the global: 1
                           + setthis("2") + "callnear 1\n"                // this's own comes first: 2
                           + "pushthis\ndeleteprops 1\npop\ncallnear 1\n"  // gone again: 1
                           + "pushnum 3\npushsys\ngetprop holder\nsetprop x\npolypop 2\n"
                             "pushsys\ngetprop holder\npushthis\njoin\npolypop 2\ncallnear 1\n"  // joined into this: 3
                           + "pushnum 4\npushsys\ngetprop holder\nsetprop x\npolypop 2\ncallnear 1\n"  // a new value: 4
                           + "cat 5\ndoret 1\n" + BLOCKS;
  EXPECT_EQ(vm.run(code), "43121");
}

// A join after the objects the search passed changes nothing; a variable
// that is gone from every object raises the error of the words, searched
// objects and all.
TEST(ScopeCache, LaterJoinsAndMissingVariables) {
  kelotest::Machine vm;
  klInstance* late = new klInstance(&vm.rt, "");
  late->setprop("x", vm.rt.getnull());
  vm.rt.getsystem()->setprop("late", late);
  late->release();
  EXPECT_EQ(vm.run(SCOPE + "callnear 1\npushsys\ngetprop late\npushlocals\njoin\npolypop 2\ncallnear 1\ncat 2\ndoret 1\n" +
                   BLOCKS),
            "11");
  std::string gone =
      vm.run(SCOPE + "callnear 1\npop\npushsys\ndeleteprops 1\npop\ncallnear 1\ndoret 1\n" + BLOCKS);
  EXPECT_EQ(gone.rfind("!Property not found:x,Searched in:\n:Interface.empty:kelo::klInstance;", 0), 0u) << gone;
  EXPECT_NE(gone.find(":C1.instance:kelo::klInstance;"), std::string::npos) << gone;
}

// An assignment goes to the object a search finds now.
TEST(ScopeCache, AssignmentsFollowTheScope) {
  kelotest::Machine vm;
  const std::string code = SCOPE + "pushnum 5\ncallnear 2\n" + setthis("0") + "pushnum 6\ncallnear 2\n" +
                           "pushthis\ngetprop x\npushsys\ngetprop x\ncat 2\ndoret 1\n" + BLOCKS;
  EXPECT_EQ(vm.run(code), "56");
}

}  // namespace
