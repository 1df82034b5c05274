// TEMPORARY stand-ins until the glyph set and view options are merged.
#include "app/notepart.h"

namespace notes {
void NPNote::countprivdata(const NoteViewOpts&) {}
void NPNote::draw(aws::Canvas, const NoteViewOpts&) {}
void NPNote::markat(int, int, int, const NoteViewOpts&, bool&) {}
bool NPNote::hittest(int, int, const NoteViewOpts&) const { return false; }
int NPNote::comparex(int, const NoteViewOpts&) const { return 0; }
void NPPause::countprivdata(const NoteViewOpts&) {}
void NPPause::draw(aws::Canvas, const NoteViewOpts&) {}
void NPPause::markat(int, int, int, const NoteViewOpts&, bool&) {}
bool NPPause::hittest(int, int, const NoteViewOpts&) const { return false; }
int NPPause::comparex(int, const NoteViewOpts&) const { return 0; }
void NPClef::draw(aws::Canvas, const NoteViewOpts&) {}
void NPTmpTakt::draw(aws::Canvas, const NoteViewOpts&) {}
int NPTmpTakt::getwi(const NoteViewOpts&) const { return 0; }
}  // namespace notes
