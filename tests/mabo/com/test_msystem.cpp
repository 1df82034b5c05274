/*
 * Tests the system layer: the base MSystem's fallback answers, nested locks on memory blocks,
 * xorhash, the process memory limit, wildcard masks, and the standard system's listing, copying
 * and folder making in a fresh folder. Most tests read MSystem::systemobject and expect the test
 * support to have set it to the test system before they run. Listings come back as names each
 * followed by ';', which sorted reorders where order is not under test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "mabo/com/langman.h"
#include "mabo/com/msystem.h"
#include "mabo/com/stdsystem.h"
#include "mabo/com/utils.h"
#include "support/testsupport.h"

using mabo::string;

namespace {
// Sorted ';'-separated names, so listings compare independent of order.
std::string sorted(const string& list) {
  // Only pieces followed by ';' are kept, so a last name without one is dropped; "b;a;" gives
  // "a;b;".
  std::vector<std::string> v;
  std::string s = list.cstr(), cur;
  for (char c : s) {
    if (c == ';') {
      v.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  std::sort(v.begin(), v.end());
  std::string r;
  for (auto& x : v) r += x + ";";
  return r;
}
}  // namespace

TEST(MSystem, BaseDefaults) {
  mabo::MSystem base;
  // Set after base is built so that later tests still find the test system, as the last test
  // checks.
  mabo::MSystem::systemobject = &mabotest::testsystem();
  // The base class answers without asking anyone: 2 here, true only for askok, and the default
  // text for querytext.
  EXPECT_EQ(base.askyesnocancel("q"), 2);
  EXPECT_TRUE(base.askok("q"));
  EXPECT_FALSE(base.askyesno("q"));
  EXPECT_FALSE(base.askretry("q"));
  EXPECT_EQ(base.querytext("a", "b"), "b");
  EXPECT_EQ(base.listfiles("*.*"), "");
  EXPECT_EQ(base.listfolders("*.*"), "");
  EXPECT_FALSE(base.copyfile("a", "b"));
  string out;
  EXPECT_FALSE(base.openfiledialog("t", "p", out));
  EXPECT_EQ(base.spare1(), 0);
  EXPECT_EQ(base.spare4(1, "x"), 0);
  char t[] = "ABC";
  base.makelower(t);
  EXPECT_STREQ(t, "abc");
  base.makeupper(t);
  EXPECT_STREQ(t, "ABC");
  EXPECT_LT(base.comparenocase("abc", "ABD"), 0);
  EXPECT_EQ(base.comparenocase("abc", "ABC"), 0);
  EXPECT_GT(base.compare("b", "a"), 0);
}

TEST(MemBlock, LocksAndResize) {
  mabo::MMemBlock* b = mabo::MSystem::systemobject->newmemblock(8);
  EXPECT_EQ(b->getsize(), 8);
  std::memcpy(b->lock(), "abcdefgh", 8);
  // Locks nest: after two locks and one unlock the block is still locked, so resize must raise.
  b->lock();
  b->unlock();
  EXPECT_THROW(b->resize(4), mabo::XAssertionFailed);
  b->unlock();
  // Growing keeps the first 8 bytes, as the clone's check shows.
  b->resize(16);
  EXPECT_EQ(b->getsize(), 16);
  mabo::MMemBlock* c = b->clone();
  EXPECT_EQ(std::memcmp(c->lock(), "abcdefgh", 8), 0);
  c->unlock();
  // One unlock more than locks raises.
  EXPECT_THROW(c->unlock(), mabo::XAssertionFailed);
  delete b;
  delete c;
}

TEST(MemBlock, XorHash) {
  unsigned char eq[8] = {1, 2, 3, 4, 1, 2, 3, 4};
  // The two equal 4-byte words cancel under XOR.
  EXPECT_EQ(mabo::xorhash(eq, 8), 0u);
  unsigned int w = 0x11223344;
  unsigned char seven[7];
  std::memcpy(seven, &w, 4);
  seven[4] = seven[5] = seven[6] = 0xff;
  // Bytes past the last whole word are ignored: 7 bytes hash as the one word w, and 3 bytes hash
  // to 0.
  EXPECT_EQ(mabo::xorhash(seven, 7), w);
  EXPECT_EQ(mabo::xorhash(seven, 3), 0u);
}

// Mended: the limit read the machine's memory only, so under ulimit -v a
// request the process could never hold ran for minutes before it failed.
TEST(MemoryLimit, CountsTheProcesssOwnLimits) {
#ifdef _WIN32
  GTEST_SKIP() << "no resource limits";
#else
  // 96 MiB, 100663296 bytes; the machine must offer more, or the child check would prove nothing.
  const uint64_t limit = uint64_t(96) << 20;
  ASSERT_GT(mabo::memorylimit(), limit);
  // Each child runs under one limit set to 96 MiB and exits 0 only if memorylimit reports exactly
  // that.
  for (int resource : {RLIMIT_AS, RLIMIT_DATA})
    EXPECT_EQ(mabotest::inchildunder(resource, limit, [&] { return mabo::memorylimit() == limit ? 0 : 1; }), 0)
        << resource;
#endif
}

TEST(StdSystem, Wildcards) {
  struct {
    const char *mask, *name;
    bool match;
  } cases[] = {
      {"*.*", "noext", true}, {"*.*", ".", true},  {"*.xml", "A.XML", true}, {"*.xml", "a.xmlx", false},
      {"a?c", "abc", true},   {"a?c", "ac", false}, {"*", "x.y", true},       {"f*.frm", "form.frm", true},
      {"f*.frm", "f.frm", true}, {"x.*", "x", true}, {"*b*", "abc", true},    {"*b", "abc", false},
  };
  // Matching ignores case, "*.*" accepts names without a dot, and '?' needs exactly one character.
  for (auto c : cases) EXPECT_EQ(mabo::wildcardmatch(c.mask, c.name), c.match) << c.mask << " " << c.name;
}

TEST(StdSystem, ListsCopiesAndMakesFolders) {
  mabo::MSystem& sys = *mabo::MSystem::systemobject;
  mabo::sFile dir = mabotest::freshfolder("listing");
  mabotest::putfile(dir.join("a.xml"), "<a/>");
  mabotest::putfile(dir.join("B.XML"), "<b/>");
  mabotest::putfile(dir.join("c.txt"), "c");
  EXPECT_TRUE(sys.makedirectory(dir.join("sub").cstr()));
  // Making a folder that already exists returns false.
  EXPECT_FALSE(sys.makedirectory(dir.join("sub").cstr()));

  EXPECT_EQ(sorted(sys.listfiles(dir.join("*.xml").cstr())), "B.XML;a.xml;");
  // With "*.*" the listing includes "." and ".." and folders.
  EXPECT_EQ(sorted(sys.listfiles(dir.join("*.*").cstr())), ".;..;B.XML;a.xml;c.txt;sub;");
  EXPECT_EQ(sorted(sys.listfolders(dir.join("*.*").cstr())), ".;..;sub;");
  // A mask in a missing folder lists nothing rather than failing.
  EXPECT_EQ(sys.listfiles(dir.join("nothere\\*.*").cstr()), "");

  mabo::TCntVec<mabo::FileRec> recs;
  sys.findfiles(dir.join("*").cstr(), recs);
  // Four entries: three files and "sub", without "." or "..".
  EXPECT_EQ(recs.count(), 4);
  for (auto& r : recs) {
    EXPECT_EQ(r.isdir, std::strcmp(r.name, "sub") == 0 ? 1 : 0) << r.name;
    EXPECT_EQ(r.reserved, 0);
  }

  EXPECT_TRUE(sys.copyfile(dir.join("c.txt").cstr(), dir.join("sub\\d.txt").cstr()));
  // Copying onto an existing file replaces its content.
  EXPECT_TRUE(sys.copyfile(dir.join("a.xml").cstr(), dir.join("sub\\d.txt").cstr()));  // overwrites
  EXPECT_EQ(mabotest::getfile(dir.join("sub\\d.txt")), "<a/>");
  EXPECT_FALSE(sys.copyfile(dir.join("none").cstr(), dir.join("x").cstr()));
}

// Mended: the portable listing came in the file system's order, so which
// file won a duplicate repository key depended on it. Both builds now list
// by name without regard to case, "." and ".." first.
TEST(StdSystem, ListsInNameOrder) {
  mabo::MSystem& sys = *mabo::MSystem::systemobject;
  mabo::sFile dir = mabotest::freshfolder("order");
  for (const char* n : {"m.xml", "B.xml", "zz.xml", "a.xml", "C.xml", "ab.xml", "b2.xml", "y.XML"})
    mabotest::putfile(dir.join(n), "<x/>");
  // Order ignores case, so "B.xml" falls between "ab.xml" and "b2.xml".
  EXPECT_EQ(sys.listfiles(dir.join("*.xml").cstr()), "a.xml;ab.xml;B.xml;b2.xml;C.xml;m.xml;y.XML;zz.xml;");
  EXPECT_EQ(sys.listfiles(dir.join("*.*").cstr()), ".;..;a.xml;ab.xml;B.xml;b2.xml;C.xml;m.xml;y.XML;zz.xml;");
  mabo::TCntVec<mabo::FileRec> recs;
  sys.findfiles(dir.join("*").cstr(), recs);
  std::string names;
  for (auto& r : recs) names += std::string(r.name) + ";";
  EXPECT_EQ(names, "a.xml;ab.xml;B.xml;b2.xml;C.xml;m.xml;y.XML;zz.xml;");
}

// Mended: nothing created the translation table outside the tests, so no
// language was ever loaded.
TEST(StdSystem, ProcessStartCreatesTheTranslationTable) { EXPECT_NE(mabo::LanguageManager::instance, nullptr); }

TEST(StdSystem, ProgramFolderIsSetAndAbsolute) {
  EXPECT_TRUE(mabo::programfolder.isabsolute());
  EXPECT_EQ(mabo::MSystem::systemobject, &mabotest::testsystem());
  // Process start must have set the message hook to systemmessage.
  EXPECT_EQ(mabo::messagecallback, &mabo::systemmessage);
}
