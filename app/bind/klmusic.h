// The registration of the music natives (scores, lines, elements, the note
// editor, tones and time signatures, MIDI): the start-up step after the
// global "Application". The list is app/notobjs/klmusicnames.h,
// beside the natives; the binding-prelude generator reads it too.
#pragma once

#include "app/notobjs/notobjs.h"

namespace kelo {
class Runtime;
}

namespace notes {

// Registers every music native, in the order of klmusicnames.h; nothing else.
void registermusicmodule(kelo::Runtime* rt);

}  // namespace notes
