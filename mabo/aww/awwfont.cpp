/*
 * Converts font descriptions between the narrow LOGFONTA record, whose face name is in
 * Windows-1250, and the wide LOGFONTW the GDI calls take, and implements WinFont and awwFont on
 * top of them. Every change an awwFont makes copies its current description, edits the copy and
 * passes it to resolve. resolve looks the copy up in the system's font cache by hash and then byte
 * comparison, and makes a new WinFont only when nothing matches. A WinFont enters its manager when
 * built and leaves it when destroyed, and it creates its GDI handle on first use.
 */
#include "mabo/aww/awwfont.h"

#include <cstring>

#include "mabo/aww/awwcanvas.h"
#include "mabo/aww/awwsystem.h"
#include "mabo/com/cp1250.h"
#include "mabo/com/utils.h"

namespace aww {

using mabo::string;

// The whole field is zeroed first, so a cut name stays terminated and the bytes after it are
// equal; records are matched byte for byte, so stray bytes would keep equal fonts apart.
void setfacename(LOGFONTA& d, const char* name) {
  std::memset(d.lfFaceName, 0, sizeof d.lfFaceName);
  if (!name) return;
  size_t n = std::strlen(name);
  if (n > sizeof d.lfFaceName - 1) n = sizeof d.lfFaceName - 1;
  std::memcpy(d.lfFaceName, name, n);
}

namespace {

// The face name of the record, which may lack its terminator.
string facename(const LOGFONTA& d) { return string(d.lfFaceName, int(strnlen(d.lfFaceName, sizeof d.lfFaceName))); }

// Copies every field except the face name, whose character width differs between the two records;
// the template serves both directions.
template <class A, class B>
void copymetrics(A& to, const B& from) {
  to.lfHeight = from.lfHeight;
  to.lfWidth = from.lfWidth;
  to.lfEscapement = from.lfEscapement;
  to.lfOrientation = from.lfOrientation;
  to.lfWeight = from.lfWeight;
  to.lfItalic = from.lfItalic;
  to.lfUnderline = from.lfUnderline;
  to.lfStrikeOut = from.lfStrikeOut;
  to.lfCharSet = from.lfCharSet;
  to.lfOutPrecision = from.lfOutPrecision;
  to.lfClipPrecision = from.lfClipPrecision;
  to.lfQuality = from.lfQuality;
  to.lfPitchAndFamily = from.lfPitchAndFamily;
}

}  // namespace

// The memset leaves zeros after the copied name, which terminate it when it is shorter than the
// field.
LOGFONTW widefont(const LOGFONTA& d) {
  LOGFONTW w;
  std::memset(&w, 0, sizeof w);
  copymetrics(w, d);
  std::wstring name = mabo::cp1250towide(facename(d).cstr());
  std::memcpy(w.lfFaceName, name.c_str(), name.size() * sizeof(wchar_t));
  return w;
}

// The count stops at LF_FACESIZE because a wide name may fill the field without a terminator;
// setfacename then cuts the converted name to fit.
LOGFONTA narrowfont(const LOGFONTW& w) {
  LOGFONTA d;
  std::memset(&d, 0, sizeof d);
  copymetrics(d, w);
  size_t n = 0;
  while (n < LF_FACESIZE && w.lfFaceName[n]) ++n;
  setfacename(d, mabo::widetocp1250(w.lfFaceName, int(n)).cstr());
  return d;
}

// ---- WinFont ---------------------------------------------------------------

WinFont::WinFont(WinFontMan* manager, const LOGFONTA& desc) : logfont(desc), manager(manager), owned(true) {
  // The hash covers the whole record, like the one resolve computes, so find can compare hashes
  // before comparing bytes.
  hash = mabo::xorhash(&logfont, sizeof logfont);
  if (manager) manager->add(this);
}

// Not owned: the destructor leaves the handle alone and gethandle never replaces it. If GetObjectW
// fails, the description comes from the zeroed record.
WinFont::WinFont(WinFontMan* manager, HFONT handle) : manager(manager), owned(false), font(handle) {
  LOGFONTW w;
  std::memset(&w, 0, sizeof w);
  GetObjectW(handle, sizeof w, &w);
  logfont = narrowfont(w);
  hash = mabo::xorhash(&logfont, sizeof logfont);
  if (manager) manager->add(this);
}

// The font leaves the cache before its handle goes, so find never returns a font that is being
// destroyed.
WinFont::~WinFont() {
  if (manager) manager->remove(this);
  if (owned && font) DeleteObject(font);
}

bool WinFont::matches(const LOGFONTA& desc) const { return std::memcmp(&logfont, &desc, sizeof desc) == 0; }

// A failed creation leaves the handle null, and the next call tries again.
HFONT WinFont::gethandle() {
  if (!font && owned) {
    LOGFONTW w = widefont(logfont);
    font = CreateFontIndirectW(&w);
  }
  return font;
}

// ---- awwFont ---------------------------------------------------------------

awwFont::awwFont(WinFont* desc, awwSystem* system)
    : system(system), resolution(system ? system->ppiy : 96), font(desc) {}

// A static zeroed record lets callers always read a valid reference.
const LOGFONTA& awwFont::desc() const {
  static const LOGFONTA none = {};
  return font ? font->logfont : none;
}

// Without a system there is no cache, and each change makes a new WinFont that nothing shares.
void awwFont::resolve(const LOGFONTA& d) {
  WinFontMan* cache = system ? &system->fonts : nullptr;
  unsigned hash = mabo::xorhash(&d, sizeof d);
  WinFont* found = cache ? cache->find(d, hash) : nullptr;
  // The reference moves: the new one is taken before the old one goes.
  font = found ? found : new WinFont(cache, d);
}

HFONT awwFont::handle() { return font ? font->gethandle() : nullptr; }

int awwFont::gethi() {
  HDC dc = keptdc();
  return dc ? textheight(dc, handle()) : 0;
}

int awwFont::getwi(const string& text) {
  HDC dc = keptdc();
  SIZE s = {0, 0};
  if (dc) textextent(dc, handle(), text, s);
  return s.cx;
}

int awwFont::gethi(aws::RealCanvas* device) {
  awwCanvas* c = gdicanvas(device);
  return c ? textheight(c->getdc(), handle()) : 0;
}

int awwFont::getwi(aws::RealCanvas* device, const string& text) {
  awwCanvas* c = gdicanvas(device);
  SIZE s = {0, 0};
  if (c) textextent(c->getdc(), handle(), text, s);
  return s.cx;
}

// Heights are stored negative: lfHeight -16 at 96 dpi gives -MulDiv(-16, 72, 96) = 12 points.
int awwFont::getsize() { return -MulDiv(desc().lfHeight, 72, resolution); }

// 12 points at 96 dpi gives -MulDiv(12, 96, 72) = -16; a zero width lets GDI pick the width that
// fits the height.
void awwFont::setsize(int points) {
  LOGFONTA d = desc();
  d.lfHeight = -MulDiv(points, resolution, 72);
  d.lfWidth = 0;
  resolve(d);
}

string awwFont::getname() { return facename(desc()); }

void awwFont::setname(const string& name) {
  LOGFONTA d = desc();
  setfacename(d, name.cstr());
  resolve(d);
}

// Storing exactly 1 or 0 keeps descriptions with the same flags byte-equal, so they share a cache
// entry.
void awwFont::setflag(BYTE LOGFONTA::*field, bool on) {
  LOGFONTA d = desc();
  d.*field = on ? 1 : 0;
  resolve(d);
}

void awwFont::setunderline(bool on) { setflag(&LOGFONTA::lfUnderline, on); }

// getbold tests for at least FW_BOLD, so a semibold weight reads as not bold.
void awwFont::setbold(bool on) {
  LOGFONTA d = desc();
  d.lfWeight = on ? FW_BOLD : FW_NORMAL;
  resolve(d);
}

void awwFont::setitalic(bool on) { setflag(&LOGFONTA::lfItalic, on); }

void awwFont::setstrikeout(bool on) { setflag(&LOGFONTA::lfStrikeOut, on); }

void awwFont::assign(aws::Font* other) {
  awwFont* o = dynamic_cast<awwFont*>(other);
  if (!o || o == this) return;
  font = o->font;
  color = o->color;
  resolution = o->resolution;
}

aws::Font* awwFont::clone() {
  awwFont* f = new awwFont(nullptr, system);
  f->assign(this);
  return f;
}

// Example: -16 going from 96 to 120 dpi gives -20; -13 gives -16.25, truncated to -16.
void awwFont::rescale(int newresolution) {
  LOGFONTA d = desc();
  d.lfHeight = aws::truncint(double(d.lfHeight) * newresolution / resolution);
  d.lfWidth = 0;
  resolution = newresolution;
  resolve(d);
}

// Virtual, so a subclass can answer without showing the dialog.
bool awwFont::choosefont(CHOOSEFONTW& record) { return ChooseFontW(&record) != 0; }

// The dialog starts on the current description; on cancel neither the description nor the colour
// changes.
bool awwFont::edit() {
  LOGFONTW chosen = widefont(desc());
  CHOOSEFONTW cf;
  std::memset(&cf, 0, sizeof cf);
  cf.lStructSize = sizeof cf;
  cf.hwndOwner = system ? system->dialogowner() : nullptr;
  cf.lpLogFont = &chosen;
  cf.rgbColors = COLORREF(color);
  cf.Flags = CF_EFFECTS | CF_INITTOLOGFONTSTRUCT | CF_BOTH;
  if (!choosefont(cf)) return false;
  resolve(narrowfont(chosen));
  color = Color(cf.rgbColors);
  return true;
}

}  // namespace aww
