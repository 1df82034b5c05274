// Layout stage 1: re-timing. The notes and rests of a line become groups
// (equal start and length) that follow one another without gaps; a shorter
// group starting with a longer one opens a second voice that runs during
// it; whatever would make a third voice is taken out of the line. The rule
// lives in voicecheck alone: the stage, loading and copying all ask it.
#include "app/layout/layout.h"
#include "mabo/com/utils.h"

namespace notes {

void NoteLine::retime() {
  if (elems.count() == 0) return;
  mabo::TCntVec<VoiceEntry> entries = voiceentries(elems);
  mabo::TCntVec<int> out;
  voicecheck(entries, out);
  mabo::TCntVec<NPElem*> old;
  elems.appendto(old);
  for (const VoiceEntry& v : entries) old.items[v.tag]->start = v.start;
  for (int tag : out) takeout(old.items[tag], "Layout");
}

void NotePart::retime() {
  for (NoteLine* l : lines)
    if (layoutagain(l)) l->retime();
  setstate(2);
}

}  // namespace notes
