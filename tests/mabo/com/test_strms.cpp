/*
 * Tests for the stream classes. STROUT buffers characters and numbers and passes them to a
 * BINWRITE. MEMSTROUT, FILESTROUT and BUFWRITER are sinks for memory, for files committed through
 * a temporary, and for a fixed area. Further tests cover the binary file readers and writers and
 * MEMORYSTREAM with its growth, reading and copying. BLOCKMEMORYSTREAM keeps a chain of blocks,
 * and hex output and input each get tests. A RecordingWriter keeps each writedata call as a
 * separate string, so the tests can check where the buffer was flushed, not just the bytes.
 * Assertion tests compare the exact message text and clear the recorded diagnostics first.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "mabo/com/hexstrm.h"
#include "mabo/com/strms.h"
#include "support/testsupport.h"

using mabo::string;

namespace {

// Records every call it receives.
struct RecordingWriter : mabo::BINWRITE {
  std::vector<std::string> calls;
  int writedata(const void* data, int asize) override {
    calls.emplace_back(static_cast<const char*>(data), size_t(asize));
    // Every byte is reported as written, so STROUT never sees a short write here.
    return asize;
  }
  std::string all() const {
    std::string r;
    for (auto& c : calls) r += c;
    return r;
  }
};

// An empty stream may have no data block, so a null pointer is replaced before the string is
// built.
std::string bytes(const mabo::MEMORYSTREAM& m) { return std::string(m.getdata() ? m.getdata() : "", size_t(m.getsize())); }

}  // namespace

TEST(STROUT, CharactersAndNumbersGoOutInBufferedPieces) {
  RecordingWriter w;
  {
    mabo::STROUT o(&w);
    // STROUT's buffer holds 256 bytes. Of the 300 characters, the first 256 go out in one call as
    // the buffer fills, and 44 remain buffered until flush.
    for (int i = 0; i < 300; ++i) o.putchar(char('a' + i % 26));
    ASSERT_EQ(w.calls.size(), 1u);
    EXPECT_EQ(w.calls[0].size(), 256u);
    o.flush();
    ASSERT_EQ(w.calls.size(), 2u);
    EXPECT_EQ(w.calls[1].size(), 44u);
    o.flush();  // nothing buffered: no call
    EXPECT_EQ(w.calls.size(), 2u);
    o.putchar('x');
  }
  // The destructor flushes.
  ASSERT_EQ(w.calls.size(), 3u);
  EXPECT_EQ(w.calls[2], "x");
}

TEST(STROUT, TextsBypassTheBufferAndKeepCallOrder) {
  RecordingWriter w;
  mabo::STROUT o(&w);
  // putstr, putstring and puttext-free numbers are checked here. putstr and putstring flush what
  // is buffered and then write their text as a call of its own. putint formats into the buffer, so
  // the number goes out when the next putstring flushes. Empty and null texts make no call at all.
  o.putchar('<').putstr("tag").putint(-2147483648).putstring(string("s")).putstring(string()).putchar('>');
  o.putstr("").putstr(nullptr);
  o.flush();
  std::vector<std::string> expect = {"<", "tag", "-2147483648", "s", ">"};
  EXPECT_EQ(w.calls, expect);
}

TEST(STROUT, PuttextBuffersWhatFitsAndKeepsCallOrder) {
  RecordingWriter w;
  mabo::STROUT o(&w);
  // puttext copies short texts into the buffer, so all of "<tags-7" stays buffered and no call is
  // made yet.
  o.putchar('<').puttext("tag").puttext(string("s")).puttext(string()).puttext(nullptr).putint(-7);
  EXPECT_TRUE(w.calls.empty());
  std::string longtext(300, 'x');
  o.puttext(longtext.c_str());  // longer than the free room: flushed, then written directly
  o.puttext(">");
  o.flush();
  std::vector<std::string> expect = {"<tags-7", longtext, ">"};
  EXPECT_EQ(w.calls, expect);
}

TEST(STROUT, PutintFlushesOnlyWhenRoomIsShort) {
  RecordingWriter w;
  mabo::STROUT o(&w);
  for (int i = 0; i < 224; ++i) o.putchar('.');
  // After 224 dots, 32 bytes are free, so the 11 characters of INT_MIN fit and 21 bytes remain.
  o.putint(INT_MIN);  // 32 free: formatted into the buffer
  EXPECT_TRUE(w.calls.empty());
  EXPECT_EQ(o.freeroom(), 256 - 224 - 11);
  // With 21 free, putint flushes the 235 buffered bytes before formatting.
  o.putint(7);  // 21 free: flushes first
  ASSERT_EQ(w.calls.size(), 1u);
  EXPECT_EQ(w.calls[0], std::string(224, '.') + "-2147483648");
  o.flush();
  EXPECT_EQ(w.calls[1], "7");
}

TEST(STROUT, Putquoted) {
  mabo::MEMSTROUT m;
  // The text is wrapped in the chosen quote, and newline, that quote and backslash are escaped
  // with a backslash; a null text gives two bare quotes.
  m.putquoted("a\n\"\\", '"');
  m.putquoted("it's", '\'');
  m.putquoted(nullptr, '"');
  EXPECT_EQ(m.getstring(), "\"a\\n\\\"\\\\\"'it\\'s'\"\"");
}

TEST(MEMSTROUT, GetstringKeepsTheTextAndClearStartsAfresh) {
  mabo::MEMSTROUT m;
  // Even with nothing written, getstring returns a text that has a buffer and length 0.
  string empty = m.getstring();
  EXPECT_NE(empty.getbuf(), nullptr);
  EXPECT_EQ(empty.length(), 0);
  m.putchar('x');
  EXPECT_EQ(m.getstring(), "x");
  m.putchar('y');
  // getstring leaves the written text in place, so later output is appended to it.
  EXPECT_EQ(m.getstring(), "xy");
  m.putchar('z');
  m.clear();
  m.putstr("new");
  EXPECT_EQ(m.getstring(), "new");
}

TEST(MEMSTROUT, LongMixedOutput) {
  mabo::MEMSTROUT m;
  std::string expect;
  std::string big(1000, 'B');
  for (int i = 0; i < 500; ++i) {
    m.putint(i).putchar(',');
    expect += std::to_string(i) + ",";
    if (i % 100 == 0) {
      m.putstr(big.c_str());
      expect += big;
    }
  }
  string s = m.getstring();
  // The comparison uses the reported length, so a NUL inside the output would not end it early.
  EXPECT_EQ(std::string(s.cstr(), size_t(s.length())), expect);
  // Bytes above 127 and NUL-free binary text pass unchanged.
  mabo::MEMSTROUT b;
  b.putstr("\xe8\x9a\xfd");
  EXPECT_EQ(b.getstring(), "\xe8\x9a\xfd");
}

TEST(BUFWRITER, OverflowIsAnAssertion) {
  char area[4];
  // The writer fills the caller's 4-byte area and never grows it.
  mabo::BUFWRITER w(area, 4);
  EXPECT_EQ(w.writedata("abc", 3), 3);
  EXPECT_EQ(w.written(), 3);
  mabotest::cleardiagnostics();
  try {
    // Only one byte is left, so a 2-byte write fails the assertion, and the first three bytes must
    // stay as written.
    w.writedata("de", 2);
    FAIL();
  } catch (mabo::XAssertionFailed& e) {
    EXPECT_TRUE(e.getmessage().beginswith(
        "Podminka:asize<=(size-(act-buf));\nSoubor:strms;\nFunkce:BUFWRITER::writedata;\nObjekt:mabo::BUFWRITER;\n"
        "Radka:184\n"))
        << e.getmessage().cstr();
  }
  EXPECT_EQ(std::string(area, 3), "abc");
}

TEST(FILESTROUT, WritesBytesUnchangedAndCommitsOnClose) {
  mabo::sFile dir = mabotest::freshfolder("filestrout");
  mabo::sFile f = dir.join("out.txt");
  {
    mabo::FILESTROUT o(f.cstr());
    o.putstr("line1\n").putint(42).putchar('\n');
    // Nothing reaches the target before the commit.
    EXPECT_EQ(mabotest::getfile(f), "");
    o.close();
    EXPECT_EQ(mabotest::getfile(f), "line1\n42\n");
  }
  // The destructor alone commits too.
  {
    mabo::FILESTROUT o(f.cstr());
    o.putstr("second");
  }
  EXPECT_EQ(mabotest::getfile(f), "second");
}

TEST(FILESTROUT, MissingFolderRaisesMError) {
  mabo::sFile f = mabotest::testfolder().join("no such folder").join("x.txt");
  try {
    // A folder that does not exist makes the constructor throw, with the full path in the message.
    mabo::FILESTROUT o(f.cstr());
    FAIL();
  } catch (mabo::MError& e) {
    EXPECT_EQ(e.getmessage(), string("Cannot open file for write:") + f.getpath());
  }
}

TEST(FILESTROUT, AnExceptionWhileWritingKeepsTheOldFile) {
  mabo::sFile dir = mabotest::freshfolder("unwind");
  mabo::sFile f = dir.join("keep.txt");
  mabotest::putfile(f, "old");
  try {
    mabo::FILESTROUT o(f.cstr());
    o.putstr("half");
    // When the stream is destroyed during this unwinding, the old content must stay and the
    // ".tmp~" temporary must be gone.
    throw mabo::MError("stop");
  } catch (mabo::MError&) {
  }
  EXPECT_EQ(mabotest::getfile(f), "old");
  // No temporary file is left behind.
  mabo::sFile tmp(f.getpath() + ".tmp~");
  EXPECT_EQ(mabo::mfopen(tmp.cstr(), "rb"), nullptr);
}

TEST(BINWFILE, WriteAfterCloseIsAnAssertionAndBigEndianWords) {
  mabo::sFile f = mabotest::freshfolder("binw").join("b.bin");
  mabo::BINWFILE w(f.cstr());
  // Words are written high byte first, and only the low 16 bits of a word and the low 8 bits of a
  // byte are kept. So 0xABCDEF gives CD EF and 0x180 gives 80.
  w.writebeword(0x1234);
  w.writebeword(0xABCDEF);  // low 16 bits only
  w.writebedword(0x01020304u);
  w.writebedword(uint32_t(-1));
  w.writebyte(0x180);
  w.close();
  EXPECT_EQ(mabotest::getfile(f), std::string("\x12\x34\xCD\xEF\x01\x02\x03\x04\xFF\xFF\xFF\xFF\x80", 13));
  try {
    // After close the stream has no file, so a further write fails an assertion in writedata.
    w.writebyte(1);
    FAIL();
  } catch (mabo::XAssertionFailed& e) {
    EXPECT_TRUE(e.getmessage().beginswith("Podminka:fw;\nSoubor:strms;\nFunkce:BINWFILE::writedata;\n"));
  }
}

TEST(BINRFILE, ReadSkipReadallAndMissingFile) {
  mabo::sFile f = mabotest::freshfolder("binr").join("r.bin");
  mabotest::putfile(f, std::string("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09", 10));
  mabo::BINRFILE r(f.cstr(), "rb");
  EXPECT_FALSE(r.fail);
  EXPECT_EQ(r.rr<uint8_t>(), 0);
  // skip returns false here because bytes remain after the three skipped. Skipping all ten bytes
  // of the second reader returns true.
  EXPECT_FALSE(r.skip(3));
  char b[2];
  EXPECT_EQ(r.readdata(b, 2), 2);
  EXPECT_EQ(b[0], 4);
  int n = -1;
  // readall returns every byte that is left in a malloc'd block and sets fail, so the typed read
  // that follows throws XBINREAD.
  char* rest = r.readall(&n);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(std::string(rest, 4), std::string("\x06\x07\x08\x09", 4));
  std::free(rest);
  EXPECT_TRUE(r.fail);
  EXPECT_THROW(r.rr<uint16_t>(), mabo::XBINREAD);

  mabo::BINRFILE s(f.cstr(), "rb");
  EXPECT_TRUE(s.skip(10));

  mabo::sFile missing = mabotest::testfolder().join("missing.bin");
  try {
    mabo::BINRFILE m(missing.cstr(), "rb");
    FAIL();
  } catch (mabo::MError& e) {
    EXPECT_EQ(e.getmessage(), string("Cannot open file for read:") + missing.getpath());
  }
}

TEST(BINREAD, ShortTypedReadMessage) {
  mabo::MEMORYSTREAM m;
  m.writebyte(1);
  mabotest::cleardiagnostics();
  try {
    // A 4-byte typed read with only one byte available throws XBINREAD. The same text is also
    // recorded as diagnostics, after the class name.
    m.rr<int32_t>();
    FAIL();
  } catch (mabo::XBINREAD& e) {
    EXPECT_EQ(e.getmessage(), "Podminka:readed==sizeof(T);Soubor:strms;\nFunkce:BINREAD::rr<T>;\nRadka:37\n");
  }
  EXPECT_TRUE(mabotest::diagnostics().beginswith("mabo::XBINREAD\nPodminka:readed==sizeof(T);"));
}

TEST(MEMORYSTREAM, GrowthReadAndCopy) {
  mabo::MEMORYSTREAM m;
  EXPECT_EQ(m.capa, 0);
  m.writedata("0123456789", 10);
  // Growth reserves 256 bytes beyond what is needed: 10 bytes give 266. Later, 12 bytes plus 300
  // more need 312, so capacity becomes 568.
  EXPECT_EQ(m.capa, 266);
  EXPECT_FALSE(m.fail);
  char b[20];
  EXPECT_EQ(m.readdata(b, 20), 10);
  // A read shorter than asked sets fail.
  EXPECT_TRUE(m.fail);
  // A write makes unread bytes available again.
  m.writedata("ab", 2);
  EXPECT_FALSE(m.fail);
  EXPECT_EQ(m.rr<char>(), 'a');
  std::string big(300, 'z');
  m.writedata(big.data(), 300);
  EXPECT_EQ(m.capa, 312 + 256);
  RecordingWriter w;
  // writeto passes the whole contents in one call, including bytes already read.
  m.writeto(w);
  ASSERT_EQ(w.calls.size(), 1u);
  EXPECT_EQ(w.calls[0], "0123456789ab" + big);
  EXPECT_EQ(bytes(m), "0123456789ab" + big);

  // copyfrom moves what the reader delivers.
  mabo::MEMORYSTREAM src, dst;
  src.writedata("hello", 5);
  // copyfrom returns the bytes actually moved, so asking for 10 after 3 of "hello" gets only the 2
  // that are left.
  EXPECT_EQ(dst.copyfrom(src, 3), 3);
  EXPECT_EQ(dst.copyfrom(src, 10), 2);
  EXPECT_EQ(bytes(dst), "hello");
  // skip stops after a short piece.
  mabo::MEMORYSTREAM s;
  s.writedata(big.data(), 300);
  // 299 of 300 bytes leave one behind, so skip returns false. The next skip of 5 reaches the end,
  // returns true and leaves readpos at 300.
  EXPECT_FALSE(s.skip(299));
  EXPECT_TRUE(s.skip(5));
  EXPECT_EQ(s.readpos, 300);
}

TEST(BLOCKMEMORYSTREAM, BlocksNeverMoveWrittenBytes) {
  // The 256-byte first block is filled with all 200 'a' bytes and 56 'c' bytes. The other 44 go
  // into a second block whose start is 256. That leaves 212 free bytes at the tail.
  mabo::BLOCKMEMORYSTREAM b(256);
  std::string a(200, 'a'), c(100, 'c');
  b.writedata(a.data(), 200);
  b.writedata(c.data(), 100);
  EXPECT_EQ(b.total, 300);
  ASSERT_NE(b.head, nullptr);
  EXPECT_EQ(b.head->capa, 256);
  EXPECT_EQ(b.head->writepos, 256);
  ASSERT_NE(b.head->next, nullptr);
  EXPECT_EQ(b.head->next, b.tail);
  EXPECT_EQ(b.tail->capa, 256);
  EXPECT_EQ(b.tail->writepos, 44);
  EXPECT_EQ(b.tail->start, 256);
  EXPECT_EQ(b.freebytes(), 212);

  mabo::BLOCKMEMORYSTREAM one(256);
  std::string k(1000, 'k');
  // A write larger than the block size gets a single block of exactly that size, so no room is
  // left.
  one.writedata(k.data(), 1000);
  EXPECT_EQ(one.head, one.tail);
  EXPECT_EQ(one.head->capa, 1000);
  EXPECT_EQ(one.freebytes(), 0);

  RecordingWriter w;
  b.writeto(w);
  // writeto makes one call per block.
  EXPECT_EQ(w.calls.size(), 2u);
  EXPECT_EQ(w.all(), a + c);

  // Reading starts at the head and walks the chain.
  char buf[300];
  EXPECT_EQ(b.readdata(buf, 250), 250);
  EXPECT_FALSE(b.fail);
  EXPECT_EQ(b.readdata(buf + 250, 100), 50);
  EXPECT_TRUE(b.fail);
  EXPECT_EQ(std::string(buf, 300), a + c);

  b.clear();
  EXPECT_EQ(b.head, nullptr);
  EXPECT_EQ(b.total, 0);
  EXPECT_EQ(b.freebytes(), 0);
}

TEST(BLOCKMEMORYSTREAM, BrokenInvariantsAreAssertions) {
  mabo::BLOCKMEMORYSTREAM b(16);
  b.writedata("x", 1);
  // Here a block already exists, so allocblock fails an assertion. The write into the head asks
  // for 16 bytes, but only 15 are free after the first byte.
  EXPECT_THROW(b.allocblock(4), mabo::XAssertionFailed);
  EXPECT_THROW(b.head->write("0123456789abcdef", 16), mabo::XAssertionFailed);
}

TEST(HEXWRITE, GroupsAndLines) {
  struct {
    int width, count;
    const char* expect;
  } cases[] = {
      {16, 0, ""},
      {16, 3, "00 AB 7F "},
      {16, 17, "00 AB 7F 00 AB 7F 00 AB 7F 00 AB 7F 00 AB 7F 00 \nAB "},
      {2, 5, "00 AB \n7F 00 \nAB "},
      {-1, 17, "00 AB 7F 00 AB 7F 00 AB 7F 00 AB 7F 00 AB 7F 00 AB "},
  };
  // Each byte is written as two uppercase hex digits and a space. A newline separates each run of
  // width bytes from the next byte, and a width of -1 never breaks lines.
  for (auto& c : cases) {
    mabo::MEMHEXWRITE h(c.width);
    static const int pattern[] = {0x00, 0xAB, 0x7F};
    for (int i = 0; i < c.count; ++i) h.writebyte(pattern[i % 3]);
    EXPECT_EQ(h.getstring(), c.expect) << c.width << " " << c.count;
  }
  mabo::MEMHEXWRITE h;
  EXPECT_EQ(h.getlinewidth(), 16);
  h.setlinewidth(1);
  h.writedata("\x01\x02", 2);
  EXPECT_EQ(h.getstring(), "01 \n02 ");
}

TEST(HEXREAD, ReadsPairsAroundBlanks) {
  // Blanks and newlines between pairs are skipped, and each pair of digits gives one byte.
  mabo::HEXREAD r(string("\n  ab\n0C"));
  uint8_t b[4] = {0, 0, 0, 0};
  EXPECT_EQ(r.readdata(b, 4), 2);
  EXPECT_EQ(b[0], 0xAB);
  EXPECT_EQ(b[1], 0x0C);
  EXPECT_TRUE(r.fail);
  // Other characters count 0.
  mabo::HEXREAD x(string("zz 1g"));
  // Characters that are not hex digits count as 0, so "zz" gives 0 and "1g" gives 0x10.
  EXPECT_EQ(x.readdata(b, 2), 2);
  EXPECT_EQ(b[0], 0);
  EXPECT_EQ(b[1], 0x10);
}

TEST(HEXREAD, RoundTripAndPrivateCopy) {
  std::string data;
  for (int i = 0; i < 256; ++i) data += char(i);
  mabo::MEMHEXWRITE w;
  w.writedata(data.data(), int(data.size()));
  string text = w.getstring();
  // The reader keeps its own copy of the text, so editing the caller's detached buffer does not
  // change what is read.
  mabo::HEXREAD r(text);
  // The reader does not see later changes of the caller's string.
  text.detach();
  text.getbuf()[0] = 'F';
  std::string back(256, '\0');
  EXPECT_EQ(r.readdata(back.data(), 256), 256);
  EXPECT_EQ(back, data);
  EXPECT_TRUE(r.fail);
}

TEST(HEXREAD, OddOrTruncatedTextStopsAtItsEnd) {
  struct {
    const char* text;
    int want, got;
  } cases[] = {{"", 1, 0}, {"   \n ", 1, 0}, {"ab c", 2, 1}, {"a", 1, 0}, {"ab", 3, 1}, {"ab cd", 1, 1}};
  for (auto& c : cases) {
    mabo::HEXREAD r{string(c.text)};
    uint8_t b[4];
    EXPECT_EQ(r.readdata(b, c.want), c.got) << c.text;
    // Nothing more comes after the end.
    if (r.fail) {
      EXPECT_EQ(r.readdata(b, 1), 0) << c.text;
    }
  }
  mabo::HEXREAD r{string("ab")};
  uint8_t b[2];
  // Reading the only byte of "ab" already sets fail, so the typed read that follows throws
  // XBINREAD.
  r.readdata(b, 1);
  EXPECT_TRUE(r.fail);
  EXPECT_THROW(r.rr<uint8_t>(), mabo::XBINREAD);
}
