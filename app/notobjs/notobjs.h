// The music script objects: what the units of this folder share. The run's
// system object and glyph set live here, below the start-up that sets them,
// so that the objects reach them without reaching up; every music native is
// declared from the registry list, which the registrar above expands too.
//
// Music script objects are never cached: every native that returns a score,
// line, element, tone or time signature makes a new object.
#pragma once

#include "mabo/aws/system.h"
#include "mabo/kelo/vm/klint.h"

namespace notes {

class NoteImages;

// The process-wide values of a run: set by appmain, not owned.
extern aws::System* appsystem;
extern NoteImages* appimages;

namespace natives {
#define KELO_NATIVE(name, handler) bool handler(kelo::Interpreter* ip, int argc);
#include "app/notobjs/klmusicnames.h"
#undef KELO_NATIVE
}  // namespace natives

}  // namespace notes
