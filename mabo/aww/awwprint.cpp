/*
 * Keeps printer settings as an 8-bit DEVMODE byte block and converts it to and from the wide block
 * that the system calls take. It also stores the block in XML as a length-prefixed hex dump.
 * PrintCalls routes the page dialog, printer opening, document properties and DC creation through
 * a replaceable object that falls back to the system calls. awwPrinter opens a printer lazily,
 * from stored settings when it has them and otherwise from the system default, lets the driver
 * complete the block, and reads page metrics from an information context. begindoc creates a print
 * DC and starts a job; beginpage and endpage bracket pages, and enddoc ends the job. reset cancels
 * a running job and returns to screen resolution. awwPrintDriver lists local printer names.
 */
#include "mabo/aww/awwprint.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "mabo/aww/awwdialogs.h"
#include "mabo/aww/awwfont.h"
#include "mabo/aww/awwsystem.h"
#include "mabo/com/cp1250.h"
#include "mabo/com/hexstrm.h"
#include "mabo/com/xerror.h"

namespace aww {

namespace {

// The unit name given to raiseassert.
const char* const UNIT = "aww/awwprint";
// Inches per millimetre (1/25.4): 600 pixels per inch times this is about 23.62 pixels per
// millimetre.
const double PPMM = 0.039370078740157482516;

// Where the 8-bit and the wide DEVMODE differ: the device name (0..32 in
// the 8-bit block) and the form name (70..102) take two bytes a character.
const int NAMEEND = 32;
const int FORMAT = 70;
const int FORMEND = 102;
// The wide block's dmSize and dmDriverExtra.
const int WIDESIZEAT = 68;
// The 8-bit block's.
const int SIZEAT = 36;
// Smaller blocks hold no dmSize and dmDriverExtra; no driver answers more.
const int WIDEMIN = 72;
// Twice the largest 8-bit block, since the two name fields at most double in size.
const int WIDEMAX = 2 * DM_MAXSIZE;

// Offsets of the 8-bit block in the wide one, and back.
int wideat(int o) {
  // Worked offsets: 10 maps to 20, 40 to 72, 80 to 122 and 110 to 174; the name end 102 maps to
  // 166 and 103 to 167, so the ranges join.
  if (o <= NAMEEND) return 2 * o;
  if (o <= FORMAT) return o + NAMEEND;
  if (o <= FORMEND) return 2 * o - (FORMAT - NAMEEND);
  return o + 2 * NAMEEND;
}

// Inverts wideat: 20 gives 10, 72 gives 40, 122 gives 80 and 174 gives 110; an odd byte inside a
// name rounds down to its character.
int narrowat(int w) {
  if (w <= wideat(NAMEEND)) return w / 2;
  if (w <= wideat(FORMAT)) return w - NAMEEND;
  if (w <= wideat(FORMEND)) return (w + FORMAT - NAMEEND) / 2;
  return w - 2 * NAMEEND;
}

// Name bytes are 0..31 and 70..101; everything else keeps its single byte.
bool isname(int o) { return o < NAMEEND || (o >= FORMAT && o < FORMEND); }

// Reads a little-endian 16-bit value.
int word(const Bytes& b, int at) { return b[size_t(at)] | b[size_t(at) + 1] << 8; }
void setword(Bytes& b, int at, int v) {
  b[size_t(at)] = uint8_t(v);
  b[size_t(at) + 1] = uint8_t(v >> 8);
}

// An empty block gives null, so the calls get no DEVMODE at all.
DEVMODEW* asdevmode(Bytes& wide) { return wide.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(wide.data()); }

// Always TRUE: the job is never cancelled from here.
BOOL CALLBACK abortproc(HDC, int) { return TRUE; }

PrintCalls systemcalls;
// The calls in use; set replaces them and get reads them.
PrintCalls* current = &systemcalls;

// Bytes of a global block holding a wide DEVMODE, as many as it says it
// has and the block holds; empty when it cannot be locked.
Bytes globaldevmode(HGLOBAL block) {
  Bytes out;
  if (!block) return out;
  const auto* p = static_cast<const unsigned char*>(GlobalLock(block));
  if (!p) return out;
  size_t have = GlobalSize(block);
  // A smaller block has no dmSize and dmDriverExtra to read, and yields empty.
  if (have >= size_t(WIDEMIN)) {
    const auto* dm = reinterpret_cast<const DEVMODEW*>(p);
    // Capped at what the block holds: dmSize 220 and extra 100 in a 300-byte block give 300 bytes.
    out.assign(p, p + std::min(have, size_t(dm->dmSize) + dm->dmDriverExtra));
  }
  GlobalUnlock(block);
  return out;
}

void freeglobal(HGLOBAL& block) {
  if (block) GlobalFree(block);
  block = nullptr;
}

}  // namespace

// ---- the block in both forms ----

Bytes widedevmode(const Bytes& narrow) {
  // The block must reach dmSize and dmDriverExtra at bytes 36..39.
  if (narrow.size() < size_t(SIZEAT + 4)) return Bytes();
  int size = std::min(word(narrow, SIZEAT), int(narrow.size()));
  // Both values are clamped to the block: 200 bytes with dmSize 156 and extra 60 give extra 44.
  int extra = std::min(word(narrow, SIZEAT + 2), int(narrow.size()) - size);
  // The wide block is the widened fixed part plus the unchanged driver bytes: 156 gives
  // wideat(156) = 220, plus 44.
  Bytes wide(size_t(wideat(size) + extra), 0);
  for (int o = 0; o < size; ++o) {
    if (isname(o)) {
      // Each name byte is read as a code page 1250 character and written as one 16-bit character.
      wchar_t c = mabo::cp1250towide(reinterpret_cast<const char*>(&narrow[size_t(o)]), 1)[0];
      setword(wide, wideat(o), c);
    } else {
      wide[size_t(wideat(o))] = narrow[size_t(o)];
    }
  }
  // dmSize is rewritten to the wide size only when the fixed part reaches that field;
  // dmDriverExtra came across in the byte copy.
  if (size >= SIZEAT + 2) setword(wide, WIDESIZEAT, wideat(size));
  std::copy_n(narrow.begin() + size, extra, wide.begin() + wideat(size));
  return wide;
}

Bytes narrowdevmode(const Bytes& wide) {
  if (wide.size() < size_t(WIDEMIN)) return Bytes();
  int size = std::min(word(wide, WIDESIZEAT), int(wide.size()));
  int extra = std::min(word(wide, WIDESIZEAT + 2), int(wide.size()) - size);
  // The 8-bit fixed size: a wide dmSize of 220 gives 156.
  int nsize = narrowat(size);
  Bytes narrow(size_t(nsize + extra), 0);
  for (int o = 0; o < nsize; ++o) {
    int w = wideat(o);
    if (isname(o)) {
      // A name character whose second byte lies past the fixed part ends the conversion; the
      // remaining bytes stay zero.
      if (w + 1 >= size) break;
      wchar_t c = wchar_t(word(wide, w));
      narrow[size_t(o)] = uint8_t(mabo::widetocp1250(&c, 1).cstr()[0]);
    } else {
      narrow[size_t(o)] = wide[size_t(w)];
    }
  }
  // dmSize gets the 8-bit size; dmDriverExtra was copied unchanged with the other bytes.
  setword(narrow, SIZEAT, nsize);
  std::copy_n(wide.begin() + size, extra, narrow.begin() + nsize);
  return narrow;
}

std::wstring devicename(const Bytes& narrow) {
  // The name runs to the first zero byte within the 32-byte field, or the whole field without one.
  size_t n = std::min(narrow.size(), size_t(NAMEEND));
  const char* p = reinterpret_cast<const char*>(narrow.data());
  return mabo::cp1250towide(p, int(std::find(p, p + n, '\0') - p));
}

int orientation(const Bytes& narrow) {
  // A block too short to hold the orientation counts as portrait.
  return narrow.size() >= size_t(DM_MINSIZE) ? word(narrow, DM_ORIENTATION_AT) : DMORIENT_PORTRAIT;
}

// ---- settings in XML ----

void savesettings(mabo::XMLNode node, const Bytes& devmode) {
  // Clearing drops any earlier content, so the node holds only these settings.
  node.clear();
  node.setname("printer");
  mabo::XMLNode child = node.add("win32.devmode");
  node.setvar("orientation", orientation(devmode) == DMORIENT_PORTRAIT ? "portrait" : "landscape");
  if (devmode.empty()) {
    child.setvar("hexdump", "");
    return;
  }
  mabo::MEMHEXWRITE out(-1);
  uint32_t length = uint32_t(devmode.size());
  // The dump starts with the block length as four little-endian bytes.
  const uint8_t head[4] = {uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16), uint8_t(length >> 24)};
  out.writedata(head, 4);
  Bytes copy = devmode;
  // The dump always holds portrait; the real orientation lives in the node's attribute, which
  // loadsettings writes back.
  setword(copy, DM_ORIENTATION_AT, DMORIENT_PORTRAIT);
  out.writedata(copy.data(), int(copy.size()));
  child.setvar("hexdump", out.getstring());
}

Bytes loadsettings(mabo::XMLNode node) {
  mabo::string text = node.getsubnode("win32.devmode").getvarstring("hexdump");
  if (text.isempty()) return Bytes();
  // Counted reads: a short dump is dropped here, it raises nothing.
  mabo::HEXREAD in(text);
  uint8_t head[4];
  if (in.readdata(head, 4) != 4) return Bytes();
  uint32_t length = head[0] | uint32_t(head[1]) << 8 | uint32_t(head[2]) << 16 | uint32_t(head[3]) << 24;
  // A length outside the DEVMODE bounds is dropped.
  if (length < uint32_t(DM_MINSIZE) || length > uint32_t(DM_MAXSIZE)) return Bytes();
  Bytes block(length);
  uint8_t more;
  // The dump must hold exactly length bytes after the prefix; any byte more drops it too.
  if (in.readdata(block.data(), int(length)) != int(length) || in.readdata(&more, 1) != 0) return Bytes();
  int size = word(block, SIZEAT);
  // dmSize plus dmDriverExtra must equal the stored length, as in 156 + 44 = 200.
  if (size < DM_MINSIZE || uint32_t(size + word(block, SIZEAT + 2)) != length) return Bytes();
  setword(block, DM_ORIENTATION_AT,
          node.getvarstring("orientation") == "landscape" ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);
  return block;
}

// ---- the calls ----

PrintCalls* PrintCalls::get() { return current; }
// Null restores the system calls.
void PrintCalls::set(PrintCalls* calls) { current = calls ? calls : &systemcalls; }

Bytes PrintCalls::defaultdevmode() {
  PAGESETUPDLGW record;
  std::memset(&record, 0, sizeof record);
  record.lStructSize = sizeof record;
  // No warning box: the caller says "No printer available" itself.
  record.Flags = PSD_RETURNDEFAULT | PSD_NOWARNING;
  // No default printer, or a failed dialog, gives an empty block.
  if (!PageSetupDlgW(&record)) return Bytes();
  Bytes out = globaldevmode(record.hDevMode);
  // Both handles the dialog allocated belong to the caller and are freed here.
  freeglobal(record.hDevMode);
  freeglobal(record.hDevNames);
  return out;
}

HANDLE PrintCalls::openprinter(const std::wstring& name) {
  HANDLE printer = nullptr;
  // OpenPrinterW takes a non-const name pointer, so it gets a copy.
  std::wstring copy = name;
  return OpenPrinterW(copy.data(), &printer, nullptr) ? printer : nullptr;
}

void PrintCalls::closeprinter(HANDLE printer) { ClosePrinter(printer); }

LONG PrintCalls::documentproperties(HWND owner, HANDLE printer, const std::wstring& name, DEVMODEW* out, DEVMODEW* in,
                                    DWORD mode) {
  std::wstring copy = name;
  return DocumentPropertiesW(owner, printer, copy.data(), out, in, mode);
}

HDC PrintCalls::createic(const std::wstring& name, const DEVMODEW* devmode) {
  return CreateICW(nullptr, name.c_str(), nullptr, devmode);
}

HDC PrintCalls::createdc(const std::wstring& name, const DEVMODEW* devmode) {
  return CreateDCW(nullptr, name.c_str(), nullptr, devmode);
}

// ---- the printer ----

awwPrinter::awwPrinter(awwSystem* system)
    : Printer(system, system), pagecanvas(new awwPrintCanvas), infocanvas(new awwPrintCanvas), system(system) {
  // Until a printer is open, sizes and resolution are those of the screen.
  startstate();
}

awwPrinter::~awwPrinter() {
  // reset detaches the DCs from the canvases before they are destroyed.
  reset();
  pagecanvas.reset();
  infocanvas.reset();
}

void awwPrinter::startstate() {
  device.clear();
  printing = false;
  pagewi = pagehi = 0;
  resx = system->ppix;
  resy = system->ppiy;
  ppmmx = resx * PPMM;
  ppmmy = resy * PPMM;
  offsetx = offsety = paperwi = paperhi = 0;
}

aws::Printer::Margins awwPrinter::getmargins() {
  ensureprinter();
  // Hundredths of a millimetre from the paper's edge to pixels from the
  // printable page's edge; a margin inside the unprintable edge is none.
  auto topixels = [](LONG hundredths, int res, int edge) {
    // Example: 2000 hundredths (20 mm) at 600 per inch gives 2000*600/2540 = 472 pixels; with an
    // edge of 100 the margin is 372. The 64-bit product avoids overflow.
    return std::max(0, int(int64_t(hundredths) * res / 2540) - edge);
  };
  Margins m;
  m.left = topixels(margins.left, resx, offsetx);
  m.top = topixels(margins.top, resy, offsety);
  // The right and bottom edges are the unprintable strips beyond the printable page.
  m.right = topixels(margins.right, resx, paperwi - pagewi - offsetx);
  m.bottom = topixels(margins.bottom, resy, paperhi - pagehi - offsety);
  return m;
}

void awwPrinter::requireprinting(bool value, const char* func, int line) {
  if (printing != value) mabo::raiseassert(UNIT, func, line, "value==printing", &typeid(*this));
}

void awwPrinter::closeprinter() {
  if (printer) PrintCalls::get()->closeprinter(printer);
  printer = nullptr;
}

void awwPrinter::dropinfo() {
  if (!infodc) return;
  // The canvas lets go of the DC first, so it never holds a deleted handle.
  infocanvas->dc.attach(nullptr);
  DeleteDC(infodc);
  infodc = nullptr;
}

void awwPrinter::reset() {
  closeprinter();
  devmode.clear();
  if (printdc) {
    pagecanvas->dc.attach(nullptr);
    // A job left running is cancelled, not sent half done.
    if (printing) AbortDoc(printdc);
    DeleteDC(printdc);
    printdc = nullptr;
  }
  dropinfo();
  startstate();
}

void awwPrinter::ensureprinter() {
  // Stored settings win over the default; a failed open from them leaves printer null and raises
  // below.
  if (!printer) {
    if (!devmode.empty())
      openfromsettings();
    else
      opendefault();
  }
  if (!printer) throw aws::awsError("No printer available");
}

void awwPrinter::opendefault() {
  // reset clears everything first, so a failed default leaves no printer and no settings.
  reset();
  Bytes chosen = narrowdevmode(PrintCalls::get()->defaultdevmode());
  // A default block that will not convert to a usable 8-bit block means no printer.
  if (chosen.size() < size_t(DM_MINSIZE)) return;
  devmode = chosen;
  openfromsettings();
}

void awwPrinter::openfromsettings() {
  if (devmode.empty()) mabo::raiseassert(UNIT, "awwPrinter::openfromsettings", __LINE__, "devmode", &typeid(*this));
  PrintCalls* calls = PrintCalls::get();
  device = devicename(devmode);
  printer = calls->openprinter(device);
  // An unopenable name clears device, so the state shows no printer.
  if (!printer) {
    device.clear();
    return;
  }
  // The driver's own size of its settings; what the stored block has of
  // them goes in, the driver completes the rest.
  LONG size = calls->documentproperties(nullptr, printer, device, nullptr, nullptr, 0);
  // A size outside what a wide block can be closes the printer, which then counts as unavailable.
  if (size < WIDEMIN || size > WIDEMAX) {
    closeprinter();
    device.clear();
    return;
  }
  Bytes old = widedevmode(devmode);
  Bytes fresh(size_t(size), 0);
  // As much of the stored block as fits goes into the driver-sized buffer; a longer one is cut.
  std::copy_n(old.begin(), std::min(old.size(), fresh.size()), fresh.begin());
  // If the stored block did not widen, the driver only writes its own settings.
  DWORD mode = old.empty() ? DM_OUT_BUFFER : DM_IN_BUFFER | DM_OUT_BUFFER;
  if (calls->documentproperties(nullptr, printer, device, asdevmode(fresh), asdevmode(fresh), mode) >= 0) {
    Bytes narrow = narrowdevmode(fresh);
    // The driver's answer replaces the stored block only when it converts back to a usable block.
    if (narrow.size() >= size_t(DM_MINSIZE)) devmode = narrow;
  }
  // takemetrics opens the information context and reads the page from it.
  takemetrics();
}

void awwPrinter::openinfo() {
  ensureprinter();
  // One information context is kept until dropinfo.
  if (infodc) return;
  Bytes wide = widedevmode(devmode);
  infodc = PrintCalls::get()->createic(device, asdevmode(wide));
  if (!infodc) throw aws::awsError(lasterrortext());
  infocanvas->dc.attach(infodc);
}

void awwPrinter::takemetrics() {
  openinfo();
  // The raiseassert check cannot fail after openinfo, which has already called ensureprinter.
  if (!printer) mabo::raiseassert(UNIT, "awwPrinter::takemetrics", __LINE__, "hprn", &typeid(*this));
  requireprinting(false, "awwPrinter::takemetrics", __LINE__);
  PrintCalls* calls = PrintCalls::get();
  pagewi = calls->devicecaps(infodc, HORZRES);
  pagehi = calls->devicecaps(infodc, VERTRES);
  resx = calls->devicecaps(infodc, LOGPIXELSX);
  resy = calls->devicecaps(infodc, LOGPIXELSY);
  ppmmx = resx * PPMM;
  ppmmy = resy * PPMM;
  offsetx = calls->devicecaps(infodc, PHYSICALOFFSETX);
  offsety = calls->devicecaps(infodc, PHYSICALOFFSETY);
  // The paper is taken as at least the printable page plus its offset, even if the device reports
  // less.
  paperwi = std::max(calls->devicecaps(infodc, PHYSICALWIDTH), pagewi + offsetx);
  paperhi = std::max(calls->devicecaps(infodc, PHYSICALHEIGHT), pagehi + offsety);
}

void awwPrinter::loadproperties(mabo::XMLNode node) {
  // The node is read before reset, which clears the settings.
  Bytes stored = loadsettings(node);
  reset();
  if (stored.empty()) return;
  devmode = stored;
  // With printer null after reset, takemetrics reaches openfromsettings through openinfo and
  // ensureprinter.
  takemetrics();
}

aws::Canvas awwPrinter::getinfo() {
  openinfo();
  return infocanvas->canvas();
}

aws::Canvas awwPrinter::beginpage() {
  requireprinting(true, "awwPrinter::beginpage", __LINE__);
  // StartPage and EndPage report failure as zero or less.
  if (StartPage(printdc) <= 0) throw aws::awsError(lasterrortext());
  return pagecanvas->canvas();
}

void awwPrinter::endpage() {
  requireprinting(true, "awwPrinter::endpage", __LINE__);
  if (EndPage(printdc) <= 0) throw aws::awsError(lasterrortext());
}

int awwPrinter::getpgwi() {
  ensureprinter();
  return pagewi;
}

int awwPrinter::getpghi() {
  ensureprinter();
  return pagehi;
}

aws::Font* awwPrinter::makefont(aws::Font* f) {
  ensureprinter();
  // GDI fonts are cloned and rescaled to the printer's vertical resolution; any other font is only
  // cloned.
  if (auto* font = dynamic_cast<awwFont*>(f)) {
    auto* copy = static_cast<awwFont*>(font->clone());
    copy->rescale(resy);
    return copy;
  }
  return f->clone();
}

void awwPrinter::begindoc(const mabo::string& docname, const mabo::string& file) {
  ensureprinter();
  if (!printer) mabo::raiseassert(UNIT, "awwPrinter::begindoc", __LINE__, "hprn", &typeid(*this));
  requireprinting(false, "awwPrinter::begindoc", __LINE__);
  // A print DC left from an earlier job is dropped before a new one is made.
  if (printdc) {
    pagecanvas->dc.attach(nullptr);
    DeleteDC(printdc);
    printdc = nullptr;
  }
  Bytes wide = widedevmode(devmode);
  printdc = PrintCalls::get()->createdc(device, asdevmode(wide));
  if (!printdc) throw aws::awsError(lasterrortext());
  pagecanvas->dc.attach(printdc);
  std::wstring name = mabo::cp1250towide(docname.cstr());
  std::wstring output = mabo::cp1250towide(file.cstr());
  DOCINFOW info;
  std::memset(&info, 0, sizeof info);
  info.cbSize = sizeof info;
  info.lpszDocName = name.c_str();
  // An empty file name sends the job to the printer; any other name sends it to that file.
  info.lpszOutput = file.isempty() ? nullptr : output.c_str();
  // A job that did not start leaves the printer ready for the next one.
  if (SetAbortProc(printdc, abortproc) <= 0 || StartDocW(printdc, &info) <= 0) throw aws::awsError(lasterrortext());
  // printing turns true only once StartDocW has succeeded, so reset aborts only a job that began.
  printing = true;
}

void awwPrinter::enddoc() {
  requireprinting(true, "awwPrinter::enddoc", __LINE__);
  // printing is cleared before EndDoc, so a failed EndDoc leaves no job for reset to abort.
  printing = false;
  if (EndDoc(printdc) <= 0) throw aws::awsError(lasterrortext());
}

int awwPrinter::getppmmx() {
  // openinfo first makes sure a printer is open and its resolution has been read.
  openinfo();
  return aws::truncint(ppmmx);
}

int awwPrinter::getppmmy() {
  openinfo();
  return aws::truncint(ppmmy);
}

double awwPrinter::getexactppmmx() {
  openinfo();
  return ppmmx;
}

double awwPrinter::getexactppmmy() {
  openinfo();
  return ppmmy;
}

void awwPrinter::usesettings(const Bytes& chosen) {
  Bytes narrow = narrowdevmode(chosen);
  // A block that will not convert to a usable 8-bit block is ignored, and the settings stay as
  // they were.
  if (narrow.size() < size_t(DM_MINSIZE)) return;
  // The old information context knows the old page: a new orientation or
  // paper shows only in a new one.
  dropinfo();
  // The name is compared before devmode is replaced; another printer is reopened from the new
  // settings.
  bool otherprinter = devicename(narrow) != device;
  devmode = narrow;
  if (otherprinter) {
    closeprinter();
    openfromsettings();
  }
  // takemetrics builds a fresh information context, since the old one was dropped above.
  if (printer) takemetrics();
}

void awwPrinter::setup() {
  ensureprinter();
  requireprinting(false, "awwPrinter::setup", __LINE__);
  Bytes wide = widedevmode(devmode);
  // The dialog takes the settings as a moveable global block holding a copy of the wide block.
  HGLOBAL given = GlobalAlloc(GMEM_MOVEABLE, wide.size());
  if (!given) throw aws::awsError(lasterrortext());
  if (void* p = GlobalLock(given)) {
    std::memcpy(p, wide.data(), wide.size());
    GlobalUnlock(given);
  }
  PAGESETUPDLGW record;
  std::memset(&record, 0, sizeof record);
  record.lStructSize = sizeof record;
  record.hwndOwner = system->dialogowner();
  record.hDevMode = given;
  // The dialog shows the margins in use and gives back those chosen.
  record.Flags = PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS;
  record.rtMargin = margins;
  Bytes chosen;
  if (PrintCalls::get()->pagesetup(record)) {
    chosen = globaldevmode(record.hDevMode);
    margins = record.rtMargin;
  }
  // The dialog may hand back the block it was given or a new one; a block that came back is freed
  // once, through record.
  if (record.hDevMode == given) given = nullptr;
  freeglobal(record.hDevMode);
  freeglobal(record.hDevNames);
  freeglobal(given);
  if (!chosen.empty()) usesettings(chosen);
}

void awwPrinter::detailsetup() {
  ensureprinter();
  requireprinting(false, "awwPrinter::detailsetup", __LINE__);
  PrintCalls* calls = PrintCalls::get();
  Bytes wide = widedevmode(devmode);
  LONG size = calls->documentproperties(nullptr, printer, device, nullptr, nullptr, 0);
  // The buffer grows to the driver's size so the driver can write its whole block, never past
  // WIDEMAX.
  if (size > LONG(wide.size()) && size <= WIDEMAX) wide.resize(size_t(size), 0);
  LONG answer = calls->documentproperties(system->dialogowner(), printer, device, asdevmode(wide), asdevmode(wide),
                                          DM_IN_BUFFER | DM_OUT_BUFFER | DM_IN_PROMPT);
  // Only OK takes the edited block; any other answer drops the information context and reads the
  // page metrics again.
  if (answer == IDOK) {
    usesettings(wide);
  } else {
    dropinfo();
    takemetrics();
  }
}

// ---- the list of printers ----

awwPrintDriver::awwPrintDriver() {
  DWORD needed = 0;
  DWORD count = 0;
  // The first call, with no buffer, only asks how many bytes the level-2 entries need.
  EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count);
  // No bytes needed means no local printers, and the list stays empty.
  if (!needed) return;
  std::vector<BYTE> buffer(needed);
  if (!EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &count)) return;
  const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
  // Each printer name is converted to code page 1250.
  for (DWORD i = 0; i < count; ++i) names.push_back(mabo::widetocp1250(info[i].pPrinterName));
}

}  // namespace aww
