// The application's start-up on the headless back end, through the
// harness: program folders as a table (options, glyph index, forms, the
// library and its errors), what each run shows, reports and writes back,
// the arguments, and the script world detached from every component after
// the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mabo/aws/awscontrol.h"
#include "mabo/com/xerror.h"
#include "mabo/com/xml.h"
#include "mabo/kelo/vm/klint.h"
#include "mabo/kelo/vm/klintf.h"
#include "mabo/kelo/vm/klrt.h"
#include "app/bind/appmain.h"
#include "support/apptest.h"

using mabotest::AppHarness;

namespace {

const char* const PROLOG = "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>";

// What the scripts noted through Test.note(x) (x's text) and
// Test.iface(x) (x's interface).
using mabotest::noted;

bool iface(kelo::Interpreter* ip, int argc) {
  kelo::klObject** a = kelo::acceptnative<kelo::NoThis, kelo::AnyArg>(ip, argc);
  if (!a) return false;
  noted().push_back(a[0]->intf->name);
  return kelo::nativeresult::none(ip, argc);
}

// The attribute "who" of the repository's document of that name.
bool form(kelo::Interpreter* ip, int argc) {
  kelo::klObject** a = kelo::acceptnative<kelo::NoThis, kelo::AnyArg>(ip, argc);
  if (!a) return false;
  mabo::string who = "none";
  try {
    who = notes::appsystem->getxml(a[0]->tostring()).getvarstring("who");
  } catch (const mabo::MException&) {
  }
  return kelo::nativeresult::text(ip, argc, who);
}

// An assertion of a native, outside any event.
bool fail(kelo::Interpreter* ip, int argc) {
  if (!kelo::acceptnative<kelo::NoThis>(ip, argc)) return false;
  mabo::raiseassert("tests/app/bind", "Test.assert", 1, "false");
}

// An XError raised without a report.
bool failquietly(kelo::Interpreter* ip, int argc) {
  if (!kelo::acceptnative<kelo::NoThis>(ip, argc)) return false;
  throw mabo::XIndexError(5, 2, "quiet");
}

void addtestnatives(AppHarness& h) {
  noted().clear();
  h.addnative("static_Test_note_1_", mabotest::notenative);
  h.addnative("static_Test_iface_1_", iface);
  h.addnative("static_Test_form_1_", form);
  h.addnative("static_Test_assert_0", fail);
  h.addnative("static_Test_quietly_0", failquietly);
}

int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

struct Folder {
  const char* name;
  std::function<void(AppHarness&)> setup;
  const char* script;  // data/lib/main.kl; null: none
  // What must hold afterwards.
  const char* escaped;  // part of what left appmain ("": nothing did, "*": anything did)
  std::vector<std::string> noted;
  const char* reported;  // in "stderr" exactly once ("": "stderr" stays empty)
  int shown;             // messages shown
  bool optionswritten;   // else "options.xml" is as it was
  int status = 0;        // appmain's answer (-1: an error left it)
};

const char* const NOTEEND = "program module Main;\nTest.note(\"end\");\n";

}  // namespace

TEST(StartUp, ProgramFolders) {
  const std::string malformed = std::string(PROLOG) + "\n<options><unclosed></options>\n";
  const Folder folders[] = {
      {"plain", nullptr, NOTEEND, "", {"end"}, "", 0, true},
      {"optionsmissing", [](AppHarness& h) { h.remove("options.xml"); }, NOTEEND, "", {"end"}, "", 0, true},
      {"optionsmalformed", [&](AppHarness& h) { h.put("options.xml", malformed); }, NOTEEND, "</unclosed> expected",
       {}, "", 0, false, -1},
      // A folder where the file should be: it exists, but cannot be read.
      {"optionsunopenable",
       [](AppHarness& h) {
         h.remove("options.xml");
         h.put("options.xml/inside", "");
       },
       NOTEEND, "*", {}, "", 0, false, -1},
      {"indexmissing", [](AppHarness& h) { h.remove("data/images/index.xml"); }, NOTEEND,
       "XML load error:file not found:", {}, "", 0, false, -1},
      {"glyphmissing",
       [](AppHarness& h) {
         std::string index = h.get("data/images/index.xml");
         size_t at = index.find("<image name=\"tecka\"");
         index.erase(at, index.find('\n', at) - at);
         h.put("data/images/index.xml", index);
       },
       NOTEEND, "Image not found:tecka", {}, "", 0, false, -1},
      {"forms",
       [](AppHarness& h) {
         h.put("data/forms/top.frm", std::string(PROLOG) + "<window rep.name='t.same' who='frm'/>");
         h.put("data/forms/sub/deep.xml", std::string(PROLOG) + "<window rep.name='t.same' who='xml'/>");
         h.put("data/forms/sub/more/only.frm", std::string(PROLOG) + "<window rep.name='t.frm' who='frm'/>");
         h.put("data/forms/broken.xml", std::string(PROLOG) + "<window rep.name='t.broken'");
       },
       "program module Main;\nTest.note(Test.form(\"t.same\"));\nTest.note(Test.form(\"t.frm\"));\n"
       "Test.note(Test.form(\"t.broken\"));\nTest.note(Test.form(\"form.inputbox\"));\n",
       "", {"xml", "frm", "none", ""}, "broken.xml not loaded", 0, true},
      {"librarysubfolder",
       [](AppHarness& h) { h.put("data/lib/sub/other.kl", "program module Other;\nTest.note(\"sub\");\n"); },
       NOTEEND, "", {"end"}, "", 0, true},
      {"klcfirst",
       [](AppHarness& h) {
         h.put("data/lib/a.kl", "program module A;\nTest.note(\"a\"\n");
         h.put("data/lib/z.klc", "interface Z.instance\nbegin\nnonsense\nend\n");
       },
       nullptr, "", {}, "z.klc", 1, true, 1},
      {"syntaxerror", nullptr, "program module Main;\nTest.note(\"a\";\n", "", {}, "main.kl", 1, true, 1},
      {"assertion", nullptr, "program module Main;\nTest.note(\"a\");\nTest.assert();\nTest.note(\"b\");\n", "",
       {"a"}, "Podminka:false", 1, true, 1},
      {"quietxerror", nullptr, "program module Main;\nTest.quietly();\n", "", {}, "index=5,count=2", 1, true, 1},
      {"scripterror", nullptr, "program module Main;\nvar x = 1 / 0;\n", "", {}, "Division by zero", 1, true, 1},
      // Libraries but no program: said, not a silent end.
      {"noprogram", nullptr, nullptr, "", {}, "No program to run", 1, true, 1},
      {"libraryonly", nullptr, "library module Lib;\nTest.note(\"lib\");\n", "", {"lib"}, "No program to run", 1,
       true, 1},
  };
  for (const Folder& f : folders) {
    SCOPED_TRACE(f.name);
    AppHarness h(f.name);
    addtestnatives(h);
    if (f.script) h.put("data/lib/main.kl", f.script);
    if (f.setup) f.setup(h);
    std::string optionsbefore = h.get("options.xml");
    h.run();
    if (std::string(f.escaped) == "*")
      EXPECT_NE(h.escaped, "");
    else if (*f.escaped)
      EXPECT_NE(h.escaped.find(f.escaped), std::string::npos) << h.escaped;
    else
      EXPECT_EQ(h.escaped, "");
    EXPECT_EQ(noted(), f.noted);
    if (*f.reported)
      EXPECT_EQ(count(h.diagnostics, f.reported), 1) << h.diagnostics;
    else
      EXPECT_EQ(h.diagnostics, "");
    EXPECT_EQ(int(h.shown.size()), f.shown);
    EXPECT_EQ(h.status, f.status);
    // The user learns which file is damaged.
    if (std::string(f.name) == "optionsmalformed") {
      EXPECT_NE(h.escaped.find(h.path("options.xml").getpath().cstr()), std::string::npos) << h.escaped;
    }
    EXPECT_EQ(h.klwprops, 0);
    std::string options = h.get("options.xml");
    if (f.optionswritten) {
      EXPECT_EQ(options.substr(0, options.find('\n')), PROLOG);
      mabo::XMLNode back;
      back.load(h.path("options.xml").getpath());
      EXPECT_EQ(back.getname(), "options");
      // Loaded options come back with the language chosen.
      EXPECT_EQ(back.isvar("langid"), std::string(f.name) != "optionsmissing") << options;
    } else {
      EXPECT_EQ(options, optionsbefore);
    }
  }
}

TEST(StartUp, ArgumentsReachTheSystemObject) {
  AppHarness h("arguments");
  addtestnatives(h);
  h.put("data/lib/main.kl", NOTEEND);
  h.put("data/lang/english", "#id=en\n");
  h.put("options.xml", std::string(PROLOG) + "\n<options lang=\"czech\"/>\n");
  h.run({"-language:english", "score.xml"});
  EXPECT_EQ(h.argsseen, (std::vector<std::string>{"-language:english", "score.xml"}));
  EXPECT_EQ(noted(), std::vector<std::string>{"end"});
  // The argument chose the language, and the options say so.
  mabo::XMLNode back;
  back.load(h.path("options.xml").getpath());
  EXPECT_EQ(back.getvarstring("langid"), "en");
  EXPECT_EQ(back.getvarstring("lang"), "czech");
}

// The global "Application" exists before the library's initialisation, and
// a form's window answers as a Window; the posted events reach the controls
// by name while the loop turns, an error in one of them ends that message
// only, and at the end no component keeps a script object.
TEST(StartUp, EventLoopWithAForm) {
  AppHarness h("loop");
  addtestnatives(h);
  h.put("data/lib/main.kl",
        "program module Main;\n"
        "Test.iface(Application);\n"
        "var w = Harness.loadForm(\"form.inputbox\");\n"
        "Test.iface(w);\n"
        "Harness.run();\n"
        "Test.note(\"after\");\n");
  struct Clicks : aws::EventHandler {
    void namedevent(aws::BaseEvent* e) override { n += std::string(e->name) == "onclick"; }
    int n = 0;
  } clicks;
  h.post([](awh::HSystem&) { throw mabo::MError("posted failure"); });
  h.post([](awh::HSystem&) { mabo::raiseassert("tests/app/bind", "posted", 1, "posted"); });
  h.post([](awh::HSystem&) { throw mabo::XIndexError(7, 1, "posted quietly"); });
  h.post([&clicks](awh::HSystem& sys) {
    aws::Control* ok = mabotest::findcontrol(sys, "ok");
    ASSERT_NE(ok, nullptr);
    ok->addeventhandler(&clicks);
  });
  h.postnamed("ok", "onclick");
  h.run();
  EXPECT_EQ(noted(), (std::vector<std::string>{"ApplicationClass.instance", "Window.instance", "after"}));
  EXPECT_EQ(clicks.n, 1);
  EXPECT_EQ(h.escaped, "");
  // Each error shown once; the loop went on after each.
  ASSERT_EQ(h.shown.size(), 3u);
  EXPECT_NE(h.shown[0].find("posted failure"), std::string::npos);
  EXPECT_EQ(count(h.diagnostics, "Podminka:posted"), 1);
  EXPECT_EQ(count(h.diagnostics, "index=7,count=1"), 1);
  EXPECT_EQ(h.klwprops, 0);
}

TEST(StartUp, StarvedLoopIsReported) {
  AppHarness h("starved");
  addtestnatives(h);
  h.quitafterposts = false;
  h.starvedok = true;
  h.put("data/lib/main.kl", "program module Main;\nHarness.run();\nTest.note(\"after\");\n");
  h.run();
  EXPECT_EQ(count(h.diagnostics, "Message loop starved"), 1) << h.diagnostics;
  EXPECT_TRUE(noted().empty());
  EXPECT_EQ(h.klwprops, 0);
}
