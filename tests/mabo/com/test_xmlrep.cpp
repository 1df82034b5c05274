/*
 * Tests for XMLRepositary, which loads XML documents under one root and indexes elements by the
 * value of a key attribute. doc() writes a file with a declaration, and KEY is the attribute name
 * used in every case. The cases cover folder scans by mask, the first-wins rule for duplicate
 * names, long keys, broken files that are reported to diagnostics instead of thrown, removal of a
 * document together with its entries, indexing under a root the caller gives, link loops and
 * non-ASCII folder names.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "mabo/com/utils.h"
#include "mabo/com/xmlrep.h"
#include "support/testsupport.h"

using mabo::sFile;
using mabo::string;
using mabo::XMLNode;
using mabo::XMLRepositary;
using mabotest::putfile;

namespace fs = std::filesystem;

namespace {

void doc(const sFile& f, const std::string& body) { putfile(f, "<?xml version=\"1.0\"?>\n" + body); }

void mkdir(const sFile& f) { fs::create_directories(mabo::nativepath(f.cstr()).cstr()); }

const char* KEY = "rep.name";

}  // namespace

TEST(XMLRepositary, ScansAFolderTreeDepthFirst) {
  sFile dir = mabotest::freshfolder("rep1");
  mkdir(dir.join("sub"));
  doc(dir.join("a.xml"), "<form rep.name=\"main\"><panel rep.name=\"inner\"/><x rep.name=\"\"/></form>");
  doc(dir.join("sub").join("b.xml"), "<form rep.name=\"other\"/>");
  doc(dir.join("c.frm"), "<form rep.name=\"framed\"/>");
  doc(dir.join("skip.txt"), "<form rep.name=\"ignored\"/>");

  XMLRepositary rep;
  // Two scans with different masks add up in one repository; a document's own element is listed
  // before its descendants, and an element with an empty key value is not indexed.
  rep.scandir(dir.cstr(), "*.xml", KEY);
  rep.scandir(dir.cstr(), "*.frm", KEY);
  ASSERT_EQ(rep.itemcount(), 4);
  EXPECT_EQ(rep.items.items[0].name, "main");
  EXPECT_EQ(rep.items.items[1].name, "inner");
  EXPECT_EQ(rep.items.items[2].name, "other");
  EXPECT_EQ(rep.items.items[3].name, "framed");
  EXPECT_EQ(rep.getroot()->subcount(), 3);
  ASSERT_NE(rep.find("inner"), nullptr);
  EXPECT_EQ(XMLNode(rep.find("inner")->node).getname(), "panel");
  EXPECT_EQ(rep.find("ignored"), nullptr);
  EXPECT_EQ(rep.find(""), nullptr);
  // Lookup is exact and case-sensitive, and an empty key finds nothing.
  EXPECT_EQ(rep.find("Main"), nullptr);
}

TEST(XMLRepositary, FirstNameWinsAndLongKeysStayWhole) {
  sFile dir = mabotest::freshfolder("rep2");
  std::string longname(200, 'k');
  doc(dir.join("1.xml"), "<a rep.name=\"dup\" n=\"1\"><b rep.name=\"" + longname + "\"/></a>");
  doc(dir.join("2.xml"), "<a rep.name=\"dup\" n=\"2\"/>");
  doc(dir.join("3.xml"), "<a rep.name=\"" + longname.substr(0, 35) + "\"/>");
  XMLRepositary rep;
  rep.loadfile(dir.join("1.xml").cstr(), KEY);
  rep.loadfile(dir.join("2.xml").cstr(), KEY);
  rep.loadfile(dir.join("3.xml").cstr(), KEY);
  // The same name in 2.xml does not replace the entry made from 1.xml.
  EXPECT_EQ(XMLNode(rep.find("dup")->node).var("n"), "1");
  ASSERT_NE(rep.find(longname.c_str()), nullptr);
  EXPECT_EQ(XMLNode(rep.find(longname.c_str())->node).getname(), "b");
  // A key that shares a 35-character prefix is a different key.
  EXPECT_EQ(XMLNode(rep.find(longname.substr(0, 35).c_str())->node).getparent().getnode(), rep.getroot());
}

TEST(XMLRepositary, BrokenFileIsSkippedAndReported) {
  sFile dir = mabotest::freshfolder("rep3");
  doc(dir.join("a.xml"), "<a rep.name=\"one\"/>");
  doc(dir.join("b.xml"), "<b rep.name=\"broken\"><unclosed></b>");
  doc(dir.join("c.xml"), "<c rep.name=\"two\"/>");
  // A folder that matches the mask must be reported, not loaded.
  mkdir(dir.join("d.xml"));  // a folder matching the mask
  mabotest::cleardiagnostics();
  XMLRepositary rep;
  // loadmask does not throw; the broken b.xml adds no document and no item, and its error goes to
  // diagnostics with the file name and the parse message, not to the user.
  EXPECT_NO_THROW(rep.loadmask(dir.cstr(), "*.xml", KEY));
  EXPECT_EQ(rep.getroot()->subcount(), 2);
  EXPECT_EQ(rep.itemcount(), 2);
  EXPECT_NE(rep.find("one"), nullptr);
  EXPECT_NE(rep.find("two"), nullptr);
  EXPECT_EQ(rep.find("broken"), nullptr);
  string d = mabotest::diagnostics();
  EXPECT_NE(d.find("b.xml"), -1) << d.cstr();
  EXPECT_NE(d.find("</unclosed> expected"), -1) << d.cstr();
  EXPECT_NE(d.find("d.xml"), -1) << d.cstr();
  EXPECT_TRUE(mabotest::testsystem().shown.empty());
  // A missing file is reported in the same way and adds nothing.
  rep.loadfile(dir.join("missing.xml").cstr(), KEY);
  EXPECT_NE(mabotest::diagnostics().find("file not found"), -1);
  EXPECT_EQ(rep.getroot()->subcount(), 2);
}

TEST(XMLRepositary, RemoveDropsTheDocumentsEntries) {
  sFile dir = mabotest::freshfolder("rep4");
  doc(dir.join("a.xml"), "<a rep.name=\"x\"><deep><deeper rep.name=\"y\"/></deep></a>");
  doc(dir.join("b.xml"), "<b rep.name=\"x\"/>");
  XMLRepositary rep;
  rep.loadmask(dir.cstr(), "*.xml", KEY);
  XMLNode docs(rep.getroot());
  XMLNode first = docs["a"];
  ASSERT_EQ(first.getparent().getnode(), rep.getroot());
  // remove returns true only the first time, and false for a node that was never added.
  EXPECT_TRUE(rep.remove(first.getnode()));
  EXPECT_FALSE(rep.remove(first.getnode()));
  EXPECT_TRUE(first.getparent().isnull());
  EXPECT_EQ(rep.find("y"), nullptr);
  ASSERT_NE(rep.find("x"), nullptr);
  // After the removal, x finds the element of b.xml, which the first-wins rule had hidden, while y
  // from the removed document is gone.
  EXPECT_EQ(XMLNode(rep.find("x")->node).getname(), "b");
  EXPECT_EQ(rep.itemcount(), 1);
  EXPECT_EQ(docs.getcount(), 1);
  XMLNode stranger;
  EXPECT_FALSE(rep.remove(stranger.getnode()));
}

TEST(XMLRepositary, IndexAndGivenRoot) {
  XMLNode root;
  {
    // The repository is built on a root the caller gives; the check after the block shows that the
    // repository does not delete that root.
    XMLRepositary rep(root.getnode());
    XMLNode d = XMLNode(root.getnode()).add("doc");
    d.setvar("key", "top");
    d.add("a").add("b").setvar("key", "nested");
    // index covers d and its descendants: d itself and the nested b carry the key, which gives two
    // items.
    rep.index(d.getnode(), "key");
    EXPECT_EQ(rep.itemcount(), 2);
    EXPECT_EQ(XMLNode(rep.find("nested")->node).getname(), "b");
  }
  EXPECT_EQ(root.getcount(), 1);  // the given root outlives the repository
}

#ifndef _WIN32
TEST(XMLRepositary, FolderLoopsThroughLinksEnd) {
  sFile dir = mabotest::freshfolder("rep5");
  mkdir(dir.join("sub"));
  doc(dir.join("sub").join("a.xml"), "<a rep.name=\"a\"/>");
  std::error_code ec;
  // The link inside sub points back at dir; the scan must end and count a.xml only once.
  fs::create_directory_symlink(mabo::nativepath(dir.cstr()).cstr(),
                               mabo::nativepath(dir.join("sub").join("loop").cstr()).cstr(), ec);
  if (ec) GTEST_SKIP() << "no symbolic links here";
  XMLRepositary rep;
  rep.scandir(dir.cstr(), "*.xml", KEY);
  EXPECT_EQ(rep.itemcount(), 1);
}
#endif

TEST(XMLRepositary, CzechFolderNamesAreScanned) {
  sFile dir = mabotest::freshfolder("repczech");
  sFile sub = dir.join("Slo\x9eka");  // "Složka"
  // The folder name holds a byte above 127; the scan must still enter it and find the file inside.
  ASSERT_TRUE(mabotest::testsystem().makedirectory(sub.cstr()));
  ASSERT_TRUE(mabo::writefile(sub.join("\xfa"
                                       "kol.xml")
                                  .cstr(),
                              "<?xml version=\"1.0\"?>\n<form rep.name=\"task\"/>"));  // "úkol.xml"
  XMLRepositary rep;
  rep.scandir(dir.cstr(), "*.xml", KEY);
  ASSERT_EQ(rep.itemcount(), 1);
  EXPECT_EQ(rep.items.items[0].name, "task");
}
