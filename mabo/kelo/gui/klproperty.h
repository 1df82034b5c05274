// Natives of one property of a control, read and written through the
// control's own operations: a text, integer or truth value, or the text of
// one of its event values. W is the wrapper class, Get its typed accessor;
// each native takes only a live "this" of that class.
#pragma once

#include "mabo/kelo/gui/klcontrols.h"

namespace kelo {

namespace property {

using nativeresult::none;
using nativeresult::number;
using nativeresult::text;
using nativeresult::truth;

// A text, integer or truth property read and written through the control's
// operations.
template <class W, auto Get, auto Read>
bool gettext(Interpreter* ip, int argc) {
  klObject** a;
  auto* c = acceptwrapped<W, Get>(ip, argc, a);
  return c && text(ip, argc, (c->*Read)());
}

template <class W, auto Get, auto Write>
bool settext(Interpreter* ip, int argc) {
  klObject** a;
  auto* c = acceptwrapped<W, Get, AnyArg>(ip, argc, a);
  if (!c) return false;
  (c->*Write)(a[0]->tostring());
  return none(ip, argc);
}

template <class W, auto Get, auto Read>
bool getint(Interpreter* ip, int argc) {
  klObject** a;
  auto* c = acceptwrapped<W, Get>(ip, argc, a);
  return c && number(ip, argc, (c->*Read)());
}

template <class W, auto Get, auto Write>
bool setint(Interpreter* ip, int argc) {
  klObject** a;
  auto* c = acceptwrapped<W, Get, AnyArg>(ip, argc, a);
  if (!c) return false;
  (c->*Write)(a[0]->toint());
  return none(ip, argc);
}

template <class W, auto Get, auto Read>
bool getbool(Interpreter* ip, int argc) {
  klObject** a;
  auto* c = acceptwrapped<W, Get>(ip, argc, a);
  return c && truth(ip, argc, (c->*Read)());
}

template <class W, auto Get, auto Write>
bool setbool(Interpreter* ip, int argc) {
  klObject** a;
  auto* c = acceptwrapped<W, Get, AnyArg>(ip, argc, a);
  if (!c) return false;
  (c->*Write)(a[0]->tobool());
  return none(ip, argc);
}

// The handler text of an event value of the control; an empty text means
// no handler (EventValue::ifset).
template <class W, auto Get, auto Value>
bool gethandler(Interpreter* ip, int argc) {
  klObject** a;
  auto* c = acceptwrapped<W, Get>(ip, argc, a);
  return c && text(ip, argc, (c->*Value).text);
}

template <class W, auto Get, auto Value>
bool sethandler(Interpreter* ip, int argc) {
  klObject** a;
  auto* c = acceptwrapped<W, Get, AnyArg>(ip, argc, a);
  if (!c) return false;
  (c->*Value).text = a[0]->tostring();
  return none(ip, argc);
}

}  // namespace property

}  // namespace kelo
