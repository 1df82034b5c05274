// The print objects and their natives: Printer over the printer component,
// PaneGrp, Pane, LogPage, LogPages and PageDistribution over the print
// model. Errors of the model (an index outside a list, "Cannot insert
// pane", the distribution's assertions) leave the native unchanged; only a
// pane group's missing canvas becomes a script exception, since a script
// may ask for it before or after recording.
#include "mabo/kelo/gui/klprint.h"

#include "mabo/com/xerror.h"
#include "mabo/kelo/gui/klcreate.h"
#include "mabo/kelo/gui/klnative.h"
#include "mabo/kelo/std/klarray.h"
#include "mabo/kelo/std/klxml.h"
#include "mabo/kelo/vm/klrt.h"

namespace kelo {

// The wrapper keeps the group in grp and the natives read it back through grp.get();
// PaneGrp_op_new and each call of Pane_get_parent build a new wrapper, so two script objects can
// stand for one group.
klPaneGrp::klPaneGrp(Runtime* rt, aws::PaneGrp* g) : klObject(rt, "PaneGrp.instance"), grp(g) {}
const char* klPaneGrp::classname() const { return "kelo::klPaneGrp"; }

klPane::klPane(Runtime* rt, aws::Pane* p) : klObject(rt, "Pane.instance"), pane(p) {}
const char* klPane::classname() const { return "kelo::klPane"; }

klLogPages::klLogPages(Runtime* rt, aws::LogPages* p) : klObject(rt, "LogPages.instance"), pages(p) {}
const char* klLogPages::classname() const { return "kelo::klLogPages"; }

// Holds the list and a position rather than a page, and the natives reach the page through
// getpage; for example, LogPages_addPage on a list of 3 pages grows it to 4 and stores index 3.
klLogPage::klLogPage(Runtime* rt, aws::LogPages* p, int index)
    : klObject(rt, "LogPage.instance"), pages(p), index(index) {}
const char* klLogPage::classname() const { return "kelo::klLogPage"; }

klPageDistribution::klPageDistribution(Runtime* rt) : klObject(rt, "PageDistribution.instance") {}
const char* klPageDistribution::classname() const { return "kelo::klPageDistribution"; }

// Each call builds a new distrib from the count of xs, the count of ys and the page count of from
// (xs of 2, ys of 3 and 5 pages give PageDistrib(2, 3, 5, 0, sequential)), then fills pages from
// the same lists; the PageDistribution natives read both members afterwards.
void klPageDistribution::fill(aws::LogPages* from, const mabo::TCntVec<int>& xs, const mabo::TCntVec<int>& ys,
                              bool sequential) {
  distrib = new aws::PageDistrib(xs.count(), ys.count(), from->getcount(), 0, sequential);
  pages.complete(xs, ys, *from, sequential);
}

namespace natives {

namespace {

using nativeresult::none;
using nativeresult::number;
using nativeresult::result;
using nativeresult::truth;

// These accessors run only after acceptlive has taken the call, so "this" already has the class
// they cast to.
aws::Printer* thisprinter(Interpreter* ip, int argc) { return thisas<klPrinter>(ip, argc)->getprinter(); }
aws::PaneGrp* thisgrp(Interpreter* ip, int argc) { return thisas<klPaneGrp>(ip, argc)->grp.get(); }
aws::Pane* thispane(Interpreter* ip, int argc) { return thisas<klPane>(ip, argc)->pane.get(); }
aws::LogPage* thispage(Interpreter* ip, int argc) { return thisas<klLogPage>(ip, argc)->getpage(); }
aws::LogPages* thispages(Interpreter* ip, int argc) { return thisas<klLogPages>(ip, argc)->pages.get(); }

// canvasarg returns a reference to the wrapper's own canvas member, so a draw call paints into the
// script's Canvas.
aws::Pane* panearg(klObject** a, int i) { return argas<klPane>(a, i)->pane.get(); }
aws::PaneGrp* grparg(klObject** a, int i) { return argas<klPaneGrp>(a, i)->grp.get(); }
aws::Canvas& canvasarg(klObject** a, int i) { return argas<klCanvas>(a, i)->canvas; }

// A printer operation without arguments or result.
bool printerop(Interpreter* ip, int argc, void (aws::Printer::*op)()) {
  // The liveness test comes before the member call, so a refused call never reaches the printer.
  if (!acceptlive<klPrinter>(ip, argc)) return false;
  (thisprinter(ip, argc)->*op)();
  return none(ip, argc);
}

// The shared getter behind pghi, pgwi, ppmmx and ppmmy: the int the printer returns is pushed as a
// script number.
bool printernumber(Interpreter* ip, int argc, int (aws::Printer::*get)()) {
  if (!acceptlive<klPrinter>(ip, argc)) return false;
  return number(ip, argc, (thisprinter(ip, argc)->*get)());
}

// Load and save of the printer's properties both pass the XML node under the klXMLNode argument.
bool printerxml(Interpreter* ip, int argc, void (aws::Printer::*op)(mabo::XMLNode)) {
  klObject** a = acceptlive<klPrinter, klXMLNode>(ip, argc);
  if (!a) return false;
  (thisprinter(ip, argc)->*op)(klXMLNode::getnode(argas<klXMLNode>(a, 0)));
  return none(ip, argc);
}

// Shared by beginDoc and beginFileDoc: the first argument is the document title as text, and
// beginDoc passes "" for the file.
bool begindoc(Interpreter* ip, int argc, klObject** a, const mabo::string& file) {
  thisprinter(ip, argc)->begindoc(a[0]->tostring(), file);
  return none(ip, argc);
}

// The boolean tests of a pane, for isFirst and isLast.
bool panetest(Interpreter* ip, int argc, bool (aws::Pane::*test)() const) {
  if (!acceptlive<klPane>(ip, argc)) return false;
  return truth(ip, argc, (thispane(ip, argc)->*test)());
}

// The boolean tests of a logical page, for isBlocked, isFreeBegin, isFreeEnd and isLeft.
bool pagetest(Interpreter* ip, int argc, bool (aws::LogPage::*test)() const) {
  if (!acceptlive<klLogPage>(ip, argc)) return false;
  return truth(ip, argc, (thispage(ip, argc)->*test)());
}

// complete and completeLines differ only in make, which gets this list and both arrays and whose
// PageDistribution becomes the result.
bool distribute(Interpreter* ip, int argc, klPageDistribution* (*make)(klLogPages*, klArray*, klArray*)) {
  klObject** a = acceptlive<klLogPages, klArray, klArray>(ip, argc);
  if (!a) return false;
  return result(ip, argc, make(thisas<klLogPages>(ip, argc), argas<klArray>(a, 0), argas<klArray>(a, 1)));
}

}  // namespace

// ---- Printer ----

bool Printer_op_new(Interpreter* ip, int argc) {
  if (!acceptlive<NoThis>(ip, argc)) return false;
  return result(ip, argc, newprinter(ip->runtime));
}

bool Printer_getInfo(Interpreter* ip, int argc) {
  if (!acceptlive<klPrinter>(ip, argc)) return false;
  // The printer's information canvas is wrapped in a new script Canvas.
  return result(ip, argc, makecanvas(thisprinter(ip, argc)->getinfo(), ip->runtime));
}

bool Printer_loadProperties(Interpreter* ip, int argc) { return printerxml(ip, argc, &aws::Printer::loadproperties); }

bool Printer_saveProperties(Interpreter* ip, int argc) { return printerxml(ip, argc, &aws::Printer::saveproperties); }

bool Printer_get_pghi(Interpreter* ip, int argc) { return printernumber(ip, argc, &aws::Printer::getpghi); }

bool Printer_get_pgwi(Interpreter* ip, int argc) { return printernumber(ip, argc, &aws::Printer::getpgwi); }

bool Printer_beginPage(Interpreter* ip, int argc) {
  if (!acceptlive<klPrinter>(ip, argc)) return false;
  // The canvas of the new page is handed to the script; endPage closes that page.
  return result(ip, argc, makecanvas(thisprinter(ip, argc)->beginpage(), ip->runtime));
}

bool Printer_endPage(Interpreter* ip, int argc) { return printerop(ip, argc, &aws::Printer::endpage); }

bool Printer_makeFont(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klPrinter, klFont>(ip, argc);
  if (!a) return false;
  // The font under the script Font is passed to the printer, and the font it returns is wrapped as
  // a new script Font.
  return result(ip, argc, makefont(thisprinter(ip, argc)->makefont(argas<klFont>(a, 0)->font.get()), ip->runtime));
}

bool Printer_setup(Interpreter* ip, int argc) { return printerop(ip, argc, &aws::Printer::setup); }

bool Printer_detailSetup(Interpreter* ip, int argc) { return printerop(ip, argc, &aws::Printer::detailsetup); }

bool Printer_beginDoc(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klPrinter, AnyArg>(ip, argc);
  if (!a) return false;
  return begindoc(ip, argc, a, "");
}

bool Printer_beginFileDoc(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klPrinter, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  // The second argument, read as text, is the file the document goes to.
  return begindoc(ip, argc, a, a[1]->tostring());
}

bool Printer_endDoc(Interpreter* ip, int argc) { return printerop(ip, argc, &aws::Printer::enddoc); }

bool Printer_destroy(Interpreter* ip, int argc) {
  if (!acceptlive<klPrinter>(ip, argc)) return false;
  // The script object stays after the component is destroyed; later calls depend on acceptlive's
  // liveness test.
  aws::Component::destroy(thisprinter(ip, argc));
  return none(ip, argc);
}

bool Printer_get_ppmmx(Interpreter* ip, int argc) { return printernumber(ip, argc, &aws::Printer::getppmmx); }

bool Printer_get_ppmmy(Interpreter* ip, int argc) { return printernumber(ip, argc, &aws::Printer::getppmmy); }

// ---- PaneGrp ----

bool PaneGrp_op_new(Interpreter* ip, int argc) {
  if (!acceptlive<NoThis>(ip, argc)) return false;
  // A new group and a new wrapper over it.
  return result(ip, argc, new klPaneGrp(ip->runtime, new aws::PaneGrp));
}

bool PaneGrp_get_canvas(Interpreter* ip, int argc) {
  if (!acceptlive<klPaneGrp>(ip, argc)) return false;
  // Built empty so that it can be assigned inside the try block.
  aws::Canvas c;
  try {
    c = thisgrp(ip, argc)->getcnv();
  } catch (mabo::MException& e) {
    // The model's message becomes the script error; unlesserror then releases the null when a try
    // block has already unwound the stack, or pushes it otherwise.
    ip->seterror(e.getmessage());
    return nativeresult::unlesserror(ip, argc, makenull(ip->runtime));
  }
  return result(ip, argc, makecanvas(c, ip->runtime));
}

bool PaneGrp_beginDoc(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klPaneGrp, klCanvas>(ip, argc);
  if (!a) return false;
  // The group records against the real member of the given Canvas.
  thisgrp(ip, argc)->begindoc(canvasarg(a, 0).real);
  return none(ip, argc);
}

bool PaneGrp_endDoc(Interpreter* ip, int argc) {
  if (!acceptlive<klPaneGrp>(ip, argc)) return false;
  thisgrp(ip, argc)->enddoc();
  return none(ip, argc);
}

bool PaneGrp_get_count(Interpreter* ip, int argc) {
  if (!acceptlive<klPaneGrp>(ip, argc)) return false;
  return number(ip, argc, thisgrp(ip, argc)->getcount());
}

bool PaneGrp_op_get_index(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klPaneGrp, AnyArg>(ip, argc);
  if (!a) return false;
  // The index is read with toint and passed on unchecked; each call wraps the pane in a new
  // klPane.
  return result(ip, argc, new klPane(ip->runtime, thisgrp(ip, argc)->getpane(a[0]->toint())));
}

// Takes exactly one argument, reads none, and answers 0 whatever the group holds.
bool PaneGrp_sheetCount(Interpreter* ip, int argc) {
  if (!acceptlive<klPaneGrp, AnyArg>(ip, argc)) return false;
  return number(ip, argc, 0);
}

bool PaneGrp_replaceText(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klPaneGrp, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  // Both texts are read once, before the loop, and then replaced in every pane's canvas in turn.
  mabo::string from = a[0]->tostring(), to = a[1]->tostring();
  aws::PaneGrp* g = thisgrp(ip, argc);
  for (int i = 0; i < g->getcount(); ++i) g->getpane(i)->canvas.replacetext(from, to);
  return none(ip, argc);
}

// ---- Pane ----

bool Pane_get_isFirst(Interpreter* ip, int argc) { return panetest(ip, argc, &aws::Pane::isfirst); }

bool Pane_get_isLast(Interpreter* ip, int argc) { return panetest(ip, argc, &aws::Pane::islast); }

bool Pane_get_hi(Interpreter* ip, int argc) {
  if (!acceptlive<klPane>(ip, argc)) return false;
  return number(ip, argc, thispane(ip, argc)->gethi());
}

// A pane outlives its group when only pages or scripts hold it: it then
// has no parent, and the answer is null rather than a group of nothing.
bool Pane_get_parent(Interpreter* ip, int argc) {
  if (!acceptlive<klPane>(ip, argc)) return false;
  aws::PaneGrp* g = thispane(ip, argc)->getgrp();
  // The cast gives both branches the type klObject*, so the conditional compiles and either object
  // can be pushed.
  return result(ip, argc, g ? static_cast<klObject*>(new klPaneGrp(ip->runtime, g)) : makenull(ip->runtime));
}

bool Pane_get_canvas(Interpreter* ip, int argc) {
  if (!acceptlive<klPane>(ip, argc)) return false;
  // The pane's canvas is wrapped in a new script Canvas.
  return result(ip, argc, makecanvas(thispane(ip, argc)->getcanvas(), ip->runtime));
}

// ---- LogPage ----

bool LogPage_addPane(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klLogPage, klPane>(ip, argc);
  if (!a) return false;
  // Adds the pane without a prior test; canAddPane below answers whether the page would take it.
  thispage(ip, argc)->addpane(panearg(a, 0));
  return none(ip, argc);
}

bool LogPage_canAddPane(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klLogPage, klPane>(ip, argc);
  if (!a) return false;
  return truth(ip, argc, thispage(ip, argc)->canaddpane(panearg(a, 0)));
}

bool LogPage_get_hi(Interpreter* ip, int argc) {
  if (!acceptlive<klLogPage>(ip, argc)) return false;
  return number(ip, argc, thispage(ip, argc)->gethi());
}

bool LogPage_get_isBlocked(Interpreter* ip, int argc) { return pagetest(ip, argc, &aws::LogPage::isblocked); }

bool LogPage_get_isFreeBegin(Interpreter* ip, int argc) { return pagetest(ip, argc, &aws::LogPage::isfreebegin); }

bool LogPage_get_isFreeEnd(Interpreter* ip, int argc) { return pagetest(ip, argc, &aws::LogPage::isfreeend); }

bool LogPage_get_isLeft(Interpreter* ip, int argc) { return pagetest(ip, argc, &aws::LogPage::isleft); }

bool LogPage_addPaneGrp(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klLogPage, klPaneGrp>(ip, argc);
  if (!a) return false;
  // The whole group is handed to the page in one call.
  thispage(ip, argc)->addpanegrp(grparg(a, 0));
  return none(ip, argc);
}

bool LogPage_getExtraPageCount(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klLogPage, klPaneGrp>(ip, argc);
  if (!a) return false;
  // Answers the page's count of extra pages for the given group, as a number.
  return number(ip, argc, thispage(ip, argc)->getextrapagecount(grparg(a, 0)));
}

bool LogPage_get_count(Interpreter* ip, int argc) {
  if (!acceptlive<klLogPage>(ip, argc)) return false;
  return number(ip, argc, thispage(ip, argc)->getcount());
}

bool LogPage_op_get_index(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klLogPage, AnyArg>(ip, argc);
  if (!a) return false;
  // The index is read with toint; each call builds a new klPane.
  return result(ip, argc, new klPane(ip->runtime, thispage(ip, argc)->getpane(a[0]->toint())));
}

bool LogPage_erasePane(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klLogPage, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  // Both arguments are read with toint and passed in the order given.
  thispage(ip, argc)->erasepane(a[0]->toint(), a[1]->toint());
  return none(ip, argc);
}

bool LogPage_insertPane(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klLogPage, AnyArg, klPane>(ip, argc);
  if (!a) return false;
  // The position comes first and the pane second, matching the argument classes acceptlive
  // checked.
  thispage(ip, argc)->insertpane(a[0]->toint(), panearg(a, 1));
  return none(ip, argc);
}

bool LogPage_draw(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klLogPage, klCanvas>(ip, argc);
  if (!a) return false;
  thispage(ip, argc)->draw(canvasarg(a, 0));
  return none(ip, argc);
}

// ---- PageDistribution ----

bool PageDistribution_get_sheetCount(Interpreter* ip, int argc) {
  if (!acceptlive<klPageDistribution>(ip, argc)) return false;
  // Reads the distrib that fill built.
  return number(ip, argc, thisas<klPageDistribution>(ip, argc)->distrib->getsheetcount());
}

bool PageDistribution_get_freePageCount(Interpreter* ip, int argc) {
  if (!acceptlive<klPageDistribution>(ip, argc)) return false;
  return number(ip, argc, thisas<klPageDistribution>(ip, argc)->distrib->getfreepagecount());
}

bool PageDistribution_draw(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klPageDistribution, AnyArg, klCanvas>(ip, argc);
  if (!a) return false;
  // The page comes from the distribution's own pages, filled by fill, not from the LogPages it was
  // made from; its index is read with toint.
  thisas<klPageDistribution>(ip, argc)->pages.getpage(a[0]->toint())->draw(canvasarg(a, 1));
  return none(ip, argc);
}

// ---- LogPages ----

bool LogPages_op_new(Interpreter* ip, int argc) {
  if (!acceptlive<NoThis>(ip, argc)) return false;
  // A new page list and a new wrapper over it.
  return result(ip, argc, new klLogPages(ip->runtime, new aws::LogPages));
}

bool LogPages_add(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klLogPages, klPaneGrp>(ip, argc);
  if (!a) return false;
  thispages(ip, argc)->add(grparg(a, 0));
  return none(ip, argc);
}

bool LogPages_print(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klLogPages, klPrinter>(ip, argc);
  if (!a) return false;
  // acceptlive has checked the printer argument as well as "this" before getprinter is
  // dereferenced.
  thispages(ip, argc)->print(*argas<klPrinter>(a, 0)->getprinter());
  return none(ip, argc);
}

bool LogPages_loadPropsFrom(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klLogPages, klPrinter>(ip, argc);
  if (!a) return false;
  // Takes its settings from the printer argument, checked by acceptlive like the one in print.
  thispages(ip, argc)->loadpropsfrom(*argas<klPrinter>(a, 0)->getprinter());
  return none(ip, argc);
}

bool LogPages_setPageSize(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klLogPages, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  // Both sizes are read with toint and passed in the order given.
  thispages(ip, argc)->setpagesize(a[0]->toint(), a[1]->toint());
  return none(ip, argc);
}

// newdistribution builds the result.
bool LogPages_complete(Interpreter* ip, int argc) { return distribute(ip, argc, newdistribution); }

// The same steps through newdistributionlines.
bool LogPages_completeLines(Interpreter* ip, int argc) { return distribute(ip, argc, newdistributionlines); }

bool LogPages_get_pageHi(Interpreter* ip, int argc) {
  if (!acceptlive<klLogPages>(ip, argc)) return false;
  return number(ip, argc, thispages(ip, argc)->getpagehi());
}

bool LogPages_get_pageWi(Interpreter* ip, int argc) {
  if (!acceptlive<klLogPages>(ip, argc)) return false;
  return number(ip, argc, thispages(ip, argc)->getpagewi());
}

bool LogPages_op_get_index(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klLogPages, AnyArg>(ip, argc);
  if (!a) return false;
  // The index is stored as given, with no range test here; the page is looked up later through
  // getpage.
  return result(ip, argc, new klLogPage(ip->runtime, thispages(ip, argc), a[0]->toint()));
}

bool LogPages_addPage(Interpreter* ip, int argc) {
  if (!acceptlive<klLogPages>(ip, argc)) return false;
  aws::LogPages* pages = thispages(ip, argc);
  pages->addpage();
  // The count is read after addpage, so the new page's index is count minus one.
  return result(ip, argc, new klLogPage(ip->runtime, pages, pages->getcount() - 1));
}

bool LogPages_get_count(Interpreter* ip, int argc) {
  if (!acceptlive<klLogPages>(ip, argc)) return false;
  return number(ip, argc, thispages(ip, argc)->getcount());
}

bool LogPages_get_last(Interpreter* ip, int argc) {
  if (!acceptlive<klLogPages>(ip, argc)) return false;
  aws::LogPages* pages = thispages(ip, argc);
  // With no pages the stored index is count minus one, that is -1.
  return result(ip, argc, new klLogPage(ip->runtime, pages, pages->getcount() - 1));
}

bool LogPages_searchPane(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klLogPages, klPane>(ip, argc);
  if (!a) return false;
  // The pane's position in the list, as the model reports it, is pushed as a number.
  return number(ip, argc, thispages(ip, argc)->searchpane(panearg(a, 0)));
}

}  // namespace natives

}  // namespace kelo
