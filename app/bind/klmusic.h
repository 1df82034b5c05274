// The registration of the music natives (scores, lines, elements, the note
// editor, tones and time signatures, MIDI): the start-up step after the
// global "Application". The list is klmusicnames.h, which the
// binding-prelude generator reads too.
#pragma once

#include "mabo/kelo/vm/klint.h"

namespace kelo {
class Runtime;
}

namespace notes {

// Registers every music native, in the order of klmusicnames.h; nothing else.
void registermusicmodule(kelo::Runtime* rt);

namespace natives {
#define KELO_NATIVE(name, handler) bool handler(kelo::Interpreter* ip, int argc);
#include "app/bind/klmusicnames.h"
#undef KELO_NATIVE
}  // namespace natives

}  // namespace notes
