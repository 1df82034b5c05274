// The natives of the views and containers of a form: the check list, the
// colour table, the paint box and scrolled painter, the property list, the
// native page control, the settings panel and the HTML view. Colours pass
// as colour texts; the property list exchanges whole lists of copies with
// a script VarList. The tabbed pager the toolkit draws is no PageControl:
// its wrapper is a plain Control's, which the Pager natives do not take.
#include "mabo/com/colors.h"
#include "mabo/kelo/gui/klcontrols.h"
#include "mabo/kelo/gui/klgraphics.h"
#include "mabo/kelo/gui/klgui.h"
#include "mabo/kelo/gui/klnative.h"
#include "mabo/kelo/gui/klproperty.h"
#include "mabo/kelo/std/klvarlist.h"
#include "mabo/kelo/vm/klvalues.h"

namespace kelo {

namespace {

using nativeresult::none;
using nativeresult::text;
using property::gethandler;
using property::getint;
using property::gettext;
using property::setint;
using property::settext;

// Replaces an onpaint text with that of a String object; "" clears it.
template <class W, auto Get>
bool setpainthandler(Interpreter* ip, int argc) {
  klObject** a;
  auto* c = acceptwrapped<W, Get, klString>(ip, argc, a);
  if (!c) return false;
  c->onpaint.text = argas<klString>(a, 0)->getvalue();
  return none(ip, argc);
}

template <class W, auto Get>
bool repaint(Interpreter* ip, int argc) {
  klObject** a;
  auto* c = acceptwrapped<W, Get>(ip, argc, a);
  if (!c) return false;
  c->repaint();
  return none(ip, argc);
}

}  // namespace

namespace natives {

using aws::CheckList;
using aws::ColorTable;
using aws::HTMLView;
using aws::PageControl;
using aws::PaintControl;
using aws::ScrolledPainter;

// ---- CheckList ----

bool CheckList_get_cur(Interpreter* ip, int argc) {
  return getint<klCheckList, &klCheckList::getchecklist, &CheckList::getcur>(ip, argc);
}
bool CheckList_set_cur(Interpreter* ip, int argc) {
  return setint<klCheckList, &klCheckList::getchecklist, &CheckList::setcur>(ip, argc);
}
bool CheckList_get_items(Interpreter* ip, int argc) {
  return gettext<klCheckList, &klCheckList::getchecklist, &CheckList::getitems>(ip, argc);
}
bool CheckList_set_items(Interpreter* ip, int argc) {
  return settext<klCheckList, &klCheckList::getchecklist, &CheckList::setitems>(ip, argc);
}
bool CheckList_get_checked(Interpreter* ip, int argc) {
  return gettext<klCheckList, &klCheckList::getchecklist, &CheckList::getchecked>(ip, argc);
}
bool CheckList_set_checked(Interpreter* ip, int argc) {
  return settext<klCheckList, &klCheckList::getchecklist, &CheckList::setchecked>(ip, argc);
}

// ---- ColorTable ----

bool ColorTable_get_rows(Interpreter* ip, int argc) {
  return getint<klColorTable, &klColorTable::getcolortable, &ColorTable::getrows>(ip, argc);
}
bool ColorTable_set_rows(Interpreter* ip, int argc) {
  return setint<klColorTable, &klColorTable::getcolortable, &ColorTable::setrows>(ip, argc);
}
bool ColorTable_get_cols(Interpreter* ip, int argc) {
  return getint<klColorTable, &klColorTable::getcolortable, &ColorTable::getcols>(ip, argc);
}
bool ColorTable_set_cols(Interpreter* ip, int argc) {
  return setint<klColorTable, &klColorTable::getcolortable, &ColorTable::setcols>(ip, argc);
}

// table[row, col]: the cell's colour text, "none" for a cell without one.
bool ColorTable_op_get_index(Interpreter* ip, int argc) {
  klObject** a;
  ColorTable* t = acceptwrapped<klColorTable, &klColorTable::getcolortable, AnyArg, AnyArg>(ip, argc, a);
  return t && text(ip, argc, gr::colortostr(t->getcolor(a[0]->toint(), a[1]->toint())));
}

// table[row, col] = text; the result is the text as given, also when it
// names no colour.
bool ColorTable_op_set_index(Interpreter* ip, int argc) {
  klObject** a;
  ColorTable* t =
      acceptwrapped<klColorTable, &klColorTable::getcolortable, AnyArg, AnyArg, AnyArg>(ip, argc, a);
  if (!t) return false;
  mabo::string given = a[2]->tostring();
  t->setcolor(a[0]->toint(), a[1]->toint(), gr::strtocolor(given));
  return text(ip, argc, given);
}

// ---- PaintBox ----

bool PaintBox_get_onpaint(Interpreter* ip, int argc) {
  return gethandler<klPaintBox, &klPaintBox::getpaintcontrol, &PaintControl::onpaint>(ip, argc);
}
bool PaintBox_set_onpaint(Interpreter* ip, int argc) {
  return setpainthandler<klPaintBox, &klPaintBox::getpaintcontrol>(ip, argc);
}
bool PaintBox_repaint(Interpreter* ip, int argc) {
  return repaint<klPaintBox, &klPaintBox::getpaintcontrol>(ip, argc);
}

// ---- ScrolledPainter ----

bool ScrolledPainter_get_onpaint(Interpreter* ip, int argc) {
  return gethandler<klScrolledPainter, &klScrolledPainter::getscrolledpainter, &ScrolledPainter::onpaint>(ip,
                                                                                                          argc);
}
bool ScrolledPainter_set_onpaint(Interpreter* ip, int argc) {
  return setpainthandler<klScrolledPainter, &klScrolledPainter::getscrolledpainter>(ip, argc);
}
bool ScrolledPainter_setInSize(Interpreter* ip, int argc) {
  klObject** a;
  ScrolledPainter* p =
      acceptwrapped<klScrolledPainter, &klScrolledPainter::getscrolledpainter, AnyArg, AnyArg>(ip, argc, a);
  if (!p) return false;
  p->setinsize(aws::Size(a[0]->toint(), a[1]->toint()));
  return none(ip, argc);
}
bool ScrolledPainter_repaint(Interpreter* ip, int argc) {
  return repaint<klScrolledPainter, &klScrolledPainter::getscrolledpainter>(ip, argc);
}

// ---- PropertyList ----

bool PropertyList_save(Interpreter* ip, int argc) {
  klObject** a;
  aws::PropertyList* pl = acceptwrapped<klPropertyList, &klPropertyList::getpropertylist, klVarList>(ip, argc, a);
  if (!pl) return false;
  pl->save(argas<klVarList>(a, 0)->getlist());
  return none(ip, argc);
}
bool PropertyList_load(Interpreter* ip, int argc) {
  klObject** a;
  aws::PropertyList* pl = acceptwrapped<klPropertyList, &klPropertyList::getpropertylist, klVarList>(ip, argc, a);
  if (!pl) return false;
  pl->load(argas<klVarList>(a, 0)->getlist(), true);
  return none(ip, argc);
}
bool PropertyList_addVar(Interpreter* ip, int argc) {
  klObject** a;
  aws::PropertyList* pl = acceptwrapped<klPropertyList, &klPropertyList::getpropertylist, AnyArg>(ip, argc, a);
  if (!pl) return false;
  pl->addvar(a[0]->tostring(), "", true);
  return none(ip, argc);
}
bool PropertyList_eraseVar(Interpreter* ip, int argc) {
  klObject** a;
  aws::PropertyList* pl = acceptwrapped<klPropertyList, &klPropertyList::getpropertylist>(ip, argc, a);
  if (!pl) return false;
  pl->erasevar();
  return none(ip, argc);
}
bool PropertyList_get_modified(Interpreter* ip, int argc) {
  klObject** a;
  aws::PropertyList* pl = acceptwrapped<klPropertyList, &klPropertyList::getpropertylist>(ip, argc, a);
  return pl && nativeresult::truth(ip, argc, pl->modified);
}
bool PropertyList_set_modified(Interpreter* ip, int argc) {
  klObject** a;
  aws::PropertyList* pl = acceptwrapped<klPropertyList, &klPropertyList::getpropertylist, AnyArg>(ip, argc, a);
  if (!pl) return false;
  pl->modified = a[0]->tobool();
  return none(ip, argc);
}

// ---- Pager ----

bool Pager_get_cur(Interpreter* ip, int argc) {
  return getint<klPager, &klPager::getpagecontrol, &PageControl::getcur>(ip, argc);
}
bool Pager_set_cur(Interpreter* ip, int argc) {
  return setint<klPager, &klPager::getpagecontrol, &PageControl::setcur>(ip, argc);
}

// ---- Settings ----

bool Settings_createAll(Interpreter* ip, int argc) {
  klObject** a;
  aws::Settings* s = acceptwrapped<klSettings, &klSettings::getsettings>(ip, argc, a);
  if (!s) return false;
  s->createall();
  return none(ip, argc);
}

// ---- HTMLView ----

bool HTMLView_get_text(Interpreter* ip, int argc) {
  return gettext<klHTMLView, &klHTMLView::gethtmlview, &HTMLView::gettext>(ip, argc);
}
// Parses at once: "onfindpicture" handlers run before this returns.
bool HTMLView_set_text(Interpreter* ip, int argc) {
  return settext<klHTMLView, &klHTMLView::gethtmlview, &HTMLView::settext>(ip, argc);
}
// The view and the Picture object share the picture; an empty Picture
// object registers nothing.
bool HTMLView_searchedPicture(Interpreter* ip, int argc) {
  klObject** a;
  HTMLView* v = acceptwrapped<klHTMLView, &klHTMLView::gethtmlview, AnyArg, klPicture>(ip, argc, a);
  if (!v) return false;
  v->addpicture(a[0]->tostring(), argas<klPicture>(a, 1)->picture.get());
  return none(ip, argc);
}

}  // namespace natives

}  // namespace kelo
