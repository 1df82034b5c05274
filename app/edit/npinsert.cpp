// Inserting notes and rests: directly into a line at a tick, and at the
// pointer on a laid-out score, where a click on a note or rest deletes it
// and a click elsewhere inserts at the tick and tone under the pointer.
// Whatever the score cannot hold is refused before anything changes.
#include <cstdint>

#include "app/glyphs/viewopts.h"
#include "app/layout/layout.h"
#include "mabo/com/utils.h"

namespace notes {

namespace {

// Raises EMusic (reported) when an element of that start and length, a note
// of *tone or a rest when tone is null, may not join the line: a length
// without a glyph of its own to show it, a tone beyond MIDI, or a third
// voice that re-timing would take out again. When shifted is given, the
// line's elements in that system starting at or after from count one tick
// later, as the pointer insertion moves them.
void refuseinsert(const NoteLine* line, int start, int len, const Tone* tone, const LineSegment* shifted,
                  int from) {
  if (len <= 0 || (tone && !isheadlen(len))) mabo::throwreported(EMusic(mabo::fmtstr("Unsupported length:%d", len)));
  if (tone && (*tone < 0 || *tone > 127))
    mabo::throwreported(EMusic(mabo::fmtstr("Tone out of range:%d", int(*tone))));
  mabo::TCntVec<VoiceEntry> entries;
  int i = 0;
  for (NPElem* e : line->elems) {
    int s = shifted && e->segment == shifted && e->start >= from ? clampint(int64_t(e->start) + 1) : e->start;
    entries.add(VoiceEntry{s, e->len, e->getpitch(), i++});
  }
  entries.add(VoiceEntry{start, len, tone ? int(*tone) : PAUSEPITCH, line->elems.count()});
  mabo::TCntVec<int> out;
  voicecheck(entries, out);
  if (out.count() > 0) mabo::throwreported(EMusic(mabo::fmtstr("No room for a third voice at tick %d", start)));
}

// Appends a new element to its line; the layout starts over.
template <class E>
E* append(NoteLine* line, int start, int len) {
  mabo::PtrTo<E> e(new E(line));
  e->start = start;
  e->len = len;
  line->elems.add(e.get());
  line->part->setstate(0);
  return e.detach();
}

}  // namespace

NPNote* NotePart::insertnote(int lineindex, int start, int len, Tone tone) {
  NoteLine* l = getline(lineindex);
  refuseinsert(l, start, len, &tone, nullptr, 0);
  NPNote* n = append<NPNote>(l, start, len);
  n->tone = tone;
  return n;
}

NPPause* NotePart::insertpause(int lineindex, int start, int len) {
  NoteLine* l = getline(lineindex);
  refuseinsert(l, start, len, nullptr, nullptr, 0);
  return append<NPPause>(l, start, len);
}

void NotePart::mouseinsert(int x, int y, const MouseRequest& request, const NoteViewOpts& opts) {
  if (state != 12) return;
  if (LineSegment* s = segmentat(x, y, opts)) s->mouseinsert(x - opts.leftmargin, y - s->y, request, opts);
}

void LineSegment::mouseinsert(int x, int y, const MouseRequest& request, const NoteViewOpts& opts) {
  if (LineSegmentItem* item = rowat(y, opts)) item->mouseinsert(x, y, request, opts);
}

void LineSegmentItem::shiftelems(int ticks, int from) {
  for (NPElem* e : elems)
    if (e->start >= from) e->start = clampint(int64_t(e->start) + ticks);
}

void LineSegmentItem::mouseinsert(int x, int y, const MouseRequest& request, const NoteViewOpts& opts) {
  if (NPElem* hit = elemat(x, y, opts)) {
    if (!request.isinsert()) return;
    // The row must not keep the element it lists until the next layout.
    elems.erase(elems.find(hit));
    delete hit;
    part->changed();
    return;
  }
  int tick;
  bool between;
  posat(x, tick, between, opts);
  // Nothing on the left in a system that opens after a bar line: the new
  // element begins that system, not the line (where it would join the
  // line's first notes in another system).
  if (between && tick < 0 && segment->from) tick = segment->from->start - 1;
  // Between positions the new element comes one tick after the start on its
  // left, and what follows in this row moves one tick on to make room.
  if (between) tick = clampint(int64_t(tick) + 1);
  Tone tone;
  if (request.mode == MOUSEINSNOTE) tone = toneat(y - opts.midy, opts, tick);
  if (request.isinsert())
    refuseinsert(line, tick, request.len, request.mode == MOUSEINSNOTE ? &tone : nullptr, between ? segment : nullptr,
                 tick);
  if (between) shiftelems(1, tick);
  // Checked above on the line as the shift leaves it: a second check would
  // walk the whole line again.
  if (request.mode == MOUSEINSNOTE) {
    NPNote* n = append<NPNote>(line, tick, request.len);
    n->tone = tone;
    part->lastinserted = n;
    part->changed();
  } else if (request.mode == MOUSEINSPAUSE) {
    part->lastinserted = append<NPPause>(line, tick, request.len);
    part->changed();
  }
  // Every pointer action ends with one more notification, so an insertion
  // is heard twice.
  part->changed();
}

}  // namespace notes
