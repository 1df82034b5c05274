// Accidentals shown (layout stage 11) at u = 4: the bar rule on tables of
// hand-worked cases in sharp, flat and plain keys, the order of the notes
// at one tick, every bar starting again from the key, and the mended
// faults: a line without bar lines is one bar, and bars are found however
// the line's list is ordered.
//
// Treble clef, middle line H (71): F sharp 66 and F 65 sit 3 steps below
// it, F 77 4 above; C sharp 61 and C 60 6 below, E 64 4 below. Key +1
// puts its sharp on F (-4, so 3 is the same step), key -1 its flat on H
// (0), key -3 on H, E (-3) and A (1).
#include <gtest/gtest.h>

#include <vector>

#include "app/glyphs/viewopts.h"
#include "app/layout/layout.h"
#include "tests/app/glyphtest.h"
#include "tests/app/scoretest.h"

using namespace notes;
using scoretest::addnote;
using scoretest::addpause;

namespace {

const int N = ACCNONE, S = ACCSHARP, F = ACCFLAT, R = ACCNATURAL;

struct Note {
  int tone, len, start;
};

class Accidentals : public glyphtest::LayoutTest {
 protected:
  NoteLine* line(const char* key, const std::vector<Note>& notes) {
    NoteLine* l = part->appendline();
    l->pr = key;
    for (const Note& n : notes) addnote(l, n.tone, n.len, n.start);
    return l;
  }
  void lay() {
    part->completelayout(opts);
    EXPECT_EQ(part->getstate(), 12);
  }
  // The shown accidentals in the order the notes were added.
  static std::vector<int> shown(NoteLine* l) {
    std::vector<int> r;
    for (NPElem* e : l->elems)
      if (NPNote* n = e->asnote()) r.push_back(n->shownacc);
    return r;
  }
};

struct Case {
  const char* what;
  const char* key;
  std::vector<Note> notes;
  std::vector<int> shown;
  const char* clef = "";
};

TEST_F(Accidentals, BarRule) {
  const Case cases[] = {
      {"sharp, in force, natural, sharp again", "0",
       {{66, 144, 0}, {66, 144, 144}, {65, 144, 288}, {66, 144, 432}}, {S, N, R, S}},
      {"key sharp: natural, sign back, in force; next bar from the key", "1",
       {{65, 144, 0}, {66, 144, 144}, {66, 144, 288}, {67, 144, 432}, {65, 144, 576}, {77, 144, 720}},
       {R, S, N, N, R, R}},
      {"two octaves are two positions", "0", {{66, 144, 0}, {78, 144, 144}, {54, 144, 288}}, {S, S, S}},
      {"a chord's sharp holds for a later note", "0", {{61, 144, 0}, {64, 144, 0}, {61, 144, 144}}, {S, N, N}},
      {"at one tick the lower first", "0", {{66, 144, 0}, {65, 144, 0}, {65, 144, 144}}, {S, N, R}},
      {"at one tick the longer first", "-1", {{71, 144, 0}, {70, 288, 0}, {70, 144, 288}, {70, 144, 432}},
       {R, N, F, N}},
      {"flat key: natural, flat back, natural in force", "-3",
       {{71, 72, 0}, {70, 72, 72}, {68, 72, 144}, {69, 72, 216}, {69, 72, 288}}, {R, F, N, R, N}},
      // The bass clef's key signature sits where engravers set it (B flat
      // on the second line, A flat in the bottom space); notes in any octave
      // read it alike.
      {"bass B flat: in the key, natural, flat back", "-1",
       {{46, 72, 0}, {47, 72, 72}, {46, 72, 144}, {58, 72, 216}, {59, 72, 288}}, {N, R, F, N, R}, "bas"},
      {"bass A flat and E flat", "-3",
       {{44, 72, 0}, {45, 72, 72}, {44, 72, 144}, {51, 72, 216}, {52, 72, 288}, {51, 72, 360}},
       {N, R, F, N, R, F}, "bas"},
      {"bass A sharp", "5", {{46, 72, 0}, {45, 72, 72}, {46, 72, 144}, {34, 72, 216}}, {N, R, S, N}, "bas"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    part = new NotePart;
    NoteLine* l = line(c.key, c.notes);
    l->cleftype = c.clef;
    addpause(l, 144, 10000);  // a rest is passed over
    lay();
    EXPECT_EQ(shown(l), c.shown);
  }
}

TEST_F(Accidentals, EachLineAndEachBarOnItsOwn) {
  // Listed backwards: each bar still takes its notes in time order.
  NoteLine* a = line("0", {{65, 288, 1152}, {65, 288, 864}, {66, 288, 576}, {66, 288, 288}, {66, 288, 0}});
  NoteLine* b = line("1", {{66, 576, 576}, {65, 576, 0}});
  NoteLine* empty = part->appendline();
  lay();
  EXPECT_EQ(a->barcount, 3);
  EXPECT_EQ(shown(a), (std::vector<int>{N, R, S, N, S}));
  EXPECT_EQ(shown(b), (std::vector<int>{N, R}));
  EXPECT_EQ(empty->barcount, 0);
}

TEST_F(Accidentals, WithoutBarLinesTheLineIsOneBar) {
  NoteLine* l = line("0", {{66, 144, 0}, {66, 144, 144}, {66, 144, 288}, {66, 144, 432}, {66, 144, 576}, {65, 144, 720}});
  part->tacttype = "5/4";  // not a name the score accepts; a file may still hold it
  lay();
  EXPECT_EQ(l->barcount, 0);
  EXPECT_EQ(shown(l), (std::vector<int>{S, N, N, N, N, R}));
}

TEST_F(Accidentals, NaturalOnAStepTheKeyLeavesAloneIsAnInternalError) {
  NoteLine* l = line("0", {{65, 144, 0}});
  lay();
  NPElem* n = l->elems[0];
  n->asnote()->shownacc = ACCNATURAL;  // no key table gives this
  scoretest::expectraise<mabo::MError>([&] { l->makenearpr(&n, 1, opts); },
                                       "NoteLine::makenearpr():Internal error", false);
}

}  // namespace
