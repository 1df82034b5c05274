/*
 * Checks that text converts between Windows-1250 bytes and wide strings in both directions, how
 * the conversion handles null, length-limited and unmappable input, and that file names in this
 * code page survive writing, reading, listing, copying and folder creation.
 */
#include <gtest/gtest.h>

#include "mabo/com/cp1250.h"
#include "mabo/com/utils.h"
#include "support/testsupport.h"

using mabo::string;

TEST(Cp1250, MapsTheCzechLettersAndTheSignsOfTheHighHalf) {
  struct Case {
    unsigned char byte;
    wchar_t wide;
  } cases[] = {{'A', L'A'},    {0x80, 0x20ac}, {0x8a, 0x0160}, {0x9e, 0x017e}, {0xe8, 0x010d},
               {0xf8, 0x0159}, {0xec, 0x011b}, {0xf9, 0x016f}, {0xa0, 0x00a0}, {0x81, 0x0081}};
  for (const Case& c : cases) {
    // Each byte is wrapped in its own terminated one-byte string, so a correct conversion yields
    // exactly one wide character. The last case is a byte that comes back as the same number.
    char text[2] = {char(c.byte), 0};
    std::wstring w = mabo::cp1250towide(text);
    ASSERT_EQ(w.size(), 1u) << int(c.byte);
    EXPECT_EQ(w[0], c.wide) << int(c.byte);
    EXPECT_EQ(mabo::widetocp1250(w), string(text)) << int(c.byte);
  }
}

TEST(Cp1250, EveryByteComesBackAsItself) {
  char all[256];
  // Byte 0 would end the string, so only bytes 1 to 255 go in, which gives 255 wide characters.
  for (int i = 1; i < 256; ++i) all[i - 1] = char(i);
  all[255] = 0;
  std::wstring w = mabo::cp1250towide(all);
  ASSERT_EQ(w.size(), 255u);
  EXPECT_EQ(mabo::widetocp1250(w), string(all));
}

TEST(Cp1250, CharactersOutsideTheCodePageBecomeOneQuestionMarkEach) {
  // n with tilde, a Cyrillic letter, and a character outside the basic
  // plane written as a surrogate pair.
  const wchar_t text[] = {L'a', 0x00f1, 0x0416, 0xd83c, 0xdfb5, L'b', 0};
  // The surrogate pair counts as one character, so the three foreign characters give three
  // question marks between "a" and "b".
  EXPECT_EQ(mabo::widetocp1250(text), string("a???b"));
  EXPECT_EQ(mabo::widetocp1250(nullptr), string(""));
  EXPECT_TRUE(mabo::cp1250towide(nullptr).empty());
  // The count limits the input to its first two bytes.
  EXPECT_EQ(mabo::cp1250towide("abc", 2), std::wstring(L"ab"));
}

TEST(Cp1250, CzechFileNamesAreWrittenReadListedAndCopied) {
  mabo::sFile dir = mabotest::freshfolder("czech");
  // "P\xedse\xf2.xml" is "Píseň.xml" in Windows-1250.
  mabo::sFile name = dir.join("P\xedse\xf2.xml");
  ASSERT_TRUE(mabo::writefile(name.cstr(), "<a/>"));
  EXPECT_EQ(mabo::readfile(name.cstr()), string("<a/>"));
  mabotest::TestSystem& sys = mabotest::testsystem();
  // Listing returns each matching name followed by ';'.
  EXPECT_EQ(sys.listfiles(dir.join("*.xml").cstr()), string("P\xedse\xf2.xml;"));
  mabo::sFile copy = dir.join(
      "\xc8"
      "esk\xe1.xml");  // "Česká.xml"
  ASSERT_TRUE(sys.copyfile(name.cstr(), copy.cstr()));
  EXPECT_EQ(mabo::readfile(copy.cstr()), string("<a/>"));
  EXPECT_TRUE(sys.makedirectory(dir.join("Slo\x9e"
                                         "ka")
                                    .cstr()));  // "Složka"
  EXPECT_EQ(sys.listfolders(dir.join("S*").cstr()), string("Slo\x9e"
                                                           "ka;"));
}
