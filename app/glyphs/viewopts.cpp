/*
 * Derives every metric from one clamped size unit and manages the two image sets. The scaled set
 * is dropped whenever the base set changes. imagesof falls back to an empty set.
 */
#include "app/glyphs/viewopts.h"

#include "mabo/com/xerror.h"

namespace notes {

void NoteViewOpts::setsize(int u) {
  // Example: u 0 becomes 1 and gives staffhi 8; u 100 becomes 64 and gives staffhi 512.
  if (u < MINSIZE) u = MINSIZE;
  if (u > MAXSIZE) u = MAXSIZE;
  staffhi = 8 * u;
  linedist = 2 * u;
  linehi2 = u;
  rowhi = 24 * u;
  midy = 12 * u;
  stemlen = 7 * u;
  staffpenwi = u / 4;
  stempenwi = u / 4;
  beampenwi = u / 2;
  beamstep = u;
  flagstep = 2 * u;
  headlspace = 2 * u;
  headrspace = 2 * u;
  restlspace = 2 * u;
  restrspace = 2 * u;
  dotgap = u;
  restraise = 6 * u;
  ledgerext = u;
  barspace = 2 * u;
  insheadwi = 4 * u;
  insheadhi = 2 * u;
  insrestwi = 4 * u;
  insresthi = 6 * u;
  leftmargin = 4 * u;
  rightmargin = 4 * u;
  insviewwi = 24 * u;
  tiedx = 2 * u;
  tiedy = 2 * u;
}

void NoteViewOpts::setimages(NoteImages* base) {
  scaledimages = nullptr;
  images = base;
}

void NoteViewOpts::makeimages() {
  if (!images) mabo::raiseassert("notes/viewopts", "NoteViewOpts::makeimages", __LINE__, "images");
  // Each copy is scaled to staffhi, so draw copies pixels at this size instead of stretching them.
  mabo::RefTo<NoteImages> scaled(new NoteImages(images->system));
  for (NoteImage* image : images->images) {
    mabo::PtrTo<NoteImage> copy(image->makescaled(staffhi));
    scaled->images.add(copy.get());
    copy.detach();
  }
  scaled->bindnames();
  scaledimages = scaled;
}

const NoteImages& imagesof(const NoteViewOpts& opts) {
  // A shared empty set with a null system, all of whose slots are null.
  static const NoteImages none(nullptr);
  const NoteImages* images = opts.getimages();
  return images ? *images : none;
}

}  // namespace notes
