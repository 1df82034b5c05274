// The options file's life cycle on the headless back end: loaded, language
// chosen, "langid" written back, saved once at exit; malformed files and
// unsafe language names leave everything as it was.
#include <gtest/gtest.h>

#include <string>

#include "mabo/aws/headless/hsystem.h"
#include "mabo/com/langman.h"
#include "mabo/com/utils.h"
#include "support/testsupport.h"

using mabo::LanguageManager;
using mabo::sFile;
using mabo::string;

namespace {

// Every options file written here starts with this prolog, so the first test can compare the
// untouched file byte for byte, prolog included, to show nothing is written before exit.
const char* PROLOG = "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\n";

class Options : public testing::Test {
 protected:
  // The LanguageManager singleton outlives each test, so it is created once and then emptied and
  // stripped of its id. programfolder is pointed at the test folder so data/lang resolves to the
  // three fresh files below; each file's "#id=" line gives the id the tests check, e.g. czech
  // gives cs. shown is cleared so each test sees only its own messages.
  void SetUp() override {
    if (!LanguageManager::instance) LanguageManager::init();
    LanguageManager::instance->readfile("");
    LanguageManager::instance->id = "";
    mabo::programfolder = mabotest::testfolder();
    sFile lang = mabotest::testfolder().join("data").join("lang");
    mabotest::freshfolder("data");
    mabotest::freshfolder("data/lang");
    mabotest::putfile(lang.join("czech"), "#id=cs\nsave=ulozit\n");
    mabotest::putfile(lang.join("german"), "#id=de\nsave=speichern\n");
    mabotest::putfile(lang.join("english"), "#id=en\nsave=save it\n");
    dir = mabotest::freshfolder("opts");
    mabotest::testsystem().shown.clear();
  }
  // Paths inside the "opts" folder, which freshfolder recreates for every test.
  sFile file(const char* name) { return dir.join(name); }
  static string langid() { return LanguageManager::instance->id; }
  // Goes through translatekey; the first test expects key "Save" to give "Ulozit" from the line
  // save=ulozit, so the capital of the key carries over to the result.
  static string tr(const char* key) { return LanguageManager::translatekey(key); }

  sFile dir;
};

}  // namespace

// lang="czech" picks data/lang/czech, whose id cs is stored back as the langid attribute next to
// lang. The width change reaches the disk only when sys is destroyed at the end of the inner
// block.
TEST_F(Options, LoadChoosesLanguageWritesLangidAndSavesAtExit) {
  sFile f = file("options.xml");
  mabotest::putfile(f, std::string(PROLOG) + "<options lang=\"czech\" width=\"5\"/>\n");
  {
    awh::HSystem sys;
    sys.setoptionfile(f.getpath());
    EXPECT_EQ(sys.optionfile, f.getpath());
    EXPECT_EQ(langid(), "cs");
    EXPECT_EQ(tr("Save"), "Ulozit");
    EXPECT_EQ(sys.getoptions().getvarstring("langid"), "cs");
    EXPECT_EQ(sys.getoptions().getvarstring("width"), "5");
    sys.getoptions().setvar("width", "7");
    // Nothing is written before the end.
    EXPECT_EQ(mabotest::getfile(f), std::string(PROLOG) + "<options lang=\"czech\" width=\"5\"/>\n");
  }
  // Read only after the block closes, so this is what the destructor saved: width 7 from memory,
  // plus langid, with lang kept as it was.
  mabo::XMLNode back;
  back.load(f.getpath());
  EXPECT_EQ(back.getname(), "options");
  EXPECT_EQ(back.getvarstring("width"), "7");
  EXPECT_EQ(back.getvarstring("langid"), "cs");
  EXPECT_EQ(back.getvarstring("lang"), "czech");
  // A save that succeeds displays no message.
  EXPECT_TRUE(mabotest::testsystem().shown.empty());
}

// Both -language: arguments override the file's czech, and the later one wins: english, then
// german, ends with id de.
TEST_F(Options, LastLanguageArgumentWins) {
  sFile f = file("options.xml");
  mabotest::putfile(f, std::string(PROLOG) + "<options lang=\"czech\"/>");
  char a0[] = "prog";
  char a1[] = "-language:english";
  char a2[] = "-language:german";
  char* argv[] = {a0, a1, a2};
  awh::HSystem sys;
  // argc and argv are set before setoptionfile because the language is chosen during that call.
  sys.argc = 3;
  sys.argv = argv;
  sys.setoptionfile(f.getpath());
  EXPECT_EQ(langid(), "de");
  EXPECT_EQ(tr("save"), "speichern");
  // An empty optionfile means nothing is saved at exit, as the malformed-first-file case below
  // also shows.
  sys.optionfile = "";  // not saved by this test
}

// A second load replaces the root name, every attribute and the children, and its lang attribute
// switches the language again.
TEST_F(Options, ReloadReplacesTheContent) {
  sFile a = file("a.xml"), b = file("b.xml");
  mabotest::putfile(a, std::string(PROLOG) + "<options lang=\"czech\" first=\"1\"><recent/></options>");
  mabotest::putfile(b, std::string(PROLOG) + "<settings lang=\"german\" second=\"2\"/>");
  awh::HSystem sys;
  sys.setoptionfile(a.getpath());
  sys.setoptionfile(b.getpath());
  mabo::XMLNode o = sys.getoptions();
  EXPECT_EQ(o.getname(), "settings");
  EXPECT_EQ(o.getvarstring("first"), "");
  EXPECT_EQ(o.getvarstring("second"), "2");
  // The <recent/> child of a.xml is gone too, so nothing is merged.
  EXPECT_EQ(o.getcount(), 0);
  EXPECT_EQ(langid(), "de");
  sys.optionfile = "";
}

// A failed parse throws MException and leaves the loaded content, the language and optionfile as
// they were, so the good file is the one saved at exit and the bad file stays byte for byte as it
// was.
TEST_F(Options, MalformedFileIsNeitherMergedNorOverwritten) {
  sFile good = file("good.xml"), bad = file("bad.xml");
  mabotest::putfile(good, std::string(PROLOG) + "<options lang=\"czech\" keep=\"yes\"/>");
  const std::string badtext = std::string(PROLOG) + "<options lang=\"german\" broken=\"1\"><unclosed></options>";
  mabotest::putfile(bad, badtext);
  {
    awh::HSystem sys;
    sys.setoptionfile(good.getpath());
    // The bad file would switch to german and add broken; the checks below show neither happened.
    EXPECT_THROW(sys.setoptionfile(bad.getpath()), mabo::MException);
    // The earlier file's content and language stay; the malformed file is
    // not the one saved at exit.
    EXPECT_EQ(sys.getoptions().getvarstring("keep"), "yes");
    EXPECT_EQ(sys.getoptions().getvarstring("broken"), "");
    EXPECT_EQ(langid(), "cs");
    EXPECT_EQ(sys.optionfile, good.getpath());
  }
  EXPECT_EQ(mabotest::getfile(bad), badtext);
  mabo::XMLNode back;
  back.load(good.getpath());
  EXPECT_EQ(back.getvarstring("keep"), "yes");

  // A malformed first file arms nothing at all.
  {
    // With no earlier load, the failure leaves optionfile empty, so the destructor writes nothing.
    awh::HSystem sys;
    EXPECT_THROW(sys.setoptionfile(bad.getpath()), mabo::MException);
    EXPECT_EQ(sys.optionfile, "");
  }
  EXPECT_EQ(mabotest::getfile(bad), badtext);
}

// The same path is loaded, then rewritten on disk, then reloaded. The reload fails, so the
// in-memory czech content stays, yet at exit the rewritten file is not replaced by that content.
TEST_F(Options, FileThatTurnedMalformedIsNotOverwrittenByTheEarlierLoad) {
  sFile f = file("options.xml");
  mabotest::putfile(f, std::string(PROLOG) + "<options lang=\"czech\" keep=\"yes\"/>");
  const std::string badtext = std::string(PROLOG) + "<options lang=\"german\"><unclosed></options>";
  {
    awh::HSystem sys;
    sys.setoptionfile(f.getpath());
    mabotest::putfile(f, badtext);  // edited by the user meanwhile
    EXPECT_THROW(sys.setoptionfile(f.getpath()), mabo::MException);
    EXPECT_EQ(sys.getoptions().getvarstring("keep"), "yes");
    EXPECT_EQ(langid(), "cs");
  }
  EXPECT_EQ(mabotest::getfile(f), badtext);
}

// A missing file still throws MError, but optionfile is recorded first, so the options built in
// memory are written at exit and create the file.
TEST_F(Options, MissingFileIsCreatedAtExit) {
  sFile f = file("new.xml");
  {
    awh::HSystem sys;
    // The root is named before the load attempt, so the created file's root is options.
    sys.getoptions().setname("options");
    try {
      sys.setoptionfile(f.getpath());
      FAIL();
    } catch (const mabo::MError& e) {
      // The message is the fixed prefix followed directly by the full path.
      EXPECT_EQ(e.getmessage(), string("XML load error:file not found:") + f.getpath());
    }
    EXPECT_EQ(sys.optionfile, f.getpath());
    sys.getoptions().setvar("made", "1");
  }
  mabo::XMLNode back;
  back.load(f.getpath());
  EXPECT_EQ(back.getname(), "options");
  EXPECT_EQ(back.getvarstring("made"), "1");
}

// The folder does not exist, so the load fails and the save in the destructor fails as well. That
// failure is shown exactly once, with the path in its text, instead of being thrown out of the
// destructor.
TEST_F(Options, FailedSaveAtExitIsReportedNotThrown) {
  sFile f = file("missingfolder").join("options.xml");
  {
    awh::HSystem sys;
    sys.getoptions().setname("options");
    EXPECT_THROW(sys.setoptionfile(f.getpath()), mabo::MError);
    ASSERT_EQ(sys.optionfile, f.getpath());
  }  // the save fails here
  // ASSERT stops the test before shown[0] is read from an empty list.
  ASSERT_EQ(mabotest::testsystem().shown.size(), 1u);
  EXPECT_NE(mabotest::testsystem().shown[0].find(f.getpath().cstr()), -1) << mabotest::testsystem().shown[0].cstr();
}

TEST_F(Options, OnlyPlainLanguageNamesAreLoaded) {
  // A file outside data/lang that an unchecked name would reach.
  mabotest::putfile(mabotest::testfolder().join("data").join("evil"), "#id=evil\nsave=EVIL\n");
  // Each name holds a path separator, a drive colon, a parent step or nothing at all; none may
  // replace the loaded table.
  const char* bad[] = {"../evil", "..\\evil", "sub/czech", "c:evil", "..", ""};
  for (const char* name : bad) {
    SCOPED_TRACE(name);
    // The czech table is reloaded for every case, so each name starts from id cs.
    LanguageManager::instance->readfile(mabotest::testfolder().join("data").join("lang").join("czech").cstr());
    sFile f = file("o.xml");
    mabotest::putfile(f, std::string(PROLOG) + "<options lang=\"" + name + "\"/>");
    awh::HSystem sys;
    sys.setoptionfile(f.getpath());
    EXPECT_EQ(langid(), "cs");  // the table stays
    EXPECT_EQ(tr("save"), "ulozit");
    // langid is still written back, carrying the id of the table that stayed.
    EXPECT_EQ(sys.getoptions().getvarstring("langid"), "cs");
    sys.optionfile = "";
  }
  // A "-language:" name longer than a file name may be keeps the table too.
  std::string longarg = "-language:" + std::string(300, 'a');
  // 300 characters after the prefix, which is too long to be a file name; the file's valid
  // lang="german" is not loaded either.
  char* argv[] = {longarg.data()};
  sFile f = file("o.xml");
  mabotest::putfile(f, std::string(PROLOG) + "<options lang=\"german\"/>");
  awh::HSystem sys;
  sys.argc = 1;
  sys.argv = argv;
  sys.setoptionfile(f.getpath());
  EXPECT_EQ(langid(), "cs");
  sys.optionfile = "";
}
