// Making toolkit objects from scripts, and the work of natives that reach
// the system object's services. Every component made here has the GUI
// system (guisystem) as its system and, unless said otherwise, as its owner,
// so it lives until a destroy native or the system object's end. Each gets
// its wrapper through klwProp::obtain before it is returned, so later
// wrapcomponent calls give the same object; the wrapper comes with one
// reference for the caller (and one for the klwProp). A factory operation
// the back end lacks raises its MError ("Cannot create instance of Timer")
// out of the routine and the native.
#pragma once

#include "mabo/aws/awsgr.h"
#include "mabo/com/mstring.h"
#include "mabo/com/xml.h"
#include "mabo/kelo/gui/klcomponent.h"
#include "mabo/kelo/gui/klgraphics.h"
#include "mabo/kelo/gui/klkeys.h"

namespace kelo {

class klArray;
class klCanvas;
class klLogPages;
class klPageDistribution;
class klTextCanvas;

// ---- components ----

// A Window, shown at once.
klWindow* newwindow(Runtime* rt);
// A WaitWindow, not shown.
klWaitWindow* newwaitwindow(Runtime* rt);
// A SpeedButton of 20 x 20 in the form's component, whose events reach the
// form (the form component is added to its receivers once), so its handler
// texts run as those of the controls the form loaded.
klSpeedButton* newspeedbutton(klForm* form, Runtime* rt);
// A Form, not shown; its wrapper's handler is null.
klForm* newform(Runtime* rt);
// A Form owned by the wrapper's component; by the system object when the
// wrapper has lost its component.
klForm* newformowned(klComponent* owner, Runtime* rt);
klMenuItem* newmenuitem(Runtime* rt);
klTimer* newtimer(Runtime* rt);
klPrinter* newprinter(Runtime* rt);
// An awsConsole, whose window opens at once.
klConsole* newconsole(Runtime* rt);
// The wrapper of the system object's standard console (wrapcomponent).
klObject* getstdconsoleobject(Runtime* rt);
// Null when the system has no system menu; else the menu item's wrapper,
// the one already linked or a new klMenuItem.
klObject* getsystemmenunative(Runtime* rt);
// The menu item of a script MenuItem, or none for any other object.
void setsystemmenunative(klObject* menu);

// ---- other script objects ----

// A Font object owning a new font of the system object (its default).
klFont* newfont(Runtime* rt);
// A Picture object on a new picture of the system object: 0 x 0, no bitmap.
klPicture* newpicture(Runtime* rt);
// A Picture object sharing p (null allowed).
klPicture* wrappicture(aws::Picture* p, Runtime* rt);
// A Key of the key text (awsKey::parse): a text that names no key gives the
// empty key.
klKey* newkey(const mabo::string& text, Runtime* rt);
// A TextCanvas writing onto a copy of the Canvas's handle; without a
// maximum height (-1) each line goes straight onto the target.
klTextCanvas* newtextcanvas(klCanvas* target, int width, Runtime* rt);
klTextCanvas* newtextcanvas(klCanvas* target, int width, int maxheight, Runtime* rt);
// The page set distributed onto sheets with columns at the x offsets and
// rows at the y offsets (each item's integer): in booklet or leaf order,
// or in reading order for the lines form.
klPageDistribution* newdistribution(klLogPages* pages, klArray* xs, klArray* ys);
klPageDistribution* newdistributionlines(klLogPages* pages, klArray* xs, klArray* ys);
class klMidiOut;
// A MidiOut object, closed.
klMidiOut* newmidiout(Runtime* rt);

// ---- the work of natives ----

// The texts of the values joined with "\n", shown with MSystem::showinfo;
// the script null.
klObject* alertargs(Runtime* rt, klObject** args, int count);
mabo::XMLNode getoptionsnative();
// Each line of the text (at most 4095 characters) is a file loaded into the
// system's XML repository under its "rep.name" keys; a file that fails to
// load is left out as XMLRepositary::loadfile leaves it.
void loadresources(const mabo::string& text);
// The platform's file-open or file-save dialog with the filter text,
// starting in the runtime's base folder: a new String with the chosen
// path, or the script null when cancelled.
klObject* runopendialog(const mabo::string& filter, Runtime* rt);
klObject* runsavedialog(const mabo::string& filter, Runtime* rt);
// The colour dialog starting from the colour of the text: the chosen
// colour's text, or the script null when cancelled. The dialog is deleted
// either way.
klObject* runcolordialog(const mabo::string& color, Runtime* rt);
// The key's character as given, "" for none (the named keys).
mabo::string keychartext(klKey* key);
// runxmldialog on the system object: true when confirmed.
bool runxmldialognative(mabo::XMLNode form, mabo::XMLNode data);
// The same, confirmed only when the callable check, called with the data
// node, answers a true value; while it refuses, the dialog stays open.
bool runxmldialognative(mabo::XMLNode form, mabo::XMLNode data, klObject* check);
// runsettingsdialog with the repository's element of that name (MError
// "XML not found:<name>" when there is none).
bool runsettingsdialognative(const mabo::string& name, mabo::XMLNode data);
// The repository's element of that name as a script XMLNode (the same
// error when there is none).
klObject* findresourcenative(const mabo::string& name, Runtime* rt);

}  // namespace kelo
