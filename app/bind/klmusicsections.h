// The interfaces of the music script objects that include another one, one
// KELO_SECTION(interface, included interface) each (see
// mabo/kelo/gui/klguisections.h): the note editor is a control, notes and
// rests are score elements. The includer defines KELO_SECTION; no include
// guard.

KELO_SECTION("NPElem.instance", "")
KELO_SECTION("NPNote.instance", "NPElem.instance")
KELO_SECTION("NPPause.instance", "NPElem.instance")
KELO_SECTION("NoteEditor.instance", "Control.instance")
