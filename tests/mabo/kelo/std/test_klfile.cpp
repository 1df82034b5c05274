// Files as scripts use them, on a temporary folder tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "mabo/com/msystem.h"
#include "mabo/kelo/vm/klrt.h"
#include "tests/mabo/kelo/scripttest.h"

namespace {

// A path with '/' separators, as script texts hold them.
std::string slashed(const mabo::sFile& f) {
  // Backslashes become '/', so the path substituted for ROOT into a script literal holds only '/'.
  std::string s = f.cstr();
  std::replace(s.begin(), s.end(), '\\', '/');
  return s;
}

// The lines of an Array's text, sorted: listings come in the system's order.
std::string sortedlines(const std::string& text) {
  // Example: "b.TXT\na.txt" gives "a.txt;b.TXT;", so a listing compares equal whatever the
  // system's order; every line, the last too, ends with ';'.
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  std::sort(lines.begin(), lines.end());
  std::string r;
  for (const std::string& l : lines) r += l + ";";
  return r;
}

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tree: a.txt with one CRLF and one LF line end, b.TXT with an upper-case extension, c.dat
    // to be overwritten, and sub/d.txt one level down.
    dir = mabotest::freshfolder("klfiletree");
    mabotest::putfile(dir.join("a.txt"), "one\r\ntwo\n");
    mabotest::putfile(dir.join("b.TXT"), "b");
    mabotest::putfile(dir.join("c.dat"), "old content");
    mabo::MSystem::systemobject->makedirectory(dir.join("sub").cstr());
    mabotest::putfile(dir.join("sub").join("d.txt"), "d");
  }
  // The module's body with ROOT standing for the tree's folder.
  std::vector<std::string> run(std::string body) {
    // Each ROOT in the body is replaced; the search restarts from the front after every
    // replacement.
    for (size_t p; (p = body.find("ROOT")) != std::string::npos;) body.replace(p, 4, slashed(dir));
    return kelotest::runmodule("klfilemodule", "program module Files;\n" + body);
  }
  // The expected text of a path inside the tree, as sFile::join forms it, with the system's
  // separators.
  std::string at(const char* rest) { return dir.join(rest).cstr(); }

  mabo::sFile dir;
};

TEST_F(Files, PathsAndOperators) {
  // Whatever separators the script uses, the printed paths are expected with '\', and the parent
  // of a bare file name prints as "".
  EXPECT_EQ(run(R"(var r = new File("ROOT/");
Print.line(r);
Print.line(new File("x/y//"));  // one trailing separator goes
Print.line(r / "sub/d.txt");
Print.line(new File("x/y") / "/abs/z");
Print.line(new File("x/y") / "C:/abs");
Print.line(new File("") / "p/q");
Print.line(new File("x/name.txt") % "bak");
Print.line(new File("x/name.txt") % "");
Print.line(new File("x/name.txt").hasExt("TXT"));
Print.line(new File("x/name.txt").hasExt(".txt"));
Print.line(new File("x/name.txt").hasExt("tx"));
Print.line(new File("name.txt").getDirectory());
Print.line(new File("x/y/name.txt").getDirectory());
Print.line(new File("x/y/name.txt").getFile());
Print.line(new File("/x/y/name.txt").relTo("/x"));
)"),
            (std::vector<std::string>{dir.cstr(), "x\\y\\", at("sub\\d.txt"), "\\abs\\z", "C:\\abs", "p\\q", "x\\name.bak",
                                      "x\\name", "true", "true", "false", "", "x\\y", "name.txt",
                                      mabo::sFile("/x/y/name.txt").relto(mabo::sFile("/x")).cstr()}));
}

TEST_F(Files, TestsAndListings) {
  std::vector<std::string> got = run(R"(var r = new File("ROOT");
var paths = new Array(); paths.push(r, r / "a.txt", r / "sub", r / "missing", r / "missing/deeper");
for (p in paths) { Print.line(p.isFile()); Print.line(p.isDirectory()); }
Print.line(r.listFiles("*.txt"));
Print.line(r.listFiles("*"));
Print.line(r.listFiles("*.none"));
Print.line(File.list("ROOT/sub/*.txt"));
Print.line((r / "missing").listFiles("*"));
)");
  // Five paths with two lines each give the first ten lines, then five listings; the size is
  // asserted before any index is read.
  ASSERT_EQ(got.size(), 15u) << got[0];
  EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 10),
            (std::vector<std::string>{"false", "true", "true", "false", "false", "true", "false", "false", "false",
                                      "false"}));
  // "*.txt" is expected to match b.TXT as well, and "*" to list the folder sub too.
  EXPECT_EQ(sortedlines(got[10]), "a.txt;b.TXT;");
  EXPECT_EQ(sortedlines(got[11]), "a.txt;b.TXT;c.dat;sub;");
  EXPECT_EQ(got[12], "");
  // File.list gives full paths with a trailing newline, while listFiles gives bare names.
  EXPECT_EQ(got[13], at("sub\\d.txt") + "\n");
  EXPECT_EQ(got[14], "");
}

TEST_F(Files, ChangesAndReading) {
  // Loading a.txt turns its CRLF into "\n". The count of 5 covers a.txt, b.TXT, c.dat, sub and n1,
  // so the second mkdirs on the tree's own folder adds nothing. After copyTo, c.dat is expected to
  // hold a.txt's text. The last rename checks a name holding a non-ASCII byte.
  EXPECT_EQ(run(R"(var r = new File("ROOT");
Print.line((r / "a.txt").load());
Print.line((r / "missing.txt").load());
Print.line((r / "n1/n2").mkdirs());
Print.line((r / "n1/n2").isDirectory());
r.mkdirs();
Print.line(r.listFiles("*").count);
(r / "n3").mkdir();
Print.line((r / "n3").isDirectory());
Print.line((r / "a.txt").copyTo("ROOT/c.dat"));
Print.line((r / "c.dat").load());
(r / "c.dat").renameTo("ROOT/e.dat");
Print.line((r / "c.dat").isFile());
Print.line((r / "e.dat").load());
(r / "missing.txt").copyTo("ROOT/f.dat");
Print.line((r / "f.dat").isFile());
(r / "e.dat").renameTo("ROOT/)" "\xe8" R"(.dat");
Print.line((r / ")" "\xe8" R"(.dat").load());
)"),
            (std::vector<std::string>{"one\ntwo\n", "", "false", "true", "5", "true", "false", "one\ntwo\n", "false",
                                      "one\ntwo\n", "false", "one\ntwo\n"}));
}

TEST_F(Files, Root) {
  // A fresh Runtime supplies the expected basedir that File.root should print.
  kelo::Runtime rt;
  EXPECT_EQ(run("Print.line(File.root);\nPrint.line(File.root is File);\n"),
            (std::vector<std::string>{rt.basedir.cstr(), "true"}));
}

}  // namespace
