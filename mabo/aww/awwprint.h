// The printer on Win32 (awwPrinter), the list of local printers
// (awwPrintDriver) and the printer's settings in XML.
//
// The settings are the driver's DEVMODE block in its 8-bit form, as the
// options have always stored it ("printer" with a hex dump of the block);
// every call to Windows gets the block widened and gives it back narrowed,
// so the stored form is the same whichever calls the program makes. A
// stored block is checked before anything uses it: a short, huge or
// inconsistent dump is dropped and the default printer is used instead.
//
// With no printer installed (or the stored one gone) every operation that
// needs a printer raises awsError "No printer available"; the object stays
// usable. The calls that reach the spooler and the page-setup dialog go
// through PrintCalls, so the logic can be checked without a printer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "mabo/aws/awsprint.h"
#include "mabo/aww/awwcanvas.h"
#include "mabo/aww/winapi.h"
#include "mabo/com/xml.h"

namespace aww {

class awwSystem;

typedef std::vector<unsigned char> Bytes;

// Offsets and limits of the 8-bit DEVMODE block.
enum {
  DM_ORIENTATION_AT = 44,
  DM_MINSIZE = 46,
  DM_MAXSIZE = 65536,
};

// The 8-bit block (dmSize + dmDriverExtra bytes) and the wide one: the two
// names of 32 characters cross through Windows-1250, everything else (the
// driver's private bytes too) is copied unchanged, and dmSize follows.
Bytes widedevmode(const Bytes& narrow);
Bytes narrowdevmode(const Bytes& wide);
// The device name of an 8-bit block.
std::wstring devicename(const Bytes& narrow);
int orientation(const Bytes& narrow);

// Writes the settings into the node: "printer" with the attribute
// "orientation" and the child "win32.devmode" whose "hexdump" is the length
// (four bytes, least significant first) and the block, portrait in the copy.
// No settings: "portrait" and an empty dump.
void savesettings(mabo::XMLNode node, const Bytes& devmode);
// The block of a stored dump with the node's orientation applied; empty for
// no dump and for one that fails its checks (length 46 to 65536, exactly
// that many bytes follow, and dmSize + dmDriverExtra equals the length).
Bytes loadsettings(mabo::XMLNode node);

// The spooler, device contexts and page-setup dialog as the printer uses
// them; a test puts its own in.
class PrintCalls {
 public:
  virtual ~PrintCalls() = default;
  // The default printer's wide DEVMODE (the page-setup dialog asked for
  // the default); empty when there is none.
  virtual Bytes defaultdevmode();
  virtual HANDLE openprinter(const std::wstring& name);
  virtual void closeprinter(HANDLE printer);
  virtual LONG documentproperties(HWND owner, HANDLE printer, const std::wstring& name, DEVMODEW* out, DEVMODEW* in,
                                  DWORD mode);
  virtual HDC createic(const std::wstring& name, const DEVMODEW* devmode);
  virtual HDC createdc(const std::wstring& name, const DEVMODEW* devmode);
  virtual int devicecaps(HDC dc, int index) { return GetDeviceCaps(dc, index); }
  // The page-setup dialog over the record; true when confirmed.
  virtual bool pagesetup(PAGESETUPDLGW& record) { return PageSetupDlgW(&record) != 0; }

  static PrintCalls* get();
  static void set(PrintCalls* calls);
};

class awwPrinter : public aws::Printer {
 public:
  explicit awwPrinter(awwSystem* system);
  ~awwPrinter() override;

  // Loading stored settings opens the printer they name.
  void loadproperties(mabo::XMLNode node) override;
  void saveproperties(mabo::XMLNode node) override { savesettings(node, devmode); }
  aws::Canvas getinfo() override;
  aws::Canvas beginpage() override;
  void endpage() override;
  int getpgwi() override;
  int getpghi() override;
  // A Win32 font rescaled to the printer's vertical resolution; any other
  // font's own clone.
  aws::Font* makefont(aws::Font* f) override;
  void setup() override;
  void detailsetup() override;
  void begindoc(const mabo::string& docname, const mabo::string& file) override;
  // The printer DC stays until the next job or reset.
  void enddoc() override;
  int getppmmx() override;
  int getppmmy() override;
  double getexactppmmx() override;
  double getexactppmmy() override;
  // The page setup's margins less the unprintable edges, in device pixels.
  Margins getmargins() override;

  // Closes everything and forgets the settings.
  void reset();
  // Opens the printer of the settings, else the default one; "No printer
  // available" when neither opens.
  void ensureprinter();
  void opendefault();
  void openfromsettings();
  void openinfo();
  void takemetrics();

  std::unique_ptr<awwPrintCanvas> pagecanvas;
  std::unique_ptr<awwPrintCanvas> infocanvas;
  awwSystem* system;
  std::wstring device;
  HDC printdc = nullptr;
  HDC infodc = nullptr;
  HANDLE printer = nullptr;
  // The 8-bit DEVMODE; empty while there are no settings.
  Bytes devmode;
  bool printing = false;
  int pagewi = 0;
  int pagehi = 0;
  int resx;
  int resy;
  double ppmmx;
  double ppmmy;
  // The unprintable edges: where the printable page begins on the paper,
  // and the paper's size, in device pixels.
  int offsetx = 0;
  int offsety = 0;
  int paperwi = 0;
  int paperhi = 0;
  // The page setup's margins in hundredths of a millimetre, from the paper's
  // edges; an inch until the user chooses others.
  RECT margins = {2540, 2540, 2540, 2540};

 private:
  void startstate();
  void requireprinting(bool value, const char* func, int line);
  void closeprinter();
  void dropinfo();
  // Settings a dialog returned (wide): the metrics follow them, and another
  // printer chosen there is opened.
  void usesettings(const Bytes& chosen);
};

// The local printers, enumerated once.
class awwPrintDriver {
 public:
  awwPrintDriver();

  int count() const { return int(names.size()); }
  const mabo::string& name(int i) const { return names.at(size_t(i)); }

  std::vector<mabo::string> names;
};

}  // namespace aww
