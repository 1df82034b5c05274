/*
 * Turns an image index into the glyph set and scales and places its bitmaps. NoteImages::load
 * reads the index file, loadimages builds one NoteImage per child element, and only then can
 * bindnames fill the named slots by looking each name up in that list, so the order of these calls
 * matters. A scaled copy is a new 1-bit picture with the source stretched into it. Drawing and the
 * extent methods all move the anchor row to y 0, scale by staffhi over distef, and shift by midy.
 */
#include "app/glyphs/noteimages.h"

#include <cstdint>

#include "app/glyphs/viewopts.h"
#include "mabo/aws/system.h"
#include "mabo/com/utils.h"
#include "mabo/com/xerror.h"

namespace notes {

using aws::Canvas;
using aws::Point;
using aws::Rect;
using aws::Size;
using mabo::string;

namespace {

// to / distef as the drawing scales: a single-precision float, and 1 for an
// image without a usable reference distance.
float scalefactor(int to, int distef) { return distef > 0 ? float(to) / float(distef) : 1.0f; }

// The extents use the exact quotient.
double extentfactor(int to, int distef) { return distef > 0 ? double(to) / distef : 1.0; }

// A slot name paired with a pointer to member, so bindnames can fill the matching field of
// whichever NoteImages it runs on, the base set or a scaled copy.
struct Slot {
  const char* name;
  NoteImage* NoteImages::*slot;
};

// The order here is the binding order and the order slotname reports; more entries than SLOTCOUNT
// would not compile.
const Slot SLOTS[NoteImages::SLOTCOUNT] = {
    {"houslovy_klic", &NoteImages::houslovy_klic},
    {"basovy_klic", &NoteImages::basovy_klic},
    {"nota1", &NoteImages::nota1},
    {"nota2", &NoteImages::nota2},
    {"nota4", &NoteImages::nota4},
    {"prapup", &NoteImages::prapup},
    {"prapdown", &NoteImages::prapdown},
    {"tecka", &NoteImages::tecka},
    {"pomlka1", &NoteImages::pomlka1},
    {"pomlka2", &NoteImages::pomlka2},
    {"pomlka4", &NoteImages::pomlka4},
    {"pomlka8", &NoteImages::pomlka8},
    {"pomlka16", &NoteImages::pomlka16},
    {"krizek", &NoteImages::krizek},
    {"becko", &NoteImages::becko},
    {"odrazka", &NoteImages::odrazka},
    {"takt24", &NoteImages::takt24},
    {"takt34", &NoteImages::takt34},
    {"takt44", &NoteImages::takt44},
    {"takt68", &NoteImages::takt68},
    {"ligup", &NoteImages::ligup},
    {"ligdown", &NoteImages::ligdown},
};

}  // namespace

// ---- NoteImage -------------------------------------------------------------

bool NoteImage::load(const mabo::sFile& folder, const mabo::XMLNode& node) {
  name = node.var("name");
  distef = node.getvarint("distef");
  fromh = node.getvarint("fromh");
  picture = system->createpicture();
  picture->load(folder.join(node.var("file")).getpath());
  // The size is read after the load, so it is the bitmap's own size.
  width = picture->getwi();
  height = picture->gethi();
  return true;
}

// Width, height and fromh scale by the same factor, so the anchor stays on the same bitmap row.
// Example: width 40, distef 32, newdistef 16 gives factor 0.5 and a width of 20.
NoteImage* NoteImage::makescaled(int newdistef) const {
  float factor = scalefactor(newdistef, distef);
  mabo::PtrTo<NoteImage> copy(new NoteImage(system));
  copy->width = aws::truncint(width * factor);
  copy->height = aws::truncint(height * factor);
  copy->name = name;
  copy->fromh = aws::truncint(fromh * factor);
  copy->picture = system->createpicture();
  copy->picture->setbpp(1);
  copy->picture->setwi(copy->width);
  copy->picture->sethi(copy->height);
  // Without a source picture, the copy keeps a blank picture of the scaled size.
  if (picture) {
    Canvas c = copy->picture->getcanvas();
    picture->stretch(c, Rect(Point(0, 0), Size(copy->width, copy->height)), source(), "copy", 0);
    copy->picture->releasecanvas();
  }
  // When newdistef equals the staffhi of the options it is drawn with, draw copies the pixels
  // instead of stretching them.
  copy->distef = newdistef;
  return copy.detach();
}

Rect NoteImage::target(const NoteViewOpts& opts) const {
  // Example: fromh 15 and height 20 put the bitmap rows at -15 to 5 before scaling, so the anchor
  // row sits at 0.
  Rect dst = source() - Point(0, fromh);
  dst *= scalefactor(opts.staffhi, distef);
  return dst + Point(0, opts.midy);
}

void NoteImage::draw(Canvas canvas, const NoteViewOpts& opts) const {
  if (!picture) return;
  Rect dst = target(opts);
  // Equal values mean a factor of 1, so the pixels are copied at the target's top-left corner.
  if (distef == opts.staffhi)
    drawpicture(picture, Canvas(canvas, dst.left, dst.top), source(), "and", 0);
  else
    picture->stretch(canvas, dst, source(), "and", 0);
}

void NoteImage::drawstretched(Canvas canvas, int w, const NoteViewOpts& opts) const {
  if (!picture) return;
  Rect dst = target(opts);
  // Only the width is overridden; height and vertical placement stay as in draw.
  dst.right = dst.left + w;
  picture->stretch(canvas, dst, source(), "and", 0);
}

int NoteImage::gettop(const NoteViewOpts& opts) const {
  // Computed in double. Example: staffhi 16, distef 32, fromh 15 gives -7.5 before truncint, and
  // getbottom with height 20 gives 2.5.
  return aws::truncint(extentfactor(opts.staffhi, distef) * -fromh);
}

int NoteImage::getbottom(const NoteViewOpts& opts) const {
  return aws::truncint(extentfactor(opts.staffhi, distef) * (height - fromh));
}

int NoteImage::scaledsize(int pixels, const NoteViewOpts& opts) const {
  // The product is taken in 64 bits so that pixels * staffhi cannot overflow before the division.
  // Example: 40 * 16 / 32 gives 20.
  return distef > 0 ? int(int64_t(pixels) * opts.staffhi / distef) : pixels;
}

// ---- NoteImages ------------------------------------------------------------

const char* NoteImages::slotname(int i) { return i >= 0 && i < SLOTCOUNT ? SLOTS[i].name : ""; }

void NoteImages::load(const string& path) {
  mabo::XMLNode root;
  root.load(path);
  // If a slot's name is missing, bindnames raises after every image has already been loaded into
  // the list.
  loadimages(mabo::sFile(path).getdirectory(), root["images"]);
  bindnames();
}

void NoteImages::loadimages(const mabo::sFile& folder, const mabo::XMLNode& imagesnode) {
  // Each image joins the list only after its load returns; an error stops the loop and keeps the
  // images already added.
  for (int i = 0; i < imagesnode.getcount(); ++i) {
    mabo::PtrTo<NoteImage> image(new NoteImage(system));
    image->load(folder, imagesnode[i]);
    images.add(image.detach());
  }
}

void NoteImages::bindnames() {
  // Assigns through the member pointer; getimage raises on the first missing name.
  for (const Slot& s : SLOTS) this->*s.slot = getimage(s.name);
}

NoteImage* NoteImages::findimage(const string& name) const {
  for (NoteImage* image : images)
    if (image->hasname(name)) return image;
  return nullptr;
}

NoteImage* NoteImages::getimage(const string& name) const {
  NoteImage* image = findimage(name);
  if (!image) throw mabo::MError(mabo::fmtstr("Image not found:%s", name.cstr()));
  return image;
}

NoteImage* NoteImages::getposuvkaimage(int kind) const {
  switch (kind) {
    case 1: return krizek;
    case 2: return becko;
    case 3: return odrazka;
    default: return nullptr;
  }
}

NoteImage* NoteImages::gettaktimage(int tacttype) const {
  switch (tacttype) {
    case 1: return takt44;
    case 2: return takt34;
    case 3: return takt24;
    case 4: return takt68;
    default: return nullptr;
  }
}

// ---- drawing helpers -------------------------------------------------------

void drawstafflines(Canvas canvas, const NoteViewOpts& opts, int width) {
  canvas.setfgcolor(0);
  canvas.setpenwi(opts.staffpenwi);
  // Five lines linedist apart, centred on midy. Example: with u 4, linedist is 8 and midy 48,
  // giving y 32, 40, 48, 56 and 64.
  for (int i = -2; i <= 2; ++i) {
    int y = opts.midy + opts.linedist * i;
    canvas.drawline(0, y, width, y);
  }
}

void drawpicture(aws::Picture* picture, Canvas canvas, const Rect& src, const char* mode, int extra) {
  canvas.drawpicture(0, 0, src, picture, mode, extra);
}

}  // namespace notes
