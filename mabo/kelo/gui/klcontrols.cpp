// The natives of Control, Window and Form: position and size, visibility,
// parent, font, XML properties and data of every control; title, style,
// showing and closing of windows and the message boxes; the forms' windows
// and handler objects.
#include "mabo/kelo/gui/klcontrols.h"

#include "mabo/aws/awsdialogs.h"
#include "mabo/kelo/gui/klcreate.h"
#include "mabo/kelo/gui/klgui.h"
#include "mabo/kelo/gui/klnative.h"
#include "mabo/kelo/gui/klwrap.h"
#include "mabo/kelo/std/klxml.h"
#include "mabo/kelo/vm/klrt.h"

namespace kelo {

// Asks through services the question that kind names and writes a one-letter answer. It returns
// false for an unknown kind and leaves answer as it was, so the caller can raise the error; a true
// return always means answer was set.
bool msgboxanswer(mabo::MSystem& services, const mabo::string& text, const mabo::string& kind,
                  mabo::string& answer) {
  if (kind == "yn") {
    answer = services.askyesno(text) ? "y" : "n";
  } else if (kind == "ync") {
    int r = services.askyesnocancel(text);
    // Only 0 and 1 are told apart: 0 gives "y", 1 gives "n", and any other value, such as 2, gives
    // "c".
    answer = r == 0 ? "y" : r == 1 ? "n" : "c";
  } else if (kind == "ar") {
    // A true answer to askretry means retry, "r"; false gives "a".
    answer = services.askretry(text) ? "r" : "a";
  } else if (kind == "oc") {
    // A true answer to askok gives "o" and a false one "c", so this kind has two answers where "o"
    // below has one.
    answer = services.askok(text) ? "o" : "c";
  } else if (kind == "o") {
    services.showinfo(text);
    // An information box has no choice to report, so its answer is always "o".
    answer = "o";
  } else if (kind == "e") {
    // A failure the script handled itself, told as handler errors are.
    services.showerror(text);
    answer = "o";
  } else {
    // An unknown kind makes no box and no answer; static_Window_msgbox turns this into its error.
    return false;
  }
  return true;
}

namespace {

using nativeresult::none;
using nativeresult::number;
using nativeresult::result;
using nativeresult::text;
using nativeresult::truth;

// The XML node behind argument i. The accept call has already checked that this argument is a
// klXMLNode.
mabo::XMLNode nodeof(klObject** a, int i) { return klXMLNode::getnode(argas<klXMLNode>(a, i)); }

// Position and size: a setter keeps the other coordinate.
enum Coord { X, Y, W, H };

// Serves all four getters of Control and of Window. C is fixed at compile time and picks the
// position or the size. A detached wrapper, or a this of another class, gives a false result with
// no value set.
template <class Wr, Coord C>
bool getcoord(Interpreter* ip, int argc) {
  klObject** a;
  aws::Control* c = acceptwrapped<Wr, &Wr::getcontrol>(ip, argc, a);
  if (!c) return false;
  // Only the branch C selects is compiled, so each instance reads just one of getpos and getsize.
  if constexpr (C == X || C == Y) {
    aws::Point p = c->getpos();
    return number(ip, argc, C == X ? p.x : p.y);
  } else {
    aws::Size s = c->getsize();
    return number(ip, argc, C == W ? s.w : s.h);
  }
}

// Reads the current point or size and replaces one field. For example, setting X to 50 on a
// control at (10,20) calls setpos(50,20), and setting H to 30 on a 100 by 40 control calls
// setsize(100,30).
template <class Wr, Coord C>
bool setcoord(Interpreter* ip, int argc) {
  klObject** a;
  aws::Control* c = acceptwrapped<Wr, &Wr::getcontrol, AnyArg>(ip, argc, a);
  if (!c) return false;
  // Any script value is accepted and converted with toint, so a text argument is turned into a
  // number too.
  int v = a[0]->toint();
  if constexpr (C == X || C == Y) {
    aws::Point p = c->getpos();
    c->setpos(C == X ? v : p.x, C == Y ? v : p.y);
  } else {
    aws::Size s = c->getsize();
    c->setsize(C == W ? v : s.w, C == H ? v : s.h);
  }
  return none(ip, argc);
}

// Needs exactly one klXMLNode argument. Any other argument, or a detached control, refuses the
// call before loaddata runs.
template <class Wr>
bool loaddata(Interpreter* ip, int argc) {
  klObject** a;
  aws::Control* c = acceptwrapped<Wr, &Wr::getcontrol, klXMLNode>(ip, argc, a);
  if (!c) return false;
  c->loaddata(nodeof(a, 0));
  return none(ip, argc);
}

template <class Wr>
bool savedata(Interpreter* ip, int argc) {
  klObject** a;
  aws::Control* c = acceptwrapped<Wr, &Wr::getcontrol, klXMLNode>(ip, argc, a);
  if (!c) return false;
  c->savedata(nodeof(a, 0));
  return none(ip, argc);
}

// Shared by Control_show and Window_show. The Window one accepts only a klWindow this, while the
// Control one accepts any klControl.
template <class Wr>
bool show(Interpreter* ip, int argc) {
  klObject** a;
  aws::Control* c = acceptwrapped<Wr, &Wr::getcontrol>(ip, argc, a);
  if (!c) return false;
  c->show();
  return none(ip, argc);
}

// The form's control of that name at any depth, or null.
bool searchform(Interpreter* ip, int argc) {
  klObject** a;
  aws::Form* f = acceptwrapped<klForm, &klForm::getform, AnyArg>(ip, argc, a);
  if (!f) return false;
  // The argument may be any value; its text is the name searched for. A found control is given its
  // wrapper through wrapcomponent.
  aws::Control* c = f->search(a[0]->tostring());
  // A name that is not found gives a script null, not a refused call, so scripts can test for it.
  return result(ip, argc, c ? wrapcomponent(c, ip->runtime) : makenull(ip->runtime));
}

}  // namespace

namespace natives {

// ---- Control ----

bool Control_get_X(Interpreter* ip, int argc) { return getcoord<klControl, X>(ip, argc); }
// The eight Control coordinate natives differ only in their template arguments; Window has its own
// eight, which accept only a klWindow.
bool Control_set_X(Interpreter* ip, int argc) { return setcoord<klControl, X>(ip, argc); }
bool Control_get_Y(Interpreter* ip, int argc) { return getcoord<klControl, Y>(ip, argc); }
bool Control_set_Y(Interpreter* ip, int argc) { return setcoord<klControl, Y>(ip, argc); }
bool Control_get_W(Interpreter* ip, int argc) { return getcoord<klControl, W>(ip, argc); }
bool Control_set_W(Interpreter* ip, int argc) { return setcoord<klControl, W>(ip, argc); }
bool Control_get_H(Interpreter* ip, int argc) { return getcoord<klControl, H>(ip, argc); }
bool Control_set_H(Interpreter* ip, int argc) { return setcoord<klControl, H>(ip, argc); }

// Destroys the component but not the wrapper. Afterwards getcontrol gives null, so every later
// accepted native on this object refuses.
bool Control_destroy(Interpreter* ip, int argc) {
  klObject** a;
  aws::Control* c = acceptwrapped<klControl, &klControl::getcontrol>(ip, argc, a);
  if (!c) return false;
  aws::Component::destroy(c);
  return none(ip, argc);
}

bool Control_show(Interpreter* ip, int argc) { return show<klControl>(ip, argc); }

bool Control_hide(Interpreter* ip, int argc) {
  klObject** a;
  aws::Control* c = acceptwrapped<klControl, &klControl::getcontrol>(ip, argc, a);
  if (!c) return false;
  c->hide();
  return none(ip, argc);
}

bool Control_get_visible(Interpreter* ip, int argc) {
  klObject** a;
  aws::Control* c = acceptwrapped<klControl, &klControl::getcontrol>(ip, argc, a);
  // The && means a detached wrapper returns false without a value, like the other getters written
  // this way.
  return c && truth(ip, argc, c->getvisible());
}

bool Control_set_visible(Interpreter* ip, int argc) {
  klObject** a;
  aws::Control* c = acceptwrapped<klControl, &klControl::getcontrol, AnyArg>(ip, argc, a);
  if (!c) return false;
  // The visibility is set before the relayout, so the parent lays out its children with the new
  // state. A control without a parent needs no relayout.
  c->setvisible(a[0]->tobool());
  // The siblings take up the room the control leaves or needs.
  if (aws::ParentControl* p = c->getparent()) p->relayout();
  return none(ip, argc);
}

bool Control_get_enabled(Interpreter* ip, int argc) {
  klObject** a;
  aws::Control* c = acceptwrapped<klControl, &klControl::getcontrol>(ip, argc, a);
  return c && truth(ip, argc, c->getenabled());
}

bool Control_set_enabled(Interpreter* ip, int argc) {
  klObject** a;
  aws::Control* c = acceptwrapped<klControl, &klControl::getcontrol, AnyArg>(ip, argc, a);
  if (!c) return false;
  c->setenabled(a[0]->tobool());
  return none(ip, argc);
}

// A wrapper that lost its control has no parent: null, not a refused call.
bool Control_get_parent(Interpreter* ip, int argc) {
  // Uses acceptnative rather than acceptwrapped, so a detached wrapper passes and gets null below.
  if (!acceptnative<klControl>(ip, argc)) return false;
  aws::Control* c = thisas<klControl>(ip, argc)->getcontrol();
  aws::ParentControl* p = c ? c->getparent() : nullptr;
  return result(ip, argc, p ? wrapcomponent(p, ip->runtime) : makenull(ip->runtime));
}

// Only a control that can hold children becomes the parent; a detached
// argument is no parent either.
bool Control_set_parent(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klControl, klControl>(ip, argc);
  if (!a) return false;
  aws::Control* c = thisas<klControl>(ip, argc)->getcontrol();
  // This must still be attached. The argument only has to be a klControl wrapper; it is checked
  // for holding children next.
  if (!c) return false;
  // An argument that cannot hold children, or whose control is gone, is skipped silently, and the
  // call still returns none.
  if (auto* p = dynamic_cast<aws::ParentControl*>(argas<klControl>(a, 0)->getcomponent())) c->setparent(p);
  return none(ip, argc);
}

// Each call gives a font of its own, so changing it leaves the control be;
// a control without a font of its own (a speed group) gives null.
bool Control_get_font(Interpreter* ip, int argc) {
  klObject** a;
  aws::Control* c = acceptwrapped<klControl, &klControl::getcontrol>(ip, argc, a);
  if (!c) return false;
  aws::Font* f = c->getfont();
  // The font is cloned into the new script font, so changing the returned font does not change the
  // control. A control with no font gives none, not a refusal.
  return f ? result(ip, argc, makefont(f->clone(), ip->runtime)) : none(ip, argc);
}

bool Control_set_font(Interpreter* ip, int argc) {
  klObject** a;
  aws::Control* c = acceptwrapped<klControl, &klControl::getcontrol, klFont>(ip, argc, a);
  if (!c) return false;
  // Passes the font held by the klFont argument to the control.
  c->setfont(argas<klFont>(a, 0)->font);
  return none(ip, argc);
}

bool Control_loadProps(Interpreter* ip, int argc) {
  klObject** a;
  // Takes an XML node and a Form wrapper. getform of a detached form gives null, and that null is
  // what loadprops receives.
  aws::Control* c = acceptwrapped<klControl, &klControl::getcontrol, klXMLNode, klForm>(ip, argc, a);
  if (!c) return false;
  c->loadprops(nodeof(a, 0), argas<klForm>(a, 1)->getform());
  return none(ip, argc);
}

bool Control_saveData(Interpreter* ip, int argc) { return savedata<klControl>(ip, argc); }
bool Control_loadData(Interpreter* ip, int argc) { return loaddata<klControl>(ip, argc); }

bool Control_clearChilds(Interpreter* ip, int argc) {
  klObject** a;
  aws::Control* c = acceptwrapped<klControl, &klControl::getcontrol>(ip, argc, a);
  if (!c) return false;
  c->clearchilds();
  return none(ip, argc);
}

bool Control_get_tag(Interpreter* ip, int argc) {
  klObject** a;
  aws::Control* c = acceptwrapped<klControl, &klControl::getcontrol>(ip, argc, a);
  return c && text(ip, argc, c->gettag());
}

bool Control_set_tag(Interpreter* ip, int argc) {
  klObject** a;
  aws::Control* c = acceptwrapped<klControl, &klControl::getcontrol, AnyArg>(ip, argc, a);
  if (!c) return false;
  c->settag(a[0]->tostring());
  return none(ip, argc);
}

// ---- Window ----

bool static_Window_alert(Interpreter* ip, int argc) {
  // Variadic and without a this. alertargs gets the whole argument array and the count, and its
  // result is returned.
  klObject** a = acceptnative<NoThis>(ip, argc, VARIADIC);
  return a && result(ip, argc, alertargs(ip->runtime, a, argc));
}

bool Window_get_text(Interpreter* ip, int argc) {
  klObject** a;
  aws::Window* w = acceptwrapped<klWindow, &klWindow::getwindow>(ip, argc, a);
  return w && text(ip, argc, w->gettext());
}

bool Window_set_text(Interpreter* ip, int argc) {
  klObject** a;
  aws::Window* w = acceptwrapped<klWindow, &klWindow::getwindow, AnyArg>(ip, argc, a);
  if (!w) return false;
  w->settext(a[0]->tostring());
  return none(ip, argc);
}

bool Window_op_new(Interpreter* ip, int argc) {
  return acceptnative<NoThis>(ip, argc) && result(ip, argc, newwindow(ip->runtime));
}

// What the window answers is not passed on.
bool Window_showModal(Interpreter* ip, int argc) {
  klObject** a;
  aws::Window* w = acceptwrapped<klWindow, &klWindow::getwindow>(ip, argc, a);
  if (!w) return false;
  w->showmodal();
  // The answer of showmodal is dropped, and the script gets null through unlesserror, as the other
  // natives here that run a box do.
  return nativeresult::unlesserror(ip, argc, makenull(ip->runtime));
}

bool Window_show(Interpreter* ip, int argc) { return show<klWindow>(ip, argc); }

bool Window_denyClose(Interpreter* ip, int argc) {
  klObject** a;
  aws::Window* w = acceptwrapped<klWindow, &klWindow::getwindow>(ip, argc, a);
  if (!w) return false;
  w->denyclose();
  return none(ip, argc);
}

bool Window_close(Interpreter* ip, int argc) {
  klObject** a;
  aws::Window* w = acceptwrapped<klWindow, &klWindow::getwindow>(ip, argc, a);
  if (!w) return false;
  w->close();
  return none(ip, argc);
}

bool Window_get_style(Interpreter* ip, int argc) {
  klObject** a;
  aws::Window* w = acceptwrapped<klWindow, &klWindow::getwindow>(ip, argc, a);
  return w && text(ip, argc, w->getstyle());
}

bool Window_set_style(Interpreter* ip, int argc) {
  klObject** a;
  aws::Window* w = acceptwrapped<klWindow, &klWindow::getwindow, AnyArg>(ip, argc, a);
  if (!w) return false;
  w->setstyle(a[0]->tostring());
  return none(ip, argc);
}

bool Window_get_X(Interpreter* ip, int argc) { return getcoord<klWindow, X>(ip, argc); }
bool Window_set_X(Interpreter* ip, int argc) { return setcoord<klWindow, X>(ip, argc); }
bool Window_get_Y(Interpreter* ip, int argc) { return getcoord<klWindow, Y>(ip, argc); }
bool Window_set_Y(Interpreter* ip, int argc) { return setcoord<klWindow, Y>(ip, argc); }
bool Window_get_W(Interpreter* ip, int argc) { return getcoord<klWindow, W>(ip, argc); }
bool Window_set_W(Interpreter* ip, int argc) { return setcoord<klWindow, W>(ip, argc); }
bool Window_get_H(Interpreter* ip, int argc) { return getcoord<klWindow, H>(ip, argc); }
bool Window_set_H(Interpreter* ip, int argc) { return setcoord<klWindow, H>(ip, argc); }

bool static_Window_msgbox(Interpreter* ip, int argc) {
  // Two arguments of any type: the message text and the kind code that msgboxanswer reads.
  klObject** a = acceptnative<NoThis, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  mabo::string kind = a[1]->tostring(), answer;
  if (!msgboxanswer(*mabo::MSystem::systemobject, a[0]->tostring(), kind, answer)) {
    // An unknown kind names itself in the error. For example, kind "x" gives "Unknown argument for
    // Window.msgbox:x".
    ip->seterror(mabo::string("Unknown argument for Window.msgbox:") + kind);
    return nativeresult::unlesserror(ip, argc, makenull(ip->runtime));
  }
  return text(ip, argc, answer);
}

bool static_Window_msgwin(Interpreter* ip, int argc) {
  klObject** a = acceptnative<NoThis, AnyArg, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  // The three arguments are passed to msgwin as texts, in order, and its number becomes the
  // result.
  int r = aws::msgwin(guisystem(), a[0]->tostring(), a[1]->tostring(), a[2]->tostring());
  return nativeresult::unlesserror(ip, argc, makenumber(r, ip->runtime));
}

// The first text would be a title, which the input box does not have.
bool static_Window_inputBox(Interpreter* ip, int argc) {
  klObject** a = acceptnative<NoThis, AnyArg, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  // The third argument is the starting value, which inputbox edits in place. The second is the
  // prompt, and the first is never read.
  mabo::string value = a[2]->tostring();
  bool ok = aws::inputbox(guisystem(), a[1]->tostring(), value);
  // If inputbox returns false, the script gets null instead of the edited text.
  return nativeresult::unlesserror(ip, argc, ok ? makestring(value, ip->runtime) : makenull(ip->runtime));
}

bool static_Window_get_ppmmx(Interpreter* ip, int argc) {
  // A static getter that reads the value from the GUI system object, not from any control.
  return acceptnative<NoThis>(ip, argc) && number(ip, argc, guisystem()->getppmmx());
}

bool static_Window_get_ppmmy(Interpreter* ip, int argc) {
  return acceptnative<NoThis>(ip, argc) && number(ip, argc, guisystem()->getppmmy());
}

bool Window_loadData(Interpreter* ip, int argc) { return loaddata<klWindow>(ip, argc); }
bool Window_saveData(Interpreter* ip, int argc) { return savedata<klWindow>(ip, argc); }

// ---- Form ----

bool Form_loadWindow(Interpreter* ip, int argc) {
  klObject** a;
  aws::Form* f = acceptwrapped<klForm, &klForm::getform, AnyArg>(ip, argc, a);
  if (!f) return false;
  // The argument's text is passed to getxml, and loadwindow builds a window from the result. The
  // new window is returned as its wrapper.
  aws::Window* w = f->loadwindow(guisystem()->getxml(a[0]->tostring()));
  return result(ip, argc, wrapcomponent(w, ip->runtime));
}

bool Form_op_new(Interpreter* ip, int argc) {
  return acceptnative<NoThis>(ip, argc) && result(ip, argc, newform(ip->runtime));
}

// A detached owner is taken: the form then belongs to the system object.
bool Form_op_new_Component(Interpreter* ip, int argc) {
  // The owner argument may be any component wrapper, including one whose component is gone.
  klObject** a = acceptnative<NoThis, klComponent>(ip, argc);
  return a && result(ip, argc, newformowned(argas<klComponent>(a, 0), ip->runtime));
}

// The handler natives need no component: the handler lives in the wrapper.
bool Form_get_handler(Interpreter* ip, int argc) {
  if (!acceptnative<klForm>(ip, argc)) return false;
  klObject* h = thisas<klForm>(ip, argc)->handler;
  // addref gives the caller its own reference on the held handler. With no handler set, the script
  // gets null.
  return result(ip, argc, h ? h->addref() : makenull(ip->runtime));
}

bool Form_set_handler(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klForm, AnyArg>(ip, argc);
  if (!a) return false;
  // Any script value becomes the handler. sethandler takes its reference before releasing the old
  // handler, so setting the same object again keeps it alive.
  thisas<klForm>(ip, argc)->sethandler(a[0]);
  return none(ip, argc);
}

// Form_search and the property getter share searchform, so reading an unknown property of a form
// looks up a control by that name.
bool Form_search(Interpreter* ip, int argc) { return searchform(ip, argc); }
bool Form_op_get_prop(Interpreter* ip, int argc) { return searchform(ip, argc); }

// Destroys the form's component; the klForm and its handler stay until the wrapper itself is
// freed.
bool Form_destroy(Interpreter* ip, int argc) {
  klObject** a;
  aws::Form* f = acceptwrapped<klForm, &klForm::getform>(ip, argc, a);
  if (!f) return false;
  aws::Component::destroy(f);
  return none(ip, argc);
}

}  // namespace natives

}  // namespace kelo
