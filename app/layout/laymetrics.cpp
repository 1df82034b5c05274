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

namespace {

// Stage 5 for a note of a line with that key and middle-line tone, which
// hold for the whole line.
void countnote(NPNote& n, const NoteViewOpts& opts, int key, Tone clef) {
  // A script may give a note any tone: one outside the MIDI keys would
  // stand that many steps off the staff, under as many ledger lines.
  if (n.tone < 0 || n.tone > 127) throw EMusic(mabo::fmtstr("Tone out of range:%d", int(n.tone)));
  const NoteImages& images = imagesof(opts);
  n.steps = countnoteline(n.tone, key, clef, &n.keyacc);
  n.shownacc = n.keyacc;
  n.image = nullptr;
  n.stem = 0;
  // A length without a head of its own shows the nearest one; the stored
  // length stays as it is.
  int shown = headlen(n.len);
  if (shown == WHOLETICKS) {
    n.image = images.nota1;
  } else if (shown == HALFTICKS || shown == DOTTEDHALFTICKS) {
    n.image = images.nota2;
    n.stem = opts.stemlen;
  } else {
    n.image = images.nota4;
    n.stem = opts.stemlen;
  }
  n.left = opts.headlspace;
  n.heady = n.steps * opts.linehi2;
  if (!n.image) mabo::raiseassert(UNIT, "NPNote::countprivdata", 133, "image");
  int w = n.image->getscaledwi(opts);
  n.right = w + opts.headlspace;
  n.width = w + opts.headlspace + opts.headrspace;
  if (n.steps < 0) n.stem = -n.stem;  // above the middle line the stem hangs down
  n.flagcount = 0;
  n.dot = false;
  // Alone, a head and its accidental stand where a chord's first ones do;
  // the chord stage places the others (layheads.cpp).
  n.accx = 0;
  n.headx = n.left;
  n.sidewi = 0;
  n.headsright = n.right;
  n.dotx = n.right + opts.dotgap;
  // A dotted note below a quarter may carry a flag, and its dot goes past
  // the flag: the column holds both.
  if (n.len < QUARTERTICKS && isdotted(n.len) && images.prapdown) n.width += images.prapdown->getscaledwi(opts);
  n.boxtop = n.image->gettop(opts) + n.heady;
  n.boxbottom = n.image->getbottom(opts) + n.heady;
}

}  // namespace

void NPNote::countprivdata(const NoteViewOpts& opts) { countnote(*this, opts, getactivepr(), getcleftone()); }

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
  // The key and the clef are read once, at the first note, as that note
  // would read them.
  int key = 0;
  Tone clef;
  for (NPElem* e : elems)
    if (NPNote* n = e->asnote()) {
      key = n->getactivepr();
      clef = n->getcleftone();
      break;
    }
  memoof(this).redo(elems, [&](NPElem* e) {
    if (NPNote* n = e->asnote()) countnote(*n, opts, key, clef);
    else if (NPPause* p = e->aspause()) p->countprivdata(opts);
  });
}

void NotePart::countprivdata(const NoteViewOpts& opts) {
  decideview(*this, opts);
  for (NoteLine* l : lines)
    if (layoutagain(l)) {
      choosewindow(l);
      l->countprivdata(opts);
    }
  setstate(6);
}

}  // namespace notes
