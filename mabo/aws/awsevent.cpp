/*
 * Sets up event records, hands each record to a receiver and registers the record classes through
 * which scripts read record fields. A component builds a record and passes it to
 * EventHandler::handleevent, which calls the typed method for the record's type and then
 * runhandler when a handler value is attached. initguievents fills the global class objects once:
 * it names each class, then lists each record's readable fields by name, byte offset and type. On
 * 32-bit Windows builds, static assertions pin those offsets.
 */
#include "mabo/aws/awsevent.h"

#include <cstddef>

#include "mabo/com/colors.h"
#include "mabo/com/xml.h"

namespace aws {

void EventValue::load(const mabo::XMLNode& node, const char* attr) { text = node.getvarstring(attr); }

// source is not touched here, so the caller sets it on its own.
void BaseEvent::initnamed(const char* n, EventValue* h, awsEvent* p) {
  type = EV_NAMED;
  handler = h;
  name = n;
  param = p;
}

// Both must match: the very component object, and a name equal by text.
bool BaseEvent::isfrom(const Component* c, const char* n) const { return source == c && mabo::strequal(name, n); }

PaintEvent::PaintEvent() : BaseEvent(&painteventclass) {}
// Only this record gets its name at construction. It keeps type EV_NAMED, so handleevent delivers
// it to namedevent.
CharEvent::CharEvent() : BaseEvent(&chareventclass) { name = "onchar"; }
MouseEvent::MouseEvent() : BaseEvent(&mouseeventclass) {}
MouseMoveEvent::MouseMoveEvent() : BaseEvent(&mousemoveeventclass) {}
KeyEvent::KeyEvent() : BaseEvent(&keyeventclass) {}
// Built with BaseEvent's default constructor, so rtticlass stays null and scripts see no fields of
// a command record.
CommandEvent::CommandEvent() {
  type = EV_COMMAND;
  name = "oncommand";
}

// The casts are static, so a record's type must match its structure; for example, a record typed
// EV_KEYDOWN must really be a KeyEvent. Code 1 and any code above 10 reach no typed method, but
// runhandler still runs for them.
void EventHandler::handleevent(BaseEvent* e) {
  switch (e->type) {
    case EV_NAMED: namedevent(e); break;
    case EV_MOUSEDOWN: mousedown(static_cast<MouseEvent*>(e)); break;
    case EV_MOUSEUP: mouseup(static_cast<MouseEvent*>(e)); break;
    case EV_KEYDOWN: keydown(static_cast<KeyEvent*>(e)); break;
    case EV_KEYUP: keyup(static_cast<KeyEvent*>(e)); break;
    case EV_MOUSEMOVE: mousemove(static_cast<MouseMoveEvent*>(e)); break;
    case EV_MOUSEENTER: mouseenter(e); break;
    case EV_MOUSELEAVE: mouseleave(e); break;
    case EV_PAINT: paintevent(static_cast<PaintEvent*>(e)); break;
    case EV_COMMAND: command(static_cast<CommandEvent*>(e)); break;
    default: break;
  }
  // This runs for every type, including the default case, whenever the handler is non-null.
  if (e->handler) runhandler(e);
}

// The class objects start empty and stay without name or fields until initguievents runs.
rtti::Class componentclass;
rtti::Class canvasclass;
rtti::Class controlclass;
rtti::Class windowclass;
rtti::Class colorclass;
rtti::Class keyclass;
rtti::Class painteventclass;
rtti::Class chareventclass;
rtti::Class mouseeventclass;
rtti::Class mousemoveeventclass;
rtti::Class keyeventclass;
rtti::Class shiftstateclass;
rtti::Class mousebuttonclass;

// The records derive from BaseEvent, which makes them non-standard-layout in
// the language's terms; their layout is still the plain one offsetof gives.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#endif

// The flag is set before any registration, so a call made during registration returns at once.
void initguievents() {
  static bool done = false;
  if (done) return;
  done = true;
  rtti::initbasictypes();

  componentclass.define<Component*>("Component");
  canvasclass.define<Canvas*>("Canvas");
  // Controls and windows are registered with the same stored type as plain components, a Component
  // pointer.
  controlclass.define<Component*>("Control");
  windowclass.define<Component*>("Window");
  colorclass.define<Color>("Color");
  keyclass.define<awsKey>("Key");
  painteventclass.define<PaintEvent>("PaintEvent");
  chareventclass.define<CharEvent>("CharEvent");
  mouseeventclass.define<MouseEvent>("MouseEvent");
  mousemoveeventclass.define<MouseMoveEvent>("MouseMoveEvent");
  keyeventclass.define<KeyEvent>("KeyEvent");
  shiftstateclass.define<ShiftState>("ShiftState");
  mousebuttonclass.define<MouseButton>("MouseButton");

  // Each field is given by script name, its byte offset in the record and its field type.
  painteventclass.addfield("canvas", int(offsetof(PaintEvent, canvas)), canvasclass.maketype(0));
  chareventclass.addfield("ch", int(offsetof(CharEvent, ch)), rtti::charclass.maketype(0));
  // Scripts receive the fields in this order, which is not that of storage.
  mouseeventclass.addfield("x", int(offsetof(MouseEvent, x)), rtti::intclass.maketype(0));
  mouseeventclass.addfield("y", int(offsetof(MouseEvent, y)), rtti::intclass.maketype(0));
  mouseeventclass.addfield("shift", int(offsetof(MouseEvent, shift)), shiftstateclass.maketype(0));
  mouseeventclass.addfield("button", int(offsetof(MouseEvent, button)), mousebuttonclass.maketype(0));
  // The move record lists x, shift, y, which is not its storage order either.
  mousemoveeventclass.addfield("x", int(offsetof(MouseMoveEvent, x)), rtti::intclass.maketype(0));
  mousemoveeventclass.addfield("shift", int(offsetof(MouseMoveEvent, shift)), shiftstateclass.maketype(0));
  mousemoveeventclass.addfield("y", int(offsetof(MouseMoveEvent, y)), rtti::intclass.maketype(0));
  keyeventclass.addfield("key", int(offsetof(KeyEvent, key)), keyclass.maketype(0));
}

// The layout of the shipped 32-bit program, where pointers are 4 bytes.
#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(BaseEvent) == 24, "record head");
// Six 4-byte members make the head 24 bytes, so each record's own first field sits at offset 24.
static_assert(offsetof(MouseEvent, x) == 24 && offsetof(MouseEvent, y) == 28, "MouseEvent");
static_assert(offsetof(MouseEvent, button) == 32 && offsetof(MouseEvent, shift) == 36, "MouseEvent");
static_assert(sizeof(MouseEvent) == 40, "MouseEvent");
static_assert(offsetof(MouseMoveEvent, shift) == 32 && sizeof(MouseMoveEvent) == 36, "MouseMoveEvent");
static_assert(offsetof(KeyEvent, key) == 24 && sizeof(KeyEvent) == 32, "KeyEvent");
// The one-byte ch is followed by padding up to 28, the next multiple of the head's 4-byte
// alignment.
static_assert(offsetof(CharEvent, ch) == 24 && sizeof(CharEvent) == 28, "CharEvent");
static_assert(offsetof(PaintEvent, canvas) == 24 && sizeof(PaintEvent) == 28, "PaintEvent");
#endif
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

}  // namespace aws
