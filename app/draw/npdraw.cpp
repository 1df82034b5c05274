// Element drawing, hit-testing and pointer marks at a view size.
// A glyph drawn at (x, y) lands with its anchor row y below the staff's
// middle line, x right of the element's origin; lines are drawn directly and
// so add midy themselves.
#include "app/score/npelem.h"

#include <algorithm>
#include <cstdlib>

#include "app/glyphs/noteimages.h"
#include "app/glyphs/viewopts.h"
#include "app/score/notepart.h"

using aws::Canvas;

namespace notes {

namespace {

// A missing glyph (an image set without it) draws nothing.
void drawglyph(const NoteImage* image, const Canvas& canvas, int x, int y, const NoteViewOpts& opts) {
  // The glyph draws on a canvas shifted by (x, y), so its own coordinates start at that point.
  if (image) image->draw(Canvas(canvas, x, y), opts);
}

// A missing glyph takes no width, so the key signature and the time signature after it close up
// instead of leaving a gap.
int scaledwi(const NoteImage* image, const NoteViewOpts& opts) { return image ? image->getscaledwi(opts) : 0; }

}  // namespace

// ---- every element ----

void NPElem::draw(Canvas canvas, const NoteViewOpts& opts) {
  // The first kind that matches draws; an element of none of these kinds draws nothing.
  if (NPNote* n = asnote())
    n->draw(canvas, opts);
  else if (NPPause* p = aspause())
    p->draw(canvas, opts);
  else if (NPClef* c = asclef())
    c->draw(canvas, opts);
  else if (NPTmpTakt* b = asbar())
    b->draw(canvas, opts);
}

// Only notes and rests are hit and marked.
void NPElem::markat(int px, int py, int mode, const NoteViewOpts& opts, bool& cont) {
  // Other kinds leave cont as it was, so the caller's walk goes on past them.
  if (NPNote* n = asnote())
    n->markat(px, py, mode, opts, cont);
  else if (NPPause* p = aspause())
    p->markat(px, py, mode, opts, cont);
}

bool NPElem::hittest(int px, int py, const NoteViewOpts& opts) const {
  // self serves only to reach the as-casts; the kinds' own hittest and comparex are const.
  auto* self = const_cast<NPElem*>(this);
  if (NPNote* n = self->asnote()) return n->hittest(px, py, opts);
  if (NPPause* p = self->aspause()) return p->hittest(px, py, opts);
  // Clefs and bar lines are never hit.
  return false;
}

// Answers -1 when px lies left of the element, 1 right of it and 0 over it; other kinds answer 0
// for every px.
int NPElem::comparex(int px, const NoteViewOpts& opts) const {
  auto* self = const_cast<NPElem*>(this);
  if (NPNote* n = self->asnote()) return n->comparex(px, opts);
  if (NPPause* p = self->aspause()) return p->comparex(px, opts);
  return 0;
}

// Only the element's x is applied: the row's canvas passed in already holds the row's vertical
// offset.
Canvas NPElem::getcanvas(const Canvas& canvas) const { return Canvas(canvas, x, 0); }

// Adds the same left margin that LineSegment::draw shifts its rows by.
int NPElem::getviewx(const NoteViewOpts& opts) const { return opts.leftmargin + x; }

int NPElem::getviewy(const NoteViewOpts& opts) const {
  // Without a line the row is 0; without a segment its top is row times rowhi, e.g. row 3 at rowhi
  // 40 gives 120.
  int row = line ? line->index : 0;
  return segment ? segment->y + segment->rowtop(row, opts) : row * opts.rowhi;
}

void NPElem::drawinsmark(int cx, int y, int w, int h, Canvas canvas, const NoteViewOpts& opts) const {
  // The cross covers a w by h box centred on cx and on the middle line moved by y; e.g. cx 20, w
  // 10 spans x 15 to 25.
  int x1 = cx - w / 2, y1 = y + opts.midy - h / 2;
  canvas.setfgcolor(255).setpenwi(0);
  canvas.drawline(x1, y1, x1 + w, y1 + h);
  canvas.drawline(x1, y1 + h, x1 + w, y1);
  canvas.setfgcolor(0);
}

void NPElem::drawselmark(int cx, int y, int w, int h, Canvas canvas, const NoteViewOpts& opts) const {
  int x1 = cx - w / 2, y1 = y + opts.midy - h / 2;
  // No fill, so the head under the frame stays visible.
  canvas.setfgcolor(65280).setpenwi(2).setbgcolor(NOCOLOR);
  canvas.drawrect(x1, y1, x1 + w, y1 + h);
  // Foreground and pen go back to 0 but the fill stays cleared; LineSegmentItem::clearsfill counts
  // a selected note with a glyph for exactly this reason.
  canvas.setfgcolor(0).setpenwi(0);
}

// ---- notes ----

void NPNote::draw(Canvas canvas, const NoteViewOpts& opts) {
  const NoteImages& images = imagesof(opts);
  // A positive stem rises from the head at the right edge; a negative one hangs from the left
  // edge.
  bool up = stem > 0;
  if (flagcount > 0) {
    // Flags start at the stem's tip and each next one moves flagstep back toward the head; e.g.
    // heady 10, stem 30, flagstep 6 puts them at -20, then -14.
    int fy = heady - stem;
    for (int i = 0; i < flagcount; ++i) {
      if (up)
        drawglyph(images.prapdown, canvas, right, fy, opts);
      else
        drawglyph(images.prapup, canvas, left, fy, opts);
      fy += up ? opts.flagstep : -opts.flagstep;
    }
  }
  if (tiednext) {
    // The tie spans from this note to the next in element x; e.g. x 100 with the next at 160 gives
    // 60.
    int w = tiednext->x - x;
    if (w < 0) w = 2 * opts.linedist;  // the next note lies in a later system
    bool down = stem < 0;
    // A down stem puts the tie tiedy above the head, an up one below it, on the side away from the
    // stem.
    const NoteImage* arc = down ? images.ligup : images.ligdown;
    if (arc) arc->drawstretched(Canvas(canvas, left + opts.tiedx, down ? heady - opts.tiedy : heady + opts.tiedy), w, opts);
  }
  // The head is drawn after the flags and the tie, so it lies over them.
  drawglyph(image, canvas, left, heady, opts);
  // This pen width and black foreground also serve the ledger lines below.
  canvas.setpenwi(opts.stempenwi).setfgcolor(0);
  if (stem != 0) {
    int sx = up ? right : left;
    canvas.drawline(sx, heady + opts.midy, sx, heady + opts.midy - stem);
  }
  if (dot) drawglyph(images.tecka, canvas, dotx, doty, opts);
  // Steps count half line distances from the middle line, positive downward; ledger lines lie at
  // every even step from 6 out, e.g. steps 9 draws them at 6 and 8, steps -7 at -6.
  for (int k = 6; k <= steps; k += 2)
    canvas.drawline(left - opts.ledgerext, k * opts.linehi2 + opts.midy, right + opts.ledgerext,
                    k * opts.linehi2 + opts.midy);
  for (int k = -6; k >= steps; k -= 2)
    canvas.drawline(left - opts.ledgerext, k * opts.linehi2 + opts.midy, right + opts.ledgerext,
                    k * opts.linehi2 + opts.midy);
  // The accidental sits on the head's own step, at accx.
  drawglyph(images.getposuvkaimage(shownacc), canvas, accx, steps * opts.linehi2, opts);
  if (image) {
    // Both marks take the head glyph's size, centred between left and right; a note without a head
    // glyph gets neither.
    int cx = (left + right) / 2, w = image->getscaledwi(opts), h = image->getscaledhi(opts);
    if (insmark) drawinsmark(cx, heady, w, h, canvas, opts);
    if (selmark) drawselmark(cx, heady, w, h, canvas, opts);
  }
}

bool NPNote::hittest(int px, int py, const NoteViewOpts&) const {
  // In element coordinates against the head's box; its edges count as inside.
  return left <= px && px <= right && boxtop <= py && py <= boxbottom;
}

int NPNote::comparex(int px, const NoteViewOpts&) const {
  // Unlike hittest, px is in row coordinates here, so x is added; e.g. x 50, left 2, right 12
  // answers 0 for px 52 to 62.
  if (px < x + left) return -1;
  if (px > x + right) return 1;
  return 0;
}

void NPNote::markat(int px, int py, int mode, const NoteViewOpts& opts, bool& cont) {
  // A hit under an insert mode sets the insertion mark, under select mode the selection mark; any
  // other mode changes nothing and leaves cont as it was.
  if (!hittest(px, py, opts)) return;
  if (mode == MOUSEINSNOTE || mode == MOUSEINSPAUSE)
    insmark = true;
  else if (mode == MOUSESELECT)
    selmark = true;
  else
    return;
  // Only a mark that was set clears cont, which stops the caller at this element.
  cont = false;
}

// ---- rests ----

void NPPause::draw(Canvas canvas, const NoteViewOpts& opts) {
  // A rest without a glyph draws, hits and marks nothing.
  if (!image) return;
  // The glyph is raised by getlift, and hittest raises its box by the same amount so the two
  // match.
  int lift = getlift(opts);
  drawglyph(image, canvas, opts.restlspace, -lift, opts);
  if (insmark) {
    int w = image->getscaledwi(opts);
    // Centred on the glyph, which begins restlspace right of the origin.
    drawinsmark(w / 2 + opts.restlspace, -lift, w, image->getscaledhi(opts), canvas, opts);
  }
}

bool NPPause::hittest(int px, int py, const NoteViewOpts& opts) const {
  if (!image) return false;
  int lift = getlift(opts);
  // The hit area runs from restlspace to width less restrspace; e.g. width 30, restlspace 4,
  // restrspace 6 hits px 4 to 24.
  return boxtop - lift <= py && py <= boxbottom - lift && opts.restlspace <= px && px <= width - opts.restrspace;
}

int NPPause::comparex(int px, const NoteViewOpts& opts) const {
  if (px < x + opts.restlspace) return -1;
  if (px > x + width - opts.headrspace) return 1;
  return 0;
}

void NPPause::markat(int px, int py, int mode, const NoteViewOpts& opts, bool& cont) {
  // Rests take only the insertion mark; select mode leaves them unmarked and cont set.
  if ((mode == MOUSEINSNOTE || mode == MOUSEINSPAUSE) && hittest(px, py, opts)) {
    insmark = true;
    cont = false;
  }
}

// ---- line start and bar lines ----

void NPClef::draw(Canvas canvas, const NoteViewOpts& opts) {
  const NoteImages& images = imagesof(opts);
  int key = getactivepr();  // a key beyond the tables raises before anything is drawn
  // Only the clef type "bas" picks the bass glyph; every other name draws the other one.
  const NoteImage* clef = getactivecleftype() == "bas" ? images.basovy_klic : images.houslovy_klic;
  int cx = scaledwi(clef, opts);
  // A positive key draws that many of one accidental, a negative key that many of the other, each
  // w right of the one before, starting after the clef.
  const NoteImage* acc = key > 0 ? images.krizek : key < 0 ? images.becko : nullptr;
  int w = scaledwi(acc, opts);
  // An unknown time signature shows none.
  const NoteImage* takt = images.gettaktimage(tacttypefromname(gettacttype()));
  drawglyph(clef, canvas, 0, 0, opts);
  if (key != 0) {
    int sign = key > 0 ? 1 : -1;
    Tone ref = getcleftone();
    for (int i = 1; i <= std::abs(key); ++i) {
      drawglyph(acc, canvas, cx, countposuvkaline(ref, i * sign) * opts.linehi2, opts);
      cx += w;
    }
  }
  // With a line, the line's own key end gives the time signature's x instead of the accidentals
  // drawn here; timex is a least x either way, e.g. cx 40 and timex 55 give 55.
  if (line) cx = line->countkeyend(start, opts);
  drawglyph(takt, canvas, std::max(cx, timex), 0, opts);
}

void NPTmpTakt::draw(Canvas canvas, const NoteViewOpts& opts) {
  // A vertical line barspace right of the origin, reaching two line distances above and below the
  // middle line.
  canvas.drawline(opts.barspace, opts.midy - 2 * opts.linedist, opts.barspace, opts.midy + 2 * opts.linedist);
}

}  // namespace notes
