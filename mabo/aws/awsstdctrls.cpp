/*
 * Implements the standard controls over their back-end peers. Each constructor takes its peer from
 * the System factory, and loadprops reads the base class's attributes first, then the control's
 * own attributes and handler texts. Controls that hold a value run the base Component step, then
 * load from or save into a data node at their data path. Captions go through translated before
 * reaching the peer, and a label bound to a form model takes its text from that model in update.
 * PageControl makes a PageSheet for each "page" child and passes one data node to every page.
 */
#include "mabo/aws/awsstdctrls.h"

#include "mabo/aws/awsform.h"
#include "mabo/aws/system.h"
#include "mabo/com/langman.h"

namespace aws {

using mabo::string;
using mabo::XMLNode;

namespace {

string translated(const string& text) { return mabo::LanguageManager::translate(text, '$'); }

// A label's "model": the entry name, and the binding to the form's model of
// that name (none when the form has no such model).
template <class L>
void loadlabelmodel(L* label, const XMLNode& element, Form* form) {
  // Without "model" the binding stays as it was; with "model" but no form, the label is unbound.
  if (!isvarset(element, "model")) return;
  label->model = element.getvarstring("model");
  label->setmodel(form ? form->findmodel(label->model) : nullptr);
}

// A model registered for labels must be a LabelModel; another kind of model
// gives the label nothing to show.
template <class L>
void updatelabel(L* label) {
  // Any other kind of model leaves the current text in place.
  if (LabelModel* m = dynamic_cast<LabelModel*>(label->getmodel())) label->settext(m->gettext(label->model));
}

}  // namespace

// ---- Label, WrapLabel ------------------------------------------------------

Label::Label(Component* o, System* s) : ChildControl(o, s) { setrealcontrol(s->createlabel(this)); }

// Unbound while the label is whole, so the model forgets it before it goes.
Label::~Label() { setmodel(nullptr); }

void Label::loadprops(XMLNode element, Form* form) {
  Control::loadprops(element, form);
  settext(element.getvarstring("text"));
  loadlabelmodel(this, element, form);
}

namespace {

// A label's text from the value its data path names.
template <class L>
void loadlabeltext(L* label, XMLNode data) {
  mabo::XMLPath path = label->getdatapath(data);
  // A path to an element rather than a value leaves the text unchanged.
  if (path.isvalue()) label->settext(data.getvalue(path));
}

}  // namespace

void Label::loaddata(XMLNode data) {
  // The base load comes first, as in every value control here; a label only reads and has no
  // savedata.
  Component::loaddata(data);
  loadlabeltext(this, data);
}

void Label::update() { updatelabel(this); }
// The peer holds the translated text, so gettext returns that and not the key.
void Label::settext(const string& text) { peer()->settext(translated(text)); }

WrapLabel::WrapLabel(Component* o, System* s) : ChildControl(o, s) { setrealcontrol(s->createwraplabel(this)); }
WrapLabel::~WrapLabel() { setmodel(nullptr); }

void WrapLabel::loadprops(XMLNode element, Form* form) {
  Control::loadprops(element, form);
  settext(element.getvarstring("text"));
  loadlabelmodel(this, element, form);
}

void WrapLabel::loaddata(XMLNode data) {
  Component::loaddata(data);
  loadlabeltext(this, data);
}

void WrapLabel::update() { updatelabel(this); }
void WrapLabel::settext(const string& text) { peer()->settext(translated(text)); }

// ---- Edit, Memo ------------------------------------------------------------

Edit::Edit(Component* o, System* s) : ChildControl(o, s) { setrealcontrol(s->createedit(this)); }

void Edit::loadprops(XMLNode element, Form* form) {
  Control::loadprops(element, form);
  settext(element.getvarstring("text"));
  onchange.load(element, "onchange");
}

void Edit::loaddata(XMLNode data) {
  Component::loaddata(data);
  // Without a data path the edit keeps its text on load and writes nothing on save.
  if (hasdatapath(data)) settext(data.getvalue(getdatapath(data)));
}

void Edit::savedata(XMLNode data) {
  Component::savedata(data);
  // Saves the peer's current text untranslated, just as settext stored it.
  if (hasdatapath(data)) data.setvalue(getdatapath(data), gettext());
}

Memo::Memo(Component* o, System* s) : ChildControl(o, s) { setrealcontrol(s->creatememo(this)); }

void Memo::loadprops(XMLNode element, Form* form) {
  Control::loadprops(element, form);
  settext(element.getvarstring("text"));
  onchange.load(element, "onchange");
}

// No guard: the empty path reads as the empty text and stores nothing.
void Memo::loaddata(XMLNode data) {
  Component::loaddata(data);
  settext(data.getvalue(getdatapath(data)));
}

void Memo::savedata(XMLNode data) {
  Component::savedata(data);
  data.setvalue(getdatapath(data), gettext());
}

// ---- Button, CheckBox, RadioGroup -------------------------------------------

Button::Button(Component* o, System* s) : ChildControl(o, s) { setrealcontrol(s->createbutton(this)); }

void Button::loadprops(XMLNode element, Form* form) {
  Control::loadprops(element, form);
  settext(element.getvarstring("text"));
  onclickhandler.load(element, "onclick");
}

void Button::onclick() { fire("onclick", onclickhandler.ifset()); }
void Button::settext(const string& text) { peer()->settext(translated(text)); }

CheckBox::CheckBox(Component* o, System* s) : ChildControl(o, s) { setrealcontrol(s->createcheckbox(this)); }

void CheckBox::loadprops(XMLNode element, Form* form) {
  Control::loadprops(element, form);
  settext(element.getvarstring("text"));
  onclick.load(element, "onclick");
  // Only when present; otherwise the peer keeps its initial state.
  if (isvarset(element, "checked")) setchecked(element.getvarint("checked") != 0);
}

void CheckBox::loaddata(XMLNode data) {
  Component::loaddata(data);
  // Any nonzero number checks the box: "2" checks it, while "abc" reads as 0 and unchecks it.
  if (hasdatapath(data)) setchecked(mabo::strtoint(data.getvalue(getdatapath(data)).cstr()) != 0);
}

void CheckBox::savedata(XMLNode data) {
  Component::savedata(data);
  // Always written back as "1" or "0", whatever was read.
  if (hasdatapath(data)) data.setvalue(getdatapath(data), mabo::inttostr(getchecked() ? 1 : 0));
}

void CheckBox::settext(const string& text) { peer()->settext(translated(text)); }

RadioGroup::RadioGroup(Component* o, System* s) : ChildControl(o, s) { setrealcontrol(s->createradiogroup(this)); }

void RadioGroup::loadprops(XMLNode element, Form* form) {
  Control::loadprops(element, form);
  settext(element.getvarstring("text"));
  string items = element.getvarstring("items");
  // items "Red;Green" become two lines and so two buttons; the items are not translated.
  items.replaceall(";", "\n");
  setitems(items);
  onchange.load(element, "onchange");
  // Only when present, so a missing "cur" keeps the peer's selection.
  if (element.isvar("cur")) setcur(element.getvarint("cur"));
}

void RadioGroup::loaddata(XMLNode data) {
  Component::loaddata(data);
  // The stored text is the button index; a value that is no number reads as 0.
  if (hasdatapath(data)) setcur(mabo::strtoint(data.getvalue(getdatapath(data)).cstr()));
}

void RadioGroup::savedata(XMLNode data) {
  Component::savedata(data);
  // Saves the current index as decimal text.
  if (hasdatapath(data)) data.setvalue(getdatapath(data), mabo::inttostr(getcur()));
}

void RadioGroup::settext(const string& text) { peer()->settext(translated(text)); }

// ---- PageControl, PageSheet ------------------------------------------------

PageControl::PageControl(Component* o, System* s) : ChildControl(o, s) { setrealcontrol(s->createpagecontrol(this)); }

void PageControl::loadprops(XMLNode element, Form* form) {
  Control::loadprops(element, form);
  onchange.load(element, "onchange");
  for (int i = 0; i < element.getcount(); ++i) {
    XMLNode child = element.child(i);
    // Other child elements are ignored, because a page control has no other children.
    if (child.getname() != "page") continue;
    // The sheet's owner is this control, and its peer comes from createpagesheet with both.
    PageSheet* sheet = new PageSheet(this);
    // Through the form's one-element step without a parent: the sheet is
    // the page control's already and no layout places it.
    if (form)
      form->initcomponent(sheet, child, nullptr);
    else
      sheet->loadprops(child, nullptr);
  }
}

namespace {

// Every page, in tab order, loads or saves at the node of the data path
// (made when missing).
void pagesdata(PageControl* pc, XMLNode data, void (Component::*op)(XMLNode)) {
  // forcepath makes a missing path even on a load, so loading can add empty nodes to data.
  XMLNode sub = data.forcepath(pc->getdatapath(data));
  mabo::TCntVec<PageSheet*> pages;
  pc->getpages(pages);
  // The member pointer names a virtual function, so each sheet's own override runs.
  for (PageSheet* p : pages) (p->*op)(sub);
}

}  // namespace

void PageControl::loaddata(XMLNode data) {
  Component::loaddata(data);
  // The pages receive the sub-node, not data itself.
  pagesdata(this, data, &Component::loaddata);
}

void PageControl::savedata(XMLNode data) {
  Component::savedata(data);
  pagesdata(this, data, &Component::savedata);
}

// The owner and the system both come from the page control.
PageSheet::PageSheet(PageControl* pc) : ParentControl(pc, pc->system) {
  setrealcontrol(system->createpagesheet(pc, this));
}

void PageSheet::loadprops(XMLNode element, Form* form) {
  ParentControl::loadprops(element, form);
  // The caption is the tab's text, translated like the other captions.
  settext(element.getvarstring("text"));
}

void PageSheet::settext(const string& text) { peer()->settext(translated(text)); }

// ---- TrackBar ----------------------------------------------------------------

TrackBar::TrackBar(Component* o, System* s) : ChildControl(o, s) { setrealcontrol(s->createtrackbar(this)); }

void TrackBar::loadprops(XMLNode element, Form* form) {
  Control::loadprops(element, form);
  // min, max, frequency and vertical are always set, a missing one as 0; cur comes last and only
  // when present.
  setmin(element.getvarint("min"));
  setmax(element.getvarint("max"));
  setfrequency(element.getvarint("frequency"));
  setvertical(element.getvarint("vertical") != 0);
  if (element.isvar("cur")) setcur(element.getvarint("cur"));
  onchange.load(element, "onchange");
}

void TrackBar::loaddata(XMLNode data) {
  Component::loaddata(data);
  // The position is stored as decimal text.
  if (hasdatapath(data)) setcur(mabo::strtoint(data.getvalue(getdatapath(data)).cstr()));
}

void TrackBar::savedata(XMLNode data) {
  Component::savedata(data);
  if (hasdatapath(data)) data.setvalue(getdatapath(data), mabo::inttostr(getcur()));
}

// ---- containers ----------------------------------------------------------------

GroupBox::GroupBox(Component* o, System* s) : ParentControl(o, s) { setrealcontrol(s->creategroupbox(this)); }

void GroupBox::loadprops(XMLNode element, Form* form) {
  ParentControl::loadprops(element, form);
  settext(element.getvarstring("text"));
}

void GroupBox::settext(const string& text) { peer()->settext(translated(text)); }

Place::Place(Component* o, System* s) : ParentControl(o, s) { setrealcontrol(s->createplace(this)); }

ScrollBox::ScrollBox(Component* o, System* s) : ParentControl(o, s) { setrealcontrol(s->createscrollbox(this)); }

// Raised as the named events "onvscroll" and "onhscroll" with whatever handler text is set.
void ScrollBox::onvscroll() { fire("onvscroll", onvscrollhandler.ifset()); }
void ScrollBox::onhscroll() { fire("onhscroll", onhscrollhandler.ifset()); }

}  // namespace aws
