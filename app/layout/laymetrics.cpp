// Layout stage 5: every note and rest computes its metrics for the view
// size (head, staff step, stem, width, box), which give the widths of the
// columns.
#include "app/glyphs/noteimages.h"
#include "app/glyphs/viewopts.h"
#include "app/layout/layout.h"

namespace notes {

namespace {

const char* const UNIT = "notepart";

}  // namespace

int NPElem::getwi(const NoteViewOpts& opts) const {
  auto* self = const_cast<NPElem*>(this);
  if (NPNote* n = self->asnote()) return n->getwi(opts);
  if (NPPause* p = self->aspause()) return p->getwi(opts);
  if (NPClef* c = self->asclef()) return c->getwi(opts);
  if (NPTmpTakt* b = self->asbar()) return b->getwi(opts);
  return 0;
}

int NPPause::getlift(const NoteViewOpts& opts) const { return (raise ? opts.restraise : 0) + shift; }

int NPTmpTakt::getwi(const NoteViewOpts& opts) const { return 2 * opts.barspace; }

void NPNote::countprivdata(const NoteViewOpts& opts) {
  const NoteImages& images = imagesof(opts);
  steps = countnoteline(tone, getactivepr(), getcleftone(), &keyacc);
  shownacc = keyacc;
  image = nullptr;
  stem = 0;
  // A length without a head of its own shows the nearest one; the stored
  // length stays as it is.
  int shown = headlen(len);
  if (shown == WHOLETICKS) {
    image = images.nota1;
  } else if (shown == HALFTICKS || shown == DOTTEDHALFTICKS) {
    image = images.nota2;
    stem = opts.stemlen;
  } else {
    image = images.nota4;
    stem = opts.stemlen;
  }
  left = opts.headlspace;
  heady = steps * opts.linehi2;
  if (!image) mabo::raiseassert(UNIT, "NPNote::countprivdata", 133, "image");
  int w = image->getscaledwi(opts);
  right = w + opts.headlspace;
  width = w + opts.headlspace + opts.headrspace;
  if (steps < 0) stem = -stem;  // above the middle line the stem hangs down
  flagcount = 0;
  dot = false;
  // Alone, a head and its accidental stand where a chord's first ones do;
  // the chord stage places the others (layheads.cpp).
  accx = 0;
  headx = left;
  sidewi = 0;
  headsright = right;
  dotx = right + opts.dotgap;
  // A dotted note below a quarter may carry a flag, and its dot goes past
  // the flag: the column holds both.
  if (len < QUARTERTICKS && isdotted(len) && images.prapdown) width += images.prapdown->getscaledwi(opts);
  boxtop = image->gettop(opts) + heady;
  boxbottom = image->getbottom(opts) + heady;
}

void NPPause::countprivdata(const NoteViewOpts& opts) {
  const NoteImages& images = imagesof(opts);
  image = nullptr;
  width = boxtop = boxbottom = shift = 0;
  switch (len) {
    case SIXTEENTHTICKS: image = images.pomlka16; break;
    case EIGHTHTICKS: image = images.pomlka8; break;
    case QUARTERTICKS: image = images.pomlka4; break;
    case HALFTICKS: image = images.pomlka2; break;
    case WHOLETICKS: image = images.pomlka1; break;
    default: break;  // no glyph: neither drawn nor hit
  }
  if (!image) return;
  width = image->getscaledwi(opts) + opts.restlspace + opts.restrspace;
  boxtop = image->gettop(opts);
  boxbottom = image->getbottom(opts);
}

void NoteLine::countprivdata(const NoteViewOpts& opts) {
  for (NPElem* e : elems) {
    if (NPNote* n = e->asnote())
      n->countprivdata(opts);
    else if (NPPause* p = e->aspause())
      p->countprivdata(opts);
  }
}

void NotePart::countprivdata(const NoteViewOpts& opts) {
  decideview(*this, opts);
  for (NoteLine* l : lines)
    if (layoutagain(l)) l->countprivdata(opts);
  setstate(6);
}

}  // namespace notes
