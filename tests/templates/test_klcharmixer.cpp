// The template class as scripts use it: globals set as texts, numbers and
// XML nodes, template files (with includes and subs) compiled and run, the
// globals VarList shared with the templates, subs asked for and called,
// and the template engine's errors as script exceptions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mabo/com/msystem.h"
#include "mabo/com/sfile.h"
#include "mabo/com/xerror.h"
#include "mabo/com/xml.h"
#include "mabo/kelo/std/klstd.h"
#include "mabo/kelo/std/klvarlist.h"
#include "mabo/kelo/std/klxml.h"
#include "mabo/kelo/vm/klint.h"
#include "mabo/kelo/vm/klrt.h"
#include "support/testsupport.h"
#include "templates/klhost/klcharmixer.h"
#include "templates/sscompile.h"
#include "templates/ssmodule.h"
#include "tests/mabo/kelo/kelotest.h"
#include "tests/mabo/kelo/scripttest.h"

namespace {

using Lines = std::vector<std::string>;

class CharMixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kelo::installcharmixer();
    dir = mabotest::freshfolder("klcharmixer");
  }
  // The path of a file written into the test's folder.
  mabo::sFile put(const char* name, const std::string& text) {
    mabo::sFile f = dir.join(name);
    mabotest::putfile(f, text);
    return f;
  }
  // The module's body with each @name@ standing for the path of that file
  // of the folder as a string literal.
  Lines run(std::string body) {
    for (size_t p; (p = body.find('@')) != std::string::npos;) {
      size_t end = body.find('@', p + 1);
      body.replace(p, end + 1 - p, kelotest::scriptpath(dir.join(body.substr(p + 1, end - p - 1).c_str())));
    }
    return kelotest::runmodule("klcharmixermodule",
                               "program module Mixers;\n"
                               "function names(l) { var s = \"\"; var i = l.getIterator();\n"
                               "  while (i.getValue() is String) { s = s + i.getValue() + \";\"; i.moveNext(); }\n"
                               "  return s; }\n" +
                                   body);
  }

  mabo::sFile dir;
};

TEST_F(CharMixerTest, TextsNumbersTemplatesAndSubs) {
  mabo::MSystem::systemobject->makedirectory(dir.join("parts").cstr());
  put("parts\\head.tpl", "[$[title]]");
  put("main.tpl",
      "&[include \"parts/head.tpl\"]n=$[n * 2]"
      "#[define greet who]<$[who]|$[$title]>#[enddef]@[greet 'Ann']%[ runs = runs + 1 ]");
  put("more.tpl", "+&[include \"parts/head.tpl\"]more");
  EXPECT_EQ(run(R"(var m = new CharMixer();
Print.line("[" + m.run() + "]");
m->title = "Hi"; m->n = 2.5;
Print.line(m->n); Print.line(m->n is String);
Print.line("[" + m->missing + "]"); Print.line(m->missing is String);
Print.line(m.hasSub("greet"));
m.compileFile(@main.tpl@);
Print.line(m.hasSub("greet")); Print.line(m.hasSub("Greet"));
Print.line(m.run());
Print.line(m.run());
Print.line(m->runs);
m.compileFile(@more.tpl@);
Print.line(m.run());
Print.line(m.callSub("greet"));
Print.line("[" + m.callSub("none") + "]");
Print.line(m.callSub("none") is String);
)"),
            (Lines{"[]", "2.5", "true", "[]", "true", "false", "true", "false", "[Hi]n=5<Ann|Hi>", "[Hi]n=5<Ann|Hi>",
                   "2", "[Hi]n=5<Ann|Hi>+more", "<|Hi>", "[]", "true"}));
}

// The globals object and the properties are two views of the module's one
// global list: what the script sets through either, and what templates
// set, shows in both, in the order first set.
TEST_F(CharMixerTest, GlobalsAndPropertiesShareOneList) {
  put("count.tpl", "%[ runs = runs + 1; last = title & '!' ]$[title]/$[extra]");
  EXPECT_EQ(run(R"(var m = new CharMixer();
var g = m.globals;
Print.line(g is VarList);
m->title = "T";
g->extra = "E";
Print.line(g->title + m->extra);
m.compileFile(@count.tpl@);
Print.line(m.run());
Print.line(g->runs + m->last);
g->title = "Changed";
Print.line(m->title);
Print.line(m.run());
Print.line(m->runs + g->last);
Print.line(names(g));
g.eraseVar("extra");
Print.line(names(m.globals));
g.clear();
Print.line("[" + m.run() + "]");
Print.line(m->runs);
m = null;
g->after = "still";
Print.line(g->after);
)"),
            (Lines{"true", "TE", "T/E", "1T!", "Changed", "Changed/E", "2Changed!", "title;extra;runs;last;",
                   "title;runs;last;", "[/]", "1",
                   "still"}));
}

// An XML node becomes an object item of the module: the global holds its
// item text (the same node, the same text) and templates walk the node, which
// the item keeps alive after the script has let go of it.
TEST_F(CharMixerTest, XmlNodesAsItems) {
  put("doc.xml", "<?xml version=\"1.0\"?>\n<doc kind=\"list\"><item id=\"a\">A</item><item id=\"b\">B</item></doc>\n");
  put("list.tpl", "$[doc.name]($[doc.kind]):#[for c in doc]$[c.id]=$[c.text];#[endfor]$[doc.count] $[first.text]");
  Lines got = run(R"(var d = XMLNode.load(@doc.xml@);
var m = new CharMixer();
m->doc = d;
var t = m->doc;
Print.line(t);
m->again = d;
Print.line(m->again == t);
m->doc = d;
Print.line(m->doc == t);
m->first = d[0];
Print.line(m->first);
m.compileFile(@list.tpl@);
d = null;
Print.line(m.run());
var e = new XMLNode(); e.name = "built"; e.add("x");
m->doc = e;
Print.line(m.run());
)");
  std::string first = "#[obj]0:" + std::to_string(ss::Module::FIRSTSERIAL);
  std::string second = "#[obj]1:" + std::to_string(ss::Module::FIRSTSERIAL + 1);
  EXPECT_EQ(got, (Lines{first, "true", "true", second, "doc(list):a=A;b=B;2 A", "built():=;1 A"}));
}

// Each node an item holds is held once, and released when the CharMixer
// goes, whether or not scripts still hold the node.
TEST_F(CharMixerTest, ItemsHoldTheirNodesUntilTheMixerGoes) {
  kelotest::Machine machine(true);
  kelo::Runtime* rt = &machine.rt;
  mabo::XMLNode doc;
  doc.setname("doc");
  mabo::XMLNode child = doc.add("item");
  mabo::XMLDataNode* data = doc.getnode();
  int before = data->refcount;
  kelo::klObject* wrapper = kelo::klXMLNode::wrap(doc, rt);
  int wrapped = data->refcount;

  auto* m = static_cast<kelo::klCharMixer*>(kelo::makecharmixer(rt));
  EXPECT_STREQ(m->classname(), "kelo::klCharMixer");
  EXPECT_EQ(&m->globals->getlist(), &m->module->getglobals());
  EXPECT_EQ(m->module->host, m->host);
  for (const char* name : {"a", "b", "a", "c"}) m->setvar(name, wrapper);
  EXPECT_EQ(data->refcount, wrapped + 1);
  EXPECT_EQ(m->module->items.count(), 1);
  kelo::klObject* childwrapper = kelo::klXMLNode::wrap(child, rt);
  m->setvar("child", childwrapper);
  childwrapper->release();
  EXPECT_EQ(m->module->items.count(), 2);

  kelo::klObject* globals = m->globals->addref();
  m->release();
  EXPECT_EQ(data->refcount, wrapped);
  // The globals object outlives the mixer with the list it shared.
  EXPECT_EQ(static_cast<kelo::klVarList*>(globals)->getlist().get("c").cstr(), "#[obj]0:" + std::to_string(ss::Module::FIRSTSERIAL));
  globals->release();
  wrapper->release();
  EXPECT_EQ(data->refcount, before);
}

// The template engine's errors (a syntax error, an unreadable file, an
// error during a run) are script exceptions with the engine's message,
// which a script try catches; the CharMixer stays usable.
TEST_F(CharMixerTest, EngineErrorsAreScriptExceptions) {
  mabo::sFile bad = put("bad.tpl", "line one\n  #[if x]never closed\n");
  put("good.tpl", "good");
  put("div.tpl", "a$[1 / 0]b");
  mabo::MSystem::systemobject->makedirectory(dir.join("sub").cstr());
  std::string parse;
  {
    ss::Module module;
    ss::Program program(&module);
    try {
      program.compile(bad.getpath());
      ADD_FAILURE() << "no error";
    } catch (mabo::CommonParseError& e) {
      parse = e.getmessage().cstr();
    }
  }
  ASSERT_NE(parse.find("bad.tpl"), std::string::npos) << parse;
  std::string missing = dir.join("missing.tpl").getpath().cstr();

  EXPECT_EQ(run(R"(var m = new CharMixer();
try { m.compileFile(@bad.tpl@); Print.line("no error"); } catch (e) { Print.line(e); }
try { m.compileFile(@missing.tpl@); Print.line("no error"); } catch (e) { Print.line(e); }
try { m.compileFile(@sub@); Print.line("no error"); } catch (e) { Print.line(e); }
var n = new CharMixer();
n.compileFile(@good.tpl@);
Print.line(n.run());
n.compileFile(@div.tpl@);
try { Print.line(n.run()); } catch (e) { Print.line(e); }
Print.line(n.hasSub("x"));
)"),
            (Lines{parse, "Cannot open file for read:" + missing,
                   "Cannot open file for read:" + std::string(dir.join("sub").getpath().cstr()), "good", "Division by zero",
                   "false"}));
  // Not caught, the error ends the script run with its message.
  Lines uncaught = run("var m = new CharMixer(); m.compileFile(@missing.tpl@); Print.line(\"after\");");
  ASSERT_EQ(uncaught.size(), 1u);
  EXPECT_EQ(uncaught[0].rfind("!Cannot open file for read:" + missing, 0), 0u) << uncaught[0];
}

// Until the template library has filled the registrar's slots, the
// CharMixer natives decline every call: the script gets the VM's own error
// for a call no method takes, and loading scripts still works.
TEST_F(CharMixerTest, NativesDeclineUntilInstalled) {
  kelo::CharMixerHandlers installed = kelo::charmixerhandlers;
  kelo::charmixerhandlers = {};
  Lines got = run("try { var m = new CharMixer(); Print.line(m); } catch (e) { Print.line(e); }");
  kelo::charmixerhandlers = installed;
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].rfind("XError::CharMixer.class:", 0), 0u) << got[0];
  EXPECT_NE(got[0].find("method=op:new,parcnt=0"), std::string::npos) << got[0];
}

}  // namespace
