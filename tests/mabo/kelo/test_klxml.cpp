// XML nodes as scripts use them: one object per element, the text form,
// lookups and their shared miss, child edits, comparisons, assign, and
// files loaded and saved. Elements and wrappers are freed with the scripts
// (AddressSanitizer reports any leak).
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "mabo/com/sfile.h"
#include "mabo/com/xerror.h"
#include "mabo/com/xml.h"
#include "mabo/kelo/klrt.h"
#include "mabo/kelo/klxml.h"
#include "kelotest.h"
#include "scripttest.h"

namespace {

// Each line one result; a caught error prints its message.
std::vector<std::string> run(const std::string& body) {
  // Each script runs after a prelude that defines tree(), which builds element "a" with children
  // b, c and b, in that order, and gives the last b the text "2". Every test starts from that
  // a{b}{c}{b}.
  return kelotest::runmodule("klxml", "program module Nodes;\n"
                                      "function tree() { var r = new XMLNode(); r.name = \"a\";\n"
                                      "  r.add(\"b\"); r.add(\"c\"); r.add(\"b\").text = \"2\"; return r; }\n" +
                                          body);
}

using Lines = std::vector<std::string>;

// The text form is the element's name followed by each direct child's name in braces, so an empty
// element prints nothing. A number assigned as text reads back as "5". isSub matches names
// case-sensitively.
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

// Lookup by name, getSub, the -/ operator, at() and childs all return the same wrapper object, so
// == here tests identity. With two children named "b", a name lookup returns the first one, r[0].
// A root's parent prints as false.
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

// A missing name, and getSub(7), both give one shared empty element. Once a script writes to it,
// it stops being the shared miss: the next miss "again" is a new empty element. The written
// element is never attached to r, so r still prints a{b}{c}{b}.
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

// insert(-1), insert(count) and insert(count + 5) all append, which is why m1, m2 and m3 end up
// last, while insert(0) prepends. eraseSub removes only the first "b". forceSub returns an
// existing child or appends one. exchange returns false when either index is outside 0..count-1;
// exchange(1, 1) is accepted. The final line shows exchange(0, 1) swapping c and b.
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

// Erasing, removing or clearing children detaches the elements a script still holds instead of
// freeing them. They become roots that keep their own subtree, as b{deep} shows. Calling remove a
// second time, or on a root, changes nothing.
TEST(XMLNodes, RemovedChildrenLiveOnAsRoots) {
  EXPECT_EQ(run(R"(var r = tree();
var b = r[0]; var c = r[1]; var b2 = r[2];
b.add("deep");
r.eraseAt(0);
Print.line(b.parent);
Print.line(b);
c.remove();
c.remove();
Print.line(c.parent);
Print.line(r);
var g = new XMLNode();
g.remove();
Print.line(g.count);
r.add("x"); r.add("y");
var x = r["x"];
r.clearSubs();
Print.line(r.count);
Print.line(x.parent);
)"),
            (Lines{"false", "b{deep}", "false", "a{b}", "0", "0", "false"}));
}

// A bad child index is the library's index error, passed on out of the
// script run; nothing the script held leaks.
TEST(XMLNodes, IndexErrorsLeaveTheNative) {
  // Numeric indexing through [] or at(), and eraseAt, throw for any index outside 0..count-1. This
  // includes index 0 on an empty element and index 3 on the three-child tree.
  for (const char* body : {"var r = tree(); r.at(r.count);", "var r = tree(); r[-1];", "var r = tree(); r[3];",
                           "var r = tree(); r.eraseAt(3);", "var e = new XMLNode(); e.eraseAt(0);"})
    EXPECT_THROW(run(body), mabo::XIndexError) << body;
}

// A clone is a separate root that compares unequal with == but equal with equalTo. Later edits to
// the clone's grandchild and to its own text leave r's "t" untouched. equalTo depends on child
// order. weekEqualTo accepts the swapped children but still compares names.
TEST(XMLNodes, ClonesAndComparisons) {
  EXPECT_EQ(run(R"(var r = tree();
r[0].add("leaf").text = "t";
var c = r.clone();
Print.line(c);
Print.line(c.parent);
Print.line(c == r);
Print.line(c != r);
Print.line(c.equalTo(r));
c[0]["leaf"].text = "other";
c.text = "x";
Print.line(c.equalTo(r));
var p = new XMLNode(); p.add("x").add("k"); p.add("y");
var q = p.clone(); q.exchange(0, 1);
Print.line(q.equalTo(p));
Print.line(q.weekEqualTo(p));
q.name = "q";
Print.line(q.weekEqualTo(p));
c.name = "a"; c[0].name = "bb";
Print.line(c.equalTo(r));
Print.line(r[0][0].text);
)"),
            (Lines{"a{b}{c}{b}", "false", "false", "true", "true", "true", "false", "true", "false", "false", "t"}));
}

// assign copies first, so the source may be the element itself, an
// ancestor or a descendant; the element keeps its place and its object.
TEST(XMLNodes, AssignKeepsPlaceAndObject) {
  // Trace: c (r[1]) takes r's contents, including its own old content, so r[1][1] becomes a copy
  // c{k}. The old k is detached, so its parent is false. Assigning d from itself changes nothing.
  // Assigning r[1] from its own child r[1][1] renames it to "c" with children k and e, which is
  // why r prints a{b}{c}{b} again.
  EXPECT_EQ(run(R"(var r = tree();
var c = r["c"];
c.add("k").text = "v";
var oldk = c[0];
c.assign(r);
Print.line(c == r[1]);
Print.line(c.parent == r);
Print.line(c);
Print.line(r[1][1]);
Print.line(oldk.parent);
var d = r[1][1];
d.add("e");
d.assign(d);
Print.line(d);
r[1].assign(r[1][1]);
Print.line(r[1]);
Print.line(r);
var o = new XMLNode(); o.name = "o"; o.text = "keep";
var f = r[0]; f.assign(o);
Print.line(f == r[0]);
Print.line(r[0].text);
)"),
            (Lines{"true", "true", "a{b}{c}{b}", "c{k}", "false", "c{k}{e}", "c{k}{e}", "a{b}{c}{b}", "true",
                   "keep"}));
}

// A script path literal for a file of the test folder.
std::string scriptpath(const mabo::sFile& f) {
  // Each backslash is doubled so that the path survives as a script string literal; for example,
  // a\b.xml becomes "a\\b.xml" with its quotes.
  std::string s;
  for (const char* p = f.cstr(); *p; ++p) s += *p == '\\' ? std::string("\\\\") : std::string(1, *p);
  return "\"" + s + "\"";
}

// The sample uses a declared encoding, an attribute with &amp;, a text with &lt;, a self-closing
// element and an empty second part. Loading decodes the entities to "A & B" and "x < y".
const char* const SAMPLE =
    "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\n"
    "<score title=\"A &amp; B\"><part id=\"1\"><note pitch=\"c'\">x &lt; y</note><rest/></part>"
    "<part id=\"2\"/></score>\n";

// The text form shows attributes in brackets after the name. The static XMLNode.load returns a new
// tree, while e.load replaces e's contents but keeps its wrapper (e == keep). e[1].load puts the
// whole sample inside e's second child before again.xml is written.
TEST(XMLNodes, FilesLoadedAndSavedBack) {
  mabo::sFile dir = mabotest::freshfolder("klxmlfiles");
  mabo::sFile in = dir.join("in.xml"), out = dir.join("out.xml"), again = dir.join("again.xml");
  mabotest::putfile(in, SAMPLE);
  EXPECT_EQ(run("var d = XMLNode.load(" + scriptpath(in) + ");\n"
                "Print.line(d); Print.line(d[0][0].text); Print.line(d.getSub(\"part\").parent == d);\n"
                "d.save(" + scriptpath(out) + ");\n"
                "var e = new XMLNode(); e.add(\"old\"); var keep = e;\n"
                "e.load(" + scriptpath(out) + "); Print.line(e == keep); Print.line(e.equalTo(d));\n"
                "Print.line(e[0][0].text);\n"
                "e[1].load(" + scriptpath(in) + "); e.save(" + scriptpath(again) + ");\n"),
            (Lines{"score[title=A & B]{part}{part}", "x < y", "true", "true", "true", "x < y"}));
  // Both files are reloaded through the library itself, so the comparison does not go through the
  // script layer.
  mabo::XMLNode expected;
  expected.load(in.cstr());
  mabo::XMLNode saved;
  saved.load(out.cstr());
  EXPECT_TRUE(saved.equalto(expected));
  // The saved file must begin with the sample's own declaration, encoding included.
  EXPECT_EQ(mabotest::getfile(out).rfind("<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\n", 0), 0u);
  mabo::XMLNode nested;
  nested.load(again.cstr());
  // The second child of again.xml now holds the whole sample tree.
  EXPECT_TRUE(nested[1].equalto(expected));
  // xmllint is used only when it is installed. Each saved file must then parse as well-formed XML.
  if (std::system("command -v xmllint >/dev/null 2>&1") == 0)
    for (const mabo::sFile& f : {out, again}) {
      std::string cmd = std::string("xmllint --noout '") + mabo::nativepath(f.cstr()).cstr() + "' 2>&1";
      EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
}

// Load errors leave the native with their text: a missing file, and a
// syntax error, whose text names the file and place. The static load never
// hands the script a half-read tree, and an instance load keeps what it had.
TEST(XMLNodes, LoadErrorsCarryTheirText) {
  mabo::sFile dir = mabotest::freshfolder("klxmlbad");
  mabo::sFile bad = dir.join("bad.xml"), missing = dir.join("missing.xml");
  mabotest::putfile(bad, "<?xml version=\"1.0\"?>\n<a>\n<b x=\"1\">\n</a>\n");
  Lines r = run("Print.line(\"before\"); var d = XMLNode.load(" + scriptpath(missing) + "); Print.line(d);");
  ASSERT_EQ(r.size(), 1u);
  // A script-level error line starts with "!", followed by the load error text and the missing
  // file's path.
  EXPECT_EQ(r[0].rfind(std::string("!XML load error:file not found:") + missing.cstr(), 0), 0u) << r[0];
  r = run("var d = XMLNode.load(" + scriptpath(bad) + "); Print.line(d);");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0][0], '!');
  EXPECT_NE(r[0].find(bad.cstr()), std::string::npos) << r[0];
  EXPECT_NE(r[0].find(std::string(bad.cstr()) + ":4("), std::string::npos) << r[0];
  r = run("var e = new XMLNode(); e.add(\"old\");\n"
          "e.load(" + scriptpath(bad) + ");");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_NE(r[0].find(std::string(bad.cstr()) + ":4("), std::string::npos) << r[0];
  // The library's own instance load keeps the existing child after throwing, so the count stays 1.
  mabo::XMLNode kept;
  kept.add("old");
  EXPECT_THROW(kept.load(bad.cstr()), mabo::XMLLoadError);
  EXPECT_EQ(kept.getcount(), 1);
}

TEST(XMLNodes, WrapAndGetnode) {
  kelotest::Machine m(true);
  kelo::Runtime* rt = &m.rt;
  // Wrapping an empty node gives the runtime's null object. The test releases that reference
  // afterwards.
  kelo::klObject* none = kelo::klXMLNode::wrap(mabo::XMLNode(mabo::XMLNode::empty), rt);
  EXPECT_EQ(none, rt->getnull());
  none->release();
  mabo::XMLNode doc;
  doc.add("x");
  kelo::klObject* w = kelo::klXMLNode::wrap(doc.child(0), rt);
  kelo::klObject* again = kelo::klXMLNode::wrap(doc.child(0), rt);
  EXPECT_EQ(w, again);
  // Wrapping the same element twice returns the one wrapper, now holding two references.
  EXPECT_EQ(w->refcnt, 2);
  EXPECT_EQ(std::string(w->classname()), "kelo::klXMLNode");
  EXPECT_EQ(kelo::klXMLNode::getnode(static_cast<kelo::klXMLNode*>(w)).getnode(), doc.child(0).getnode());
  // A second wrapper for the element is refused.
  EXPECT_THROW(new kelo::klXMLNode(doc.child(0), rt), mabo::XAssertionFailed);
  again->release();
  w->release();
  // The element's data field points at its wrapper only while the wrapper is alive. Releasing the
  // last reference clears the field.
  EXPECT_EQ(doc.child(0).getnode()->data, nullptr);
  // The element outlives its wrapper; the next wrap makes a new one.
  kelo::klObject* fresh = kelo::klXMLNode::wrap(doc.child(0), rt);
  EXPECT_EQ(doc.child(0).getnode()->data, fresh);
  // The wrapper keeps its detached element readable, so it still prints "x".
  doc.clearsubs();
  EXPECT_EQ(std::string(fresh->tostring().cstr()), "x");
  fresh->release();
}

// Random edits over a few held elements: the one-wrapper rule never breaks
// (its assertions would end the run) and everything is freed at the end.
TEST(XMLNodes, LongRandomEditsKeepOneWrapperPerElement) {
  // The fixed seed makes the generated script the same on every run. pick(n) returns 0..n-1.
  std::mt19937 rng(43);
  auto pick = [&](int n) { return int(rng() % unsigned(n)); };
  const char* names[] = {"p", "q", "r"};
  // Six variables start out as the tree, its three children and two references to one new element,
  // so edits hit shared elements from several sides.
  std::string body = "var v0 = tree(), v1 = v0[0], v2 = v0[1], v3 = v0[2], v4 = new XMLNode(), v5 = v4;\n";
  auto v = [&]() { return "v" + std::to_string(pick(6)); };
  for (int step = 0; step < 2000; ++step) {
    std::string a = v(), b = v(), name = std::string("\"") + names[pick(3)] + "\"";
    switch (pick(16)) {
      case 0: body += a + " = " + b + ".add(" + name + ");\n"; break;
      case 1: body += a + " = " + b + ".getSub(" + name + ");\n"; break;
      case 2: body += a + " = " + b + ".forceSub(" + name + ");\n"; break;
      // The insert index ranges from -1 to 3, covering negative values, in-range values and values
      // past the end.
      case 3: body += a + " = " + b + ".insert(" + std::to_string(pick(5) - 1) + ");\n"; break;
      case 4: body += a + ".remove();\n"; break;
      case 5: body += a + ".eraseSub(" + name + ");\n"; break;
      case 6: body += "if (" + a + ".count > 0) " + a + ".eraseAt(" + a + ".count - 1);\n"; break;
      case 7: body += a + ".clearSubs();\n"; break;
      case 8: body += a + ".clear();\n"; break;
      case 9: body += a + ".assign(" + b + ");\n"; break;
      case 10: body += a + " = " + b + ".clone();\n"; break;
      case 11: body += a + ".exchange(0, " + std::to_string(pick(3)) + ");\n"; break;
      case 12: body += "if (" + a + ".count > 0) " + a + " = " + b + "-/" + names[pick(3)] + ";\n"; break;
      case 13: body += "if (" + b + ".count > 0) " + a + " = " + b + ".childs[0];\n"; break;
      case 14: body += a + ".name = " + name + ";\n"; break;
      // pick(16) has 16 outcomes, so the default branch receives only 15, which makes a fresh
      // element.
      default: body += a + " = new XMLNode();\n"; break;
    }
  }
  body += "Print.line(\"done\");\n";
  EXPECT_EQ(run(body), (Lines{"done"}));
}

}  // namespace
