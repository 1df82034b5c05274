// XML nodes as scripts use them: one object per element, the text form,
// lookups and their shared miss, child edits, comparisons, assign, files
// loaded and saved; attributes and their exchange with VarLists, paths,
// index lists and iterators. Elements and wrappers are freed with the scripts
// (AddressSanitizer reports any leak).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "mabo/com/sfile.h"
#include "mabo/com/xerror.h"
#include "mabo/com/xml.h"
#include "mabo/kelo/std/klxml.h"
#include "mabo/kelo/vm/klrt.h"
#include "tests/mabo/kelo/kelotest.h"
#include "tests/mabo/kelo/scripttest.h"

namespace {

// Each line one result; a caught error prints its message.
const kelotest::ModuleRunner run{"klxml",
                                 "program module Nodes;\n"
                                 "function tree() { var r = new XMLNode(); r.name = \"a\";\n"
                                 "  r.add(\"b\"); r.add(\"c\"); r.add(\"b\").text = \"2\"; return r; }\n"
                                 "function yn(x) { if (x) return \"y\"; return \"n\"; }\n"};

using kelotest::Lines;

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
  for (const char* body : {"var r = tree(); r.at(r.count);", "var r = tree(); r[-1];", "var r = tree(); r[3];",
                           "var r = tree(); r.eraseAt(3);", "var e = new XMLNode(); e.eraseAt(0);"})
    EXPECT_THROW(run(body), mabo::XIndexError) << body;
}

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

using kelotest::scriptpath;

const char* const SAMPLE =
    "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\n"
    "<score title=\"A &amp; B\"><part id=\"1\"><note pitch=\"c'\">x &lt; y</note><rest/></part>"
    "<part id=\"2\"/></score>\n";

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
  mabo::XMLNode expected;
  expected.load(in.cstr());
  mabo::XMLNode saved;
  saved.load(out.cstr());
  EXPECT_TRUE(saved.equalto(expected));
  EXPECT_EQ(mabotest::getfile(out).rfind("<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\n", 0), 0u);
  mabo::XMLNode nested;
  nested.load(again.cstr());
  EXPECT_TRUE(nested[1].equalto(expected));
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
  mabo::XMLNode kept;
  kept.add("old");
  EXPECT_THROW(kept.load(bad.cstr()), mabo::XMLLoadError);
  EXPECT_EQ(kept.getcount(), 1);
}

// A file that cannot be read or written is the script's to handle: the
// error is a script exception whose text names the file, and the script
// goes on after its catch.
TEST(XMLNodes, FileErrorsAreCaughtByTheScript) {
  mabo::sFile dir = mabotest::freshfolder("klxmlcaught");
  mabo::sFile bad = dir.join("bad.xml"), text = dir.join("notes.txt"), missing = dir.join("missing.xml");
  mabotest::putfile(bad, "<?xml version=\"1.0\"?>\n<notepart tempo=\"100\">\n<lines>\n");
  mabotest::putfile(text, "just some text\n");
  mabo::sFile nofolder = dir.join("none").join("out.xml");
  const struct {
    const char* what;
    std::string statement;
    mabo::sFile file;
  } cases[] = {
      {"truncated", "var d = XMLNode.load(" + scriptpath(bad) + ");", bad},
      {"not XML", "var d = XMLNode.load(" + scriptpath(text) + ");", text},
      {"missing", "var d = XMLNode.load(" + scriptpath(missing) + ");", missing},
      {"instance load", "var d = new XMLNode(); d.load(" + scriptpath(bad) + ");", bad},
      {"save", "var d = new XMLNode(); d.name = \"x\"; d.save(" + scriptpath(nofolder) + ");", nofolder},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Lines r = run("try { " + c.statement + " Print.line(\"no error\"); } catch (e) { Print.line(\"caught \" + e); }\n"
                  "Print.line(\"after\");");
    ASSERT_EQ(r.size(), 2u) << testing::PrintToString(r);
    EXPECT_EQ(r[0].rfind("caught ", 0), 0u) << r[0];
    EXPECT_NE(r[0].find(c.file.cstr()), std::string::npos) << r[0];
    EXPECT_EQ(r[1], "after");
  }
}

TEST(XMLNodes, WrapAndGetnode) {
  kelotest::Machine m(true);
  kelo::Runtime* rt = &m.rt;
  kelo::klObject* none = kelo::klXMLNode::wrap(mabo::XMLNode(mabo::XMLNode::empty), rt);
  EXPECT_EQ(none, rt->getnull());
  none->release();
  mabo::XMLNode doc;
  doc.add("x");
  kelo::klObject* w = kelo::klXMLNode::wrap(doc.child(0), rt);
  kelo::klObject* again = kelo::klXMLNode::wrap(doc.child(0), rt);
  EXPECT_EQ(w, again);
  EXPECT_EQ(w->refcnt, 2);
  EXPECT_EQ(std::string(w->classname()), "kelo::klXMLNode");
  EXPECT_EQ(kelo::klXMLNode::getnode(static_cast<kelo::klXMLNode*>(w)).getnode(), doc.child(0).getnode());
  // A second wrapper for the element is refused.
  EXPECT_THROW(new kelo::klXMLNode(doc.child(0), rt), mabo::XAssertionFailed);
  again->release();
  w->release();
  EXPECT_EQ(doc.child(0).getnode()->data, nullptr);
  // The element outlives its wrapper; the next wrap makes a new one.
  kelo::klObject* fresh = kelo::klXMLNode::wrap(doc.child(0), rt);
  EXPECT_EQ(doc.child(0).getnode()->data, fresh);
  doc.clearsubs();
  EXPECT_EQ(std::string(fresh->tostring().cstr()), "x");
  fresh->release();
}

// Random edits over a few held elements: the one-wrapper rule never breaks
// (its assertions would end the run) and everything is freed at the end.
TEST(XMLNodes, LongRandomEditsKeepOneWrapperPerElement) {
  std::mt19937 rng(43);
  auto pick = [&](int n) { return int(rng() % unsigned(n)); };
  const char* names[] = {"p", "q", "r"};
  std::string body = "var v0 = tree(), v1 = v0[0], v2 = v0[1], v3 = v0[2], v4 = new XMLNode(), v5 = v4;\n";
  auto v = [&]() { return "v" + std::to_string(pick(6)); };
  for (int step = 0; step < 2000; ++step) {
    std::string a = v(), b = v(), name = std::string("\"") + names[pick(3)] + "\"";
    switch (pick(16)) {
      case 0: body += a + " = " + b + ".add(" + name + ");\n"; break;
      case 1: body += a + " = " + b + ".getSub(" + name + ");\n"; break;
      case 2: body += a + " = " + b + ".forceSub(" + name + ");\n"; break;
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
      default: body += a + " = new XMLNode();\n"; break;
    }
  }
  body += "Print.line(\"done\");\n";
  EXPECT_EQ(run(body), (Lines{"done"}));
}

// Attributes: a miss reads "", never null; a set keeps its place, a new
// name goes last; the property form is the same as getVar/setVar.
TEST(XMLAttributes, ReadWriteAndOrder) {
  EXPECT_EQ(run(R"(var r = tree();
Print.line("[" + r.getVar("id") + "]" + yn(r.getVar("id") is String) + yn(r.isVar("id")));
r.setVar("id", 7); r.setVar("k", "x"); r->w = 2; r.setVar("id", "8");
Print.line(r);
Print.line(r->id + "/" + r.getVar("w") + "/" + r->k + "/[" + r->none + "]" + r.varCount);
Print.line(r.varNameAt(0) + "=" + r.varAt(0) + " " + r.varNameAt(2) + "=" + r.varAt(2));
Print.line(r.varNames.join(",") + " " + r.varNames.length + " " + yn(r.isVar("k")));
r.eraseVar("k"); r.eraseVar("nothing");
Print.line(r);
r.clearVars();
Print.line("" + r + r.varCount + r.varNames.length);
var m = r["none"]; m.setVar("a", 1);
Print.line("" + m + " " + r["other"]);
)"),
            (Lines{"[]yn", "a[id=8][k=x][w=2]{b}{c}{b}", "8/2/x/[]3", "id=8 w=2", "id,k,w 3 y",
                   "a[id=8][w=2]{b}{c}{b}", "a{b}{c}{b}00", "[a=1] "}));
}

TEST(XMLAttributes, IndexOutOfRangeIsTheLibraryError) {
  for (const char* body : {"var r = tree(); r.varAt(0);", "var r = tree(); r->w = 1; r.varNameAt(1);",
                           "var r = tree(); r->w = 1; r.varAt(-1);"})
    EXPECT_THROW(run(body), mabo::XIndexError) << body;
}

// saveVars and loadVars copy every record in order, each way; the list and
// the element stay apart afterwards. Anything but a VarList is refused.
TEST(XMLAttributes, VarListRoundTrips) {
  EXPECT_EQ(run(R"(var r = tree(); r->z = 1; r->a = 2; r->m = 3;
var l = new VarList(); l->old = "gone";
r.saveVars(l);
var names = ""; for (n in l) names = names + n + ";";
Print.line(names);
Print.line(l->z + l->a + l->m);
r.loadVars(l);
Print.line(r);
l->z = 9; Print.line(r->z);
var e = r[1]; e->q = "x"; e.loadVars(l); Print.line(e);
l.clear(); r.loadVars(l); Print.line(r.varCount);
try { r.saveVars(r); Print.line("taken"); } catch (x) { Print.line("refused"); }
)"),
            (Lines{"z;a;m;", "123", "a[z=1][a=2][m=3]{b}{c}{b}", "1", "c[z=9][a=2][m=3]", "0", "refused"}));
}

// Paths: forcing makes the missing elements and finds them again; exists
// makes nothing; an attribute step is not made; ".." climbs, and a path
// that climbs above the root gives null whatever follows.
TEST(XMLPaths, ForceAndExists) {
  EXPECT_EQ(run(R"(var e = new XMLNode(); e.name = "e";
var ab = new XMLPath("a/b"), abx = new XMLPath("a/b/@x");
Print.line("[" + ab + "]");
Print.line(yn(e.exists(ab)) + yn(e.exists(abx)) + " " + e);
var b = e[ab];
Print.line(b.name + " " + e[0] + " " + yn(e[ab] == b) + yn(e[abx] == b) + yn(e.exists(ab)) + yn(e.exists(abx)));
b->x = 1;
Print.line(yn(e.exists(abx)) + " " + b);
Print.line(yn(b[new XMLPath("..")] == e[0]) + yn(e[new XMLPath("..")]) + yn(e[new XMLPath("../a")]));
var c = b[new XMLPath("../../a/c")];
Print.line(yn(c == e[0][1]) + " " + e[0]);
Print.line(yn(e[new XMLPath("/a")] == e[0]) + yn(e[new XMLPath("")] == e) + yn(e.exists(new XMLPath("a/@"))));
e[0].text = "t";
Print.line(yn(e.exists(new XMLPath("a/@"))) + yn(e.exists(new XMLPath("a/d"))) + " " + e.count + e[0].count);
)"),
            (Lines{"[]", "nn e", "b a{b} yyyn", "y b[x=1]", "ynn", "y a{b}{c}", "yyn", "yn 12"}));
}

// Index lists: child k at each step; an empty list is the element itself; a
// bad k is a script error that changes nothing.
TEST(XMLPaths, MultiIndexWalks) {
  EXPECT_EQ(run(R"(var r = tree(); r[0].add("p"); r[0].add("q"); r[0].add("s");
var m = new MultiIndex(); m.add(0); m.add(2);
Print.line("" + r[m] + " " + yn(r.nodeAt(m) == r[0][2]) + yn(r[new MultiIndex()] == r));
var bad = new MultiIndex(); bad.add(0); bad.add(-1);
try { r[bad]; Print.line("no error"); } catch (x) { Print.line(x); }
bad = new MultiIndex(); bad.add(3);
try { r.nodeAt(bad); Print.line("no error"); } catch (x) { Print.line(x); }
bad = new MultiIndex(); bad.add(0); bad.add(3);
try { r.nodeAt(bad); Print.line("no error"); } catch (x) { Print.line(x); }
Print.line("" + r + " " + r[0]);
)"),
            (Lines{"s yy", "Bad multiindex in XMLNode", "Bad multiindex in XMLNode", "Bad multiindex in XMLNode",
                   "a{b}{c}{b} b{p}{q}{s}"}));
}

// The iterator keeps its element and reads the child count afresh: children
// added while walking are visited, removing a passed child shifts the rest.
TEST(XMLIterators, WalkAChangingElement) {
  EXPECT_EQ(run(R"(var e = new XMLNode(); var it = e.getIterator();
Print.line(yn(it.getValue()));
var r = tree(); var seen = "";
for (c in r) { seen = seen + c.name; if (r.count < 5) r.add("n" + r.count); }
Print.line(seen);
it = r.getIterator(); it.moveNext(); it.moveNext();
Print.line(it.getValue().name);
r.eraseAt(0); Print.line(it.getValue().name);
it.moveNext(); it.moveNext(); it.moveNext(); Print.line(yn(it.getValue()));
it = r[1].getIterator(); r[1].add("kid"); r.eraseAt(1);
Print.line(it.getValue().name + " " + it.getValue().parent.name);
)"),
            (Lines{"n", "bcbn3n4", "b", "n3", "n", "kid b"}));
}

// The children's names in order, checking each child's parent link.
std::string childnames(const mabo::XMLNode& n) {
  std::string s;
  for (int i = 0; i < n.getcount(); ++i) {
    s += n.child(i).getname().cstr();
    if (n.child(i).getnode()->parent != n.getnode()) s += "!";
  }
  return s;
}

mabo::XMLNode letters(const char* names) {
  mabo::XMLNode n;
  for (const char* c = names; *c; ++c) n.add(mabo::string(std::string(1, *c).c_str()));
  return n;
}

int byname(mabo::XMLDataNode* a, mabo::XMLDataNode* b) { return std::strcmp(a->name.cstr(), b->name.cstr()); }

// The sort orders a private copy: a comparison that throws leaves the
// children in their first order, and one that adds or removes children
// keeps every child exactly once (removed ones gone, added ones last).
TEST(XMLSort, PrivateCopyWrittenBackOnlyOnCompletion) {
  mabo::XMLNode n = letters("dbeac");
  kelo::sortchildren(n, byname);
  EXPECT_EQ(childnames(n), "abcde");
  kelo::sortchildren(n, [](mabo::XMLDataNode* a, mabo::XMLDataNode* b) { return -byname(a, b); });
  EXPECT_EQ(childnames(n), "edcba");

  int calls = 0;
  mabo::XMLNode t = letters("dbeac");
  EXPECT_THROW(kelo::sortchildren(t,
                                  [&](mabo::XMLDataNode* a, mabo::XMLDataNode* b) {
                                    if (++calls == 5) throw mabo::MError("stop");
                                    return byname(a, b);
                                  }),
               mabo::MError);
  EXPECT_EQ(childnames(t), "dbeac");

  mabo::XMLNode u = letters("dbeac");
  mabo::XMLNode gone = u.child(1);
  calls = 0;
  kelo::sortchildren(u, [&](mabo::XMLDataNode* a, mabo::XMLDataNode* b) {
    if (++calls == 3) {
      u.eraseat(1);
      u.add("y");
      u.insert(0).setname("x");
    }
    return byname(a, b);
  });
  EXPECT_EQ(childnames(u), "acdexy");
  EXPECT_TRUE(gone.getparent().isnull());
  EXPECT_EQ(gone.getname(), "b");

  mabo::XMLNode one = letters("a");
  kelo::sortchildren(one, [](mabo::XMLDataNode*, mabo::XMLDataNode*) -> int { throw mabo::MError("never"); });
  EXPECT_EQ(childnames(one), "a");
}

// Scripts sort children with an inline comparator that sees them as left
// and right: by a numeric attribute, the children keeping their objects,
// attributes and subtrees. A comparator that removes a child cannot bring it
// back, and children it adds come last.
TEST(XMLSort, ByScriptComparator) {
  EXPECT_EQ(run(R"(var r = new XMLNode();
var ks = [5, 10, -1, 3, 10, 0, 7];
for (k in ks) r.add("n" + r.count)->k = k;
var third = r[2]; third.add("kid")->x = "y";
var calls = 0;
r.sort({ var l = new Number(left->k); calls = calls + 1; return l - new Number(right->k); });
var out = ""; for (c in r) out = out + c->k + " ";
Print.line(out);
Print.line(r[0].name + " " + yn(r[0] == third) + " " + r[0][0] + yn(r[0][0].parent == r[0]) + yn(calls > 6));
var one = new XMLNode(); one.add("only"); calls = 0;
one.sort({ var c = calls; calls = c + 1; return 0; }); (new XMLNode()).sort({ var c = calls; calls = c + 1; return 0; });
Print.line(calls);
var gone = r[3];
r.sort({ var c = calls + 1; calls = c; if (c == 2) { gone.remove(); r.add("z")->k = -5; } return new Number(right->k) - new Number(left->k); });
out = ""; for (c in r) out = out + c->k + " ";
Print.line(out + yn(gone.parent) + r.count);
try { r.sort(5); Print.line("taken"); } catch (e) { Print.line("refused"); }
)"),
            (Lines{"-1 0 3 5 7 10 10 ", "n2 y kid[x=y]yy", "0", "10 10 7 3 0 -1 -5 n7", "refused"}));
}

// A comparator error leaves the sort as the caller's error; the children
// stay in their first order.
TEST(XMLSort, ComparatorErrorLeavesTheChildren) {
  kelo::Runtime rt;
  kelotest::startsource(rt, "klxmlsort", "m.kl",
                        "program module S;\nvar r = new XMLNode();\n"
                        "var n = 0; while (n < 6) { r.add(\"n\" + n)->k = (n * 7) % 5; n = n + 1; }\n"
                        "system->r = r; var calls = 0;\n"
                        "system->stop = ({ var c = calls + 1; calls = c; if (c == 4) throw \"stop\"; "
                        "return new Number(left->k) - new Number(right->k); });\n");
  kelo::klObject* r = rt.getsystem()->getprop("r");
  kelo::klObject* stop = rt.getsystem()->getprop("stop");
  ASSERT_TRUE(r && stop);
  mabo::XMLNode n = kelo::klXMLNode::getnode(static_cast<kelo::klXMLNode*>(r));
  std::string first = childnames(n);
  kelo::klObject* args[] = {stop};
  try {
    r->callmethod("sort", args, 1);
    ADD_FAILURE() << "no error";
  } catch (mabo::MError& e) {
    EXPECT_EQ(std::string(e.message.cstr()).rfind("stop", 0), 0u) << e.message.cstr();
  }
  EXPECT_EQ(childnames(n), first);
  EXPECT_EQ(first, "n0n1n2n3n4n5");
  // A cycle through an inline method stays: broken by hand.
  rt.getsystem()->setprop("stop", rt.getnull());
}

}  // namespace
