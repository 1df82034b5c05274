// The glyph set: the committed index and bitmaps, binding by name and its
// errors, scaled copies, anchored drawing and the extents of an image.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/glyphs/noteimages.h"
#include "app/glyphs/viewopts.h"
#include "mabo/aws/headless/hsystem.h"
#include "mabo/com/utils.h"
#include "support/testsupport.h"

using namespace notes;
using aws::Canvas;
using aws::Rect;
using awh::HCanvas;
using awh::HPicture;
using mabo::string;

namespace {

const Color WHITE = 0xffffff;

string committedindex() { return mabo::sFile(MABO_DATA_DIR).join("images").join("index.xml").getpath(); }

NoteViewOpts sized(int u) {
  NoteViewOpts o;
  o.setsize(u);
  return o;
}

HPicture* hpicture(const NoteImage* image) { return static_cast<HPicture*>(image->picture.get()); }

std::vector<Color> pixelsof(const NoteImage* image) {
  const HPicture* p = hpicture(image);
  return std::vector<Color>(p->pixels.begin(), p->pixels.end());
}

// An image of w x h pixels made in memory, all black.
NoteImage* blackimage(aws::System* sys, int w, int h, int distef, int fromh) {
  NoteImage* image = new NoteImage(sys);
  HPicture* p = new HPicture(w, h);
  for (int i = 0; i < p->pixels.count(); ++i) p->pixels[i] = 0;
  image->picture = p;
  image->width = w;
  image->height = h;
  image->distef = distef;
  image->fromh = fromh;
  return image;
}

class CommittedGlyphs : public testing::Test {
 protected:
  void SetUp() override {
    base = new NoteImages(&sys);
    base->load(committedindex());
  }
  awh::HSystem sys;
  mabo::RefTo<NoteImages> base;
};

}  // namespace

TEST_F(CommittedGlyphs, EverySlotIsBoundAndEveryBitmapReadAsTheFileHoldsIt) {
  ASSERT_EQ(base->images.count(), NoteImages::SLOTCOUNT);
  mabo::sFile folder = mabo::sFile(committedindex()).getdirectory();
  for (int i = 0; i < NoteImages::SLOTCOUNT; ++i) {
    string name = NoteImages::slotname(i);
    SCOPED_TRACE(name.cstr());
    NoteImage* image = base->findimage(name);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->distef, 32);
    EXPECT_EQ(image->width, image->picture->getwi());
    EXPECT_EQ(image->height, image->picture->gethi());
    EXPECT_GT(image->width, 0);
    // The generator writes 1-bit files: 62 bytes of headers and palette
    // (0 black, 1 white), rows bottom-up and padded to 4 bytes.
    std::string bytes = mabotest::getfile(folder.join(name + ".bmp"));
    int stride = (image->width + 31) / 32 * 4;
    ASSERT_EQ(int(bytes.size()), 62 + stride * image->height);
    int dark = 0;
    for (int y = 0; y < image->height; ++y)
      for (int x = 0; x < image->width; ++x) {
        uint8_t byte = uint8_t(bytes[size_t(62 + (image->height - 1 - y) * stride + x / 8)]);
        Color want = (byte >> (7 - x % 8)) & 1 ? WHITE : Color(0);
        ASSERT_EQ(hpicture(image)->pixel(x, y), want) << x << "," << y;
        dark += want == 0;
      }
    EXPECT_GT(dark, 0);
  }
  NoteImage* const slots[] = {
      base->houslovy_klic, base->basovy_klic, base->nota1,  base->nota2,    base->nota4,  base->prapup,
      base->prapdown,      base->tecka,       base->pomlka1, base->pomlka2, base->pomlka4, base->pomlka8,
      base->pomlka16,      base->krizek,      base->becko,  base->odrazka,  base->takt24, base->takt34,
      base->takt44,        base->takt68,      base->ligup,  base->ligdown};
  for (int i = 0; i < NoteImages::SLOTCOUNT; ++i) EXPECT_EQ(slots[i], base->images[i]) << NoteImages::slotname(i);

  // The sizes the engine's spacing relies on: a quarter head about 10 x 9
  // centred on its row, accidentals within the 2u before a head.
  EXPECT_EQ(base->nota4->width, 10);
  EXPECT_EQ(base->nota4->height, 9);
  EXPECT_EQ(base->nota4->fromh, 4);
  for (int kind = 1; kind <= 3; ++kind) EXPECT_LE(base->getposuvkaimage(kind)->width, 8) << kind;
}

TEST_F(CommittedGlyphs, TheIndexIsWellFormedForXmllint) {
#ifdef _WIN32
  GTEST_SKIP() << "xmllint is a tool of the build host";
#else
  if (std::system("command -v xmllint >/dev/null 2>&1") != 0) GTEST_SKIP() << "xmllint not installed";
  std::string cmd = "xmllint --noout '" + std::string(mabo::nativepath(committedindex().cstr()).cstr()) + "'";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
#endif
}

TEST_F(CommittedGlyphs, ScaledCopiesAreExactAtTheirOwnSizeAndTruncatedElsewhere) {
  // At u = 4 the staff is 32 pixels, the glyphs' own size: a 1:1 copy.
  NoteViewOpts o = sized(4);
  o.setimages(base);
  o.makeimages();
  NoteImages* scaled = o.getimages();
  ASSERT_NE(scaled, base.get());
  for (int i = 0; i < scaled->images.count(); ++i) {
    const NoteImage* a = base->images[i];
    const NoteImage* b = scaled->images[i];
    SCOPED_TRACE(a->name.cstr());
    EXPECT_EQ(b->name, a->name);
    EXPECT_EQ(b->width, a->width);
    EXPECT_EQ(b->height, a->height);
    EXPECT_EQ(b->fromh, a->fromh);
    EXPECT_EQ(b->picture->getbpp(), 1);
    EXPECT_EQ(pixelsof(b), pixelsof(a));
  }

  // The quarter head (10 x 9, anchor row 4) at other sizes, by hand:
  // u = 3: factor 0.75: 7.5, 6.75 and 3 truncate to 7, 6 and 3; its top is
  // -3 and its bottom 0.75 x 5 = 3.75, so 3.
  // u = 5: factor 1.25: 12.5, 11.25, 5 give 12, 11, 5; top -5, bottom 6.
  // u = 1: factor 0.25: 2.5, 2.25, 1 give 2, 2, 1; top -1, bottom 1.
  struct Case {
    int u, w, h, fromh, top, bottom;
  } cases[] = {{3, 7, 6, 3, -3, 3}, {5, 12, 11, 5, -5, 6}, {1, 2, 2, 1, -1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.u);
    NoteViewOpts s = sized(c.u);
    s.setimages(base);
    EXPECT_EQ(base->nota4->gettop(s), c.top);
    EXPECT_EQ(base->nota4->getbottom(s), c.bottom);
    s.makeimages();
    NoteImage* head = s.getimages()->nota4;
    EXPECT_EQ(head->width, c.w);
    EXPECT_EQ(head->height, c.h);
    EXPECT_EQ(head->fromh, c.fromh);
    EXPECT_EQ(head->distef, 8 * c.u);
    EXPECT_EQ(head->picture->getwi(), c.w);
    EXPECT_EQ(head->picture->gethi(), c.h);
    // The scaled copy's own extents agree with the base image's.
    EXPECT_EQ(head->gettop(s), c.top);
  }
  // Ten times 0.7f is 7.0f in single precision: the copy is 7 wide, not 6.
  mabo::PtrTo<NoteImage> ten(blackimage(&sys, 10, 10, 40, 0));
  mabo::PtrTo<NoteImage> copy(ten->makescaled(28));
  EXPECT_EQ(copy->width, 7);
}

TEST_F(CommittedGlyphs, AGlyphDrawnWithAndShowsItsDarkPixelsOnWhite) {
  NoteViewOpts o = sized(4);
  o.setimages(base);
  o.makeimages();
  NoteImage* head = o.getimages()->nota4;
  HCanvas dev(40, 100, true);
  for (Color& p : dev.pixels) p = WHITE;
  auto at = [&](int x, int y) { return dev.pixels[y * 40 + x]; };
  Canvas row(dev.canvas(), 0, 0);
  head->draw(Canvas(row, 12, 8), o);  // the head 8 pixels (two steps) below the middle line
  // Unscaled: the anchor row lands on midy + 8 = 56.
  EXPECT_EQ(dev.log.last(), "picture 10x9 at 12,52 src 0,0,9,8 and 0");
  int dark = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 40; ++x) {
      Color want = x >= 12 && x < 22 && y >= 52 && y < 61 ? hpicture(head)->pixel(x - 12, y - 52) : WHITE;
      ASSERT_EQ(at(x, y), want) << x << "," << y;
      dark += want == 0;
    }
  EXPECT_GT(dark, 40);

  // Marks add up: a second head over the first leaves the union dark.
  head->draw(Canvas(row, 13, 8), o);
  for (int y = 52; y < 61; ++y)
    for (int x = 12; x < 23; ++x)
      if (hpicture(head)->pixel(x - 12, y - 52) == 0 || hpicture(head)->pixel(x - 13, y - 52) == 0) {
        ASSERT_EQ(at(x, y), Color(0)) << x << "," << y;
      }
}

TEST(NoteImage, DrawMovesUpByTheAnchorScalesThenMovesDownByTheMiddleLine) {
  awh::HSystem sys;
  // distef 40, anchor row 20, 30 x 60, at staffhi 32: factor 0.8.
  mabo::PtrTo<NoteImage> image(blackimage(&sys, 30, 60, 40, 20));
  NoteViewOpts o = sized(4);
  EXPECT_EQ(image->gettop(o), -16);
  EXPECT_EQ(image->getbottom(o), 32);
  HCanvas dev(200, 200);
  Canvas c(dev.canvas(), 5, 0);
  image->draw(c, o);
  // (0, -16)-(23, 31), then 48 lower, then the canvas origin.
  EXPECT_EQ(dev.log.last(), "stretch 30x60 dst 5,32,28,79 src 0,0,29,59 and 0");
  image->drawstretched(c, 50, o);
  EXPECT_EQ(dev.log.last(), "stretch 30x60 dst 5,32,55,79 src 0,0,29,59 and 0");
  // Made for this staff height it is copied, at the scaled rectangle's corner.
  image->distef = 32;
  image->draw(c, o);
  EXPECT_EQ(dev.log.last(), "picture 30x60 at 5,28 src 0,0,29,59 and 0");
}

TEST(NoteImage, AReferenceDistanceOfZeroOrBelowScalesByOne) {
  awh::HSystem sys;
  NoteViewOpts o = sized(4);
  for (int distef : {0, -5}) {
    SCOPED_TRACE(distef);
    mabo::PtrTo<NoteImage> image(blackimage(&sys, 6, 10, distef, 3));
    EXPECT_EQ(image->gettop(o), -3);
    EXPECT_EQ(image->getbottom(o), 7);
    HCanvas dev(100, 100);
    image->draw(dev.canvas(), o);
    EXPECT_EQ(dev.log.last(), "stretch 6x10 dst 0,45,5,54 src 0,0,5,9 and 0");
    image->drawstretched(dev.canvas(), 20, o);
    EXPECT_EQ(dev.log.last(), "stretch 6x10 dst 0,45,20,54 src 0,0,5,9 and 0");
    mabo::PtrTo<NoteImage> copy(image->makescaled(32));
    EXPECT_EQ(copy->width, 6);
    EXPECT_EQ(copy->height, 10);
    EXPECT_EQ(copy->fromh, 3);
    EXPECT_EQ(copy->distef, 32);
    EXPECT_EQ(pixelsof(copy.get()), pixelsof(image.get()));
  }
}

TEST(NoteImages, StaffLinesAndTheLookupTables) {
  HCanvas dev(300, 300);
  NoteViewOpts o = sized(4);
  drawstafflines(Canvas(dev.canvas(), 0, 96), o, 120);
  EXPECT_EQ(dev.logtext(),
            "fg 00000000\npenwi 1\n"
            "line 0,128,120,128\nline 0,136,120,136\nline 0,144,120,144\n"
            "line 0,152,120,152\nline 0,160,120,160\n");

  awh::HSystem sys;
  mabo::RefTo<NoteImages> set(new NoteImages(&sys));
  set->load(committedindex());
  EXPECT_EQ(set->getposuvkaimage(1), set->krizek);
  EXPECT_EQ(set->getposuvkaimage(2), set->becko);
  EXPECT_EQ(set->getposuvkaimage(3), set->odrazka);
  EXPECT_EQ(set->gettaktimage(1), set->takt44);
  EXPECT_EQ(set->gettaktimage(2), set->takt34);
  EXPECT_EQ(set->gettaktimage(3), set->takt24);
  EXPECT_EQ(set->gettaktimage(4), set->takt68);
  for (int other : {0, 4, -1, 100}) EXPECT_EQ(set->getposuvkaimage(other), nullptr) << other;
  for (int other : {0, 5, -1}) EXPECT_EQ(set->gettaktimage(other), nullptr) << other;
  EXPECT_EQ(set->findimage("nothing"), nullptr);
}

// ---- index files made for the test ----------------------------------------

namespace {

class IndexVariants : public testing::Test {
 protected:
  void SetUp() override {
    dir = mabotest::freshfolder("glyphindex");
    // Two small pictures told apart by their width.
    mabotest::putfile(dir.join("one.hpic"), "HPIC 1 1 24\n00000000\n");
    mabotest::putfile(dir.join("two.hpic"), "HPIC 2 1 24\n00000000 00ffffff\n");
  }
  // An index whose "images" element holds the given element lines.
  string write(const std::string& images, const char* file = "index.xml") {
    mabo::sFile path = dir.join(file);
    mabotest::putfile(path, "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\n<any>\n<images>\n" + images +
                                "</images>\n</any>\n");
    return path.getpath();
  }
  // Elements for the slots from..to-1 in reverse order, each with an
  // element name of its own.
  static std::string slots(int from = 0, int to = NoteImages::SLOTCOUNT) {
    std::string r;
    for (int i = to - 1; i >= from; --i)
      r += "<g" + std::to_string(i) + " name=\"" + NoteImages::slotname(i) +
           "\" distef=\"32\" fromh=\"1\" file=\"one.hpic\"/>\n";
    return r;
  }
  std::string loaderror(const string& path) {
    try {
      set->load(path);
    } catch (const mabo::MException& e) {
      return e.getmessage().cstr();
    } catch (const mabo::XError& e) {
      return e.getmessage().cstr();
    }
    return "no error";
  }
  awh::HSystem sys;
  mabo::RefTo<NoteImages> set = new NoteImages(&sys);
  mabo::sFile dir;
};

}  // namespace

TEST_F(IndexVariants, AnyOrderAnyElementNameExtrasAndTheFirstOfTwoNames) {
  std::string extra = "<extra name=\"tecka\" distef=\"16\" fromh=\"-2\" file=\"two.hpic\"/>\n"
                      "<other name=\"legato\" distef=\"32\" file=\"two.hpic\"/>\n"
                      "<bare file=\"one.hpic\"/>\n";
  set->load(write(slots() + extra));
  ASSERT_EQ(set->images.count(), NoteImages::SLOTCOUNT + 3);
  EXPECT_EQ(set->tecka, set->images[NoteImages::SLOTCOUNT - 1 - 7]);
  EXPECT_EQ(set->tecka->width, 1);  // the first "tecka" in document order
  EXPECT_EQ(set->ligdown, set->images[0]);
  EXPECT_EQ(set->houslovy_klic->fromh, 1);
  NoteImage* bare = set->images.last();
  EXPECT_EQ(bare->name, "");
  EXPECT_EQ(bare->distef, 0);
  EXPECT_EQ(bare->fromh, 0);
  // Extras are scaled along with the rest; the nameless one too.
  NoteViewOpts o;
  o.setsize(2);
  o.setimages(set);
  o.makeimages();
  NoteImages* scaled = o.getimages();
  ASSERT_EQ(scaled->images.count(), set->images.count());
  EXPECT_EQ(scaled->findimage("legato")->width, 1);
  EXPECT_EQ(scaled->images.last()->distef, 16);
  EXPECT_EQ(scaled->tecka->width, 0);  // 1 x 0.5
}

TEST_F(IndexVariants, MissingFilesAndNamesAreErrors) {
  string none = dir.join("none.xml").getpath();
  EXPECT_EQ(loaderror(none), std::string("XML load error:file not found:") + none.cstr());
  EXPECT_EQ(set->images.count(), 0);
  EXPECT_EQ(set->houslovy_klic, nullptr);

  // No "images" element: nothing is loaded and the first slot is missing.
  mabotest::putfile(dir.join("empty.xml"), "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\n<root><other/></root>");
  EXPECT_EQ(loaderror(dir.join("empty.xml").getpath()), "Image not found:houslovy_klic");

  // Without "ligup" the slots before it are bound, the ones after it not.
  std::string withoutligup = slots(0, 20) + slots(21);
  set = new NoteImages(&sys);
  EXPECT_EQ(loaderror(write(withoutligup)), "Image not found:ligup");
  EXPECT_NE(set->houslovy_klic, nullptr);
  EXPECT_NE(set->takt68, nullptr);
  EXPECT_EQ(set->ligup, nullptr);
  EXPECT_EQ(set->ligdown, nullptr);

  // A bitmap file that is missing: its error, the images before it kept.
  set = new NoteImages(&sys);
  std::string broken = slots(0, 3) + "<image name=\"x\" file=\"missing.bmp\"/>\n" + slots(3);
  std::string message = loaderror(write(broken));
  EXPECT_EQ(message.rfind("Cannot open file for read:", 0), 0u) << message;
  EXPECT_EQ(set->images.count(), 3);
}
