/*
 * Tests for the XML node writer and reader. written() serializes a node into a memory stream,
 * parsed() builds a node from text, and rewritten() chains the two so a document body can be
 * checked byte for byte. The writer tests fix the exact output form, the escaping of the five
 * special characters and the prolog. The reader tests cover content rules, error positions and
 * messages, the nesting cap, and how a parse replaces content. The file tests cover loading and
 * saving, including that a failed save leaves the old file and no temporary file.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "mabo/com/strms.h"
#include "mabo/com/utils.h"
#include "mabo/com/xml.h"
#include "support/testsupport.h"

using mabo::string;
using mabo::XMLDataNode;
using mabo::XMLNode;
using mabotest::getfile;
using mabotest::putfile;

namespace {

// The prolog that writedoc and save put before the root; parsed text must start with a "<?"
// prolog, as the SyntaxErrors cases show.
const char* const PROLOG = "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\n";

// Writes the node and its subtree without any prolog, so comparisons against writedoc or saved
// files add PROLOG themselves.
std::string written(const XMLNode& n) {
  mabo::MEMSTROUT out;
  n.write(out);
  return out.getstring().cstr();
}

// parse takes the whole text, prolog included, and throws XMLLoadError on bad input; copies of
// XMLNode share the same data, which NestingDepthIsCapped relies on.
XMLNode parsed(const std::string& text) {
  XMLNode n;
  n.parse(string(text.c_str()));
  return n;
}

// A document body as the writer produces it, parsed and written again.
std::string rewritten(const std::string& body) { return written(parsed(std::string(PROLOG) + body)); }

// For example, depth 2 gives the prolog followed by "<e><e></e></e>", so the cap can be probed at
// exactly XMLMAXDEPTH and at one more.
std::string nested(int depth) {
  std::string s = PROLOG;
  for (int i = 0; i < depth; ++i) s += "<e>";
  for (int i = 0; i < depth; ++i) s += "</e>";
  return s;
}

// nativepath turns the library's path form into the platform's before the filesystem is asked.
bool exists(const mabo::sFile& f) { return std::filesystem::exists(mabo::nativepath(f.cstr()).cstr()); }

}  // namespace

TEST(XMLWriter, WrittenForm) {
  XMLNode a;
  a.setname("a");
  a.settext("x");
  // Text goes on its own line between the tags, and every written line ends in a newline.
  EXPECT_EQ(written(a), "<a>\nx\n</a>\n");

  XMLNode e;
  e.setname("e");
  e.setvar("b", "\"&'<>");
  e.setvar("a", "1");
  // Attributes keep the order in which they were set, and an element with no text and no children
  // is written self-closed.
  EXPECT_EQ(written(e), "<e b=\"&quot;&amp;&apos;&lt;&gt;\" a=\"1\"/>\n");

  XMLNode mixed;
  mixed.setname("m");
  mixed.settext("own <text>");
  mixed.add("c");
  // add() with no name makes an unnamed text child; the expectation below shows that only its
  // escaped text is written, not its attributes or children, and the parent's own text comes after
  // all children.
  XMLNode t = mixed.add();
  t.settext("a & b");
  t.setvar("ignored", "1");
  t.add("ignored");
  EXPECT_EQ(written(mixed), "<m>\n<c/>\na &amp; b\nown &lt;text&gt;\n</m>\n");

  mabo::MEMSTROUT out;
  a.writedoc(out);
  EXPECT_EQ(std::string(out.getstring().cstr()), std::string(PROLOG) + "<a>\nx\n</a>\n");
}

TEST(XMLWriter, EscapeHelpers) {
  EXPECT_EQ(mabo::xmlescape("a\"b&c'd<e>f"), "a&quot;b&amp;c&apos;d&lt;e&gt;f");
  // This variant leaves the apostrophe as it is but still escapes the angle brackets.
  EXPECT_EQ(mabo::xmlescapenoapos("it's <x>"), "it's &lt;x&gt;");
  EXPECT_EQ(mabo::xmlescape(""), "");
  EXPECT_EQ(mabo::xmlescape("\xe8\xed"), "\xe8\xed");  // bytes above 127 pass unchanged
  mabo::MEMSTROUT out;
  mabo::xmlputentity(out, '&');
  mabo::xmlputentity(out, 'x');
  mabo::xmlputescapednoapos(out, "'<");
  mabo::xmlputescaped(out, "'");
  // xmlputentity writes the entity for a special character and any other character unchanged.
  EXPECT_EQ(out.getstring(), "&amp;'&lt;&apos;");
}

TEST(XMLReader, RoundTripsByteForByte) {
  const char* bodies[] = {
      "<a>\nx\n</a>\n",
      "<e z=\"1\" a=\"2\" m=\"&quot;&amp;&apos;&lt;&gt;\"/>\n",
      "<r>\nx\n<b/>\ny\n</r>\n",
      "<doc v=\"line1\nline2\">\n<item id=\"1\">\n<sub>\ntext\n</sub>\n</item>\n<item id=\"2\"/>\n</doc>\n",
      "<w>\n\xe8\xe1st \xbe\n</w>\n",
  };
  // Each body must come back exactly, so attribute order, a newline inside a quoted value and
  // bytes above 127 all survive a parse followed by a write.
  for (const char* b : bodies) EXPECT_EQ(rewritten(b), b);
}

TEST(XMLReader, ContentRules) {
  // Mixed content: text pieces become unnamed children in order.
  XMLNode m = parsed("<?xml?><r> x <b/> y </r>");
  // The spaces around x and y are trimmed, and the parent keeps no own text of its own.
  ASSERT_EQ(m.getcount(), 3);
  EXPECT_EQ(m.child(0).getname(), "");
  EXPECT_EQ(m.child(0).gettext(), "x");
  EXPECT_EQ(m.child(1).getname(), "b");
  EXPECT_EQ(m.child(2).gettext(), "y");
  EXPECT_EQ(m.gettext(), "");

  // Own text written after the children reads back as a text child.
  XMLNode w;
  w.setname("w");
  w.add("c");
  w.settext("t");
  // Because the writer puts own text after the children, it reads back as a trailing text child
  // and the parent's own text is empty.
  XMLNode back = parsed(std::string(PROLOG) + written(w));
  ASSERT_EQ(back.getcount(), 2);
  EXPECT_EQ(back.child(1).getname(), "");
  EXPECT_EQ(back.child(1).gettext(), "t");
  EXPECT_EQ(back.gettext(), "");

  // White space only: no node; texts are trimmed.
  XMLNode s = parsed("<?xml?>\n<r>\n  \n<a>  in a  </a>\n \t </r>");
  // The white-space-only pieces make no node.
  ASSERT_EQ(s.getcount(), 1);
  EXPECT_EQ(s.child(0).gettext(), "in a");

  // Comments anywhere; a text piece continues across one.
  XMLNode c = parsed("<?x?><!-- lead --> <!-- two --><a>x<!-- c -->y</a><!-- after");
  // Comments before the root and an unterminated one after it are skipped, and x and y join into
  // one text.
  EXPECT_EQ(c.gettext(), "xy");

  // Entities in text and in both kinds of quoted value; attribute named twice.
  XMLNode e = parsed("<?x?><a v='it&apos;s \"q\"' w=\"&lt;&amp;&gt;\" v2 = \"2\"v='last'>&lt;tag&gt;</a>");
  // v is given twice, so it keeps the last value and is counted once, for three attributes in all;
  // spaces around = are allowed, and none is needed before the next attribute.
  EXPECT_EQ(e.var("v"), "last");
  EXPECT_EQ(e.var("w"), "<&>");
  EXPECT_EQ(e.var("v2"), "2");
  EXPECT_EQ(e.varcount(), 3);
  EXPECT_EQ(e.gettext(), "<tag>");

  // Whatever follows the root is not read.
  XMLNode r = parsed("<?x?><a/><b/>garbage <<");
  // Reading stops at the end of the root, so the second element and the garbage raise no error.
  EXPECT_EQ(r.getname(), "a");
  EXPECT_EQ(r.getcount(), 0);

  // The prolog may follow spaces and hold anything; names take '-', '.', ':'.
  XMLNode p = parsed("   <?xml version=\"1.0\" encoding=\"utf-8\"?><ns:a-b.c x.y=\"1\"/>");
  EXPECT_EQ(p.getname(), "ns:a-b.c");
  EXPECT_EQ(p.var("x.y"), "1");
}

TEST(XMLReader, SyntaxErrors) {
  // Lines and columns count from zero; the case with a byte order mark shows that the mark is not
  // skipped.
  struct {
    const char* text;
    const char* message;
    int line, column;  // an error at the end of the text is on the line after the last
  } cases[] = {
      {"\n<?xml?><a/>", "< expected", 0, 0},
      {"<a/>", "? expected", 0, 1},
      {"\xef\xbb\xbf<?xml?><a/>", "< expected", 0, 0},
      {"<?x?>", "< expected", 1, 0},
      {"<?x?><a></b>", "</a> expected", 0, 11},
      {"<?x?><a>&#65;</a>", "Unknown entity", 0, 8},
      {"<?x?><a><![CDATA[x]]></a>", "Identifier expected", 0, 9},
      {"<?x?><!DOCTYPE a><a/>", "Identifier expected", 0, 6},
      {"<?x?><a>x>y</a>", "Unexpected '>'", 0, 9},
      {"<?x?><a>text", "</a> expected", 1, 0},
      {"<?x?><a b=\"1></a>", "\" expected", 1, 0},
      {"<?x?><a b/>", "= expected", 0, 9},
      {"<?x?><a/ >", "> expected", 0, 8},
      {"<?x?><a", "> expected", 1, 0},
      {"<?x?><a><b></a>", "</b> expected", 0, 14},
      {"<?xml?>\n<a>\n  <b>&bad;</b>\n</a>", "Unknown entity", 2, 5},
  };
  for (auto& c : cases) {
    try {
      parsed(c.text);
      // Reaching this line means the text parsed without the expected error.
      ADD_FAILURE() << c.text;
    } catch (const mabo::XMLLoadError& e) {
      EXPECT_EQ(e.message, c.message) << c.text;
      EXPECT_EQ(e.line, c.line) << c.text;
      EXPECT_EQ(e.column, c.column) << c.text;
      // The filename is empty because the text was parsed and not loaded from a file.
      EXPECT_EQ(e.filename, "") << c.text;
    }
  }
  try {
    parsed("<?xml?>\n<a>\n  <b>&bad;</b>\n</a>");
  } catch (const mabo::XMLLoadError& e) {
    EXPECT_EQ(e.getmessage(), ":3(18,6)\nUnknown entity\n  <b>*****&bad;</b>\n");
  }
  // A value that is not quoted gets a message of its own.
  EXPECT_THROW(parsed("<?x?><a b=1/>"), mabo::XMLLoadError);
  EXPECT_THROW(parsed("<?x?><a b="), mabo::XMLLoadError);
}

TEST(XMLReader, NestingDepthIsCapped) {
  // Exactly XMLMAXDEPTH levels parse, and one more throws with a message containing "nested
  // deeper".
  XMLNode ok = parsed(nested(mabo::XMLMAXDEPTH));
  EXPECT_EQ(ok.getname(), "e");
  try {
    parsed(nested(mabo::XMLMAXDEPTH + 1));
    FAIL();
  } catch (const mabo::XMLLoadError& e) {
    EXPECT_NE(e.message.find("nested deeper"), -1) << e.message.cstr();
  }
  // The writer writes only what the reader can read back.
  mabo::MEMSTROUT out;
  EXPECT_NO_THROW(ok.write(out));
  // n shares data with ok, so adding a child at the innermost node makes ok one level too deep,
  // and the writer then throws MError.
  XMLNode n = ok;
  while (n.getcount()) n = n.child(0);
  n.add("one-too-many");
  EXPECT_THROW(ok.write(out), mabo::MError);
}

TEST(XMLReader, ParseReplacesContentAndKeepsItOnError) {
  XMLNode opts;
  // The data node pointer identifies the root; parse must refill that same node so existing
  // handles and parent links stay valid.
  XMLDataNode* identity = opts.getnode();
  const char* doc = "<?xml?><options lang=\"cz\"><window x=\"1\"/></options>";
  opts.parse(doc);
  opts.parse(doc);  // loading again does not double the elements
  EXPECT_EQ(opts.getcount(), 1);
  EXPECT_EQ(opts.varcount(), 1);
  EXPECT_EQ(opts.getnode(), identity);
  EXPECT_EQ(opts["window"].getparent().getnode(), identity);

  opts.settext("mine");
  // A new parse takes the new name and clears the old own text and attributes.
  opts.parse("<?xml?><other/>");
  EXPECT_EQ(opts.getname(), "other");
  EXPECT_EQ(opts.gettext(), "");
  EXPECT_EQ(opts.varcount(), 0);

  opts.parse(doc);
  XMLNode before;
  before.assign(opts);
  // The text breaks only after window x="2" was read, yet the node must still equal before, so a
  // failed parse changes nothing.
  EXPECT_THROW(opts.parse("<?xml?><options><window x=\"2\"/><broken"), mabo::XMLLoadError);
  EXPECT_TRUE(opts.equalto(before));
  EXPECT_EQ(opts["window"].var("x"), "1");
}

// Many attributes load in linear time (each used to scan all earlier
// ones); a name given twice keeps its first place and its last value.
TEST(XMLReader, ManyAttributes) {
  std::string doc = "<?x?><a";
  for (int i = 0; i < 20000; ++i) doc += " n" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
  // n7 and n19999 are given again, so the count must stay at 20000.
  doc += " n7=\"again\" n19999=\"end\"/>";
  XMLNode a = parsed(doc);
  ASSERT_EQ(a.varcount(), 20000);
  EXPECT_EQ(a.varname(7), "n7");
  // A repeated name keeps its place at index 7 but takes the later value.
  EXPECT_EQ(a.varvalue(7), "again");
  EXPECT_EQ(a.varvalue(19999), "end");
  EXPECT_EQ(a.varvalue(12345), "12345");
}

TEST(XMLFiles, LoadAndSave) {
  mabo::sFile dir = mabotest::freshfolder("xmlfiles");
  mabo::sFile f = dir.join("doc.xml");
  // The input has CRLF line ends and its own declaration.
  putfile(f, "<?xml version=\"1.0\"?>\r\n<doc a=\"1\">\r\n<x>\r\nhello\r\n</x>\r\n</doc>\r\n");
  XMLNode d;
  d.load(f.cstr());
  EXPECT_EQ(d.getname(), "doc");
  EXPECT_EQ(d["x"].gettext(), "hello");

  mabo::sFile out = dir.join("out.xml");
  d.save(out.cstr());
  // The saved file has LF line ends only and PROLOG instead of the input's declaration.
  EXPECT_EQ(getfile(out), std::string(PROLOG) + "<doc a=\"1\">\n<x>\nhello\n</x>\n</doc>\n");
  XMLNode again;
  again.load(out.cstr());
  EXPECT_TRUE(again.equalto(d));

  try {
    d.load(dir.join("missing.xml").cstr());
    FAIL();
  } catch (const mabo::MError& e) {
    // The message is the fixed prefix followed by the path, and d keeps its earlier content.
    EXPECT_EQ(e.message, string("XML load error:file not found:") + dir.join("missing.xml").cstr());
  }
  EXPECT_EQ(d.getname(), "doc");

  // Mended: a lone CR in a value came back only in the Windows build.
  XMLNode cr;
  cr.setname("cr");
  // A lone CR inside an attribute value must survive both save and load.
  cr.setvar("a", "y\rz");
  cr.save(out.cstr());
  XMLNode crback;
  crback.load(out.cstr());
  EXPECT_EQ(crback.var("a"), "y\rz");

  // A file that does not parse leaves the node as it was.
  putfile(dir.join("bad.xml"), "<?xml?><doc><x>");
  EXPECT_THROW(d.load(dir.join("bad.xml").cstr()), mabo::XMLLoadError);
  EXPECT_EQ(d["x"].gettext(), "hello");
}

TEST(XMLFiles, FailedSaveKeepsTheOldFile) {
  mabo::sFile dir = mabotest::freshfolder("xmlsave");
  mabo::sFile f = dir.join("keep.xml");
  putfile(f, "old content");

  XMLNode deep;
  XMLNode n = deep;
  deep.setname("d");
  // The root plus XMLMAXDEPTH added levels is one more than the reader accepts, so save fails
  // while writing.
  for (int i = 0; i < mabo::XMLMAXDEPTH; ++i) n = n.add("d");
  EXPECT_THROW(deep.save(f.cstr()), mabo::MError);
  EXPECT_EQ(getfile(f), "old content");
  // No temporary file with the ".tmp~" suffix may be left behind after the failed save.
  EXPECT_FALSE(exists(dir.join("keep.xml.tmp~")));

  try {
    XMLNode().save(dir.join("no\\such\\folder.xml").cstr());
    FAIL();
  } catch (const mabo::MError& e) {
    // The message names the full path that could not be opened.
    EXPECT_EQ(e.message, string("Cannot open file for write:") + dir.join("no\\such\\folder.xml").cstr());
  }

  // A target that cannot be replaced (a folder) is reported, not ignored.
  mabo::sFile folder = dir.join("folder.xml");
  std::filesystem::create_directories(mabo::nativepath(folder.cstr()).cstr());
  putfile(folder.join("inside"), "x");
  EXPECT_THROW(XMLNode().save(folder.cstr()), mabo::MError);
  // The folder and its content are left untouched, and no temporary file remains.
  EXPECT_EQ(getfile(folder.join("inside")), "x");
  EXPECT_FALSE(exists(dir.join("folder.xml.tmp~")));
}

#ifndef _WIN32
TEST(XMLFiles, WrittenFilesAreWellFormed) {
  // The test is skipped when xmllint is not on the PATH.
  if (std::system("command -v xmllint >/dev/null 2>&1") != 0) GTEST_SKIP() << "xmllint not installed";
  mabo::sFile dir = mabotest::freshfolder("xmllint");
  XMLNode d;
  d.setname("doc");
  // The value holds every character that needs escaping, a newline and a byte above 127.
  d.setvar("q", "\"&'<>\n\xe8");
  d.add("empty").setvar("a", "1");
  XMLNode t = d.add("t");
  t.settext("text & <more> \xbe");
  t.add("inner");
  d.add().settext("mixed 'piece'");
  mabo::sFile f = dir.join("lint.xml");
  d.save(f.cstr());
  std::string cmd = std::string("xmllint --noout '") + mabo::nativepath(f.cstr()).cstr() + "' 2>&1";
  // An exit status of 0 from xmllint means that the file, read in its declared encoding, is well
  // formed.
  EXPECT_EQ(std::system(cmd.c_str()), 0);
}
#endif
