// What a paint draws, kept as keys instead of pixels: a canvas that takes
// the drawing calls of a score's paint part by part (each staff row, each
// begin line, the selection) and keeps for each part a key of its calls and
// of the pen, colours and fill they start from, and the box the calls cover.
// Two paints whose parts have equal keys put the same pixels in the same
// boxes; where a part's key changes, the union of its old and new boxes
// holds every pixel that changed. The note editor repaints only that.
#pragma once

#include <cstdint>
#include <vector>

#include "mabo/aws/awsgr.h"
#include "mabo/com/colors.h"

namespace notes {

struct PicturePart {
  aws::Rect box;  // what the part's calls may cover, in the canvas's coordinates
  uint64_t key = 0;
  bool operator==(const PicturePart& o) const {
    return key == o.key && box.left == o.box.left && box.top == o.box.top && box.right == o.box.right &&
           box.bottom == o.box.bottom;
  }
  bool operator<(const PicturePart& o) const;
};

// Told where a part of the drawing begins (NotePart::draw with a clip).
class PictureParts {
 public:
  virtual void beginpart() = 0;

 protected:
  ~PictureParts() = default;
};

class PictureKeys : public aws::RealCanvas, public PictureParts {
 public:
  // clip: what getcliprect answers, so that the drawing walks what a paint
  // of that area walks. Colours and pen start as a paint's canvas leaves
  // them after its background: no outline, the given fill, pen width 0.
  PictureKeys(const aws::Rect& clip, Color fill);
  ~PictureKeys() = default;

  aws::Canvas canvas() { return aws::Canvas(getsmartptr(), 0, 0); }
  void beginpart() override;
  // The parts so far, sorted; the part open now is closed first.
  std::vector<PicturePart> takeparts();

  aws::Rect getcliprect() override { return clip; }
  void setfgcolor(Color c) override;
  void setbgcolor(Color c) override;
  void setpenwi(int width) override;
  void drawpixel(int x, int y, Color c) override;
  Color getpixel(int x, int y) override { return 0; }
  void drawline(int x1, int y1, int x2, int y2) override;
  void drawrect(int x1, int y1, int x2, int y2) override;
  void drawellipse(int x1, int y1, int x2, int y2) override;
  void drawpolygon(const aws::Point* points, int count) override;
  int gettextwi(const mabo::string& text) override { return 0; }
  int gettexthi(const mabo::string& text) override { return 0; }
  void setfont(aws::Font* f) override { mix(0x666f6e74); }
  void drawtext(int x, int y, const mabo::string& text) override;
  bool drawpicture(const aws::PictureDraw& req, aws::Picture* p) override;
  bool stretchpicture(const aws::PictureStretch& req, aws::Picture* p) override;
  void drawchar(int x, int y, char ch, int extra) override;
  void cliptext(int x, int y, int left, int top, int right, int bottom, const mabo::string& text) override;
  void drawframe(const aws::Rect& r, bool sunken) override;
  void drawradio(int x, int y, bool on) override;
  void drawcheck(int x, int y, bool on) override;
  void floodfill(int x, int y, const mabo::string& mode, Color c) override;
  int getcharwi(char ch) override { return 0; }

 private:
  void mix(uint64_t v);
  // Two coordinates as one value.
  void mixpoint(int x, int y);
  // The characters up to the end or the most, then a terminator.
  void mixtext(const char* text, size_t most);
  // Widens the open part's box by the rectangle, and by the pen around it.
  void cover(int64_t x1, int64_t y1, int64_t x2, int64_t y2);
  // Text and fills whose extent the keys do not know cover everything.
  void coverall();
  void close();

  aws::Rect clip;
  Color fg = NOCOLOR;
  Color bg;
  int pen = 0;
  bool open = false;
  bool empty = true;
  int64_t left = 0, top = 0, right = 0, bottom = 0;
  uint64_t key = 0;
  std::vector<PicturePart> parts;
};

}  // namespace notes
