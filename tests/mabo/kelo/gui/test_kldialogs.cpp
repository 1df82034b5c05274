// File and colour dialogs for scripts against the headless dialogs and
// the test system's file services: every property, confirmed and
// cancelled executes, the files of multiple and single selections, the
// static runs, and a system object without dialogs.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "mabo/aws/headless/hsystem.h"
#include "mabo/kelo/gui/klwrap.h"
#include "support/testsupport.h"
#include "tests/mabo/kelo/gui/guiscript.h"
#include "tests/mabo/kelo/gui/guitest.h"

using namespace kelo;
using Lines = std::vector<std::string>;

namespace {

// Test.answer(text): the next answer of the headless dialogs.
bool answer(Interpreter* ip, int argc) {
  // On a failed argument check acceptnative returns null and false goes back to the interpreter;
  // otherwise the first argument's text joins the headless system's queue of answers.
  klObject** a = acceptnative<NoThis, AnyArg>(ip, argc);
  if (!a) return false;
  guiscript::hsys()->dialoganswers.add(a[0]->tostring());
  return nativeresult::none(ip, argc);
}

// Test.dialogs(): what the headless dialogs logged, joined with ";".
bool dialogs(Interpreter* ip, int argc) {
  if (!acceptnative<NoThis>(ip, argc)) return false;
  mabo::string t;
  // A ";" follows every entry, the last one too, so two entries give "a;b;" and none gives the
  // empty text.
  for (int i = 0; i < guiscript::hsys()->dialogs.count(); ++i) t << guiscript::hsys()->dialogs[i] << ";";
  return nativeresult::text(ip, argc, t);
}

Lines rundialogs(const char* name, const std::string& body) {
  // Registers the two natives above so that the script's Test.answer and Test.dialogs calls reach
  // them.
  return guiscript::run(name, body, [](mabotest::AppHarness& h) {
    h.addnative("static_Test_answer_1_", answer);
    h.addnative("static_Test_dialogs_0", dialogs);
  });
}

}  // namespace

TEST(ScriptDialogs, OpenDialogPropertiesAndExecutes) {
  Lines got = rundialogs("opendialog", R"kl(var d = new OpenDialog();
d.file = "a.xml";
d.initialDir = "/scores";
d.filter = "*.xml";
Test.note(d.file + "|" + d.initialDir + "|" + d.filter + "|" + d.multiSelect + "|" + d.files);
Test.answer("/scores/b.xml");
Test.note(d.execute());
Test.note(d.file + "|" + d.files);
Test.note(d.execute());
d.multiSelect = 1;
Test.note(d.multiSelect);
Test.answer("/s/one.xml\n/s/two.xml");
Test.note(d.execute());
Test.note(d.file + "|" + d.files);
d.multiSelect = null;
Test.answer("/s/three.xml");
Test.note(d.execute());
Test.note(d.file + "|" + d.files);
Test.note(Test.dialogs());
)kl");
  // A second execute with no answer queued gives false and keeps file. A two-line answer under
  // multiSelect sets file to the first line and files to both lines. Each execute, cancelled or
  // not, adds one "open filter@initialDir" entry.
  EXPECT_EQ(got, (Lines{"a.xml|/scores|*.xml||", "true", "/scores/b.xml|", "false", "true", "true",
                        "/s/one.xml|/s/one.xml\n/s/two.xml", "true", "/s/three.xml|/s/one.xml\n/s/two.xml",
                        "open *.xml@/scores;open *.xml@/scores;open *.xml@/scores;open *.xml@/scores;"}))
      << "a single selection keeps the files of the one before";
}

TEST(ScriptDialogs, SaveDialogPropertiesAndExecutes) {
  Lines got = rundialogs("savedialog", R"kl(var d = new SaveDialog();
d.file = "a.xml";
d.initialDir = "/scores";
d.filter = "*.xml";
Test.note(d.file + "|" + d.initialDir + "|" + d.filter);
Test.answer("/scores/c.xml");
Test.note(d.execute());
Test.note(d.file);
Test.answer("");
Test.note(d.execute());
Test.note(d.file);
Test.note(Test.dialogs());
)kl");
  // An empty answer counts as a cancel: execute gives false and file keeps "/scores/c.xml".
  EXPECT_EQ(got, (Lines{"a.xml|/scores|*.xml", "true", "/scores/c.xml", "false", "/scores/c.xml",
                        "save *.xml@/scores;save *.xml@/scores;"}));
}

TEST(ScriptDialogs, StaticRuns) {
  // The static file runs take their answers from this queue in order: a path, an empty text for a
  // cancel, then a path, with the fourth run finding the queue empty.
  mabotest::testsystem().fileanswers = {"/x/chosen.xml", "", "/x/saved.mid"};
  mabotest::testsystem().filedialogs.clear();
  Lines got = rundialogs("dialogruns", R"kl(Test.note(OpenDialog.run("*.xml"));
Test.note(OpenDialog.run("*.xml"));
Test.note(SaveDialog.run("*.mid"));
Test.note(SaveDialog.run("*.mid"));
Test.answer("Blue");
Test.note(ColorDialog.run("Red"));
Test.answer("");
Test.note(ColorDialog.run("no such colour"));
Test.note(Test.dialogs());
)kl");
  // Seven notes: four file runs, two colour runs and the headless dialog log, which starts with
  // the "color Red" entry of the first colour run.
  ASSERT_EQ(got.size(), 7u) << testing::PrintToString(got);
  EXPECT_EQ(got[0], "/x/chosen.xml");
  EXPECT_EQ(got[1], "false");
  EXPECT_EQ(got[2], "/x/saved.mid");
  EXPECT_EQ(got[3], "false") << "no answer left: cancelled";
  EXPECT_EQ(got[4], "Blue");
  EXPECT_EQ(got[5], "false");
  EXPECT_EQ(got[6].substr(0, 10), "color Red;");
  ASSERT_EQ(mabotest::testsystem().filedialogs.size(), 4u);
  // The runs start in the runtime's base folder.
  const std::string& first = mabotest::testsystem().filedialogs[0];
  EXPECT_EQ(first.substr(0, 11), "open *.xml@");
  // Text follows the "@" because the static runs get the runtime's base folder as their path.
  EXPECT_GT(first.size(), 11u);
  EXPECT_EQ(mabotest::testsystem().filedialogs[2].substr(0, 11), "save *.mid@");
  // The queue is cleared so no answer is left over for a later test.
  mabotest::testsystem().fileanswers.clear();
}

namespace {

// A system object whose back end has no dialogs.
struct NoDialogs : guitest::System {
  // Each factory defers to the aws::System behaviour; the test expects scripts then to fail with
  // "Cannot create instance of" errors.
  aws::OpenDialog* createopendialog() override { return aws::System::createopendialog(); }
  aws::SaveDialog* createsavedialog() override { return aws::System::createsavedialog(); }
  aws::ColorDialog* createcolordialog() override { return aws::System::createcolordialog(); }
};

// Builds a Makers object into system->makers: open and save construct a dialog each, and color
// calls the static ColorDialog.run.
const char* const MAKERS = R"kl(program module Makers;
class Makers {
  constructor() { }
  function open() { var d = new OpenDialog(); return "made"; }
  function save() { var d = new SaveDialog(); return "made"; }
  function color() { return ColorDialog.run("Red"); }
}
system->makers = new Makers();
)kl";

}  // namespace

TEST(ScriptDialogs, ASystemWithoutDialogsCannotMakeThem) {
  Runtime rt;
  NoDialogs sys;
  guitest::startapp(rt, sys, "kldialogsnone", MAKERS);
  for (auto [method, error] : {std::pair{"open", "Cannot create instance of OpenDialog"},
                               std::pair{"save", "Cannot create instance of SaveDialog"},
                               std::pair{"color", "Cannot create instance of ColorDialog"}}) {
    std::string got;
    try {
      // A failure comes either as an MException, whose message is kept, or as a returned text;
      // only the first line is compared, since a script error's text goes on with the call stack.
      got = rt.getsystem()->getprop("makers")->callmethod(method, nullptr, 0)->tostring().cstr();
    } catch (mabo::MException& e) {
      got = e.getmessage().cstr();
    }
    EXPECT_EQ(got.substr(0, got.find('\n')), error) << method;
  }
  freecomponenttypes();
}
