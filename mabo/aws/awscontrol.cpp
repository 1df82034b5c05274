/*
 * Gives controls their loading from form elements and turns back-end notifications into event
 * records. Each notification fills a record of the right kind with its type, its name, the handler
 * text when set and the back end's message, then fires it through the component. ParentControl
 * asks the peer for its children on each call, arranges them through its layout, and passes load
 * and save calls down to them at its data path.
 */
#include "mabo/aws/awscontrol.h"

#include "mabo/aws/awsform.h"
#include "mabo/aws/awslayout.h"
#include "mabo/aws/system.h"
#include "mabo/com/langman.h"

namespace aws {

using mabo::string;
using mabo::XMLNode;

bool isvarset(const XMLNode& element, const char* n) { return !element.getvarstring(n).isempty(); }

// ---- Control -------------------------------------------------------------

namespace {

// Pairs an attribute name with the Control field that holds its handler text, so loadprops reads
// all twelve in one loop.
struct HandlerAttr {
  const char* name;
  EventValue Control::*value;
};

// In the order the loader reads them.
const HandlerAttr handlerattrs[] = {
    {"onmouseup", &Control::onmouseuphandler},       {"onmousedown", &Control::onmousedownhandler},
    {"onmousemove", &Control::onmousemovehandler},   {"onmouseenter", &Control::onmouseenterhandler},
    {"onmouseleave", &Control::onmouseleavehandler}, {"onkeyup", &Control::onkeyuphandler},
    {"onkeydown", &Control::onkeydownhandler},       {"onfocus", &Control::onfocushandler},
    {"onkillfocus", &Control::onkillfocushandler},   {"onresize", &Control::onresizehandler},
    {"onmousewheel", &Control::onmousewheelhandler}, {"onchar", &Control::oncharhandler},
};

}  // namespace

Control::Control(Component* o, System* s) : Component(o, s) {}

Control::~Control() {
  delete real;
  real = nullptr;
}

void Control::setprop(const string& n, const string& value) { real->setprop(n, value); }
string Control::getprop(const string& n) { return real->getprop(n); }
bool Control::hasprop(const string& n) { return real->hasprop(n); }

void Control::removecomponent(Component* c) {
  Component::removecomponent(c);
  if (real) real->removecomponent(c);
}

void Control::loadprops(XMLNode element, Form* form) {
  Component::loadprops(element, form);
  // Starts from the current geometry, so an absent attribute keeps its value and setbounds runs
  // once with all four.
  Point pos = getpos();
  Size size = getsize();
  if (element.isvar("x")) pos.x = element.getvarint("x");
  if (element.isvar("y")) pos.y = element.getvarint("y");
  if (element.isvar("w")) size.w = element.getvarint("w");
  if (element.isvar("h")) size.h = element.getvarint("h");
  if (element.getvarint("focused") != 0) setfocus();
  if (element.isvar("visible")) setvisible(element.getvarint("visible") != 0);
  // tag and hint are set even when their attributes are absent.
  settag(element.getvarstring("tag"));
  sethint(element.getvarstring("hint"));
  setbounds(pos, size);
  setname(element.getvarstring("name"));
  for (const HandlerAttr& h : handlerattrs) (this->*h.value).load(element, h.name);
}

void Control::setbounds(Point pos, Size size) { real->setbounds(pos, size); }
void Control::setparent(ParentControl* p) { real->setparent(p); }

Rect Control::getmargins() {
  Rect m;
  real->getmargins(m);
  return m;
}

Size Control::getprefsize() { return real->getprefsize(); }
void Control::autosize() { setsize(getprefsize()); }

void Control::sethint(const string& text) { real->sethint(mabo::LanguageManager::translate(text, '$')); }

void Control::centerin(const Rect& r) {
  Size s = getsize();
  // Computed in 64 bits, then clamped. Example: r starting at 0 and 100 wide, with a control 30
  // wide, gives 50 - 15 = 35.
  setpos(mabo::clampint(int64_t(r.left) + r.width() / 2 - s.w / 2),
         mabo::clampint(int64_t(r.top) + r.height() / 2 - s.h / 2));
}

mabo::XMLPath Control::getdatapath(XMLNode data) { return mabo::XMLPath(resolveroot(data)); }
// True exactly when getdatapath would give a non-empty path.
bool Control::hasdatapath(XMLNode data) { return !resolveroot(data).isempty(); }

// ---- notifications -------------------------------------------------------

namespace {

// Fills the head of a record built by a notification and fires it.
void firerecord(Control* c, BaseEvent& e, int type, const char* n, EventValue& h, awsEvent* m) {
  e.type = type;
  e.name = n;
  e.handler = h.ifset();
  e.param = m;
  c->fireevent(&e);
}

void firemouse(Control* c, int type, const char* n, EventValue& h, int x, int y, MouseButton b, ShiftState s,
               awsEvent* m) {
  MouseEvent e;
  e.x = x;
  e.y = y;
  e.button = b;
  e.shift = s;
  firerecord(c, e, type, n, h, m);
}

void firekey(Control* c, int type, const char* n, EventValue& h, awsKey key, awsEvent* m) {
  KeyEvent e;
  e.key = key;
  firerecord(c, e, type, n, h, m);
}

void fireplain(Control* c, int type, const char* n, EventValue& h, awsEvent* m) {
  BaseEvent e;
  firerecord(c, e, type, n, h, m);
}

}  // namespace

void Control::onmousedown(int x, int y, MouseButton b, ShiftState s, awsEvent* m) {
  firemouse(this, EV_MOUSEDOWN, "onmousedown", onmousedownhandler, x, y, b, s, m);
}

void Control::onmouseup(int x, int y, MouseButton b, ShiftState s, awsEvent* m) {
  firemouse(this, EV_MOUSEUP, "onmouseup", onmouseuphandler, x, y, b, s, m);
}

void Control::onmousemove(int x, int y, ShiftState s, awsEvent* m) {
  MouseMoveEvent e;
  e.x = x;
  e.y = y;
  e.shift = s;
  firerecord(this, e, EV_MOUSEMOVE, "onmousemove", onmousemovehandler, m);
}

void Control::onmousewheel(int x, int y, int delta, ShiftState s, awsEvent*) {
  WheelEvent e;
  e.x = x;
  e.y = y;
  e.delta = delta;
  e.shift = s;
  firenamed(&e, "onmousewheel", onmousewheelhandler.ifset());
}

void Control::onkeydown(awsKey key, awsEvent* m) { firekey(this, EV_KEYDOWN, "onkeydown", onkeydownhandler, key, m); }
void Control::onkeyup(awsKey key, awsEvent* m) { firekey(this, EV_KEYUP, "onkeyup", onkeyuphandler, key, m); }

void Control::onchar(char ch, awsEvent*) {
  CharEvent e;
  e.ch = ch;
  // As with the wheel, the char record goes through firenamed and the back end's message is
  // dropped.
  firenamed(&e, "onchar", oncharhandler.ifset());
}

// Focus changes have no record type of their own and go out as EV_NAMED records.
void Control::onfocus(awsEvent* m) { fireplain(this, EV_NAMED, "onfocus", onfocushandler, m); }
void Control::onkillfocus(awsEvent* m) { fireplain(this, EV_NAMED, "onkillfocus", onkillfocushandler, m); }
void Control::onmouseleave(awsEvent* m) { fireplain(this, EV_MOUSELEAVE, "onmouseleave", onmouseleavehandler, m); }
void Control::onmouseenter(awsEvent* m) { fireplain(this, EV_MOUSEENTER, "onmouseenter", onmouseenterhandler, m); }
void Control::onresize(int, int) { fire("onresize", onresizehandler.ifset()); }

// ---- ParentControl -------------------------------------------------------

ParentControl::~ParentControl() {
  delete layout;
  layout = nullptr;
}

void ParentControl::removecomponent(Component* c) {
  Control::removecomponent(c);
  if (layout) layout->removecontrol(c);
}

void ParentControl::loadprops(XMLNode element, Form* form) {
  Control::loadprops(element, form);
  // A name no creator knows (also the empty one) keeps the layout there is.
  if (Layout* l = system ? system->createlayout(element.getvarstring("layout"), this) : nullptr) {
    delete layout;
    layout = l;
  }
  // The layout reads its attributes before any child is loaded, and relayout runs only after all
  // children exist; with a null form no child element is loaded.
  if (layout) layout->loadprops(element);
  if (!ownchilds && (!layout || !layout->ownschildren()) && form) form->loadchildren(element, this);
  relayout();
}

void ParentControl::loaddata(XMLNode data) {
  Component::loaddata(data);
  // The control's own data comes first, then the children's.
  passdata(data, &Component::loaddata);
}

void ParentControl::savedata(XMLNode data) {
  Component::savedata(data);
  passdata(data, &Component::savedata);
}

void ParentControl::passdata(XMLNode data, void (Component::*op)(XMLNode)) {
  // forcepath makes the node when it is missing, so every child gets the same existing sub-node,
  // even on a first save.
  XMLNode sub = data.forcepath(getdatapath(data));
  mabo::TCntVec<Control*> childs;
  getcontrols(childs);
  for (Control* c : childs) (c->*op)(sub);
}

void ParentControl::autosize() {
  mabo::TCntVec<Control*> childs;
  getcontrols(childs);
  // Children are sized first, so the stacking below uses their new sizes.
  for (Control* c : childs) c->autosize();
  Rect m = getmargins();
  int64_t y = m.top;
  int64_t stacked = 0;
  int widest = 0;
  // Example: margins of 4 all round and children of 50 by 20 and 80 by 30 put them at y 4 and 29.
  // stacked is then 60, so the control becomes 88 by 68.
  for (Control* c : childs) {
    // Each child goes to the left margin, and the running y is clamped to the int range when it is
    // placed.
    c->setpos(m.left, mabo::clampint(y));
    Size s = c->getsize();
    y += int64_t(s.h) + 5;
    stacked += int64_t(s.h) + 5;
    if (s.w > widest) widest = s.w;
  }
  setsize(mabo::clampint(int64_t(m.left) + m.right + widest), mabo::clampint(int64_t(m.top) + m.bottom + stacked));
}

void ParentControl::clearchilds() {
  mabo::TCntVec<Control*> childs;
  // Lists the children and drops the control's own parts, going backwards so erase leaves the
  // unvisited indices in place.
  auto given = [&] {
    getcontrols(childs);
    for (int i = childs.count() - 1; i >= 0; --i)
      if (childs[i]->ownpart) childs.erase(i);
  };
  given();
  while (childs.count() > 0) {
    int before = childs.count();
    // The list is fetched again after each deletion rather than reused, so no pointer to a deleted
    // child is followed.
    delete childs[0];
    given();
    // A peer that keeps listing a deleted child would loop for ever.
    if (childs.count() >= before) break;
  }
}

void ParentControl::onresize(int w, int h) {
  // The handler fires first, then the arrangement runs.
  Control::onresize(w, h);
  if (canupdate()) relayout();
}

void ParentControl::getcontrols(mabo::TCntVec<Control*>& out) {
  out.clear();
  // A peer that is no parent peer has no children.
  if (RealParentControl* p = dynamic_cast<RealParentControl*>(real)) p->getchilds(out);
}

void ParentControl::relayout() {
  if (layout) layout->arrange();
}

void ParentControl::setlayout(Layout* l) {
  // The check keeps a second call with the current layout from deleting it.
  if (l != layout) delete layout;
  layout = l;
  relayout();
  if (canupdate()) relayout();
}

void ParentControl::loadchildlayout(XMLNode element, Control* child) {
  // Without a layout, the child's layout attributes are ignored.
  if (layout) layout->loadchild(element, child);
}

}  // namespace aws
