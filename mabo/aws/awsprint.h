// The print model. A drawing routine draws through a pane group's canvas and
// closes each band (a score system, a heading, a gap) with Canvas::nextband;
// every band becomes a Pane, a recording plus its height. A page set
// (LogPages) flows the panes of a group onto logical pages of a fixed height
// without cutting a band, and PageDistrib/RealPages place several logical
// pages on each side of a sheet in reading, leaf or booklet order. Panes and
// pages are shared by counted references: one pane stands in its group's
// list and on any number of pages, and is never copied. Measuring while
// recording goes to the real device, so a recording holds drawing only.
// Printer is the printer component that a back end implements.
#pragma once

#include <cstdint>

#include "mabo/aws/awsgr.h"
#include "mabo/aws/component.h"
#include "mabo/com/arrays.h"
#include "mabo/com/mstring.h"
#include "mabo/com/rcobject.h"
#include "mabo/com/xml.h"

namespace aws {

class Pane;
class PaneGrp;
class LogPages;

// Pages are destroyed through their own class, never through this interface.
class VirtualPage {
 public:
  virtual void draw(Canvas c) = 0;

 protected:
  ~VirtualPage() = default;
};

class VirtualPages {
 public:
  virtual int getcount() const = 0;
  // An index outside 0..count-1 raises XIndexError.
  virtual VirtualPage* getpage(int index) const = 0;

 protected:
  ~VirtualPages() = default;
};

// A device that produces pages (a printer).
class Pageable {
 public:
  virtual Canvas beginpage() = 0;
  virtual void endpage() = 0;
  virtual int getpghi() = 0;
  virtual int getpgwi() = 0;

 protected:
  ~Pageable() = default;
};

// Forwards each drawing operation, arguments unchanged, to target; text
// measuring, pixel reading and getdevice go to device. floodfill, getcharwi
// and nextband keep the defaults of RealCanvas. A handle whose canvas is
// gone makes the operations it serves do nothing and answer neutral values.
class RedirectCanvas : public RealCanvas {
 public:
  RedirectCanvas(SPCanvas target = SPCanvas(), SPCanvas device = SPCanvas()) : target(target), device(device) {}
  virtual ~RedirectCanvas();

  void settarget(SPCanvas c) { target = c; }
  void setdevice(SPCanvas c) { device = c; }
  SPCanvas gettarget() const { return target; }

  Rect getcliprect() override;
  void setfgcolor(Color c) override;
  void setbgcolor(Color c) override;
  void setpenwi(int width) override;
  void drawpixel(int x, int y, Color c) override;
  Color getpixel(int x, int y) override;
  void drawline(int x1, int y1, int x2, int y2) override;
  void drawrect(int x1, int y1, int x2, int y2) override;
  void drawellipse(int x1, int y1, int x2, int y2) override;
  void drawpolygon(const Point* points, int count) override;
  int gettextwi(const mabo::string& text) override;
  int gettexthi(const mabo::string& text) override;
  // Both select it: the device to measure with, the target to draw with.
  void setfont(Font* f) override;
  void drawtext(int x, int y, const mabo::string& text) override;
  // The target's own operation, else the picture drawing itself onto the
  // target; false when neither drew (no error here).
  bool drawpicture(const PictureDraw& req, Picture* p) override;
  bool stretchpicture(const PictureStretch& req, Picture* p) override;
  void drawchar(int x, int y, char ch, int extra) override;
  void cliptext(int x, int y, int left, int top, int right, int bottom, const mabo::string& text) override;
  void drawframe(const Rect& r, bool sunken) override;
  void drawradio(int x, int y, bool on) override;
  void drawcheck(int x, int y, bool on) override;
  // The device canvas itself; its own getdevice is not asked.
  RealCanvas* getdevice() override { return device.get(); }

 protected:
  SPCanvas target;
  SPCanvas device;
};

// The recording canvas of a pane group: target is the recording of the
// group's last pane, and each band change moves it to a fresh pane.
class PaneGrpCanvas final : public RedirectCanvas {
 public:
  PaneGrpCanvas(PaneGrp* grp, Pane* first, SPCanvas device);
  // The canvas reference is left as it is: the next band is drawn at the
  // same coordinates, into the new pane.
  void nextband(Canvas& cnv, int hi, const mabo::string& name) override;

  PaneGrp* grp;  // the owner of this canvas
};

// One recorded band.
class Pane : public mabo::RCObject {
 public:
  explicit Pane(PaneGrp* grp);
  Pane(const Pane&) = delete;
  Pane& operator=(const Pane&) = delete;
  ~Pane() override = default;

  // Own height plus that of the linked pane (whose own link is not followed).
  int gethi() const;
  int getownhi() const { return hi; }
  void sethi(int h) { hi = h; }
  // The optional band kept below this one; replaces an earlier one.
  void setlink(Pane* p) { link = p; }
  Pane* getlink() const { return link.get(); }
  // Whether this is the first/last pane of its group's list. A pane whose
  // group is gone is both.
  bool isfirst() const;
  bool islast() const;
  // A canvas with origin (0, 0) on the recording.
  Canvas getcanvas() { return Canvas(canvas.getsmartptr(), 0, 0); }
  PaneGrp* getgrp() const { return grp.get(); }

  MetaCanvas canvas;
  // The group that made the pane; reads null once the group is gone, also
  // for panes that have left its list.
  mabo::SmartPtr<PaneGrp> grp;
  int32_t hi;    // 0 until the next band begins
  mabo::RefTo<Pane> link;
};

// The panes of one drawing, in drawing order.
class PaneGrp : public mabo::RCObject {
 public:
  PaneGrp() = default;
  PaneGrp(const PaneGrp&) = delete;
  PaneGrp& operator=(const PaneGrp&) = delete;
  ~PaneGrp() override;

  // Starts (or restarts) recording against the device: the old panes leave
  // the list (pages that hold them keep them), one empty pane is opened.
  void begindoc(SPCanvas device);
  // The canvas to draw through; MError without a recording running.
  Canvas getcnv();
  // Closes the band just drawn with its height and opens the next pane. A
  // band named "optional" is attached below the pane before it instead of
  // standing alone: space that may fall off the foot of a page.
  Pane* newpane(int hi, const mabo::string& name);
  // Ends recording; a band never closed is dropped.
  void enddoc();
  void setcanvas(PaneGrpCanvas* c) { cnv = c; }
  int getcount() const { return panes.count(); }
  Pane* getpane(int index) const { return panes[index]; }
  mabo::SmartPtr<PaneGrp> getsmartptr() const { return self; }

  mabo::TRCArray<Pane> panes;
  mabo::PtrTo<PaneGrpCanvas> cnv;  // between begindoc and enddoc

 private:
  mabo::SmartPtr<PaneGrp> self{mabo::ptrarg<PaneGrp>{this}};
};

// One logical page: panes one under the other.
class LogPage : public VirtualPage, public mabo::RCObject {
 public:
  explicit LogPage(LogPages* owner);
  LogPage(const LogPage&) = delete;
  LogPage& operator=(const LogPage&) = delete;
  ~LogPage() override = default;

  // Replays each pane's own recording below the heights of those above it;
  // linked panes only take up room.
  void draw(Canvas c) override;
  int gethi() const { return hi; }
  int getcount() const { return panes.count(); }
  Pane* getpane(int index) const { return panes[index]; }
  // Only the pane's own height is tested: its linked pane may run past the
  // foot of the page.
  bool canaddpane(Pane* p) const;
  // Appends without a fitting test.
  void addpane(Pane* p);
  // Inserts when the full height fits, else MError "Cannot insert pane" with
  // the page unchanged.
  void insertpane(int index, Pane* p);
  void erasepane(int index, int n);
  void updatehi();
  // Flows a whole group from this page on, starting a new page in the set
  // whenever a pane does not fit.
  void addpanegrp(PaneGrp* g);
  // How many new pages addpanegrp would start.
  int getextrapagecount(PaneGrp* g) const;
  // Index in the page set, -1 when not there (or the set is gone).
  int getindex() const;
  // Page 0 is a right-hand page; a page outside its set counts as left.
  bool isleft() const { return getindex() % 2 != 0; }
  bool isfreebegin() const;
  bool isfreeend() const;
  bool isblocked() const { return !isfreebegin() && !isfreeend(); }
  LogPages* getlogpages() const { return logpages.get(); }

  mabo::TRCArray<Pane> panes;
  mabo::SmartPtr<LogPages> logpages;  // the set that made it; null once the set is gone
  int32_t hi;          // the sum of Pane::gethi of the panes

 private:
  // The set's page height; a page whose set is gone measures against 0.
  int pageheight() const;
};

// The logical pages of a document. It only grows.
class LogPages : public VirtualPages, public mabo::RCObject {
 public:
  LogPages() = default;
  LogPages(const LogPages&) = delete;
  LogPages& operator=(const LogPages&) = delete;
  ~LogPages() override;

  int getcount() const override { return pages.count(); }
  LogPage* getpage(int index) const override { return pages[index]; }
  int getpagehi() const { return pagehi; }
  int getpagewi() const { return pagewi; }
  void setpagesize(int wi, int hi) {
    pagewi = wi;
    pagehi = hi;
  }
  void loadpropsfrom(Pageable& p);
  LogPage* addpage();
  // Flows the group's panes onto the pages from the last one on. A pane
  // taller than a page goes alone onto an empty page, and a new page always
  // follows a pane that did not fit: the set can end with an empty page.
  void add(PaneGrp* g);
  // One device page per logical page; the print job is the caller's.
  void print(Pageable& p);
  // The first page holding that very pane, -1 when none does.
  int searchpane(Pane* p) const;
  mabo::SmartPtr<LogPages> getsmartptr() const { return self; }

  mabo::TRCArray<LogPage> pages;
  int32_t pagehi = 0;
  int32_t pagewi = 0;

 private:
  mabo::SmartPtr<LogPages> self{mabo::ptrarg<LogPages>{this}};
};

// The logical page shown at a slot of the running order, -1 for a blank.
int pageslot(int slot, int count, int first);

// Which logical page goes where on the sheets: hcnt pages across and vcnt
// down on each side. Within a sheet each row of 2*hcnt slots holds pairs, the
// two faces of one physical cell: slot 2m is side 0 at column hcnt-1-m, slot
// 2m+1 side 1 at column m, so turning the sheet over about its vertical axis
// brings each cell's faces together.
class PageDistrib {
 public:
  // sequential: reading order; otherwise leaves for an odd hcnt and booklet
  // imposition for an even one. hcnt and vcnt below 1 fail their assertions.
  PageDistrib(int hcnt, int vcnt, int count, int first, bool sequential);

  // -1 for a blank; XIndexError for a place outside the sheets.
  int getpage(int sheet, int col, int row, int side) const;
  void setpage(int sheet, int col, int row, int side, int page) { table[slotof(sheet, col, row, side)] = page; }
  int getsheetcount() const { return sheets; }
  // The blank slots after the last logical page.
  int getfreepagecount() const { return total - count - first; }
  int gettotal() const { return total; }

 private:
  int slotof(int sheet, int col, int row, int side) const;

  mabo::TCntVec<int32_t> table;
  int32_t sheets = 0;
  int32_t hcnt;
  int32_t vcnt;
  int32_t first;
  int32_t count;
  int32_t persheet = 0;
  int32_t total = 0;
};

// One sheet side, recorded once and replayed onto the printer's page.
class RealPage final : public VirtualPage {
 public:
  void draw(Canvas c) override { canvas.draw(&c); }

  MetaCanvas canvas;
};

// The sheet sides of a distribution, index 2*sheet + side.
class RealPages final : public VirtualPages {
 public:
  int getcount() const override { return pages.count(); }
  RealPage* getpage(int index) const override { return pages[index]; }
  // Replaces every sheet side with a fresh recording of the logical pages
  // distributed over columns at xs and rows at ys (left and top edges).
  void complete(const mabo::TCntVec<int>& xs, const mabo::TCntVec<int>& ys, VirtualPages& from,
                bool sequential);

  mabo::IObjArray<RealPage> pages;
};

// The printer component that a back end implements. Made by
// System::createprinter; whoever asked for it deletes it.
class Printer : public Component, public Pageable {
 public:
  Printer(Component* owner, System* system) : Component(owner, system) {}
  ~Printer() override = default;

  // Settings kept in XML; a node without settings selects the default
  // printer, and a node saveproperties wrote restores them.
  virtual void loadproperties(mabo::XMLNode node) = 0;
  virtual void saveproperties(mabo::XMLNode node) = 0;
  // A canvas for measuring in printer units outside a print job.
  virtual Canvas getinfo() = 0;
  Canvas beginpage() override = 0;
  void endpage() override = 0;
  int getpgwi() override = 0;
  int getpghi() override = 0;
  // A copy of the font sized for the printer; the caller owns it.
  virtual Font* makefont(Font* f) = 0;
  virtual void setup() = 0;
  virtual void detailsetup() = 0;
  // An empty file name prints to the device, any other into that file.
  virtual void begindoc(const mabo::string& docname, const mabo::string& file) = 0;
  virtual void enddoc() = 0;
  // Device pixels per millimetre, truncated to whole pixels as scripts
  // read them (300 dpi gives 11).
  virtual int getppmmx() = 0;
  virtual int getppmmy() = 0;
  // The same, not truncated (300 dpi gives 11.81): what sizes are scaled
  // to the printer with, since a whole number prints up to a pixel a
  // millimetre short (a fifth at 150 dpi).
  virtual double getexactppmmx() = 0;
  virtual double getexactppmmy() = 0;

  // The blank edges the user chose for the paper, in device pixels from
  // the printable page's edges; none for a printer that knows no margins.
  struct Margins {
    int left = 0, top = 0, right = 0, bottom = 0;
  };
  virtual Margins getmargins() { return Margins(); }
};

}  // namespace aws
