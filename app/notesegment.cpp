#include "app/notesegment.h"

#include "app/notepart.h"
#include "app/viewopts.h"

namespace notes {

LineSegmentItem::LineSegmentItem(NotePart* part, LineSegment* segment, int lineindex)
    : part(part), segment(segment), line(part->getline(lineindex)), lineindex(lineindex) {}

LineSegmentItem::~LineSegmentItem() {
  drawables.clear();
  if (clef) {
    // Not an edit of the line: the element only leaves the score's list.
    clef->line = nullptr;
    delete clef;
  }
}

LineSegment::LineSegment(NotePart* part) : part(part) {
  for (int i = 0; i < part->count(); ++i) {
    mabo::PtrTo<LineSegmentItem> item(new LineSegmentItem(part, this, i));
    items.add(item.get());
    item.detach();
  }
}

int LineSegment::gethi(const NoteViewOpts& opts) const { return items.count() * opts.rowhi; }

void NotePartBeginLine::draw(aws::Canvas canvas, const NoteViewOpts& opts) {
  // From the top line of the first staff to the bottom line of the last.
  int top = y + opts.midy - 2 * opts.linedist;
  int bottom = y + (part->count() - 1) * opts.rowhi + opts.midy + 2 * opts.linedist;
  canvas.drawline(opts.leftmargin, top, opts.leftmargin, bottom);
}

}  // namespace notes
