// The application's main and its script start-up. The executable is an
// engine: appmain loads the glyph set and the options, and startscripts
// indexes the forms of data/forms, builds the script runtime, registers the
// native modules and loads data/lib, whose initialisation is the whole
// interactive run (the script program enters the event loop from there).
// Afterwards the script world is detached from every component before the
// runtime goes, on every path.
//
// Folders are relative to mabo::programfolder: "options.xml",
// "data/images/index.xml", "data/forms" (every "*.xml", then every "*.frm",
// sub-folders included) and "data/lib" (its "*.klc", then its "*.kl"
// files, sub-folders not).
#pragma once

#include "app/notobjs/notobjs.h"
#include "mabo/aws/system.h"
#include "mabo/com/sfile.h"

namespace kelo {
class Runtime;
}

namespace notes {

// The folder of the script program; appmain sets it, with appsystem and
// appimages (app/notobjs/notobjs.h).
extern mabo::sFile libfolder;

// What the process entry does before it makes the system object: the
// toolkit's standard creator, the record setups of the views and the
// script template class's natives.
void prepareapp();

// Runs the application on a made system object. argc and argv go to the
// system object unless it holds arguments already ("-language:" is read
// from there). A missing "options.xml" starts with an empty "options"
// node, and the file is written when the system object is destroyed; a
// malformed one (its error names the file), a missing glyph index or glyph
// raise out of here and the file is left as it is. Answers the process's
// exit status: 0, or 1 when the script program could not run to its end.
int appmain(aws::System* system, int argc, char** argv);

// True when the script program ran to its end; false when an error ended it
// (reported here once, whether an MException or an XError).
bool startscripts();

// Drops the one-shot calls still pending on c when it is the system
// object, unbinds c from a script model or source, then removes its
// "klwProp" (Component::forall callback; arg unused).
void dropklwprop(void* arg, aws::Component* c);

// Natives of an embedding (the tests' harness): registered after every
// module of the application, before the library is loaded. Null by default.
extern void (*registerextranatives)(kelo::Runtime* rt);

}  // namespace notes
