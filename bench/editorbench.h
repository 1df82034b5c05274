// What the benchmarks of the note editor share: a device that only counts
// what it is asked to draw, as cheap as a canvas can be, so a repaint
// measures the score's own drawing; the editor's paints of what it
// invalidated until it asks for nothing more; and the point of an edit on a
// laid-out score, in the editor's window.
#pragma once

#include <cstdint>

#include "app/edit/noteeditor.h"
#include "mabo/aws/headless/hpeer.h"
#include "mabo/aws/headless/hsystem.h"
#include "mabo/aws/awsgr.h"
#include "mabo/aws/awsreal.h"
#include "mabo/com/xerror.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif

namespace editorbench {

// Runs f, which a profiler run counts alone
// (valgrind --tool=callgrind --collect-atstart=no).
template <class F>
void profiled(F f) {
#ifdef CALLGRIND_TOGGLE_COLLECT
  CALLGRIND_TOGGLE_COLLECT;
#endif
  f();
#ifdef CALLGRIND_TOGGLE_COLLECT
  CALLGRIND_TOGGLE_COLLECT;
#endif
}

class CountingCanvas : public aws::RealCanvas {
 public:
  ~CountingCanvas() = default;
  aws::Canvas canvas() { return aws::Canvas(getsmartptr(), 0, 0); }
  aws::Rect getcliprect() override { return clip; }
  void setfgcolor(Color) override { ++calls; }
  void setbgcolor(Color) override { ++calls; }
  void setpenwi(int) override { ++calls; }
  void drawline(int, int, int, int) override { ++calls; }
  void drawrect(int, int, int, int) override { ++calls; }
  void drawellipse(int, int, int, int) override { ++calls; }
  void drawtext(int, int, const mabo::string&) override { ++calls; }
  bool drawpicture(const aws::PictureDraw&, aws::Picture*) override {
    ++calls;
    return true;
  }
  bool stretchpicture(const aws::PictureStretch&, aws::Picture*) override {
    ++calls;
    return true;
  }
  void nextband(aws::Canvas& cnv, int height, const mabo::string& name) override {
    ++calls;
    RealCanvas::nextband(cnv, height, name);
  }

  int64_t calls = 0;
  // The update rectangle of a paint; the whole score unless a benchmark narrows it.
  aws::Rect clip = aws::Rect(0, 0, 1 << 20, 1 << 20);
};

// Paints as a window system does until the editor asks for nothing more:
// each paint's clip is what the editor left invalid (its window when it
// asked for all of it), in the score's coordinates, where the device draws.
inline void paintall(aws::NoteEditor* ed, aws::Canvas& k) {
  auto* device = dynamic_cast<CountingCanvas*>(k.getreal());
  auto* sys = dynamic_cast<awh::HSystem*>(ed->system);
  awh::Peer* peer = sys ? sys->peerof(ed) : nullptr;
  if (!device || !peer) {
    do ed->paint(&k, nullptr);
    while (ed->relayoutpending);
    return;
  }
  aws::Rect keep = device->clip, r;
  for (int paints = 0; paints < 100; ++paints) {
    if (peer->takeinvalid(r))
      device->clip = r + ed->getscrollpos();
    else if (ed->relayoutpending)
      device->clip = aws::Rect(ed->getscrollpos(), ed->getsize());
    else
      break;
    ed->paint(&k, nullptr);
  }
  device->clip = keep;
}

// A point in the middle system of the painted editor, above the first
// staff, where a note goes in: the editor is scrolled to show that system
// at its top, as a user would before clicking there, and the point tried
// along the row until an insertion is accepted, which is undone again.
// False when no point takes one.
inline bool insertpoint(aws::NoteEditor* ed, aws::Canvas& k, int& x, int& y) {
  notes::NotePart* part = ed->getnotepart();
  notes::LineSegment* s = part->systems.item(part->systems.count() / 2);
  ed->setscrollpos(aws::Point(0, s->y - s->top));
  // The window system paints the scrolled window.
  ed->repaint();
  paintall(ed, k);
  x = -1;
  y = s->y + ed->options.midy - 5 * ed->options.linehi2;
  mabo::MessageCallback quiet = mabo::messagecallback;
  mabo::messagecallback = nullptr;
  for (notes::NPElem* el : s->items.item(0)->elems) {
    int at = ed->options.leftmargin + el->x + el->getwi(ed->options) + 1;
    try {
      ed->mouseinsertnote(at, y, 144);
    } catch (const notes::EMusic&) {
    }
    if (part->lastinserted) {
      x = at;
      delete part->lastinserted;
      paintall(ed, k);
      break;
    }
    paintall(ed, k);
  }
  mabo::messagecallback = quiet;
  ed->modified = false;
  return x >= 0;
}

}  // namespace editorbench
