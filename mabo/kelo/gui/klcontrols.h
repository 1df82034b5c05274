// What the natives of the controls share: the toolkit object of a live
// "this" of the native's own wrapper class, and the answer of a message
// box of a given kind.
#pragma once

#include <utility>

#include "mabo/com/msystem.h"
#include "mabo/com/mstring.h"
#include "mabo/kelo/gui/klnative.h"

namespace kelo {

// acceptlive for "this" of wrapper class W, then W's typed accessor Get:
// the toolkit object, or null when the call is not taken.
template <class W, auto Get, class... Args>
auto acceptwrapped(Interpreter* ip, int argc, klObject**& a) -> decltype((std::declval<W*>()->*Get)()) {
  a = acceptlive<W, Args...>(ip, argc);
  return a ? (thisas<W>(ip, argc)->*Get)() : nullptr;
}

// Asks the question of the kind ("yn", "ync", "ar", "oc", "o", and "e" for
// an error message answered "o"; compared exactly) through services and
// gives the answer's letter in answer.
// False, and nothing asked, for any other kind. An answer of the
// three-way question that is none of its three values reads as "c": an
// answer nobody gave must not confirm a destructive choice.
bool msgboxanswer(mabo::MSystem& services, const mabo::string& text, const mabo::string& kind,
                  mabo::string& answer);

}  // namespace kelo
