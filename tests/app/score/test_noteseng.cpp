#include "app/score/noteseng.h"

#include <gtest/gtest.h>

#include <climits>

#include "support/testsupport.h"
#include "tests/app/scoretest.h"

using mabo::string;
using namespace notes;

namespace {

// Must raise X with the message, and report nothing on the way.
template <class X, class F>
void expectsilent(F f, const char* message) {
  scoretest::expectraise<X>(f, message, false);
}

}  // namespace

TEST(Tone, ValueClassAndOctave) {
  struct {
    int value, pc, octave;
  } cases[] = {
      {60, 0, 1},    {59, 11, 0},  {71, 11, 1},  {50, 2, 0},     {0, 0, -4},    {127, 7, 6},
      {-1, 11, -5},  {-12, 0, -5}, {-13, 11, -6}, {-120, 0, -14}, {-121, 11, -15},
  };
  for (auto c : cases) {
    Tone t(c.value);
    EXPECT_EQ(t.getnoteindex(), c.pc) << c.value;
    EXPECT_EQ(t.getoctava(), c.octave) << c.value;
    EXPECT_EQ(int(Tone(c.pc, c.octave)), c.value) << c.value;
  }
  EXPECT_EQ(int(Tone()), -1);
  // Class and octave always agree, negative tones included.
  for (int v = -300; v <= 300; ++v) EXPECT_EQ(int(Tone(Tone(v).getnoteindex(), Tone(v).getoctava())), v);
}

TEST(Tone, AddSemitones) {
  struct {
    int pc, n, expect;
  } cases[] = {{0, -1, 11}, {11, 1, 0}, {5, 0, 5}, {5, -30, 11}, {3, 24, 3}, {0, INT_MIN, 4}, {11, INT_MAX, 6}};
  for (auto c : cases) {
    int pc = c.pc;
    int& r = addsemitones(pc, c.n);
    EXPECT_EQ(&r, &pc);
    EXPECT_EQ(pc, c.expect) << c.pc << " " << c.n;
  }
}

TEST(Tone, CMajorSteps) {
  const int steps[12] = {0, -1, 1, -1, 2, 3, -1, 4, -1, 5, -1, 6};
  for (int pc = 0; pc < 12; ++pc) {
    EXPECT_EQ(isincdur(pc), steps[pc] >= 0) << pc;
    if (steps[pc] >= 0) {
      EXPECT_EQ(cdurindex(pc), steps[pc]);
    }
  }
  EXPECT_FALSE(isincdur(-1));
  EXPECT_FALSE(isincdur(12));
  for (int pc : {1, 3, 6, 8, 10, -1, 12}) expectsilent<ENoteNotInToninaCdur>([pc] { cdurindex(pc); }, "");
}

TEST(KeyTables, WholeTable) {
  const int printed[KEYCOUNT][7] = {
      {11, 1, 3, 5, 6, 8, 10}, {0, 1, 3, 5, 6, 8, 10}, {0, 1, 3, 5, 7, 8, 10}, {0, 2, 3, 5, 7, 8, 10},
      {0, 2, 3, 5, 7, 9, 10},  {0, 2, 4, 5, 7, 9, 10}, {0, 2, 4, 5, 7, 9, 11}, {0, 2, 4, 6, 7, 9, 11},
      {1, 2, 4, 6, 7, 9, 11},  {1, 2, 4, 6, 8, 9, 11}, {1, 3, 4, 6, 8, 9, 11}, {1, 3, 4, 6, 8, 10, 11},
      {1, 3, 5, 6, 8, 10, 11},
  };
  KeyTable made = maketoninas();
  for (int key = -6; key <= 6; ++key)
    for (int s = 0; s < 7; ++s) {
      EXPECT_EQ(toninas[key + 6][s], printed[key + 6][s]) << "key " << key << " step " << s;
      EXPECT_EQ(made[key + 6][s], printed[key + 6][s]);
      EXPECT_EQ(toninarow(key)[s], printed[key + 6][s]);
    }
}

TEST(KeyTables, KeysOutOfRangeRaiseUnreported) {
  for (int key : {7, -7, 100, INT_MIN}) {
    string text = string("Key out of range:") + mabo::inttostr(key);
    expectsilent<EMusic>([key] { checkkey(key); }, text.cstr());
    expectsilent<EMusic>([key] { ZNOTA(60, key); }, text.cstr());
    expectsilent<EMusic>([key] { countnoteline(60, key, 71); }, text.cstr());
    expectsilent<EMusic>([key] { tonefromline(0, key, 71, 0); }, text.cstr());
  }
  for (int key = -6; key <= 6; ++key) EXPECT_NO_THROW(checkkey(key));
}

TEST(ZNOTA, Decomposition) {
  struct {
    int tone, key, step, octave;
    bool acc, natural;
    int diatonic;
  } cases[] = {
      {0, 0, 0, -4, false, false, 0},   {60, 0, 0, 1, false, false, 35},  {61, 0, 0, 1, true, false, 35},
      {61, -1, 1, 1, true, false, 36},  {65, 1, 3, 1, true, true, 38},    {63, 0, 1, 1, true, false, 36},
      {63, -2, 2, 1, false, false, 37}, {65, 6, 2, 1, false, false, 37},  {66, -6, 4, 1, false, false, 39},
      {60, -6, 0, 1, true, true, 35},   {71, 0, 6, 1, false, false, 41},  {-1, 0, 6, -5, false, false, -1},
      // C-flat sits on the C line of the octave above its tone value.
      {59, -6, 0, 1, false, false, 35}, {71, -6, 0, 2, false, false, 42}, {-1, -6, 0, -4, false, false, 0},
  };
  for (auto c : cases) {
    ZNOTA z(c.tone, c.key);
    EXPECT_EQ(z.step, c.step) << c.tone << " in " << c.key;
    EXPECT_EQ(z.octave, c.octave) << c.tone << " in " << c.key;
    EXPECT_EQ(z.needsaccidental, c.acc) << c.tone << " in " << c.key;
    EXPECT_EQ(z.natural, c.natural) << c.tone << " in " << c.key;
    EXPECT_EQ(z.key, c.key);
    EXPECT_EQ(z.getdiatonic(), c.diatonic) << c.tone << " in " << c.key;
  }
}

TEST(StaffLines, CountNoteLine) {
  struct {
    int tone, key, ref, steps, kind;
  } cases[] = {
      {64, 0, 71, 4, ACCNONE},  {66, 0, 71, 3, ACCSHARP},  {65, 1, 71, 3, ACCNATURAL}, {61, 0, 71, 6, ACCSHARP},
      {61, -1, 71, 5, ACCFLAT}, {71, 0, 71, 0, ACCNONE},   {77, 0, 71, -4, ACCNONE},    {59, -6, 71, 6, ACCNONE},
      {60, -6, 71, 6, ACCNATURAL}, {50, 0, 50, 0, ACCNONE}, {43, 0, 50, 4, ACCNONE},     {54, 0, 50, -2, ACCSHARP},
  };
  for (auto c : cases) {
    int kind = -1;
    EXPECT_EQ(countnoteline(c.tone, c.key, c.ref, &kind), c.steps) << c.tone << " in " << c.key;
    EXPECT_EQ(kind, c.kind) << c.tone << " in " << c.key;
    EXPECT_EQ(countnoteline(c.tone, c.key, c.ref), c.steps);
  }
}

TEST(StaffLines, ToneFromLine) {
  struct {
    int steps, key, ref, kind, tone;
  } cases[] = {
      {0, 0, 71, ACCNONE, 71},    {4, 1, 71, ACCNONE, 64},    {3, 1, 71, ACCNONE, 66},   {3, 0, 71, ACCSHARP, 66},
      {3, 1, 71, ACCNATURAL, 65}, {5, -1, 71, ACCFLAT, 61},  {0, -1, 71, ACCNATURAL, 71}, {0, 0, 71, ACCNATURAL, 71},
      {0, 0, 71, 9, 71},          {2, 0, 50, ACCNONE, 47},    {6, -6, 71, ACCNONE, 59},  {-1, -6, 71, ACCNONE, 71},
      {-1, -6, 71, ACCNATURAL, 72},
      // Below diatonic index 0 (reference 0 is index 0): floor, not truncation.
      {0, 0, 0, ACCNONE, 0},      {1, 0, 0, ACCNONE, -1},     {7, 0, 0, ACCNONE, -12},   {8, 0, 0, ACCNONE, -13},
      {1, -6, 0, ACCNONE, -2},    {7, -6, 0, ACCNONE, -13},
  };
  for (auto c : cases)
    EXPECT_EQ(int(tonefromline(c.steps, c.key, c.ref, c.kind)), c.tone) << c.steps << " in " << c.key;
  // Far below the tables' usual range nothing is read outside a row, and the
  // lines still lead back to their tones.
  for (int key = -6; key <= 6; ++key)
    for (int steps = 0; steps < 2000; steps += 13) {
      int kind = -1;
      EXPECT_EQ(countnoteline(tonefromline(steps, key, 0, ACCNONE), key, 0, &kind), steps) << steps << " in " << key;
      EXPECT_EQ(kind, ACCNONE);
    }
}

// Every tone, in every key, against both clefs' middle lines: the line and
// accidental countnoteline chooses lead tonefromline back to the tone.
TEST(StaffLines, RoundTrip) {
  for (int ref : {71, 50})
    for (int key = -6; key <= 6; ++key)
      for (int tone = 0; tone <= 127; ++tone) {
        int kind = -1;
        int steps = countnoteline(tone, key, ref, &kind);
        EXPECT_EQ(int(tonefromline(steps, key, ref, kind)), tone) << tone << " in " << key << " against " << ref;
      }
}

// A higher tone never sits lower on the staff, and a semitone moves at most
// one step: C-flat 4 shares the middle-C line instead of falling an octave.
TEST(StaffLines, HigherTonesSitHigher) {
  for (int key = -6; key <= 6; ++key)
    for (int tone = 0; tone < 127; ++tone) {
      int rise = countnoteline(tone, key, 71) - countnoteline(tone + 1, key, 71);
      EXPECT_TRUE(rise == 0 || rise == 1) << tone << " in " << key << " rises " << rise;
    }
  EXPECT_EQ(countnoteline(59, -6, 71), countnoteline(60, 0, 71));
}

// Where engravers set the signs, in steps below the middle line: treble
// sharps F5 C5 G5 D5 A4 E5 and flats B4 E5 A4 D5 G4 C5; bass sharps F3 C3
// G3 D3 A2 E3 and flats B2 E3 A2 D3 G2 C3 (B flat on the second line, A flat
// in the bottom space). An octave shift moves the clef's tone, not the signs.
TEST(KeySignature, AccidentalPositions) {
  struct Case {
    const char* what;
    int tones[3];  // the middle line, without and with octave shifts
    int sharps[6];
    int flats[6];
  } cases[] = {
      {"treble", {71, 59, 83}, {-4, -1, -5, -2, 1, -3}, {0, -3, 1, -2, 2, -1}},
      {"bass", {50, 38, 62}, {-2, 1, -3, 0, 3, -1}, {2, -1, 3, 0, 4, 1}},
  };
  for (const Case& c : cases)
    for (int tone : c.tones)
      for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(countposuvkaline(tone, k), c.sharps[k - 1]) << c.what << " " << tone << " " << k;
        EXPECT_EQ(countposuvkaline(tone, -k), c.flats[k - 1]) << c.what << " " << tone << " " << -k;
      }
  EXPECT_THROW(countposuvkaline(70, 1), ENoteNotInToninaCdur);
}

TEST(KeySignature, NoAccidentalsIsSilent) {
  expectsilent<EPosuvkaOutOfRange>([] { countposuvkaline(71, 0); }, "");
}

TEST(KeySignature, TooManyAccidentalsIsReported) {
  const char* location = "Soubor:noteseng;\nFunkce:countposuvkaline;\nRadka:39\n";
  for (int pr : {7, -7, INT_MAX, INT_MIN}) {
    mabotest::cleardiagnostics();
    try {
      countposuvkaline(71, pr);
      ADD_FAILURE() << pr;
    } catch (EPosuvkaOutOfRange& e) {
      EXPECT_EQ(e.getmessage(), location);
      EXPECT_EQ(e.getname(), "notes::EPosuvkaOutOfRange");
    }
    EXPECT_EQ(mabotest::diagnostics(),
              string("notes::EPosuvkaOutOfRange\n") + location + "\n--------------------------\n\n");
    EXPECT_EQ(mabotest::testsystem().shown.back(),
              string("notes::EPosuvkaOutOfRange\n") + location + "\n(tento popis je v souboru stderr)");
  }
}

TEST(TimeSignatures, Codes) {
  struct {
    int code;
    const char* name;
    int len;
  } cases[] = {{1, "4/4", 576}, {2, "3/4", 432}, {3, "2/4", 288}, {4, "6/8", 432},
               {0, "", 0},      {5, "", 0},      {-1, "", 0},     {INT_MIN, "", 0}};
  for (auto c : cases) {
    EXPECT_EQ(tacttypename(c.code), c.name) << c.code;
    EXPECT_EQ(tacttypelen(c.code), c.len) << c.code;
    if (c.code >= 1 && c.code <= 4) {
      EXPECT_EQ(tacttypefromname(c.name), c.code);
    }
  }
  for (const char* other : {"4/4 ", " 4/4", "", "4/8", "6/8\n", "44"}) EXPECT_EQ(tacttypefromname(other), 0) << other;
  EXPECT_EQ(tacttypefromname(string()), 0);
}

TEST(MusicErrors, Family) {
  EMusic plain;
  EXPECT_EQ(plain.getmessage(), "");
  EXPECT_EQ(plain.getname(), "notes::EMusic");
  try {
    throw ENoteNotInToninaCdur("x");
  } catch (mabo::XError& e) {
    EXPECT_EQ(e.getname(), "notes::ENoteNotInToninaCdur");
    EXPECT_EQ(e.getmessage(), "x");
    EXPECT_NE(dynamic_cast<EMusic*>(&e), nullptr);
  }
  EXPECT_THROW(throw EPosuvkaOutOfRange(), EMusic);
}
