// NoteViewOpts: the pixel metrics with which a score is laid out and drawn,
// every one a fixed multiple of the size unit u (the height of one staff
// step), plus the wrap width and the glyph sets: the base set loaded at
// start-up and a copy scaled to this size, so that drawing at this size
// copies pixels instead of stretching them.
#pragma once

#include "app/glyphs/noteimages.h"
#include "mabo/com/rcobject.h"

namespace notes {

class NoteViewOpts {
 public:
  // Sizes outside this range are held at its ends: 0 would divide by zero
  // in hit-testing and a huge one would make every scaled glyph enormous.
  enum { MINSIZE = 1, MAXSIZE = 64 };

  // Every metric and the wrap width 0, no images; setsize comes first.
  NoteViewOpts() = default;

  // Sets every metric from u (u/4 and u/2 truncate); wrapwi and the image
  // sets stay as they are.
  void setsize(int u);
  // The base set (bound) becomes the current set; the scaled set is dropped
  // in the same step, so the two never disagree.
  void setimages(NoteImages* base);
  // Builds the scaled set from the base set: every image scaled to staffhi,
  // in order, then bound.
  void makeimages();
  // The scaled set when there is one, else the base set.
  NoteImages* getimages() const { return scaledimages ? scaledimages.get() : images.get(); }

  int staffhi = 0;     // 8u: the five-line staff, the images' reference
  int linedist = 0;    // 2u
  int linehi2 = 0;     // u
  int rowhi = 0;       // 24u
  int midy = 0;        // 12u: the middle line below the row top
  int stemlen = 0;     // 7u
  int staffpenwi = 0;  // u/4
  int stempenwi = 0;   // u/4
  int beampenwi = 0;   // u/2
  int beamstep = 0;    // u
  int flagstep = 0;    // 2u
  int headlspace = 0;  // 2u
  int headrspace = 0;  // 2u
  int restlspace = 0;  // 2u
  int restrspace = 0;  // 2u
  int dotgap = 0;      // u
  int restraise = 0;   // 6u
  int ledgerext = 0;   // u
  int barspace = 0;    // 2u
  int insheadwi = 0;   // 4u
  int insheadhi = 0;   // 2u
  int insrestwi = 0;   // 4u
  int insresthi = 0;   // 6u
  int leftmargin = 0;  // 4u
  int rightmargin = 0; // 4u
  int wrapwi = 0;      // below 1: no wrapping; not set by setsize
  int insviewwi = 0;   // 24u
  int tiedx = 0;       // 2u
  int tiedy = 0;       // 2u
  // Declared in this order so that the scaled set is released first.
  mabo::RefTo<NoteImages> images;
  mabo::RefTo<NoteImages> scaledimages;
};

// The slots of the view's image set, or an empty set when it has none.
const NoteImages& imagesof(const NoteViewOpts& opts);

}  // namespace notes
