// klKey, klShiftState and their natives. A key text is read with the
// toolkit's parser (awsKey::parse): the whole text as a name first, then
// the prefixes "Ctrl+", "Alt+" and "Shift+" in any order; names and
// prefixes ignore letter case, a single letter keeps it. Keys compare as
// awsKey does: left and right Shift are not told apart.
#include "mabo/kelo/gui/klkeys.h"

#include "mabo/kelo/gui/klcreate.h"
#include "mabo/kelo/gui/klgui.h"
#include "mabo/kelo/gui/klnative.h"
#include "mabo/kelo/vm/klrt.h"

namespace kelo {

klKey::klKey(Runtime* rt, const aws::awsKey& k, const char* interfacename) : klObject(rt, interfacename), key(k) {}

mabo::string klKey::tostring() { return key.tostring(); }

const char* klKey::classname() const { return "kelo::klKey"; }

klShiftState::klShiftState(aws::ShiftState s, Runtime* rt, const char* interfacename)
    : klObject(rt, interfacename), state(s) {}

const char* klShiftState::classname() const { return "kelo::klShiftState"; }

klShiftState* makeshiftstate(klObject* obj) { return new klShiftState(guisystem()->shiftstate, obj->runtime); }

namespace natives {

namespace {

using nativeresult::truth;

// The getters of a Key's or a ShiftState's state: a modifier bit (SS_SHIFT,
// SS_ALT, SS_CTRL) or a side bit (SS_LSHIFT, SS_RSHIFT).
enum Byte { KEYS, SIDES };

bool shiftbit(Interpreter* ip, int argc, const aws::ShiftState& s, Byte which, int bit) {
  return truth(ip, argc, ((which == KEYS ? s.keys : s.sides) & bit) != 0);
}

template <Byte WHICH, int BIT>
bool keyshift(Interpreter* ip, int argc) {
  if (!acceptlive<klKey>(ip, argc)) return false;
  return shiftbit(ip, argc, thisas<klKey>(ip, argc)->key.shift, WHICH, BIT);
}

template <Byte WHICH, int BIT>
bool stateshift(Interpreter* ip, int argc) {
  if (!acceptlive<klShiftState>(ip, argc)) return false;
  return shiftbit(ip, argc, thisas<klShiftState>(ip, argc)->state, WHICH, BIT);
}

// Whether this key equals the key of the argument's text.
bool sameas(Interpreter* ip, int argc, klObject** a) {
  return thisas<klKey>(ip, argc)->key == aws::awsKey::parse(a[0]->tostring().cstr());
}

}  // namespace

// ---- Key ----

bool Key_op_eq(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klKey, AnyArg>(ip, argc);
  if (!a) return false;
  return truth(ip, argc, sameas(ip, argc, a));
}

bool Key_op_neq(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klKey, AnyArg>(ip, argc);
  if (!a) return false;
  return truth(ip, argc, !sameas(ip, argc, a));
}

bool Key_op_new(Interpreter* ip, int argc) {
  klObject** a = acceptlive<NoThis, AnyArg>(ip, argc);
  if (!a) return false;
  return nativeresult::result(ip, argc, newkey(a[0]->tostring(), ip->runtime));
}

bool Key_get_shift(Interpreter* ip, int argc) { return keyshift<KEYS, aws::SS_SHIFT>(ip, argc); }
bool Key_get_alt(Interpreter* ip, int argc) { return keyshift<KEYS, aws::SS_ALT>(ip, argc); }
bool Key_get_ctrl(Interpreter* ip, int argc) { return keyshift<KEYS, aws::SS_CTRL>(ip, argc); }
bool Key_get_lshift(Interpreter* ip, int argc) { return keyshift<SIDES, aws::SS_LSHIFT>(ip, argc); }
bool Key_get_rshift(Interpreter* ip, int argc) { return keyshift<SIDES, aws::SS_RSHIFT>(ip, argc); }

bool Key_get_key(Interpreter* ip, int argc) {
  if (!acceptlive<klKey>(ip, argc)) return false;
  return nativeresult::text(ip, argc, keychartext(thisas<klKey>(ip, argc)));
}

// ---- ShiftState ----

bool ShiftState_get_shift(Interpreter* ip, int argc) { return stateshift<KEYS, aws::SS_SHIFT>(ip, argc); }
bool ShiftState_get_alt(Interpreter* ip, int argc) { return stateshift<KEYS, aws::SS_ALT>(ip, argc); }
bool ShiftState_get_ctrl(Interpreter* ip, int argc) { return stateshift<KEYS, aws::SS_CTRL>(ip, argc); }
bool ShiftState_get_lshift(Interpreter* ip, int argc) { return stateshift<SIDES, aws::SS_LSHIFT>(ip, argc); }
bool ShiftState_get_rshift(Interpreter* ip, int argc) { return stateshift<SIDES, aws::SS_RSHIFT>(ip, argc); }

}  // namespace natives

}  // namespace kelo
