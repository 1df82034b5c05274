// The headless back end's printer: print jobs go into an in-memory PrintJob,
// one logging canvas per page, so tests read what each sheet received.
// Settings are plain attributes of the node they are kept in.
#pragma once

#include "mabo/aws/awsprint.h"
#include "mabo/aws/headless/hgraphics.h"
#include "mabo/com/xml.h"

namespace awh {

class HPrinter : public aws::Printer {
 public:
  // The default printer: A4 at 10 pixels a millimetre.
  enum { DEFAULTPPMM = 10, DEFAULTWI = 2100, DEFAULTHI = 2970, DEFAULTMARGIN = 254 };
  static const char* const DEFAULTNAME;

  HPrinter(aws::Component* owner, aws::System* sys);

  // Attributes "device", "pagewi", "pagehi" and "ppmm" (a fraction kept in
  // full); a node without "device" selects the default printer, and sizes
  // that are not positive numbers keep the default ones.
  void loadproperties(mabo::XMLNode node) override;
  void saveproperties(mabo::XMLNode node) override;
  // Measures like every headless canvas; it is as large as a page.
  aws::Canvas getinfo() override { return info.canvas(); }
  // MError outside a job (PrintJob).
  aws::Canvas beginpage() override { return job.beginpage(); }
  void endpage() override { job.endpage(); }
  int getpgwi() override { return job.pagewi; }
  int getpghi() override { return job.pagehi; }
  // A headless copy whose size is scaled from the screen's 96 pixels an
  // inch to the printer's resolution, truncated.
  aws::Font* makefont(aws::Font* f) override;
  void setup() override { ++setups; }
  void detailsetup() override { ++detailsetups; }
  void begindoc(const string& docname, const string& file) override { job.begindoc(docname, file); }
  void enddoc() override;
  // Truncated, as a Win32 printer's are.
  int getppmmx() override { return aws::truncint(ppmm); }
  int getppmmy() override { return aws::truncint(ppmm); }
  double getexactppmmx() override { return ppmm; }
  double getexactppmmy() override { return ppmm; }
  Margins getmargins() override { return margins; }

  void setpagesize(int wi, int hi);

  PrintJob job;
  HCanvas info;
  string device;
  // Pixels per millimetre in both directions; as fractional as a real
  // printer's (300 dpi is 11.81).
  double ppmm = DEFAULTPPMM;
  // The page setup's usual inch on every side.
  Margins margins = {DEFAULTMARGIN, DEFAULTMARGIN, DEFAULTMARGIN, DEFAULTMARGIN};
  int setups = 0;
  int detailsetups = 0;
};

}  // namespace awh
