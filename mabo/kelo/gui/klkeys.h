// Key presses and modifier states as script values: a Key holds one
// toolkit key (code, modifiers, character as given and upper-cased) and a
// ShiftState the two bytes of a modifier state. Both are plain snapshots:
// later keyboard or mouse activity does not change them.
#pragma once

#include "mabo/aws/awsdefs.h"
#include "mabo/kelo/vm/klobj.h"

namespace kelo {

class klKey : public klObject {
 public:
  klKey(Runtime* rt, const aws::awsKey& k, const char* interfacename = "Key.instance");
  // The key text: "Shift+", "Ctrl+", "Alt+" for the modifiers held, in that
  // order, then the key's name or character.
  mabo::string tostring() override;
  const char* classname() const override;

  aws::awsKey key;
};

class klShiftState : public klObject {
 public:
  klShiftState(aws::ShiftState s, Runtime* rt, const char* interfacename = "ShiftState.instance");
  const char* classname() const override;

  aws::ShiftState state;
};

// A new ShiftState of the system object's shift state, in obj's runtime.
// The back end sets that state only while it dispatches a mouse press,
// release or move; outside of one it is empty.
klShiftState* makeshiftstate(klObject* obj);

}  // namespace kelo
