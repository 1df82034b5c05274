// The Win32 printer: the settings block in both forms, the settings in XML
// and the checks a stored dump must pass, the printer without any printer
// (Wine has none), and the printer's logic over a stand-in spooler: the
// default printer, metrics, fonts and the page-setup dialog's blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mabo/aww/awwfont.h"
#include "mabo/aww/awwprint.h"
#include "mabo/aww/awwsystem.h"
#include "mabo/com/cp1250.h"
#include "mabo/com/xerror.h"
#include "support/testsupport.h"

using aww::awwPrinter;
using aww::Bytes;
using mabo::string;
using mabo::XMLNode;

namespace {

// An 8-bit DEVMODE of 156 bytes and `extra` private bytes.
Bytes narrowblock(const char* name, int orientation, int extra = 0) {
  // Offsets follow the 8-bit DEVMODE layout: size at 36, private byte count at 38, fields at 40,
  // orientation at 44, form name at 70. With extra = 6 the block is 162 bytes, ending in E0 to E5.
  // Only the low byte of the private count is written, so extra must stay below 256.
  Bytes b(size_t(156 + extra), 0);
  // The name is copied without its terminator. The zero-filled block ends it, provided it is
  // shorter than the 32-byte field.
  std::memcpy(b.data(), name, std::strlen(name));
  b[36] = 156;
  b[38] = uint8_t(extra);
  b[40] = 0x01;                  // dmFields: DM_ORIENTATION
  b[44] = uint8_t(orientation);  // dmOrientation
  b[70] = 'A';                   // dmFormName "A4"
  b[71] = '4';
  for (int i = 0; i < extra; ++i) b[size_t(156 + i)] = uint8_t(0xE0 + i);
  return b;
}

// Each byte becomes two upper-case hex digits and a space, so n bytes give 3n characters.
string hexof(const Bytes& b) {
  string s;
  for (unsigned char c : b) s << mabo::fmtstr("%02X ", c);
  return s;
}

// Builds a node of the shape savesettings writes, so a test can load any hand-made dump with any
// orientation word.
XMLNode nodewith(const char* orientation, const string& dump) {
  XMLNode node;
  node.setname("printer");
  node.setvar("orientation", orientation);
  node.add("win32.devmode").setvar("hexdump", dump);
  return node;
}

string lengthhex(uint32_t n) {
  // The length is written least significant byte first, in the dump's own form. For example, 156
  // gives "9C 00 00 00 ".
  return mabo::fmtstr("%02X %02X %02X %02X ", n & 255, (n >> 8) & 255, (n >> 16) & 255, n >> 24);
}

string noprinter(const std::function<void()>& op) {
  // Only awsError is caught, and its message is returned. A call that returns normally gives a
  // text that can never equal an error message, and any other exception passes through to the
  // test.
  try {
    op();
  } catch (const aws::awsError& e) {
    return e.message;
  }
  return "(nothing raised)";
}

// ---- the block in both forms ----

TEST(AwwDevmode, WideningMovesTheFieldsAndKeepsThePrivateBytes) {
  Bytes narrow = narrowblock("Tisk\xe8\xe1rna", 2, 6);
  // Widening converts the name with cp1250. It keeps the size, private count, fields, orientation
  // and form name, and copies the six private bytes after the wide header. Narrowing the result
  // must give back the exact original bytes.
  Bytes wide = aww::widedevmode(narrow);
  ASSERT_EQ(wide.size(), sizeof(DEVMODEW) + 6);
  const auto* dm = reinterpret_cast<const DEVMODEW*>(wide.data());
  EXPECT_EQ(std::wstring(dm->dmDeviceName), mabo::cp1250towide("Tisk\xe8\xe1rna"));
  EXPECT_EQ(dm->dmSize, sizeof(DEVMODEW));
  EXPECT_EQ(dm->dmDriverExtra, 6);
  EXPECT_EQ(dm->dmFields, DWORD(DM_ORIENTATION));
  EXPECT_EQ(dm->dmOrientation, 2);
  EXPECT_EQ(std::wstring(dm->dmFormName), L"A4");
  EXPECT_EQ(wide[sizeof(DEVMODEW)], 0xE0);
  EXPECT_EQ(aww::narrowdevmode(wide), narrow);
  EXPECT_EQ(aww::devicename(narrow), mabo::cp1250towide("Tisk\xe8\xe1rna"));
}

TEST(AwwDevmode, AShortOlderBlockKeepsItsSize) {
  // An older driver's block ends inside the fields after the form name.
  Bytes narrow = narrowblock("Old", 1);
  // The block is cut to 124 bytes with a matching dmSize. The wide block is 64 bytes longer,
  // because the two 32-character name fields each grow by 32 bytes.
  narrow.resize(124);
  narrow[36] = 124;
  Bytes wide = aww::widedevmode(narrow);
  ASSERT_EQ(wide.size(), size_t(124 + 64));
  EXPECT_EQ(reinterpret_cast<const DEVMODEW*>(wide.data())->dmSize, 124 + 64);
  EXPECT_EQ(aww::narrowdevmode(wide), narrow);
}

// ---- settings in XML ----

TEST(AwwPrinterSettings, SavesLengthAndBlockAsPortraitWithTheOrientationBeside) {
  Bytes block = narrowblock("Mabo Test Printer", DMORIENT_LANDSCAPE);
  XMLNode node;
  node.setname("old");
  node.setvar("stale", "1");
  node.add("stale");
  // Saving replaces the node's name, variables and children, leaving one orientation attribute and
  // one child.
  aww::savesettings(node, block);
  EXPECT_EQ(node.getname(), string("printer"));
  EXPECT_EQ(node.varcount(), 1);
  EXPECT_EQ(node.getcount(), 1);
  EXPECT_EQ(node.var("orientation"), string("landscape"));
  string dump = node["win32.devmode"].var("hexdump");
  // The dump length is (4 length bytes + 156 block bytes) * 3 = 480 characters, ending in a space.
  ASSERT_EQ(dump.length(), 480);
  EXPECT_TRUE(dump.beginswith("9C 00 00 00 4D 61 62 6F ")) << dump.cstr();
  EXPECT_EQ(dump.cstr()[479], ' ');
  Bytes portrait = block;
  // The dump stores the block turned to portrait (orientation byte 1). Landscape is kept only in
  // the attribute beside it.
  portrait[44] = 1;
  EXPECT_EQ(dump, lengthhex(156) + hexof(portrait));
}

TEST(AwwPrinterSettings, LoadingTakesTheOrientationFromTheAttribute) {
  Bytes block = narrowblock("Mabo Test Printer", DMORIENT_LANDSCAPE, 8);
  XMLNode node;
  aww::savesettings(node, block);
  // The attribute decides the orientation when loading, and any word other than "landscape" reads
  // as portrait.
  EXPECT_EQ(aww::loadsettings(node), block);
  node.setvar("orientation", "portrait");
  EXPECT_EQ(aww::orientation(aww::loadsettings(node)), DMORIENT_PORTRAIT);
  node.setvar("orientation", "sideways");
  EXPECT_EQ(aww::orientation(aww::loadsettings(node)), DMORIENT_PORTRAIT);
}

TEST(AwwPrinterSettings, NoSettingsSaveAsPortraitWithAnEmptyDumpAndLoadAsNone) {
  XMLNode node;
  // An empty block still writes the hexdump variable, but with an empty value, and that loads as
  // no settings at all. A node with no devmode child loads the same way.
  aww::savesettings(node, Bytes());
  EXPECT_EQ(node.var("orientation"), string("portrait"));
  EXPECT_TRUE(node["win32.devmode"].isvar("hexdump"));
  EXPECT_EQ(node["win32.devmode"].var("hexdump"), string(""));
  EXPECT_TRUE(aww::loadsettings(node).empty());
  XMLNode bare;
  bare.setname("printer");
  EXPECT_TRUE(aww::loadsettings(bare).empty());
}

TEST(AwwPrinterSettings, TheReaderSkipsBlanksAndCountsOtherCharactersAsZero) {
  Bytes block = narrowblock("P", 1);
  string dump = lengthhex(156) + hexof(block);
  // Line breaks and tabs around pairs, lower case, and 'g' read as 0.
  string loose = "\n\t" + lengthhex(156) + "\r\n";
  // Byte 1 of the block is zero, so "g0" must read as 00. That confirms an unknown character
  // counts as zero and that tabs and line breaks between pairs are skipped.
  for (size_t i = 0; i < block.size(); ++i) loose << mabo::fmtstr(i == 1 ? "g0\t" : "%02x\n", block[i]);
  EXPECT_EQ(aww::loadsettings(nodewith("portrait", loose)), block);
}

TEST(AwwPrinterSettings, ADumpThatFailsItsChecksIsDroppedWithoutAnError) {
  // Each case breaks one check: at least four pairs; a length from 46 to 65536; exactly that many
  // bytes; dmSize plus dmDriverExtra equal to the length; and dmSize reaching past the orientation
  // field.
  Bytes block = narrowblock("P", 1);
  Bytes inconsistent = block;
  inconsistent[38] = 4;  // dmDriverExtra 4, but no private bytes follow
  Bytes tiny = block;
  tiny.resize(46);
  tiny[36] = 46;
  Bytes nosize = block;
  // Here dmSize is 10 and the private count 146, so they still add up to 156. The block is refused
  // only because 10 bytes end before the orientation at offset 44.
  nosize[36] = 10;
  nosize[38] = 146;
  const struct {
    const char* what;
    string dump;
  } cases[] = {
      {"fewer than four pairs", "9C 00 00"},
      {"nothing after the length", lengthhex(156)},
      {"a length below 46", lengthhex(45) + hexof(Bytes(45, 0))},
      {"a length above 65536", lengthhex(65537) + hexof(block)},
      {"a huge length", lengthhex(0xFFFFFFF0u) + hexof(block)},
      {"fewer bytes than the length", lengthhex(157) + hexof(block)},
      {"more bytes than the length", lengthhex(155) + hexof(block)},
      {"dmSize + dmDriverExtra differ", lengthhex(156) + hexof(inconsistent)},
      {"dmSize without the orientation", lengthhex(156) + hexof(nosize)},
  };
  for (const auto& c : cases) {
    Bytes loaded;
    EXPECT_NO_THROW(loaded = aww::loadsettings(nodewith("landscape", c.dump))) << c.what;
    EXPECT_TRUE(loaded.empty()) << c.what;
  }
  // A 46-byte block, just long enough to hold the orientation, passes every check and loads
  // unchanged.
  EXPECT_EQ(aww::loadsettings(nodewith("portrait", lengthhex(46) + hexof(tiny))), tiny);
}

// ---- without a printer ----

bool noprinterhere() { return aww::PrintCalls::get()->defaultdevmode().empty(); }

class NoPrinter : public testing::Test {
 protected:
  void SetUp() override {
    // These tests need a machine without printers, so they are skipped wherever a default printer
    // exists.
    if (!noprinterhere()) GTEST_SKIP() << "this machine has a printer";
    printer.reset(static_cast<awwPrinter*>(sys.createprinter()));
  }
  aww::awwSystem sys;
  std::unique_ptr<awwPrinter> printer;
};

TEST_F(NoPrinter, EveryOperationThatNeedsAPrinterSaysSoAndTheObjectGoesOn) {
  std::unique_ptr<aws::Font> font(sys.createfont());
  const std::function<void()> ops[] = {
      [&] { printer->getinfo(); },
      [&] { printer->getpgwi(); },
      [&] { printer->getpghi(); },
      [&] { delete printer->makefont(font.get()); },
      [&] { printer->setup(); },
      [&] { printer->detailsetup(); },
      [&] { printer->begindoc("doc", ""); },
      [&] { printer->begindoc("doc", "out.prn"); },
      [&] { printer->getppmmx(); },
      [&] { printer->getppmmy(); },
      [&] { printer->getexactppmmx(); },
      [&] { printer->getexactppmmy(); },
  };
  // Running every call twice shows that a failed attempt does not change the answer to the next
  // one.
  for (int round = 0; round < 2; ++round)
    for (size_t i = 0; i < std::size(ops); ++i) EXPECT_EQ(noprinter(ops[i]), string("No printer available")) << i;
  EXPECT_FALSE(printer->printing);
  XMLNode node;
  printer->saveproperties(node);
  // Saving with no printer still writes portrait settings, and loading them back raises nothing.
  EXPECT_EQ(node.var("orientation"), string("portrait"));
  EXPECT_NO_THROW(printer->loadproperties(node));
}

TEST_F(NoPrinter, PagesOutsideAJobAreAnAssertion) {
  for (auto op : {&awwPrinter::endpage, &awwPrinter::enddoc}) {
    // Diagnostics are cleared before each call, so each assertion is checked on its own.
    mabotest::cleardiagnostics();
    try {
      (printer.get()->*op)();
      ADD_FAILURE() << "nothing raised";
    } catch (const mabo::XAssertionFailed& e) {
      EXPECT_TRUE(e.message.beginswith("Podminka:value==printing;")) << e.message.cstr();
    }
  }
  EXPECT_THROW(printer->beginpage(), mabo::XAssertionFailed);
}

TEST_F(NoPrinter, StoredSettingsOfAMissingPrinterAreKeptForSaving) {
  Bytes block = narrowblock("Mabo Printer That Is Not There", DMORIENT_LANDSCAPE);
  XMLNode stored;
  aww::savesettings(stored, block);
  // Loading settings for an absent printer raises the no-printer error but keeps the block. Saving
  // again must then reproduce the stored node exactly.
  EXPECT_EQ(noprinter([&] { printer->loadproperties(stored); }), string("No printer available"));
  EXPECT_EQ(printer->devmode, block);
  XMLNode again;
  printer->saveproperties(again);
  EXPECT_TRUE(again.equalto(stored));
  // A dump that fails its checks means the default printer: none here.
  EXPECT_NO_THROW(printer->loadproperties(nodewith("landscape", "9C 00")));
  EXPECT_TRUE(printer->devmode.empty());
  EXPECT_EQ(noprinter([&] { printer->getpgwi(); }), string("No printer available"));
}

// ---- over a stand-in spooler ----

// One printer, "Fake", whose page and resolutions the test sets; its page
// turns with the orientation of the settings its information context was
// made with.
class FakeSpooler : public aww::PrintCalls {
 public:
  // Installs itself as the process's print calls for its lifetime. The destructor uninstalls it
  // and deletes every DC it handed out.
  FakeSpooler() { PrintCalls::set(this); }
  ~FakeSpooler() override {
    PrintCalls::set(nullptr);
    for (HDC dc : made) DeleteDC(dc);
  }

  // Counts each request for the default printer, so the tests can see when it is asked again. The
  // block is returned in wide form.
  Bytes defaultdevmode() override {
    ++defaults;
    return hasdefault ? aww::widedevmode(narrowblock("Fake", DMORIENT_PORTRAIT)) : Bytes();
  }
  HANDLE openprinter(const std::wstring& name) override {
    opened.push_back(name);
    // Only "Fake" opens. Every name asked for is recorded, and any other name gets a null handle.
    return name == L"Fake" ? HANDLE(0x7E57) : nullptr;
  }
  void closeprinter(HANDLE printer) override { ++closes; }
  LONG documentproperties(HWND, HANDLE, const std::wstring&, DEVMODEW* out, DEVMODEW* in, DWORD mode) override {
    modes.push_back(mode);
    // Mode 0 asks for the size. The answer is a wide header plus 4 private bytes, so the printer's
    // narrow block becomes 156 + 4 = 160 bytes.
    if (mode == 0) return LONG(sizeof(DEVMODEW) + 4);
    // When a separate input block is given, it is copied into the output block, and the result
    // always reports 4 private bytes.
    if (in && out && in != out) std::memcpy(out, in, sizeof(DEVMODEW) + 4);
    out->dmDriverExtra = 4;
    // A prompting call turns the page to landscape before answering, even when the answer is a
    // cancel.
    if (mode & DM_IN_PROMPT) {
      out->dmOrientation = DMORIENT_LANDSCAPE;
      return promptanswer;
    }
    return IDOK;
  }
  HDC createic(const std::wstring& name, const DEVMODEW* devmode) override {
    ++ics;
    // The orientation of the last context made is remembered, and devicecaps reads it, so the page
    // size follows the settings used for that context.
    landscape = devmode && devmode->dmOrientation == DMORIENT_LANDSCAPE;
    made.push_back(CreateCompatibleDC(nullptr));
    return made.back();
  }
  HDC createdc(const std::wstring& name, const DEVMODEW* devmode) override { return createic(name, devmode); }
  int devicecaps(HDC, int index) override {
    switch (index) {
      case HORZRES:
        // Portrait is 4960 x 7016 pixels; landscape swaps the two.
        return landscape ? 7016 : 4960;
      case VERTRES:
        return landscape ? 4960 : 7016;
      case LOGPIXELSX:
        return dpix;
      case LOGPIXELSY:
        return dpiy;
      // A printable page 100 pixels in from the paper's left and top edges
      // and 200 from its right and bottom ones.
      case PHYSICALOFFSETX:
      case PHYSICALOFFSETY:
        return 100;
      case PHYSICALWIDTH:
        // The paper is 300 pixels larger than the page in each direction: a 100-pixel offset on
        // the left or top plus 200 on the far side.
        return (landscape ? 7016 : 4960) + 300;
      case PHYSICALHEIGHT:
        return (landscape ? 4960 : 7016) + 300;
    }
    return 0;
  }
  bool pagesetup(PAGESETUPDLGW& record) override {
    given = record.hDevMode;
    const auto* in = static_cast<const DEVMODEW*>(GlobalLock(record.hDevMode));
    EXPECT_EQ(std::wstring(in->dmDeviceName), L"Fake");
    // The size is taken from the block's own dmSize plus dmDriverExtra, so private bytes are
    // copied along with the header.
    Bytes chosen(in->dmSize + in->dmDriverExtra);
    std::memcpy(chosen.data(), in, chosen.size());
    GlobalUnlock(record.hDevMode);
    setupflags = record.Flags;
    shownmargins = record.rtMargin;
    // Cancelling returns before the margins or the block are touched, but after the given handle
    // and the margins shown have been recorded.
    if (!confirm) return false;
    record.rtMargin = chosenmargins;
    reinterpret_cast<DEVMODEW*>(chosen.data())->dmOrientation = DMORIENT_LANDSCAPE;
    // When replace is set, new handles are allocated for the block and the names. They are kept so
    // the test can check that they are freed as well.
    if (replace) {
      // A new block in place of the one given, as a dialog may answer.
      record.hDevMode = GlobalAlloc(GMEM_MOVEABLE, chosen.size());
      returned = record.hDevMode;
      record.hDevNames = GlobalAlloc(GMEM_MOVEABLE, 16);
      names = record.hDevNames;
    }
    std::memcpy(GlobalLock(record.hDevMode), chosen.data(), chosen.size());
    GlobalUnlock(record.hDevMode);
    return true;
  }

  DWORD setupflags = 0;
  RECT shownmargins = {};
  RECT chosenmargins = {2000, 1000, 2000, 1000};
  bool hasdefault = true;
  bool landscape = false;
  bool confirm = true;
  bool replace = false;
  LONG promptanswer = IDOK;
  int dpix = 600;
  int dpiy = 300;
  int defaults = 0;
  int closes = 0;
  int ics = 0;
  std::vector<std::wstring> opened;
  std::vector<DWORD> modes;
  std::vector<HDC> made;
  HGLOBAL given = nullptr;
  HGLOBAL returned = nullptr;
  HGLOBAL names = nullptr;
};

class Spooled : public testing::Test {
 protected:
  void SetUp() override { printer.reset(static_cast<awwPrinter*>(sys.createprinter())); }
  aww::awwSystem sys;
  FakeSpooler spooler;
  // spooler is declared before printer, so it is installed before SetUp makes the printer and
  // removed only after the printer is destroyed.
  std::unique_ptr<awwPrinter> printer;
};

TEST_F(Spooled, StartsWithTheScreensResolution) {
  EXPECT_EQ(printer->resx, sys.ppix);
  EXPECT_EQ(printer->resy, sys.ppiy);
  // 0.0393700787… is 1 / 25.4, so pixels per millimetre start from the screen's pixels per inch.
  EXPECT_DOUBLE_EQ(printer->ppmmx, sys.ppix * 0.039370078740157482516);
  EXPECT_EQ(printer->pagewi, 0);
  EXPECT_TRUE(printer->devmode.empty());
  // Making the printer does not ask for the default printer; that waits until a value is needed.
  EXPECT_EQ(spooler.defaults, 0);
}

TEST_F(Spooled, OpensTheDefaultPrinterAndTakesItsMetrics) {
  EXPECT_EQ(printer->getpgwi(), 4960);
  EXPECT_EQ(printer->getpghi(), 7016);
  EXPECT_EQ(printer->getppmmx(), 23);
  // Whole values truncate: 600 / 25.4 is 23.62, giving 23, and 300 / 25.4 is 11.81, giving 11.
  EXPECT_EQ(printer->getppmmy(), 11);
  // Scaling takes them whole: 300 dpi is 11.81 pixels a millimetre.
  EXPECT_DOUBLE_EQ(printer->getexactppmmx(), 600 / 25.4);
  EXPECT_DOUBLE_EQ(printer->getexactppmmy(), 300 / 25.4);
  EXPECT_EQ(spooler.defaults, 1);
  EXPECT_EQ(spooler.opened, std::vector<std::wstring>{L"Fake"});
  // The driver is first asked for the block size (mode 0), and then asked to fill in the block.
  EXPECT_EQ(spooler.modes, (std::vector<DWORD>{0, DM_IN_BUFFER | DM_OUT_BUFFER}));
  EXPECT_EQ(spooler.ics, 1);
  // The driver's settings, private bytes included, are the printer's now.
  EXPECT_EQ(printer->devmode.size(), size_t(156 + 4));
  XMLNode node;
  printer->saveproperties(node);
  // The saved dump holds 4 length bytes plus the 160-byte block at 3 characters each, which is 492
  // characters.
  EXPECT_EQ(node["win32.devmode"].var("hexdump").length(), 3 * (4 + 160));
}

TEST_F(Spooled, LoadingStoredSettingsOpensTheirPrinterInTheirOrientation) {
  XMLNode node;
  aww::savesettings(node, narrowblock("Fake", DMORIENT_LANDSCAPE));
  printer->loadproperties(node);
  // Stored settings name their printer, so the default is never asked for, and the context is made
  // in landscape, giving the 7016-pixel width.
  EXPECT_EQ(spooler.defaults, 0);
  EXPECT_TRUE(spooler.landscape);
  EXPECT_EQ(printer->getpgwi(), 7016);
  EXPECT_EQ(aww::orientation(printer->devmode), DMORIENT_LANDSCAPE);
  // Settings of a node without them: the default printer on next need.
  XMLNode empty;
  empty.setname("printer");
  printer->loadproperties(empty);
  EXPECT_TRUE(printer->devmode.empty());
  // Clearing the settings closes the open printer once. The next query reopens the default in
  // portrait.
  EXPECT_EQ(spooler.closes, 1);
  EXPECT_EQ(printer->getpgwi(), 4960);
  EXPECT_EQ(spooler.defaults, 1);
}

TEST_F(Spooled, NoDefaultPrinterIsReportedAndTheNextTryAsksAgain) {
  spooler.hasdefault = false;
  EXPECT_EQ(noprinter([&] { printer->getpghi(); }), string("No printer available"));
  spooler.hasdefault = true;
  EXPECT_EQ(printer->getpghi(), 7016);
  // The failed attempt is not remembered: the second query asks for the default again, for a total
  // of two requests.
  EXPECT_EQ(spooler.defaults, 2);
}

TEST_F(Spooled, MakefontRescalesAWin32FontToTheVerticalResolution) {
  spooler.dpiy = 600;
  std::unique_ptr<aww::awwFont> screen(static_cast<aww::awwFont*>(sys.createfont()));
  screen->resolution = 96;
  LOGFONTA d = screen->desc();
  d.lfHeight = -13;
  screen->resolve(d);
  std::unique_ptr<aws::Font> copy(printer->makefont(screen.get()));
  auto* font = dynamic_cast<aww::awwFont*>(copy.get());
  ASSERT_NE(font, nullptr);
  // -13 at 96 dpi becomes -13 * 600 / 96 = -81.25, which is kept as -81. Only the copy changes,
  // and the screen font keeps -13.
  EXPECT_EQ(font->desc().lfHeight, -81);
  EXPECT_EQ(font->resolution, 600);
  EXPECT_EQ(screen->desc().lfHeight, -13);
}

TEST_F(Spooled, PageSetupTakesTheConfirmedSettingsAndFreesEachBlockOnce) {
  for (bool replace : {false, true}) {
    spooler.replace = replace;
    // reset returns the printer to the portrait default, so both rounds start with a width of
    // 4960.
    printer->reset();
    ASSERT_EQ(printer->getpgwi(), 4960);
    int ics = spooler.ics;
    printer->setup();
    EXPECT_EQ(aww::orientation(printer->devmode), DMORIENT_LANDSCAPE) << replace;
    // The page turned: the metrics come from a new information context.
    EXPECT_EQ(spooler.ics, ics + 1);
    EXPECT_EQ(printer->getpgwi(), 7016);
    // A GlobalSize of 0 is read as the handle having been freed. Both the handle given and any
    // handles returned by the dialog must be freed.
    EXPECT_EQ(GlobalSize(spooler.given), SIZE_T(0));
    if (replace) {
      EXPECT_EQ(GlobalSize(spooler.returned), SIZE_T(0));
      EXPECT_EQ(GlobalSize(spooler.names), SIZE_T(0));
    }
  }
}

// The page setup shows the margins in use (an inch at first) and gives back
// those chosen; they count from the paper's edges, the page from the
// printable area's.
TEST_F(Spooled, MarginsComeFromThePageSetupLessTheUnprintableEdges) {
  // 600 x 300 dpi: an inch is 600 and 300 pixels.
  aws::Printer::Margins m = printer->getmargins();
  // The margins start at one inch: 600 pixels across and 300 down. The unprintable edges, 100 on
  // the left or top and 200 on the right or bottom, are taken off.
  EXPECT_EQ(m.left, 600 - 100);
  EXPECT_EQ(m.top, 300 - 100);
  EXPECT_EQ(m.right, 600 - 200);
  EXPECT_EQ(m.bottom, 300 - 200);
  printer->setup();
  // The dialog works in hundredths of a millimetre, and an inch is shown as 2540.
  EXPECT_EQ(spooler.setupflags, DWORD(PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS));
  EXPECT_EQ(spooler.shownmargins.left, 2540);
  EXPECT_EQ(spooler.shownmargins.bottom, 2540);
  m = printer->getmargins();
  // 20 mm at 600 dpi is 2000 * 600 / 2540 = 472 pixels, less 100 gives 372. At 300 dpi, 10 mm is
  // 118 pixels, less 100 gives 18 for the top.
  EXPECT_EQ(m.left, 2000 * 600 / 2540 - 100);
  EXPECT_EQ(m.top, 1000 * 300 / 2540 - 100);
  EXPECT_EQ(m.right, 2000 * 600 / 2540 - 200);
  // 1 cm at 300 dpi lies inside the unprintable edge of 200 pixels.
  EXPECT_EQ(m.bottom, 0);
  // A second setup shows the margins chosen in the first one, not the default inch.
  printer->setup();
  EXPECT_EQ(spooler.shownmargins.left, 2000);
}

TEST_F(Spooled, ACancelledPageSetupKeepsTheSettings) {
  spooler.confirm = false;
  printer->getpgwi();
  Bytes before = printer->devmode;
  printer->setup();
  // A cancelled dialog keeps the earlier block, but the handle passed to it is still freed.
  EXPECT_EQ(printer->devmode, before);
  EXPECT_EQ(GlobalSize(spooler.given), SIZE_T(0));
}

TEST_F(Spooled, TheDriverDialogPromptsOverTheSettings) {
  printer->getpgwi();
  spooler.modes.clear();
  printer->detailsetup();
  ASSERT_EQ(spooler.modes.size(), size_t(2));
  // The driver dialog asks for the size first, then prompts with the current block both given in
  // and taken back.
  EXPECT_EQ(spooler.modes[1], DWORD(DM_IN_BUFFER | DM_OUT_BUFFER | DM_IN_PROMPT));
  EXPECT_EQ(aww::orientation(printer->devmode), DMORIENT_LANDSCAPE);
  EXPECT_EQ(printer->getpgwi(), 7016);
  spooler.promptanswer = IDCANCEL;
  printer->reset();
  printer->getpgwi();
  printer->detailsetup();
  // When the prompt is cancelled, its landscape change is not taken, and the default stays
  // portrait.
  EXPECT_EQ(aww::orientation(printer->devmode), DMORIENT_PORTRAIT);
}

TEST_F(Spooled, AJobThatCannotStartLeavesThePrinterReady) {
  // The stand-in's device context is a memory DC, which takes no job.
  for (int round = 0; round < 2; ++round) {
    // The failure raises awsError and leaves printing false. A second attempt behaves the same,
    // and the printer can still report its page width afterwards.
    EXPECT_THROW(printer->begindoc("doc", ""), aws::awsError);
    EXPECT_FALSE(printer->printing);
  }
  EXPECT_THROW(printer->beginpage(), mabo::XAssertionFailed);
  EXPECT_EQ(printer->getpgwi(), 4960);
}

// ---- jobs on a real printer ----

TEST(AwwPrinterJobs, PrintToTheDeviceAndToAFile) {
  if (noprinterhere()) GTEST_SKIP() << "no printer installed (under Wine there is none)";
  aww::awwSystem sys;
  std::unique_ptr<aws::Printer> printer(sys.createprinter());
  for (const char* file : {"", "job.prn"}) {
    // An empty path prints to the device; a file name sends the job to a file in a fresh folder.
    string path = file[0] ? mabotest::freshfolder("jobs").join(file).getpath() : string("");
    printer->begindoc("mabo test", path);
    aws::Canvas c = printer->beginpage();
    c.drawtext(100, 100, "mabo");
    printer->endpage();
    printer->enddoc();
    // After enddoc no job is open, so ending a page is an assertion failure again.
    EXPECT_THROW(printer->endpage(), mabo::XAssertionFailed);
  }
}

}  // namespace
