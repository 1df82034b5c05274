// Tones and time signatures as scripts see them: note names read in their
// fixed order without case (the enharmonic names keeping the octave, no name
// leaving the digits unread), the text, pitch class, octave and staff step
// of a value, arithmetic making new Tones, a Tone counting as its number,
// and the four time signatures matched exactly.
#include <gtest/gtest.h>

#include <string>

#include "app/notobjs/kltone.h"
#include "tests/app/notobjs/notobjstest.h"

using notobjstest::Lines;

namespace {

notobjstest::MusicRun& run() { return notobjstest::sharedrun(); }

}  // namespace

TEST(ToneTexts, NamesAndOctaves) {
  struct Case {
    const char* text;
    int value;
  };
  const Case cases[] = {
      {"C1", 60},  {"c#1", 61}, {"Des1", 61}, {"es1", 63}, {"H0", 59}, {"B2", 82},
      {"Ces1", 71}, {"H#1", 60}, {"A", 57},   {"C-1", 36}, {"X5", 48}, {"Bb 3", 94},
      {"hes0", 58}, {"fes1", 64}, {"C 2", 72}, {"", 48},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(notes::tonefromstring(c.text), c.value) << c.text;
    EXPECT_EQ(run()(std::string("Print.line(Tone.fromString(\"") + c.text + "\").noteIndex + 12 * Tone.fromString(\"" +
                    c.text + "\").octava + 48);"),
              Lines{std::to_string(c.value)})
        << c.text;
  }
  // The name alone is read: what follows it is the caller's.
  const char* rest = nullptr;
  EXPECT_EQ(notes::parsenotename("Cesx", &rest), 11);
  EXPECT_STREQ(rest, "x");
  rest = "kept";
  EXPECT_EQ(notes::parsenotename("q3", &rest), 0);
  EXPECT_STREQ(rest, "kept");
  // Octaves beyond the int range are held at its ends.
  EXPECT_EQ(notes::tonefromstring("C99999999999"), INT32_MAX);
  EXPECT_EQ(notes::tonefromstring("C-99999999999"), INT32_MIN);
}

TEST(ToneTexts, NameAndOctaveConstructor) {
  EXPECT_EQ(run()(R"(Print.line(new Tone("Fes", 2).noteIndex + 12 * new Tone("Fes", 2).octava + 48);
Print.line(new Tone("q", 3).octava);
Print.line(new Tone("q", 3));
Print.line(new Tone("Fes", 2));
Print.line(new Tone("c#9x", 1));
)"),
            (Lines{"76", "3", "C3", "E2", "C#1"}));
}

TEST(ToneValues, TextIndexesAndArithmetic) {
  EXPECT_EQ(run()(R"(var t = new Tone(61);
Print.line(t);
Print.line(t.note);
Print.line(t.octava);
Print.line(t.noteIndex);
Print.line(t.noteSmallIndex);
Print.line(new Tone(59));
Print.line(new Tone(-1));
Print.line(new Tone(-1).octava);
var u = t;
t++;
Print.line(u);
Print.line(t);
t--; t--;
Print.line(t);
Print.line(u + 12);
Print.line(u - 13);
Print.line(u);
Print.line(new Tone(60.4));
)"),
            (Lines{"C#1", "C#", "1", "1", "0", "H0", "H-5", "-5", "C#1", "D1", "C1", "C#2", "C0", "C#1", "C1"}));
}

TEST(ToneValues, StaffStepsOfEveryPitchClass) {
  std::string body;
  for (int v = 60; v < 72; ++v) body += "Print.line(new Tone(" + std::to_string(v) + ").noteSmallIndex);\n";
  EXPECT_EQ(run()(body), (Lines{"0", "0", "1", "1", "2", "3", "3", "4", "4", "5", "5", "6"}));
}

TEST(ToneValues, TheEndsOfTheIntRange) {
  Lines out = run()(R"(var low = new Tone(-2147483648);
Print.line(low);
Print.line("" + low.noteIndex + " " + low.noteSmallIndex + " " + low.octava);
Print.line(new Tone(2147483647));
)");
  EXPECT_EQ(out, (Lines{"E-178956975", "4 2 -178956975", "G178956966"}));
}

// The natives of one class refuse the other's objects.
TEST(ToneValues, OtherObjectsAreNoMatch) {
  Lines out = run()(R"(try { Print.line(new TactType("3/4").note); } catch (e) { Print.line("refused"); }
try { Print.line(new Tone(60).len); } catch (e) { Print.line("refused"); }
)");
  EXPECT_EQ(out, (Lines{"refused", "refused"}));
}

TEST(TactTypes, FourNamesMatchedExactly) {
  struct Case {
    const char* name;
    const char* text;
    int len;
    int beats;
  };
  const Case cases[] = {
      {"4/4", "4/4", 576, 4}, {"3/4", "3/4", 432, 3}, {"2/4", "2/4", 288, 2}, {"6/8", "6/8", 432, 3},
      {"3/8", "", 0, 4},      {" 3/4", "", 0, 4},     {"", "", 0, 4},         {"3/4 ", "", 0, 4},
  };
  for (const Case& c : cases) {
    std::string make = std::string("new TactType(\"") + c.name + "\")";
    EXPECT_EQ(run()("Print.line(\"[\" + " + make + " + \"]\"); Print.line(" + make + ".len); Print.line(" + make +
                    ".beatCount);"),
              (Lines{std::string("[") + c.text + "]", std::to_string(c.len), std::to_string(c.beats)}))
        << c.name;
  }
}
