// Event records, their receivers and the handler texts of the toolkit.
// Records are plain structures built on the stack by the component that
// raises them and passed by pointer; scripts read them through the record
// classes registered by initguievents.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "mabo/aws/awsdefs.h"
#include "mabo/aws/rtti.h"
#include "mabo/com/mstring.h"

namespace mabo {
class XMLNode;
}

namespace aws {

class Component;
class Canvas;
class awsEvent;

// Type codes of BaseEvent::type; code 1 is not used.
enum : int32_t {
  EV_NAMED = 0,
  EV_MOUSEDOWN = 2,
  EV_MOUSEUP = 3,
  EV_KEYDOWN = 4,
  EV_KEYUP = 5,
  EV_MOUSEMOVE = 6,
  EV_MOUSEENTER = 7,
  EV_MOUSELEAVE = 8,
  EV_PAINT = 9,
  EV_COMMAND = 10
};

// The handler text of one event of one component, as the form gives it.
class EventValue {
 public:
  EventValue() = default;
  explicit EventValue(const mabo::string& t) : text(t) {}
  virtual bool isset() const { return !text.isempty(); }
  // Components pass their handler value through this, so an event whose
  // handler text is empty carries a null handler.
  EventValue* ifset() { return isset() ? this : nullptr; }
  // text = the attribute's value, "" when it is missing.
  void load(const mabo::XMLNode& node, const char* attr);

  mabo::string text;
};

// Copies a text into a record's character field, cut to the field's size
// less one, so the field always stays terminated; null copies as "".
template <size_t N>
void copyfield(char (&field)[N], const char* text) {
  size_t n = text ? std::strlen(text) : 0;
  if (n > N - 1) n = N - 1;
  if (n) std::memcpy(field, text, n);
  field[n] = 0;
}

struct BaseEvent {
  rtti::Class* rtticlass = nullptr;  // null: scripts see no fields
  EventValue* handler = nullptr;     // null when the handler text is empty
  Component* source = nullptr;
  int32_t type = EV_NAMED;
  awsEvent* param = nullptr;  // the back end's message object; never read by delivery
  const char* name = "";

  BaseEvent() = default;
  explicit BaseEvent(rtti::Class* c) : rtticlass(c) {}
  // Makes this a named record (type 0); its record class stays, so a record
  // that scripts read keeps its fields.
  void initnamed(const char* n, EventValue* h, awsEvent* p = nullptr);
  bool isfrom(const Component* c, const char* n) const;
};

struct PaintEvent : BaseEvent {
  PaintEvent();
  Canvas* canvas = nullptr;
};

struct CharEvent : BaseEvent {
  CharEvent();
  char ch = 0;
};

struct MouseEvent : BaseEvent {
  MouseEvent();
  int32_t x = 0;
  int32_t y = 0;
  MouseButton button = MB_LEFT;
  ShiftState shift;
};

struct MouseMoveEvent : BaseEvent {
  MouseMoveEvent();
  int32_t x = 0;
  int32_t y = 0;
  ShiftState shift;
};

struct KeyEvent : BaseEvent {
  KeyEvent();
  awsKey key;
};

// "onmousewheel": a named event without record class.
struct WheelEvent : BaseEvent {
  int32_t x = 0;
  int32_t y = 0;
  int32_t delta = 0;
  ShiftState shift;
};

// "oncommand": the command text travels as the handler text too.
struct CommandEvent : BaseEvent {
  CommandEvent();
  mabo::string command;
};

// A receiver of event records. Receivers are deleted through their own
// classes, never through this interface.
class EventHandler {
 public:
  virtual void namedevent(BaseEvent* e) {}
  virtual void mousedown(MouseEvent* e) {}
  virtual void mouseup(MouseEvent* e) {}
  virtual void mousemove(MouseMoveEvent* e) {}
  virtual void mouseleave(BaseEvent* e) {}
  virtual void mouseenter(BaseEvent* e) {}
  virtual void keydown(KeyEvent* e) {}
  virtual void keyup(KeyEvent* e) {}
  virtual void paintevent(PaintEvent* e) {}
  virtual void command(CommandEvent* e) {}
  // Runs after the typed receiver when the record carries a handler value.
  virtual void runhandler(BaseEvent* e) {}
  // The typed receiver of the record's type, then runhandler.
  virtual void handleevent(BaseEvent* e);

 protected:
  ~EventHandler() = default;
};

// Record classes of the toolkit, registered by initguievents.
extern rtti::Class componentclass;
extern rtti::Class canvasclass;
extern rtti::Class controlclass;
extern rtti::Class windowclass;
extern rtti::Class colorclass;
extern rtti::Class keyclass;
extern rtti::Class painteventclass;
extern rtti::Class chareventclass;
extern rtti::Class mouseeventclass;
extern rtti::Class mousemoveeventclass;
extern rtti::Class keyeventclass;
extern rtti::Class shiftstateclass;
extern rtti::Class mousebuttonclass;

// Registers the toolkit's record classes (and the basic ones they use) once;
// the system object calls it when it is made.
void initguievents();

}  // namespace aws
