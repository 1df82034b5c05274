// Layout stage 1: re-timing. The notes and rests of a line become groups
// (equal start and length) that follow one another without gaps; a shorter
// group starting with a longer one opens a second voice that runs during
// it; whatever would make a third voice is taken out of the line. The rule
// lives in voicecheck alone: the stage, loading and copying all ask it.
#include "app/layout/layout.h"
#include "mabo/com/utils.h"

namespace notes {

void NoteLine::retime() {
  LineMemo& m = memoof(this);
  m.nextplain = true;
  if (elems.count() == 0) return;
  mabo::TCntVec<VoiceEntry> entries = voiceentries(elems);
  int barlen = tacttypelen(tacttypefromname(gettacttype(0)));
  for (const VoiceEntry& v : entries)
    if (v.len <= 0 || v.len > barlen) m.nextplain = false;
  mabo::TCntVec<int> out;
  VoiceRun run;
  voicecheck(entries, out, &run);
  if (!run.distinct) m.nextplain = false;
  mabo::TCntVec<NPElem*> old;
  elems.appendto(old);
  for (const VoiceEntry& v : entries) old.items[v.tag]->start = v.start;
  for (int tag : out) takeout(old.items[tag], "Layout");
}

void NotePart::retime() {
  for (NoteLine* l : lines)
    if (layoutagain(l) && !retimewindow(l)) l->retime();
  setstate(2);
}

}  // namespace notes
