/*
 * Builds and destroys the staff rows of a laid-out system. A system makes one row per score line
 * when it is constructed, rows come from a fixed-size pool, and a row's destructor takes it off
 * the score's list of previewed rows and deletes the line-start element it owns.
 */
#include "app/score/notesegment.h"

#include "app/score/notepart.h"
#include "mabo/com/pool.h"

namespace notes {

LineSegmentItem::LineSegmentItem(NotePart* part, LineSegment* segment, int lineindex)
    : part(part), segment(segment), line(part->getline(lineindex)), lineindex(lineindex) {}

void* LineSegmentItem::operator new(size_t n) { return mabo::FixedPool<sizeof(LineSegmentItem)>::alloc(n); }

void LineSegmentItem::operator delete(void* p, size_t n) noexcept {
  mabo::prefetchnext(p, n);
  mabo::FixedPool<sizeof(LineSegmentItem)>::free(p, n);
}

LineSegmentItem::~LineSegmentItem() {
  // The search runs only while some row has a preview, so that a row which dies with none does no
  // search.
  if (part->markedrows.count() > 0) {
    int i = part->markedrows.find(this);
    if (i >= 0) part->markedrows.erase(i);
  }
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

}  // namespace notes
