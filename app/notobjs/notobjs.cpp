/*
 * Defines the run-wide system and glyph-set pointers, both null until set.
 */
#include "app/notobjs/notobjs.h"

namespace notes {

aws::System* appsystem = nullptr;
NoteImages* appimages = nullptr;

}  // namespace notes
