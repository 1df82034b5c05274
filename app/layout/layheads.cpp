// Where the heads and accidentals of a chord stand, as engravers set them.
// Accidentals that would overlap go into columns right to left, and the
// chord's column widens by the columns past the first, which the space left
// of a head already holds. A head a second (or less) from the head beside
// it goes to the other side of the stem, and where a unison lies next to a
// second (D, D sharp, E) a third head goes one head further out; a chord
// with such pairs is wider by the room for its heads on both sides, and its
// stem stands at the same x whichever way it points, so turning a stem
// (chords, beams) moves only the heads.
//
// The widths are settled with the columns (stage 6), which needs the
// accidentals shown: the bar-by-bar decision of stage 11 runs there first
// and gives the same result when stage 11 runs it again. The sides of the
// heads follow the stem, so they are placed where the stem turns (stages 8
// and 9).
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/glyphs/noteimages.h"
#include "app/glyphs/viewopts.h"
#include "app/layout/layout.h"
#include "app/score/laysort.h"

namespace notes {

namespace {

// A second or a unison: the two heads would overlap.
bool clashing(const NPNote* a, const NPNote* b) { return std::abs(a->steps - b->steps) <= 1; }

// The head column of each note of the chord [from, to), sorted lowest first:
// 0 on the stem's usual side, 1 on its other side, 2 a head further out.
// From the head at the stem's foot towards its end, each head takes the
// first column whose last head, the one nearest beside it there (higher
// tones never sit lower), is not a second or less away. Returns the number
// of columns, the same whichever way the stem points.
int headcolumns(NPNote* const* notes, int from, int to, bool up, std::vector<int>& columns) {
  std::vector<const NPNote*> last;
  columns.assign(size_t(to - from), 0);
  for (int k = 0; k < to - from; ++k) {
    int i = up ? from + k : to - 1 - k;
    size_t c = 0;
    while (c < last.size() && clashing(last[c], notes[i])) ++c;
    if (c == last.size()) last.push_back(nullptr);
    last[c] = notes[i];
    columns[size_t(i - from)] = int(c);
  }
  return int(last.size());
}

struct AccidentalBox {
  int top, bottom;
};

// Spaces the chord [from, to) of notes sorted by pitch, lowest first.
void spacechord(NPNote* const* notes, int from, int to, const NoteViewOpts& opts) {
  const NoteImages& images = imagesof(opts);
  // Accidentals from the top down, each into the rightmost column where it
  // overlaps none; a column is as wide as its widest glyph plus a gap.
  std::vector<std::vector<AccidentalBox>> columns;
  std::vector<int> widths;
  std::vector<int> columnof(size_t(to - from), -1);
  for (int i = to - 1; i >= from; --i) {
    const NoteImage* acc = images.getposuvkaimage(notes[i]->shownacc);
    if (!acc) continue;
    int y = notes[i]->steps * opts.linehi2;
    AccidentalBox box{y + acc->gettop(opts), y + acc->getbottom(opts)};
    size_t c = 0;
    for (; c < columns.size(); ++c) {
      bool free = true;
      for (const AccidentalBox& b : columns[c])
        if (box.top < b.bottom && b.top < box.bottom) free = false;
      if (free) break;
    }
    if (c == columns.size()) {
      columns.emplace_back();
      widths.push_back(0);
    }
    columns[c].push_back(box);
    widths[c] = std::max(widths[c], acc->getscaledwi(opts) + std::max(1, opts.linehi2 / 4));
    columnof[size_t(i - from)] = int(c);
  }
  int extra = 0;
  for (size_t c = 1; c < widths.size(); ++c) extra += widths[c];
  std::vector<int> headcols;
  int heads = headcolumns(notes, from, to, true, headcols);
  for (int i = from; i < to; ++i) {
    NPNote* n = notes[i];
    int hw = n->right - n->left;
    int c = columnof[size_t(i - from)];
    n->accx = extra;
    for (int k = 1; k <= c; ++k) n->accx -= widths[size_t(k)];
    n->headx = n->left + extra;
    // The stem stands heads - 1 heads right of headx, with as many heads'
    // room right of it.
    n->sidewi = heads > 1 ? (2 * heads - 3) * hw : 0;
    n->left = n->headx;
    n->right = n->headx + hw;
    n->headsright = n->right + n->sidewi;
    n->width += extra + n->sidewi;
  }
}

}  // namespace

void placeheads(const mabo::TCntVec<NPNote*>& notes, int from, int to) {
  if (from >= to) return;
  bool up = true;
  for (int i = from; i < to; ++i)
    if (notes.items[i]->stem != 0) up = notes.items[i]->stem > 0;
  std::vector<int> columns;
  headcolumns(notes.items, from, to, up, columns);
  for (int i = from; i < to; ++i) {
    NPNote* n = notes.items[i];
    int hw = n->right - n->left;
    int c = columns[size_t(i - from)];
    if (n->sidewi > 0) {
      // Stem up: the usual side is left of the stem, the others right of
      // it; stem down: the other way round.
      int stemx = n->headx + (n->sidewi + hw) / 2;
      n->left = up ? stemx + (c - 1) * hw : stemx - c * hw;
    } else {
      n->left = n->headx;
    }
    n->right = n->left + hw;
  }
}

void NoteLine::spacechords(const NoteViewOpts& opts) {
  const LineMemo& m = memoof(this);
  mabo::TCntVec<NPNote*> s;
  m.redo(elems, [&s](NPElem* e) {
    if (NPNote* n = e->asnote())
      if (n->len != 0 && n->image) s.add(n);
  });
  layoutsort(s.items, s.count(), comparestartlenpitch, true);
  for (int i = 0; i < s.count();) {
    int j = i + 1;
    while (j < s.count() && s.items[j]->start == s.items[i]->start && s.items[j]->len == s.items[i]->len) ++j;
    // A single head keeps the place the metrics gave it: one accidental
    // column, one head column, nothing to widen.
    if (j - i > 1) spacechord(s.items, i, j, opts);
    i = j;
  }
}

}  // namespace notes
