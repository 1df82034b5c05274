// The glyph set of the layout and drawing tests, made in memory: a distinct
// size per glyph, so each picture in a drawing log names its glyph, and
// distef 32 (the staff height at u = 4), so that at u = 4 every glyph keeps
// its pixel size and widths can be worked out by hand; and the fixture the
// layout tests start from.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/glyphs/noteimages.h"
#include "app/glyphs/viewopts.h"
#include "app/score/notepart.h"
#include "mabo/aws/headless/hgraphics.h"
#include "mabo/com/utils.h"

namespace glyphtest {

using notes::NoteImage;
using notes::NoteImages;

struct GlyphSize {
  int w, h, fromh;
};
// In slot order.
inline const GlyphSize SIZES[NoteImages::SLOTCOUNT] = {
    {20, 64, 40}, {22, 30, 12},                                          // clefs
    {12, 8, 4},   {10, 8, 4},   {9, 8, 4},                               // heads 1, 2, 4
    {7, 16, 14},  {6, 16, 2},   {3, 3, 1},                               // prapup, prapdown, tecka
    {11, 4, 4},   {13, 4, 0},   {8, 24, 12}, {8, 16, 8}, {8, 20, 8},     // rests 1, 2, 4, 8, 16
    {8, 20, 10},  {7, 18, 13},  {5, 21, 10},                             // krizek, becko, odrazka
    {18, 32, 16}, {17, 32, 16}, {16, 32, 16}, {19, 32, 16},              // takt24, 34, 44, 68
    {14, 5, 5},   {15, 5, 0},                                            // ligup, ligdown
};

// A new set, every slot bound.
inline NoteImages* makeglyphs() {
  NoteImages* set = new NoteImages(nullptr);
  for (int i = 0; i < NoteImages::SLOTCOUNT; ++i) {
    NoteImage* image = new NoteImage(nullptr);
    image->picture = new awh::HPicture(SIZES[i].w, SIZES[i].h);
    image->name = NoteImages::slotname(i);
    image->width = SIZES[i].w;
    image->height = SIZES[i].h;
    image->distef = 32;
    image->fromh = SIZES[i].fromh;
    set->images.add(image);
  }
  set->bindnames();
  return set;
}

inline int slotof(const char* name) {
  for (int i = 0; i < NoteImages::SLOTCOUNT; ++i)
    if (mabo::string(NoteImages::slotname(i)) == name) return i;
  ADD_FAILURE() << name;
  return 0;
}

// The log line of a glyph of this set drawn unscaled with its anchor at
// (x, y) of the canvas.
inline std::string glyph(const char* name, int x, int y) {
  GlyphSize s = SIZES[slotof(name)];
  return mabo::fmtstr("picture %dx%d at %d,%d src 0,0,%d,%d and 0\n", s.w, s.h, x, y - s.fromh, s.w - 1, s.h - 1)
      .cstr();
}
// The layout tests' start: options at u = 4 with this glyph set, and an
// empty score.
class LayoutTest : public testing::Test {
 protected:
  void SetUp() override {
    opts.setsize(4);
    opts.setimages(makeglyphs());
    part = new notes::NotePart;
  }

  notes::NoteViewOpts opts;
  mabo::RefTo<notes::NotePart> part;
};

}  // namespace glyphtest
