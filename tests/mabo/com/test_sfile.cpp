/*
 * Unit tests for sFile path handling and whole-file reads and writes. The sFile tests feed literal
 * paths through normalisation, joining, extension and folder handling and relative-path building,
 * and compare the exact text that comes out. The whole-file tests work in a fresh folder from
 * mabotest::freshfolder. They write bytes, read them back in binary and text mode, and check the
 * failure results for missing files and folders. They also check that a write that fails, or is
 * never committed, leaves the old file as it was.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "mabo/com/sfile.h"
#include "mabo/com/utils.h"
#include "mabo/com/xerror.h"
#include "support/testsupport.h"

using mabo::sFile;
using mabo::string;

// Forward slashes become backslashes and a trailing separator is dropped, so "C:\\" shrinks to
// "C:" and a lone "\\" shrinks to nothing.
TEST(SFile, Normalisation) {
  struct {
    const char *in, *out;
  } cases[] = {{"data/forms/", "data\\forms"}, {"C:\\", "C:"}, {"\\", ""}, {"a/b", "a\\b"}, {"", ""}};
  for (auto c : cases) EXPECT_STREQ(sFile(c.in).cstr(), c.out) << c.in;
  // A path counts as absolute when it starts with a drive and colon or with a backslash; an empty
  // sFile does not.
  EXPECT_TRUE(sFile("C:/x").isabsolute());
  EXPECT_TRUE(sFile("\\x").isabsolute());
  EXPECT_FALSE(sFile("x\\y").isabsolute());
  EXPECT_FALSE(sFile().isabsolute());
}

// A relative right side is appended after one backslash, and its own forward slashes are kept as
// given. An absolute right side such as "D:\\y" replaces the left side. Joining onto an empty
// sFile adds no separator.
TEST(SFile, Join) {
  EXPECT_STREQ(sFile("C:\\x").join("sub/a.xml").cstr(), "C:\\x\\sub/a.xml");
  EXPECT_STREQ(sFile("C:\\x").join("D:\\y").cstr(), "D:\\y");
  EXPECT_STREQ(sFile().join("a.txt").cstr(), "a.txt");
  EXPECT_STREQ(sFile("a").join(string("b")).cstr(), "a\\b");
}

// getext looks only after the last separator, so the dot in "dir.old" is ignored. It takes the
// text after the last dot, and a leading dot still counts.
TEST(SFile, Extensions) {
  EXPECT_EQ(sFile("dir.old\\name").getext(), "");
  EXPECT_EQ(sFile("name.tar.gz").getext(), "gz");
  EXPECT_EQ(sFile(".profile").getext(), "profile");
  EXPECT_STREQ(sFile("a.txt").withext(".xml").cstr(), "a.xml");
  EXPECT_STREQ(sFile("a.txt").withext("").cstr(), "a");
  EXPECT_STREQ(sFile("a.txt").withext(nullptr).cstr(), "a");
  EXPECT_STREQ(sFile("a").withext("xml").cstr(), "a.xml");
  // hasext ignores case and takes the extension with or without its dot; an empty extension
  // matches a name that has none.
  EXPECT_TRUE(sFile("a.XML").hasext(".xml"));
  EXPECT_TRUE(sFile("a").hasext(""));
  EXPECT_FALSE(sFile("a.xm").hasext("xml"));
}

TEST(SFile, FoldersAndNames) {
  EXPECT_STREQ(sFile("name.txt").getdirectory().cstr(), "");
  sFile n("name.txt");
  // With no separator in the path, cuttodirectory leaves the name as it is, while getdirectory on
  // the same kind of name gives an empty text.
  n.cuttodirectory();
  EXPECT_STREQ(n.cstr(), "name.txt");
  EXPECT_STREQ(sFile("C:\\a\\b.txt").getfile().cstr(), "b.txt");
  EXPECT_STREQ(sFile("C:\\a\\b.txt").getdirectory().cstr(), "C:\\a");
  EXPECT_STREQ(sFile("b.txt").getfile().cstr(), "b.txt");
}

// relto returns the file unchanged when either path is relative, when the drives differ, or when
// the folder is the file itself. Otherwise it compares the parts without regard to case. For
// "C:\\a\\b\\c.txt" against "C:\\a\\x\\y" the shared part is "C:\\a". The two folder parts x and y
// that are left each add "..\\", which gives "..\\..\\b\\c.txt".
TEST(SFile, RelativePaths) {
  struct {
    const char *file, *folder, *result;
  } cases[] = {
      {"a\\b.txt", "C:\\a", "a\\b.txt"},
      {"C:\\a\\b.txt", "a", "C:\\a\\b.txt"},
      {"C:\\a\\b.txt", "D:\\a", "C:\\a\\b.txt"},
      {"C:\\a\\b.txt", "C:\\a", "b.txt"},
      {"C:\\a\\b.txt", "c:\\A", "b.txt"},
      {"C:\\a\\b.txt", "C:\\c", "..\\a\\b.txt"},
      {"C:\\a\\b.txt", "C:\\a\\b.txt", "C:\\a\\b.txt"},
      {"C:\\a\\b\\c.txt", "C:\\a\\d", "..\\b\\c.txt"},
      {"C:\\a\\b\\c.txt", "C:\\a\\b", "c.txt"},
      {"C:\\a\\b\\c.txt", "C:\\a\\x\\y", "..\\..\\b\\c.txt"},
  };
  for (auto c : cases) EXPECT_STREQ(sFile(c.file).relto(sFile(c.folder)).cstr(), c.result) << c.file << " " << c.folder;
}

TEST(WholeFiles, ReadAndWrite) {
  sFile dir = mabotest::freshfolder("files");
  sFile f = dir.join("a.txt");
  // The "wb" mode stores both the CR LF and the bare LF as written, so the binary reads below must
  // return all five bytes.
  EXPECT_TRUE(mabo::writefile(f.cstr(), "x\r\ny\n", "wb"));
  EXPECT_EQ(mabotest::getfile(f), "x\r\ny\n");
  EXPECT_EQ(mabo::readfile(f.cstr(), "rb"), "x\r\ny\n");
  // Text mode gives the same text on every host.
  EXPECT_EQ(mabo::readfile(f.cstr(), "r"), "x\ny\n");
  int n = -1;
  // readfilebuffer returns a malloc'd block that the caller frees, and stores the byte count
  // through the pointer.
  char* b = mabo::readfilebuffer(f.cstr(), &n, "rb");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(n, 5);
  std::free(b);

  EXPECT_EQ(mabo::readfile(dir.join("missing").cstr()), "");
  // For a missing file, readfilebuffer returns nullptr and also resets the count, here from 5 to
  // 0.
  EXPECT_EQ(mabo::readfilebuffer(dir.join("missing").cstr(), &n), nullptr);
  EXPECT_EQ(n, 0);
  // Folders are not files.
  EXPECT_EQ(mabo::readfilebuffer(dir.cstr(), &n), nullptr);
  // writefile does not create missing folders; it reports failure instead.
  EXPECT_FALSE(mabo::writefile(dir.join("nofolder\\a.txt").cstr(), "x"));
}

// Each raw text is written as bytes, then read back in text mode through both readfile and
// readfilebuffer. The expected text drops only a CR that stands directly before an LF. So
// "a\r\r\nb\r" keeps its first CR and the one at the end.
TEST(WholeFiles, TextModeTurnsCrLfIntoLf) {
  sFile f = mabotest::freshfolder("crlf").join("t.txt");
  struct {
    const char* raw;
    const char* text;
  } cases[] = {
      {"", ""},
      {"no line end", "no line end"},
      {"\r\n", "\n"},
      {"\r\n\r\nab\r\n", "\n\nab\n"},
      {"a\r\nb\r\n\r\nc", "a\nb\n\nc"},
      // Mended: a lone CR stays, as the Windows runtime keeps it.
      {"y\rz", "y\rz"},
      {"\r", "\r"},
      {"a\r\r\nb\r", "a\r\nb\r"},
      {"\r\rx\r\n", "\r\rx\n"},
  };
  for (auto& c : cases) {
    mabotest::putfile(f, c.raw);
    string t = mabo::readfile(f.cstr(), "r");
    EXPECT_EQ(t, c.text) << c.raw;
    // The length of the string and the count from readfilebuffer must both match the converted
    // text, not the byte size of the file.
    EXPECT_EQ(t.length(), int(std::strlen(c.text))) << c.raw;
    int n = -1;
    char* b = mabo::readfilebuffer(f.cstr(), &n, "r");
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(b, c.text);
    EXPECT_EQ(n, int(std::strlen(c.text)));
    std::free(b);
  }
  // Binary mode keeps every byte, NULs included.
  mabotest::putfile(f, std::string("a\0\r\nb", 5));
  string t = mabo::readfile(f.cstr(), "rb");
  ASSERT_EQ(t.length(), 5);
  // Six bytes are compared so that the NUL after the fifth byte, which ends the returned text, is
  // checked too.
  EXPECT_EQ(std::memcmp(t.cstr(), "a\0\r\nb", 6), 0);
}

TEST(WholeFiles, FailedWriteKeepsTheOldFile) {
  sFile dir = mabotest::freshfolder("safe");
  sFile f = dir.join("keep.txt");
  ASSERT_TRUE(mabo::writefile(f.cstr(), "old"));
  // The temporary file cannot be made: a folder is in its way.
  ASSERT_TRUE(mabo::MSystem::systemobject->makedirectory((string(f.cstr()) + ".tmp~").cstr()));
  EXPECT_FALSE(mabo::writefile(f.cstr(), "new"));
  EXPECT_EQ(mabotest::getfile(f), "old");

  // An uncommitted safe file leaves nothing behind.
  sFile g = dir.join("g.txt");
  {
    // A SafeFile destroyed without a commit must leave neither the target file nor its ".tmp~"
    // temporary.
    mabo::SafeFile s;
    ASSERT_TRUE(s.open(g.cstr()));
    s.puts("partial");
  }
  EXPECT_EQ(mabo::readfilebuffer(g.cstr()), nullptr);
  EXPECT_EQ(mabotest::getfile(dir.join("g.txt.tmp~")), "");
}

