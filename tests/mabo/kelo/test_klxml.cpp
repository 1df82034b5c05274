// XML nodes as scripts use them: one object per element, the text form,
// lookups and their shared miss, child edits, comparisons, assign, and
// files loaded and saved. Elements and wrappers are freed with the scripts
// (AddressSanitizer reports any leak).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mabo/com/xml.h"
#include "mabo/kelo/klxml.h"
#include "kelotest.h"
#include "scripttest.h"

namespace {

// Each line one result; a caught error prints its message.
std::vector<std::string> run(const std::string& body) {
  return kelotest::runmodule("klxml", "program module Nodes;\n"
                                      "function tree() { var r = new XMLNode(); r.name = \"a\";\n"
                                      "  r.add(\"b\"); r.add(\"c\"); r.add(\"b\").text = \"2\"; return r; }\n" +
                                          body);
}

using Lines = std::vector<std::string>;

TEST(XMLNodes, NamesTextsAndTextForm) {
  EXPECT_EQ(run(R"(var r = tree();
Print.line(r);
Print.line(r.count);
Print.line(r[2].text);
r[0].name = "x"; r[0].text = 5;
Print.line(r[0].name + "/" + r[0].text);
var e = new XMLNode();
Print.line("[" + e + "]");
Print.line(r[1]);
Print.line(r.isSub("c"));
Print.line(r.isSub("C"));
)"),
            (Lines{"a{b}{c}{b}", "3", "2", "x/5", "[]", "c", "true", "false"}));
}

TEST(XMLNodes, OneObjectPerElement) {
  EXPECT_EQ(run(R"(var r = tree();
var b = r["b"];
Print.line(b == r[0]);
Print.line(b == r.getSub("b"));
Print.line(b == r-/b);
Print.line(b == r.at(0));
Print.line(b.parent == r);
Print.line(r.childs[1] == r["c"]);
Print.line(r.childs.length);
Print.line(r.parent);
Print.line(r[1] != r[2]);
)"),
            (Lines{"true", "true", "true", "true", "true", "true", "3", "false", "true"}));
}

TEST(XMLNodes, MissesShareOneEmptyElementUntilWritten) {
  EXPECT_EQ(run(R"(var r = tree();
var m = r["none"];
var n = r.getSub("other");
Print.line(m == n);
Print.line("[" + m + "]" + m.count);
Print.line(r.getSub(7) == m);
m.name = "written"; m.add("kid");
var k = r["again"];
Print.line(k == m);
Print.line("[" + k + "]");
Print.line(m);
Print.line(r);
)"),
            (Lines{"true", "[]0", "true", "false", "[]", "written{kid}", "a{b}{c}{b}"}));
}

TEST(XMLNodes, ChildEdits) {
  EXPECT_EQ(run(R"(var r = tree();
r.insert(-1).name = "m1";
r.insert(r.count).name = "m2";
r.insert(r.count + 5).name = "m3";
r.insert(0).name = "first";
Print.line(r);
r.eraseSub("b");
Print.line(r);
r.eraseAt(0);
Print.line(r);
Print.line(r.forceSub("c") == r["c"]);
Print.line(r.forceSub("z").name);
Print.line(r.exchange(0, 1));
Print.line(r.exchange(1, 1));
Print.line(r.exchange(0, r.count));
Print.line(r.exchange(-1, 0));
Print.line(r);
)"),
            (Lines{"a{first}{b}{c}{b}{m1}{m2}{m3}", "a{first}{c}{b}{m1}{m2}{m3}", "a{c}{b}{m1}{m2}{m3}", "true",
                   "z", "true", "true", "false", "false", "a{b}{c}{m1}{m2}{m3}{z}"}));
}

}  // namespace
