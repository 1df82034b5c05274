// Incremental layout against a full one: random scores take random edits
// (insert, delete, chord, length, tone, tie, key, clef, octave, time
// signature, a line added, removed or exchanged; notes without length among
// them, as a script makes them), and after each the score
// laid out again (only its changed lines, and the columns and systems only
// from the changed stretch on) must equal a copy of it made
// before that layout and laid out from nothing: every element's laid-out
// fields, the systems and their rows and beams, the score's size, the ids
// the layout consumed, the viewers' notifications and the drawing log.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/layout/layout.h"
#include "mabo/aws/headless/hgraphics.h"
#include "mabo/com/rng.h"
#include "mabo/com/utils.h"
#include "mabo/com/xerror.h"
#include "tests/app/glyphtest.h"
#include "tests/app/scoretest.h"

using mabo::fmtstr;
using namespace notes;

namespace {

// Seeded, so a failing seed can be replayed.
using mabo::Rng;

const int NOTELENS[] = {36, 72, 108, 144, 144, 144, 216, 288, 432, 576};
const int RESTLENS[] = {36, 72, 144, 288, 576};
const char* const KEYS[] = {"0", "1", "-1", "3", "-3", "6", "-6"};
const char* const TIMES[] = {"", "3/4", "2/4", "6/8"};

// The elements of a score named by place, the same in a copy.
struct Names {
  explicit Names(const NotePart& part) {
    for (int l = 0; l < part.count(); ++l) {
      NoteLine* line = part.getline(l);
      for (int i = 0; i < line->elems.count(); ++i) names[line->elems[i]] = fmtstr("L%dE%d", l, i).cstr();
      for (int i = 0; i < line->tempelems.count(); ++i) names[line->tempelems.items[i]] = fmtstr("L%dB%d", l, i).cstr();
    }
  }
  std::string of(const NPElem* e) const {
    if (!e) return "-";
    auto it = names.find(e);
    return it == names.end() ? "?" : it->second;
  }
  std::map<const NPElem*, std::string> names;
};

// A note of a quarter or longer keeps the beamed flag of its past (only
// shorter notes are beam candidates, and only they read it); a note's dot
// height counts only when it has a dot.
std::string elemfields(const NPElem* c, const Names& names) {
  auto* e = const_cast<NPElem*>(c);
  std::string r = fmtstr("%s k%d s%d l%d b%d r%d x%d c%d cx%d seg%d", names.of(e).c_str(), e->kindorder, e->start,
                         e->len, e->barindex, e->raise, e->x, e->column, e->columnx,
                         e->segment ? e->segment->index : -1)
                      .cstr();
  if (NPNote* n = e->asnote())
    r += fmtstr(
             " t%d g%d i%p lr%d,%d hy%d w%d st%d fx%d cm%d sp%d bm%d f%d tn%s sl%d far%s d%d dy%d acc%d ax%d hx%d "
             "sw%d hr%d dx%d ka%d box%d,%d",
             int(n->tone), n->ligatura, static_cast<void*>(n->image), n->left, n->right, n->heady, n->width, n->stem,
             n->stemfixed, n->chordmember, n->steps, n->len < 144 && n->beamed, n->flagcount, names.of(n->tiednext).c_str(),
             n->soundlen, names.of(n->farnote).c_str(), n->dot, n->dot ? n->doty : 0, n->shownacc, n->accx,
             n->headx, n->sidewi, n->headsright, n->dotx, n->keyacc, n->boxtop, n->boxbottom)
             .cstr();
  if (NPPause* p = e->aspause())
    r += fmtstr(" i%p w%d box%d,%d sh%d", static_cast<void*>(p->image), p->width, p->boxtop, p->boxbottom, p->shift)
             .cstr();
  if (NPClef* k = e->asclef()) r += fmtstr(" tx%d", k->timex).cstr();
  return r + "\n";
}

// Everything the layout leaves for drawing, hit-testing and the cursor.
std::string laidout(const NotePart& part, const NoteViewOpts& opts) {
  Names names(part);
  std::string r = fmtstr("state %d wi %d hi %d pad %d bars %d\n", part.state, part.width, part.height,
                         part.padheight, part.barcount)
                      .cstr();
  for (NPElem* b : part.barlist) r += "barlist " + names.of(b) + "\n";
  for (int l = 0; l < part.count(); ++l) {
    NoteLine* line = part.getline(l);
    r += fmtstr("line %d index %d bars %d\n", l, line->index, line->barcount).cstr();
    for (NPElem* e : line->elems) r += elemfields(e, names);
    for (NPElem* e : line->tempelems) r += elemfields(e, names);
  }
  for (LineSegment* s : part.systems) {
    r += fmtstr("system %d y%d w%d top%d bottom%d clef%d xo%d from %s to %s hi %d\n", s->index, s->y, s->width, s->top,
                s->bottom, s->clefwi, s->xoffset, names.of(s->from).c_str(), names.of(s->to).c_str(), s->gethi(opts))
             .cstr();
    for (LineSegmentItem* item : s->items) {
      r += fmtstr(" row %d shift%d above%d below%d", item->lineindex, item->shift, item->above, item->below).cstr();
      if (item->markcolor != NOCOLOR)
        r += fmtstr(" mark %d,%d,%x,%d,%d", item->markx, item->marky, unsigned(item->markcolor), item->markstep,
                    item->markrest)
                 .cstr();
      r += "\n";
      for (NPElem* e : item->elems) r += "  " + (e == item->clef ? elemfields(e, names) : names.of(e) + "\n");
      for (DrawableElem* d : item->drawables)
        if (auto* b = dynamic_cast<LinkLine*>(d)) r += fmtstr("  beam %d,%d %d,%d\n", b->x1, b->y1, b->x2, b->y2).cstr();
    }
  }
  for (NotePartElem* d : part.tempdrawables)
    if (auto* b = dynamic_cast<NotePartBeginLine*>(d)) r += fmtstr("begin %d %d\n", b->y, b->span).cstr();
  return r;
}

// A copy of the score's content as an edit leaves it, never laid out.
void copyscore(const NotePart& from, NotePart& to) {
  to.tacttype = from.tacttype;
  for (NoteLine* l : from.lines) {
    NoteLine* c = to.appendline();
    c->pr = l->pr;
    c->cleftype = l->cleftype;
    c->doctava = l->doctava;
    for (NPElem* e : l->elems) {
      if (NPNote* n = e->asnote()) scoretest::addnote(c, n->tone, n->len, n->start)->ligatura = n->ligatura;
      else scoretest::addpause(c, e->len, e->start);
    }
  }
}

// What the pointer and the keyboard cursor find at the points.
std::string pointed(const NotePart& part, const std::vector<std::pair<int, int>>& points, const NoteViewOpts& opts) {
  Names names(part);
  std::string r;
  for (auto [x, y] : points) {
    int line = -1, column = -1;
    bool hit = part.columnat(x, y, line, column, opts);
    LineSegment* s = part.segmentat(x, y, opts);
    r += fmtstr("%d,%d: %s %d %d,%d seg%d\n", x, y, names.of(part.elemat(x, y, opts)).c_str(), hit, line, column,
                s ? s->index : -1)
             .cstr();
  }
  for (int l = 0; l < part.count(); ++l)
    for (int c = -1; c <= part.maxcolumn() + 1; c += 3) {
      aws::Point p = part.getcursorpos(l, c, opts);
      r += fmtstr("cursor %d,%d at %d,%d\n", l, c, p.x, p.y).cstr();
    }
  return r;
}

std::string drawing(NotePart& part, const NoteViewOpts& opts) {
  awh::HCanvas dev(2000, 4000);
  part.draw(dev.canvas(), opts);
  std::string r;
  for (int i = 0; i < dev.log.count(); ++i) r += std::string(dev.log[i].cstr()) + "\n";
  return r;
}

class IncrementalLayout : public glyphtest::LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    opts.wrapwi = 400;
    quiet = mabo::messagecallback;
    mabo::messagecallback = nullptr;
  }
  void TearDown() override { mabo::messagecallback = quiet; }

  void addelem(Rng& rng, NoteLine* line, int start) {
    if (zeros && rng.next(10) == 0) {
      scoretest::addnote(line, 50 + rng.next(36), 0, start);
    } else if (rng.next(6) == 0) {
      scoretest::addpause(line, rng.pick(RESTLENS), start);
    } else {
      NPNote* n = scoretest::addnote(line, 50 + rng.next(36), rng.pick(NOTELENS), start);
      n->ligatura = rng.next(6) == 0;
    }
  }

  void fillline(Rng& rng, NoteLine* line, int count) {
    line->setpr(KEYS[rng.next(7)]);
    if (rng.next(3) == 0) line->setcleftype("bas");
    for (int i = 0, t = 0; i < count; ++i) {
      addelem(rng, line, t);
      t += 144 * rng.next(3);
    }
  }

  NPElem* anyelem(Rng& rng) {
    NoteLine* line = part->getline(rng.next(part->count()));
    return line->elems.count() > 0 ? line->elems[rng.next(line->elems.count())] : nullptr;
  }

  // One random edit of the score; the name says which.
  std::string edit(Rng& rng) {
    int li = rng.next(part->count());
    NoteLine* line = part->getline(li);
    int kind = rng.next(16);
    switch (kind) {
      case 0:
      case 1: {  // insertion as the editor makes it, refused for a third voice
        try {
          int len = rng.pick(NOTELENS);
          part->insertnote(li, rng.next(line->maxstart() + 600), len, 50 + rng.next(36));
          part->changed();
        } catch (const EMusic&) {
        }
        return "insert";
      }
      case 2:  // an element appended as a script may, a third voice too
        addelem(rng, line, rng.next(line->maxstart() + 600));
        part->changed();
        return "append";
      case 3:
      case 4:
        if (NPElem* e = anyelem(rng)) delete e;
        return "delete";
      case 5:
        if (NPElem* e = anyelem(rng)) {
          scoretest::addnote(e->line, 50 + rng.next(36), e->len, e->start);
          part->changed();
        }
        return "chord";
      case 6:
        if (zeros && rng.next(2) == 0) {  // a chord note of the last layout made 0 long
          for (NPElem* e : line->elems)
            if (e->asnote() && e->asnote()->chordmember) {
              e->len = 0;
              part->changed();
              return "chord note 0 long";
            }
        }
        if (NPElem* e = anyelem(rng)) {
          // Also 0, as a script may set it, a chord note's too.
          e->len = zeros && rng.next(5) == 0 ? 0 : e->asnote() ? rng.pick(NOTELENS) : rng.pick(RESTLENS);
          part->changed();
        }
        return "length";
      case 7:
        if (NPElem* e = anyelem(rng))
          if (NPNote* n = e->asnote()) {
            n->ligatura = !n->ligatura;
            part->changed();
          }
        return "tie";
      case 8:
        if (NPElem* e = anyelem(rng))
          if (NPNote* n = e->asnote()) {
            n->tone = 50 + rng.next(36);
            part->changed();
          }
        return "tone";
      case 9:
        line->setpr(KEYS[rng.next(7)]);
        return "key";
      case 10:
        line->setcleftype(rng.next(2) ? "bas" : "");
        if (rng.next(2)) line->setdoctava(rng.next(2) ? "1" : "");
        part->changed();
        return "clef";
      case 11:
        part->settacttype(TIMES[rng.next(4)]);
        return "time";
      case 12:
        if (part->count() < 4) {
          fillline(rng, part->insertline(rng.next(part->count() + 1)), rng.next(12));
          return "line added";
        }
        part->removeline(rng.next(part->count()));
        return "line removed";
      case 14:
      case 15: {  // a click, which deletes what it hits and inserts elsewhere
        MouseRequest click;
        click.mode = rng.next(4) ? MOUSEINSNOTE : MOUSEINSPAUSE;
        click.len = rng.pick(RESTLENS);
        int x = rng.next(part->getwi() + 1), y = rng.next(part->gethi() + 1);
        NPElem* e = anyelem(rng);
        if (e && e->segment && rng.next(2)) {  // on a head, where it deletes
          x = e->getviewx(opts) + (e->asnote() ? (e->asnote()->left + e->asnote()->right) / 2 : 4);
          y = e->getviewy(opts) + opts.midy + (e->asnote() ? e->asnote()->heady : 0);
        }
        try {
          part->mouseinsert(x, y, click, opts);
        } catch (const EMusic&) {
        }
        return "click";
      }
      default:
        if (part->count() > 1) part->exchangelines(0, part->count() - 1);
        return "lines exchanged";
    }
  }

  // The score as laid out (its picture drawn) against the copy full laid
  // out from nothing: the picture, the fields, what points find, and the
  // hover preview of an insertion.
  void comparewith(NotePart& full, const std::string& picture, Rng& rng) {
    ASSERT_EQ(drawing(full, opts), picture);
    ASSERT_EQ(laidout(full, opts), laidout(*part, opts));
    // The bar lines took the ids a full layout gives them, counted back
    // from the last id taken, and are found by them.
    for (int l = 0; l < part->count(); ++l)
      for (int i = 0; i < part->getline(l)->tempelems.count(); ++i) {
        NPElem* b = part->getline(l)->tempelems.items[i];
        ASSERT_EQ(full.getline(l)->tempelems.items[i]->id - full.idcounter, b->id - part->idcounter);
        ASSERT_EQ(part->getelembyid(b->id), b);
      }
    std::vector<std::pair<int, int>> points;
    for (int i = 0; i < 60; ++i) points.emplace_back(rng.next(part->getwi() + 1), rng.next(part->gethi() + 1));
    ASSERT_EQ(pointed(full, points, opts), pointed(*part, points, opts));
    MouseRequest insert;
    insert.mode = MOUSEINSNOTE;
    part->markat(points[0].first, points[0].second, insert, opts);
    full.markat(points[0].first, points[0].second, insert, opts);
    ASSERT_EQ(laidout(full, opts), laidout(*part, opts));
    part->clearmarks();
  }

  // An element of the row of a random line in system k: the first after
  // the line start or the last before the bar lines; null for an empty row.
  NPElem* rowelem(Rng& rng, int k, bool last) {
    LineSegmentItem* item = part->systems.items[k]->items.items[rng.next(part->count())];
    NPElem* found = nullptr;
    for (NPElem* e : item->elems)
      if (e != item->clef && !e->asbar() && (!found || last)) found = e;
    return found;
  }

  mabo::MessageCallback quiet = nullptr;
  bool zeros = false;  // addelem makes notes without length, and edit sets lengths to 0
};

// Edits where the systems meet: at the start or the end of a system, in
// the last one, and edits that move bar lines (a longer note pushes the
// rest of its line on, so breaks move until they meet the old ones again)
// or make a row taller (a head far off the staff), so that the systems
// below only move down. Long lines give many systems to keep.
// The element at a start in 4/4 bars (576 ticks) with that tone, any
// element there for a negative tone.
NPElem* elemat(NoteLine* line, int bar, int start, int tone) {
  for (NPElem* e : line->elems)
    if (e->start == bar * 576 + start && (tone < 0 || (e->asnote() && int(e->asnote()->tone) == tone))) return e;
  return nullptr;
}

TEST_F(IncrementalLayout, EditsAtSystemBreaksLayOutAsAFullLayoutDoes) {
  int remade = 0, keptafter = 0, keptbefore = 0;
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    Rng rng(seed);
    part = new NotePart;
    int lines = 1 + rng.next(3);
    for (int l = 0; l < lines; ++l) fillline(rng, part->appendline(), 80 + rng.next(60));
    drawing(*part, opts);
    for (int step = 0; step < 30; ++step) {
      int n = part->systems.count();
      int k = rng.next(3) == 0 ? n - 1 : rng.next(n);
      NPElem* e = rowelem(rng, k, rng.next(2));
      std::string what = "none";
      if (e) {
        NoteLine* line = e->line;
        switch (rng.next(6)) {
          case 0:
            delete e;
            what = "delete";
            break;
          case 1:
            e->len = e->len * 2 + 144;
            what = "longer";
            break;
          case 2:
            scoretest::addnote(line, 50 + rng.next(36), 576, e->start);
            what = "whole note";
            break;
          case 3:
            if (NPNote* note = e->asnote()) note->tone = rng.next(2) ? 20 : 118;
            what = "far head";
            break;
          case 4:
            scoretest::addnote(line, 50 + rng.next(36), 36, e->start + e->len);
            what = "short note after";
            break;
          default:
            if (NPNote* note = e->asnote()) note->ligatura = !note->ligatura;
            what = "tie";
            break;
        }
        part->changed();
      }
      mabo::RefTo<NotePart> full = new NotePart;
      copyscore(*part, *full);
      std::string picture = drawing(*part, opts);
      const JoinMemo& jm = memoof(*part).join;
      if (jm.incremental) {
        remade += jm.madeto - jm.madefrom;
        keptbefore += jm.madefrom;
        keptafter += part->systems.count() - jm.madeto;
      }
      SCOPED_TRACE(fmtstr("seed %u, edit %d: %s in system %d of %d", seed, step, what.c_str(), k, n).cstr());
      ASSERT_NO_FATAL_FAILURE(comparewith(*full, picture, rng));
    }
  }
  // The edits went through the incremental path: systems were made again,
  // and kept before and after them.
  EXPECT_GT(remade, 0);
  EXPECT_GT(keptbefore, 0);
  EXPECT_GT(keptafter, 0);
}

// A line laid out again redoes only the bars from its first changed element
// on. Edits where something reaches into those bars from before or out of
// them: a bar starting with the edit, a tie into it, beams in the bar
// before, an accidental earlier in the bar, two voices whose state crosses
// the bar line, a longer note moving every later bar line, and a unison
// that makes the line's sorts depend on the whole line.
TEST_F(IncrementalLayout, EditsAroundTheRedoneBarsLayOutAsAFullLayoutDoes) {
  Rng rng(5);
  part = new NotePart;
  NoteLine* line = part->appendline();
  line->setpr("2");  // F and C sharp
  fillline(rng, part->appendline(), 60);
  // Three kinds of bar, in turn: beamed eighths C sharp, C, C, C sharp and
  // a half tied on; the tied note, two voices (a half, two quarters) and a
  // quarter the second voice reaches into the next bar with; a rest, beamed
  // F sharp, F, G, A and a quarter.
  struct Placed {
    int bar, start, tone, len;
    bool tie;
  };
  std::vector<Placed> placed;
  for (int b = 0; b < 24; ++b) {
    const std::vector<Placed> kinds[3] = {
        {{b, 0, 61, 72, false},
         {b, 72, 60, 72, false},
         {b, 144, 60, 72, false},
         {b, 216, 61, 72, false},
         {b, 288, 62, 288, true}},
        {{b, 0, 62, 144, false},
         {b, 144, 55, 288, false},
         {b, 144, 69, 144, false},
         {b, 288, 71, 144, false},
         {b, 432, 64, 144, false}},
        {{b, 0, -1, 144, false},
         {b, 144, 66, 72, false},
         {b, 216, 65, 72, false},
         {b, 288, 67, 72, false},
         {b, 360, 69, 72, false},
         {b, 432, 67, 144, false}},
    };
    placed.insert(placed.end(), kinds[b % 3].begin(), kinds[b % 3].end());
  }
  for (const Placed& p : placed) {
    if (p.tone < 0) scoretest::addpause(line, p.len, p.bar * 576 + p.start);
    else scoretest::addnote(line, p.tone, p.len, p.bar * 576 + p.start)->ligatura = p.tie;
  }
  drawing(*part, opts);
  // The element of line 0 starting at the tick with the tone (-1: any).
  auto at = [&](int bar, int start, int tone) { return elemat(line, bar, start, tone); };
  // Found before any edit moves them.
  NPElem* voice2 = at(19, 144, 69);  // the second voice of a longer note, later
  NPElem* e22_0 = at(22, 0, 62);
  NPElem* e10_0 = at(10, 0, 62);
  NPElem* e12_72 = at(12, 72, 60);
  NPElem* e15_72 = at(15, 72, 60);
  NPElem* e16_144 = at(16, 144, 55);
  NPElem* e17_432 = at(17, 432, 67);
  NPElem* e3_216 = at(3, 216, 61);
  NPElem* e6_72 = at(6, 72, 60);
  NPElem* e19_144 = at(19, 144, 55);
  NPElem* e5_144 = at(5, 144, 66);
  NPElem* e21_288 = at(21, 288, 62);
  struct Step {
    const char* what;
    std::function<void()> edit;
    bool window;  // the line is redone in a window, not whole
  };
  Step steps[] = {
      {"a note just after a bar line", [&] { scoretest::addnote(line, 64, 72, 9 * 576); }, true},
      {"the note a tie reaches, another tone", [&] { e10_0->asnote()->tone = 64; }, true},
      {"a natural gone, the next C needs it", [&] { e12_72->asnote()->tone = 62; }, true},
      {"a beamed eighth far off, beams in the bar before", [&] { e15_72->asnote()->tone = 80; }, true},
      {"two voices no more: the voice state leaves the bar otherwise", [&] { e16_144->len = 144; }, true},
      {"a quarter across the bar line moves every later one", [&] { e17_432->len = 288; }, true},
      {"an edit before the moved bar lines", [&] { e3_216->asnote()->tone = 63; }, true},
      {"a deleted note, its gap closed", [&] { delete e6_72; }, true},
      {"a note over three bars, a second voice in it", [&] { e19_144->len = 1296; }, true},
      {"its second voice shorter", [&] { voice2->len = 72; }, true},
      {"a note after it longer", [&] { e22_0->len = 288; }, true},
      {"a tie taken off: no bar to redo", [&] { e21_288->asnote()->ligatura = false; }, true},
      {"a unison", [&] { scoretest::addnote(line, 62, 144, 4 * 576); }, false},
      {"an edit beside the unison", [&] { e5_144->asnote()->tone = 68; }, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.edit();
    part->changed();
    mabo::RefTo<NotePart> full = new NotePart;
    copyscore(*part, *full);
    std::string picture = drawing(*part, opts);
    EXPECT_EQ(step.window, memoof(line).windowed);
    EXPECT_FALSE(layoutagain(part->getline(1)));
    ASSERT_NO_FATAL_FAILURE(comparewith(*full, picture, rng));
  }
}

// Re-timing and bar lines start at a bar before the edit where nothing runs
// on into it and stop where the rest of the line goes on as before, moved
// by whole bars; otherwise they go to the line's end. Bars of quarters, of
// eighths beginning with a chord, of a whole note, of a half and a second
// voice with room left at the bar's end, and of two voices and a half.
TEST_F(IncrementalLayout, ReTimingFromABarLaysOutAsAFullLayoutDoes) {
  Rng rng(6);
  part = new NotePart;
  NoteLine* line = part->appendline();
  fillline(rng, part->appendline(), 60);
  struct Placed {
    int start, tone, len;
  };
  const std::vector<Placed> kinds[5] = {
      {{0, 60, 144}, {144, 62, 144}, {288, 64, 144}, {432, 65, 144}},
      {{0, 60, 72}, {0, 64, 72}, {0, 67, 72}, {72, 62, 72}, {144, 62, 72}, {216, 62, 72}, {288, 62, 72},
       {360, 62, 72}, {432, 62, 72}, {504, 62, 72}},
      {{0, 62, 576}},
      {{0, 60, 288}, {288, 55, 288}, {288, 72, 144}},
      {{0, 55, 288}, {0, 67, 144}, {288, 60, 288}},
  };
  for (int b = 0; b < 30; ++b)
    for (const Placed& p : kinds[b % 5]) scoretest::addnote(line, p.tone, p.len, b * 576 + p.start);
  drawing(*part, opts);
  auto at = [&](int bar, int start, int tone) { return elemat(line, bar, start, tone); };
  NPElem* quarter10 = at(10, 0, 60);
  NPElem* quarter15 = at(15, 144, 62);
  NPElem* half14 = at(14, 0, 55);
  NPElem* voice9 = at(9, 0, 67);
  NPElem* quarter20 = at(20, 0, 60);
  struct Step {
    const char* what;
    std::function<void()> edit;
    int from;     // the bar re-timing began with, -1 for the whole line
    bool toend;   // it went on to the line's end
    int moved;    // else the bars the rest of the line moved by
  };
  Step steps[] = {
      {"a note joins a chord of eighths", [&] { scoretest::addnote(line, 40, 72, 6 * 576); }, 6, false, 0},
      {"a whole note at the end of a bar after one with a second voice's room left moves the rest a bar",
       [&] { scoretest::addnote(line, 70, 576, 5 * 576 - 1); }, 3, false, 1},
      {"a quarter made a half: its bar spills over until a whole note takes the bar after",
       [&] { quarter10->len = 288; }, 11, false, 1},
      {"a quarter deleted: its bar closes up", [&] { delete quarter15; }, 17, false, 0},
      {"a second voice fills its room, after one with room left",
       [&] { scoretest::addnote(line, 69, 144, voice9->start + 144); }, 9, false, 0},
      {"a group shortened into the room of a second voice before it", [&] { half14->len = 144; }, 15, false, 0},
      {"the last bar: to the line's end",
       [&] {
         NPElem* last = line->elems[0];
         for (NPElem* e : line->elems)
           if (e->start > last->start) last = e;
         scoretest::addnote(line, 45, last->len, last->start);
       },
       30, true, 0},
      {"a unison: the line is re-timed whole", [&] { scoretest::addnote(line, 60, 144, quarter20->start); }, -1, false, 0},
      {"an edit beside the unison", [&] { scoretest::addnote(line, 40, 72, quarter20->start + 576); }, -1, false, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.edit();
    part->changed();
    mabo::RefTo<NotePart> full = new NotePart;
    copyscore(*part, *full);
    std::string picture = drawing(*part, opts);
    const LineMemo& m = memoof(line);
    EXPECT_EQ(step.from, m.retimedfrom);
    if (step.from >= 0) {
      EXPECT_EQ(step.toend, m.retimedtoend);
      if (!step.toend) {
        EXPECT_EQ(step.moved, m.moved);
      }
    }
    EXPECT_FALSE(layoutagain(part->getline(1)));
    ASSERT_NO_FATAL_FAILURE(comparewith(*full, picture, rng));
  }
}

TEST_F(IncrementalLayout, EveryEditLaysOutAsAFullLayoutDoes) {
  int kept = 0, edits = 0, joined = 0, keptsystems = 0, retimed = 0, withzeros = 0;
  // The seeds past 8 bring notes without length, which re-time their lines
  // whole: the counts of the paths taken are those of the first 8.
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    zeros = seed > 8;
    Rng rng(seed);
    part = new NotePart;
    int lines = 1 + rng.next(3);
    for (int l = 0; l < lines; ++l) fillline(rng, part->appendline(), 10 + rng.next(30));
    scoretest::RecordingViewer viewer;
    part->addviewer(&viewer);
    drawing(*part, opts);
    for (int step = 0; step < 40; ++step) {
      std::string what = edit(rng);
      if (part->count() == 0) part->appendline();
      mabo::RefTo<NotePart> full = new NotePart;
      copyscore(*part, *full);
      int bars = 0, elems = 0;
      for (NoteLine* l : part->lines) {
        bars += l->tempelems.count();
        elems += l->elems.count();
      }
      int ids = part->idcounter, fullids = full->idcounter;
      bool relaid = part->state != 12;  // some edits change nothing
      int heard = viewer.changes();
      std::string picture = drawing(*part, opts);
      heard = viewer.changes() - heard;
      if (zeros) {
        bool any = false;
        for (NoteLine* l : part->lines)
          for (NPElem* e : l->elems) any = any || e->len == 0;
        withzeros += any ? 1 : 0;
      } else {
        ++edits;
        for (NoteLine* l : part->lines) {
          kept += layoutagain(l) ? 0 : 1;
          retimed += relaid && layoutagain(l) && memoof(l).retimedfrom >= 0 ? 1 : 0;
        }
        const JoinMemo& jm = memoof(*part).join;
        if (relaid && jm.incremental) {
          ++joined;
          keptsystems += part->systems.count() - (jm.madeto - jm.madefrom);
        }
      }
      SCOPED_TRACE(fmtstr("seed %u, edit %d: %s", seed, step, what.c_str()).cstr());
      ASSERT_NO_FATAL_FAILURE(comparewith(*full, picture, rng));
      if (!relaid) continue;
      EXPECT_EQ(full->idcounter - fullids, part->idcounter - ids);
      int left = 0;
      for (NoteLine* l : part->lines) left += l->elems.count();
      // Stage 2 tells of every bar line it takes away, kept or not.
      if (left == elems) {
        EXPECT_EQ(heard, bars);
      }
    }
    viewer.detach();
  }
  // The edits left most lines as they were: the test saw lines kept.
  EXPECT_GT(kept, edits / 2);
  // Most passes joined incrementally and kept systems.
  EXPECT_GT(joined, edits / 2);
  EXPECT_GT(keptsystems, joined);
  // Many lines laid out again were re-timed from a bar on.
  EXPECT_GT(retimed, edits / 4);
  // Most scores of the last seeds held notes without length.
  EXPECT_GT(withzeros, 4 * 40 / 2);
}

// After a pass that failed half way (a key no glyphs exist for) and after
// an edit that gives another line the most bars (the bar list changes
// line), the next layout still equals a full one.
TEST_F(IncrementalLayout, FailedPassAndNewLongestLineLayOutAsAFullLayoutDoes) {
  Rng rng(3);
  part = new NotePart;
  for (int l = 0; l < 2; ++l) fillline(rng, part->appendline(), 100);
  drawing(*part, opts);
  struct Step {
    const char* what;
    std::function<void()> edit;
    bool fails;
  };
  NoteLine* first = part->getline(0);
  NoteLine* second = part->getline(1);
  Step steps[] = {
      {"bad key", [&] { second->setpr("9"); }, true},
      {"key mended, a note longer",
       [&] {
         second->setpr("2");
         first->elems[10]->len = 576;
         part->changed();
       },
       false},
      {"second line longest",
       [&] {
         int end = std::max(first->maxstart(), second->maxstart()) + 576;
         for (int i = 0; i < 12; ++i) scoretest::addnote(second, 60, 576, end + 576 * i);
         part->changed();
       },
       false},
      {"first line longest again",
       [&] {
         int end = std::max(first->maxstart(), second->maxstart()) + 576;
         for (int i = 0; i < 24; ++i) scoretest::addnote(first, 62, 576, end + 576 * i);
         part->changed();
       },
       false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.edit();
    if (step.fails) {
      EXPECT_THROW(part->completelayout(opts), EMusic);
      continue;
    }
    mabo::RefTo<NotePart> full = new NotePart;
    copyscore(*part, *full);
    std::string picture = drawing(*part, opts);
    ASSERT_NO_FATAL_FAILURE(comparewith(*full, picture, rng));
  }
}

TEST_F(IncrementalLayout, ChangedViewOptionsLayEveryLineOutAgain) {
  for (int l = 0; l < 2; ++l) {
    NoteLine* line = part->appendline();
    for (int i = 0; i < 8; ++i) scoretest::addnote(line, 60 + i, 72, 72 * i);
  }
  part->completelayout(opts);
  part->changed();
  part->completelayout(opts);
  EXPECT_FALSE(layoutagain(part->getline(0)));
  NoteViewOpts bigger;
  bigger.setsize(8);
  bigger.setimages(opts.getimages());
  part->changed();
  part->completelayout(bigger);
  EXPECT_TRUE(layoutagain(part->getline(0)));
  mabo::RefTo<NotePart> full = new NotePart;
  copyscore(*part, *full);
  full->completelayout(bigger);
  EXPECT_EQ(laidout(*full, bigger), laidout(*part, bigger));
}

// Notes without length, which a script or a direct write makes: one left
// behind the bar line the notes before it were pushed past, while another
// staff is edited, and the notes of a chord made 0 long, one deleted then.
TEST_F(IncrementalLayout, NotesWithoutLengthLayOutAsAFullLayoutDoes) {
  opts.wrapwi = 0;
  Rng rng(7);
  auto relayout = [&](const char* what, const std::function<void()>& edit) {
    SCOPED_TRACE(what);
    edit();
    part->changed();
    mabo::RefTo<NotePart> full = new NotePart;
    copyscore(*part, *full);
    std::string picture = drawing(*part, opts);
    ASSERT_NO_FATAL_FAILURE(comparewith(*full, picture, rng));
  };
  NoteLine* line = part->appendline();
  part->appendline();
  std::vector<NPElem*> made = scoretest::addelems(
      line, {{65, 864, 576}, {64, 108, 1440}, {scoretest::REST, 54, 1548}, {67, 144, 3168}, {75, 0, 1598}});
  made[3]->asnote()->ligatura = true;
  drawing(*part, opts);
  relayout("a rest at the line's end", [&] { part->insertpause(0, 3168, 144); });
  relayout("a rest on the other staff", [&] { part->insertpause(1, 0, 144); });
  // Left at 1598 while the notes before it went on into the next bar: it
  // stands before the bar line at 1728, not in its column.
  EXPECT_EQ(made[4]->barindex, 2);
  EXPECT_LT(made[4]->column, line->tempelems.items[2]->column);

  part = new NotePart;
  line = part->appendline();
  NPNote* low = scoretest::addnote(line, 60, 144, 0);
  NPNote* high = scoretest::addnote(line, 64, 144, 0);
  drawing(*part, opts);
  relayout("the chord's upper note 0 long", [&] { high->len = 0; });
  EXPECT_FALSE(high->chordmember);
  EXPECT_EQ(high->farnote, nullptr);
  relayout("the lower one too, the upper deleted", [&] {
    low->len = 0;
    delete high;
  });
  EXPECT_EQ(low->farnote, nullptr);
}

// Where re-timing takes a third voice out it starts again from the starts
// it had rewritten, which sort among the others by where it began: an edit
// before such a place re-times the line whole, as a full layout does.
TEST_F(IncrementalLayout, AThirdVoiceTakenOutLaysOutAsAFullLayoutDoes) {
  NoteLine* line = part->appendline();
  std::vector<NPElem*> made = scoretest::addelems(
      line, {{60, 288, 1296}, {82, 432, 1728}, {scoretest::REST, 144, 1728}, {59, 216, 1872},
             {scoretest::REST, 72, 2304}, {78, 144, 2304}, {63, 36, 3744}, {62, 288, 5184}, {89, 576, 5760}});
  made[1]->asnote()->ligatura = true;
  made[3]->asnote()->ligatura = true;
  drawing(*part, opts);
  part->changed();
  drawing(*part, opts);
  // The second voice's room grows: the note at 2304 joins it, and the rest
  // beside that note becomes a third voice.
  delete made[3];
  mabo::RefTo<NotePart> full = new NotePart;
  copyscore(*part, *full);
  std::string picture = drawing(*part, opts);
  EXPECT_EQ(memoof(line).retimedfrom, -1);
  Rng rng(9);
  ASSERT_NO_FATAL_FAILURE(comparewith(*full, picture, rng));
}

// The octave shift moves the staff's notes, so setting it from C++ lays
// the score out again without a word from the caller.
TEST_F(IncrementalLayout, AnOctaveShiftLaysTheStaffOutAgain) {
  NoteLine* line = part->appendline();
  for (int i = 0; i < 8; ++i) scoretest::addnote(line, 72 + 2 * i, 144, 144 * i);
  drawing(*part, opts);
  int before = part->gethi();
  line->setdoctava("-2");
  mabo::RefTo<NotePart> full = new NotePart;
  copyscore(*part, *full);
  std::string picture = drawing(*part, opts);
  EXPECT_NE(part->gethi(), before);
  Rng rng(8);
  ASSERT_NO_FATAL_FAILURE(comparewith(*full, picture, rng));
}

}  // namespace
