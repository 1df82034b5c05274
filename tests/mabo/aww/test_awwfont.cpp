// Win32 fonts: shared descriptions and handles through the font cache,
// sizes in points at a resolution, the style flags, the stock fonts, the
// font dialog's record and answers, and measuring in Windows-1250.
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <memory>
#include <vector>

#include "mabo/aws/headless/hgraphics.h"
#include "mabo/aww/awwcanvas.h"
#include "mabo/aww/awwfont.h"
#include "mabo/aww/awwsystem.h"
#include "mabo/com/cp1250.h"
#include "support/testsupport.h"
#include "tests/mabo/aww/gdisupport.h"

using aww::awwFont;
using aww::WinFont;
using mabo::PtrTo;
using mabo::string;

namespace {

// make keeps each font in the vector, which deletes them with the fixture, and fixes the
// resolution at 96 so points map predictably: 12 points is 12 x 96 / 72 = 16 pixels.
class Fonts : public testing::Test {
 protected:
  awwFont* make() {
    fonts.push_back(std::unique_ptr<awwFont>(static_cast<awwFont*>(sys.createfont())));
    fonts.back()->resolution = 96;
    return fonts.back().get();
  }
  aww::awwSystem sys;
  std::vector<std::unique_ptr<awwFont>> fonts;
};

// Two fonts with the same name, size and italic settle on one cache entry and so on one GDI
// handle.
TEST_F(Fonts, EqualDescriptionsShareOneHandle) {
  awwFont* a = make();
  awwFont* b = make();
  for (awwFont* f : {a, b}) {
    f->setname(string("Arial"));
    f->setsize(14);
    f->setitalic(true);
  }
  EXPECT_EQ(a->font.get(), b->font.get());
  EXPECT_EQ(a->handle(), b->handle());
  HFONT shared = a->handle();
  b->setbold(true);
  EXPECT_NE(a->handle(), b->handle());
  EXPECT_FALSE(a->getbold());
  EXPECT_TRUE(b->getbold());
  // Making b bold moves only b to a new entry; a keeps the handle the two shared.
  EXPECT_EQ(a->handle(), shared);
  // A change that leaves the description as it was keeps its entry.
  WinFont* before = a->font.get();
  a->setitalic(true);
  EXPECT_EQ(a->font.get(), before);
}

TEST_F(Fonts, AHandleGoesWithItsLastUserUnlessItIsAStockFont) {
  // Size 31 is a description no other font has, so the cache grows by exactly one.
  int cached = sys.fonts.count();
  awwFont* f = make();
  f->setsize(31);
  EXPECT_EQ(sys.fonts.count(), cached + 1);
  HFONT h = f->handle();
  EXPECT_EQ(GetObjectType(h), DWORD(OBJ_FONT));
  PtrTo<aws::Font> copy(f->clone());
  fonts.clear();
  EXPECT_EQ(GetObjectType(h), DWORD(OBJ_FONT)) << "the clone still uses it";
  copy = nullptr;
  // Once the clone, the last user, is gone, the handle is deleted, so GetObjectType returns 0 for
  // it, and the cache is back to its count.
  EXPECT_EQ(GetObjectType(h), DWORD(0));
  EXPECT_EQ(sys.fonts.count(), cached);

  HFONT stock = static_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT));
  {
    mabo::RefTo<WinFont> w(new WinFont(&sys.fonts, stock));
    // A wrapped stock handle is marked not owned, so releasing the wrapper leaves the stock font
    // alive, as the check after the block shows.
    EXPECT_FALSE(w->owned);
    EXPECT_EQ(w->gethandle(), stock);
  }
  EXPECT_EQ(GetObjectType(stock), DWORD(OBJ_FONT));
}

TEST_F(Fonts, TheStockFontsAreTheSystemsAndNewFontsStartOnTheVariableOne) {
  aws::Font* var = sys.getsystemfont(true);
  aws::Font* fixed = sys.getsystemfont(false);
  EXPECT_NE(var, fixed);
  // Asking again returns the same object, not a new font.
  EXPECT_EQ(sys.getsystemfont(true), var);
  EXPECT_EQ(static_cast<awwFont*>(var)->handle(), GetStockObject(ANSI_VAR_FONT));
  EXPECT_EQ(static_cast<awwFont*>(fixed)->handle(), GetStockObject(ANSI_FIXED_FONT));
  awwFont* a = make();
  awwFont* b = make();
  EXPECT_NE(a, b);
  EXPECT_EQ(a->handle(), GetStockObject(ANSI_VAR_FONT));
  // Set back to exactly the stock description, a font shares it again.
  a->setunderline(true);
  EXPECT_NE(a->font.get(), sys.varfont->font.get());
  a->setunderline(false);
  EXPECT_EQ(a->font.get(), sys.varfont->font.get());
}

TEST_F(Fonts, SizesArePointsAtTheResolution) {
  awwFont* f = make();
  f->setsize(12);
  // A negative height asks for the character height in pixels: 12 points at 96 gives -16, with no
  // fixed width.
  EXPECT_EQ(f->desc().lfHeight, -16);
  EXPECT_EQ(f->desc().lfWidth, 0);
  for (int points : {12, 10, 8, 11, 24}) {
    f->setsize(points);
    EXPECT_EQ(f->getsize(), points);
  }
  f->setsize(11);
  // 11 x 96 / 72 = 14.67 is stored as -15, and getsize still reads 11 points back from it.
  EXPECT_EQ(f->desc().lfHeight, -15);
  // Rescaling truncates toward zero: -15 x 300 / 96 = -46.875.
  f->rescale(300);
  EXPECT_EQ(f->desc().lfHeight, -46);
  EXPECT_EQ(f->resolution, 300);
  EXPECT_EQ(f->getsize(), 11);
}

TEST_F(Fonts, StyleFlagsAndWeights) {
  awwFont* f = make();
  f->setbold(true);
  EXPECT_EQ(f->desc().lfWeight, 700);
  f->setbold(false);
  EXPECT_EQ(f->desc().lfWeight, 400);
  for (int weight : {600, 699, 700, 800}) {
    LOGFONTA d = f->desc();
    d.lfWeight = weight;
    // resolve takes a whole description; bold reads back only for weights of 700 and above.
    f->resolve(d);
    EXPECT_EQ(f->getbold(), weight >= 700) << weight;
  }
  // Member pointers let one loop check the three flags alike; each stores 1 in its byte when set.
  struct Case {
    const char* what;
    void (awwFont::*set)(bool);
    bool (awwFont::*get)();
    BYTE LOGFONTA::*field;
  } cases[] = {{"underline", &awwFont::setunderline, &awwFont::getunderline, &LOGFONTA::lfUnderline},
               {"italic", &awwFont::setitalic, &awwFont::getitalic, &LOGFONTA::lfItalic},
               {"strikeout", &awwFont::setstrikeout, &awwFont::getstrikeout, &LOGFONTA::lfStrikeOut}};
  for (const Case& k : cases) {
    (f->*k.set)(true);
    EXPECT_TRUE((f->*k.get)()) << k.what;
    EXPECT_EQ(f->desc().*k.field, 1) << k.what;
    (f->*k.set)(false);
    EXPECT_FALSE((f->*k.get)()) << k.what;
  }
}

TEST_F(Fonts, FaceNamesAreClearedAndCut) {
  awwFont* f = make();
  f->setname(string("Times New Roman"));
  f->setname(string("Arial"));
  EXPECT_EQ(f->getname(), "Arial");
  const LOGFONTA& d = f->desc();
  // Every byte after Arial is zero, so the shorter name keeps no tail of the longer one before it.
  for (size_t i = 5; i < sizeof d.lfFaceName; ++i) ASSERT_EQ(d.lfFaceName[i], 0) << i;
  f->setname(string("An extraordinarily long face name of forty"));
  // The face name field holds 32 bytes, so 31 characters remain, with room for the zero.
  EXPECT_EQ(f->getname(), "An extraordinarily long face na");
  EXPECT_EQ(f->getname().length(), 31);
  // Windows-1250 crosses to the wide font and back.
  f->setname(string("\x8a\xe8"));
  // widefont converts the face name from Windows-1250 and narrowfont converts it back, so the two
  // bytes survive the round trip.
  LOGFONTW w = aww::widefont(f->desc());
  EXPECT_EQ(std::wstring(w.lfFaceName), L"\u0160\u010d");
  EXPECT_EQ(string(aww::narrowfont(w).lfFaceName), "\x8a\xe8");
}

TEST_F(Fonts, AssignTakesOnlyWin32Fonts) {
  awwFont* a = make();
  awwFont* b = make();
  b->setsize(20);
  b->setcolor(0x123456);
  b->resolution = 120;
  a->assign(b);
  // From another Win32 font, assign shares its cache entry and copies colour and resolution.
  EXPECT_EQ(a->font.get(), b->font.get());
  EXPECT_EQ(a->getcolor(), Color(0x123456));
  EXPECT_EQ(a->resolution, 120);
  awh::HFont other;
  other.setsize(40);
  other.setcolor(0xff);
  WinFont* before = a->font.get();
  // A font of another system, here the headless one, is ignored: both entry and colour stay.
  a->assign(&other);
  EXPECT_EQ(a->font.get(), before);
  EXPECT_EQ(a->getcolor(), Color(0x123456));
  PtrTo<aws::Font> c(a->clone());
  EXPECT_EQ(static_cast<awwFont*>(c.get())->font.get(), before);
}

TEST_F(Fonts, MeasuringInWindows1250OnTheScreenAndOnGdiCanvases) {
  awwFont* f = make();
  f->setname(string("Arial"));
  f->setsize(16);
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, f->handle());
  SIZE s = {};
  GetTextExtentPoint32W(screen, L"\u010d\u0161W", 3, &s);
  TEXTMETRICW tm = {};
  GetTextMetricsW(screen, &tm);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  // The reference width and height come from the screen DC through the wide API; getwi converts
  // the Windows-1250 bytes to the same characters first.
  EXPECT_EQ(f->getwi(string("\xe8\x9aW")), s.cx);
  EXPECT_EQ(f->gethi(), tm.tmHeight);
  // Without a canvas every font measures on one kept DC, which keeps its
  // own font between measurements.
  HDC kept = aww::keptdc();
  ASSERT_NE(kept, nullptr);
  HGDIOBJ keptfont = GetCurrentObject(kept, OBJ_FONT);
  long dcs = aww::drawcounts.memorydcs;
  awwFont* small = make();
  small->setname(string("Arial"));
  small->setsize(8);
  for (int i = 0; i < 20; ++i) {
    EXPECT_LT(small->gethi(), f->gethi());
    EXPECT_LT(small->getwi(string("W")), f->getwi(string("W")));
  }
  // Twenty rounds of measuring create no memory DC, since the kept one is reused each time.
  EXPECT_EQ(aww::drawcounts.memorydcs, dcs);
  EXPECT_EQ(aww::keptdc(), kept);
  EXPECT_EQ(GetCurrentObject(kept, OBJ_FONT), keptfont) << "the kept DC's font is put back";

  mabotest::MemDC m;
  HGDIOBJ font0 = GetCurrentObject(m.dc, OBJ_FONT);
  aww::awwCanvas c(m.dc);
  // On a GDI canvas the result matches the screen, and the canvas's DC gets its font back.
  EXPECT_EQ(f->getwi(&c, string("\xe8\x9aW")), s.cx);
  EXPECT_EQ(f->gethi(&c), tm.tmHeight);
  EXPECT_EQ(GetCurrentObject(m.dc, OBJ_FONT), font0) << "the canvas's font is put back";
  aws::MetaCanvas recording;
  // A recording canvas has no DC to measure on and gives 0.
  EXPECT_EQ(f->gethi(&recording), 0);
  EXPECT_EQ(f->getwi(&recording, string("W")), 0);
}

// A font whose dialog answers as the test says.
class DialogFont : public awwFont {
 public:
  using awwFont::awwFont;
  // Records what it was given; when answering, puts Courier New and a new colour into the record
  // as a confirmed dialog would.
  bool choosefont(CHOOSEFONTW& r) override {
    seen = r;
    seenface = r.lpLogFont->lfFaceName;
    if (!answer) return false;
    std::wcscpy(r.lpLogFont->lfFaceName, L"Courier New");
    r.rgbColors = 0x00ff00;
    return true;
  }
  bool answer = false;
  CHOOSEFONTW seen = {};
  std::wstring seenface;
};

TEST_F(Fonts, TheFontDialogChangesNothingWhenCancelled) {
  // Built on the variable font's entry, where every new font starts.
  DialogFont f(sys.varfont->font, &sys);
  f.setname(string("Arial"));
  f.setsize(12);
  f.setcolor(0xff);
  WinFont* before = f.font.get();
  EXPECT_FALSE(f.edit());
  EXPECT_EQ(f.seen.lStructSize, DWORD(sizeof(CHOOSEFONTW)));
  EXPECT_EQ(f.seen.hwndOwner, sys.appwindow);  // no window to block yet
  EXPECT_EQ(f.seen.Flags, DWORD(CF_EFFECTS | CF_INITTOLOGFONTSTRUCT | CF_BOTH));
  // The dialog opens on the font's colour and face, with flags for effects and for starting from
  // the given description.
  EXPECT_EQ(f.seen.rgbColors, COLORREF(0xff));
  EXPECT_EQ(f.seenface, L"Arial");
  EXPECT_EQ(f.font.get(), before);
  EXPECT_EQ(f.getcolor(), Color(0xff));

  f.answer = true;
  EXPECT_TRUE(f.edit());
  EXPECT_EQ(f.getname(), "Courier New");
  // The answer changes face and colour; the size, untouched in the record, stays 12 points.
  EXPECT_EQ(f.getsize(), 12);
  EXPECT_EQ(f.getcolor(), Color(0x00ff00));
}

TEST(FontCache, TheLastEntryTakesThePlaceOfOneThatLeaves) {
  aww::WinFontMan cache;
  LOGFONTA d = {};
  mabo::RefTo<WinFont> a(new WinFont(&cache, d));
  d.lfHeight = 1;
  mabo::RefTo<WinFont> b(new WinFont(&cache, d));
  d.lfHeight = 2;
  mabo::RefTo<WinFont> c(new WinFont(&cache, d));
  // Each distinct height makes its own entry.
  EXPECT_EQ(cache.count(), 3);
  a = nullptr;
  EXPECT_EQ(cache.count(), 2);
  EXPECT_EQ(cache.find(d, c->hash), c.get());
  d.lfHeight = 1;
  EXPECT_EQ(cache.find(d, b->hash), b.get());
  // A different hash finds nothing even though the description matches.
  EXPECT_EQ(cache.find(d, b->hash ^ 1), nullptr) << "the hash is compared first";
  // Entries outliving their cache leave nothing behind.
  mabo::RefTo<WinFont> late;
  {
    aww::WinFontMan gone;
    late = new WinFont(&gone, d);
  }
  // The cache cleared the entry's back pointer when it was destroyed, so the entry points at
  // nothing gone.
  EXPECT_EQ(late->manager, nullptr);
}

}  // namespace
