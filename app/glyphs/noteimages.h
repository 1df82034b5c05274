// The glyph set of the music engine: 22 named monochrome symbols (clefs,
// heads, flags, the dot, rests, accidentals, time signatures, tie arcs),
// loaded once from data/images/index.xml and copied per view size. An image
// is placed by its anchor row (fromh), the bitmap row that lands on the
// element's y, and scaled by the staff height over its reference distance
// (distef); a distef of 0 or below scales by 1, so nothing divides by it.
// Images are always drawn with the raster mode "and": only dark pixels mark.
#pragma once

#include "mabo/aws/awsgr.h"
#include "mabo/com/arrays.h"
#include "mabo/com/mstring.h"
#include "mabo/com/rcobject.h"
#include "mabo/com/sfile.h"
#include "mabo/com/xml.h"

namespace aws {
class System;
}

namespace notes {

class NoteViewOpts;

// One bitmap with its placement data; owned by the list of a NoteImages.
class NoteImage {
 public:
  explicit NoteImage(aws::System* system) : system(system) {}
  NoteImage(const NoteImage&) = delete;
  NoteImage& operator=(const NoteImage&) = delete;

  // Reads one image element: attributes "name", "distef", "fromh" and
  // "file" (relative to folder). A picture that cannot be loaded raises the
  // picture's error. Always true.
  bool load(const mabo::sFile& folder, const mabo::XMLNode& node);
  bool hasname(const mabo::string& text) const { return name == text; }
  // A copy scaled to the reference distance newdistef, owned by the caller.
  NoteImage* makescaled(int newdistef) const;
  // Anchored midy below the canvas origin; pixel for pixel when the image
  // was scaled for these options, else stretched.
  void draw(aws::Canvas canvas, const NoteViewOpts& opts) const;
  // As draw, but always stretched, to width pixels across (tie arcs).
  void drawstretched(aws::Canvas canvas, int width, const NoteViewOpts& opts) const;
  // The top and bottom edge relative to the anchor line when drawn.
  int gettop(const NoteViewOpts& opts) const;
  int getbottom(const NoteViewOpts& opts) const;
  // The size at these options: width (height) * staffhi / distef,
  // truncated; unscaled for a distef of 0 or below, as drawn.
  int getscaledwi(const NoteViewOpts& opts) const { return scaledsize(width, opts); }
  int getscaledhi(const NoteViewOpts& opts) const { return scaledsize(height, opts); }

  aws::System* system;               // not owned
  mabo::RefTo<aws::Picture> picture;
  int distef = 0;
  int fromh = 0;
  mabo::string name;
  int width = 0;
  int height = 0;

 private:
  aws::Rect source() const { return aws::Rect(aws::Point(0, 0), aws::Size(width, height)); }
  aws::Rect target(const NoteViewOpts& opts) const;
  int scaledsize(int pixels, const NoteViewOpts& opts) const;
};

// An image set: the list in index order and the 22 slots bound by name.
class NoteImages : public mabo::RCObject {
 public:
  explicit NoteImages(aws::System* system) : system(system) {}
  NoteImages(const NoteImages&) = delete;
  NoteImages& operator=(const NoteImages&) = delete;

  // Loads the index file at path (its folder holds the bitmaps) and binds
  // the slots. A missing file raises "XML load error:file not found:".
  void load(const mabo::string& path);
  // One image per child element of the "images" element, whatever its name.
  void loadimages(const mabo::sFile& folder, const mabo::XMLNode& imagesnode);
  // Binds the slots in order; the first missing name raises MError
  // "Image not found:<name>" and the slots before it stay bound.
  void bindnames();
  // The first image of that name, or null.
  NoteImage* findimage(const mabo::string& name) const;
  // As findimage, but a missing image raises "Image not found:<name>".
  NoteImage* getimage(const mabo::string& name) const;
  // Accidental kinds 1 sharp, 2 flat, 3 natural; null for any other.
  NoteImage* getposuvkaimage(int kind) const;
  // Time signatures 1 "4/4", 2 "3/4", 3 "2/4", 4 "6/8"; null for any other.
  NoteImage* gettaktimage(int tacttype) const;

  mabo::IObjArray<NoteImage> images;
  aws::System* system;  // not owned
  // The slots, in binding order; they point into images.
  NoteImage* houslovy_klic = nullptr;
  NoteImage* basovy_klic = nullptr;
  NoteImage* nota1 = nullptr;
  NoteImage* nota2 = nullptr;
  NoteImage* nota4 = nullptr;
  NoteImage* prapup = nullptr;    // flag of a downward stem
  NoteImage* prapdown = nullptr;  // flag of an upward stem
  NoteImage* tecka = nullptr;
  NoteImage* pomlka1 = nullptr;
  NoteImage* pomlka2 = nullptr;
  NoteImage* pomlka4 = nullptr;
  NoteImage* pomlka8 = nullptr;
  NoteImage* pomlka16 = nullptr;
  NoteImage* krizek = nullptr;
  NoteImage* becko = nullptr;
  NoteImage* odrazka = nullptr;
  NoteImage* takt24 = nullptr;
  NoteImage* takt34 = nullptr;
  NoteImage* takt44 = nullptr;
  NoteImage* takt68 = nullptr;
  NoteImage* ligup = nullptr;    // tie arc with a downward stem
  NoteImage* ligdown = nullptr;  // tie arc with an upward stem

  enum { SLOTCOUNT = 22 };
  // The slot names in binding order.
  static const char* slotname(int i);
};

// The five lines of one staff row, width pixels long, around the middle
// line midy below the canvas origin.
void drawstafflines(aws::Canvas canvas, const NoteViewOpts& opts, int width);

// Draws a source rectangle of a picture unscaled at the canvas origin.
void drawpicture(aws::Picture* picture, aws::Canvas canvas, const aws::Rect& src, const char* mode, int extra);

}  // namespace notes
