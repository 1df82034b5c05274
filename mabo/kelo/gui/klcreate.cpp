/*
 * Builds toolkit components and other script objects for the natives, and does the work of natives
 * that go through the GUI system or the MSystem services. Component routines make the aws object
 * and end in linkwrapper, which builds the wrapper on the component's klwProp. Fonts, pictures,
 * keys, text canvases, page distributions and MIDI objects are made directly, with no klwProp. The
 * file and colour dialog helpers give the script null when cancelled and a new String otherwise.
 * The XML dialog with a check holds the callable for as long as the dialog is open and runs it at
 * an error boundary on each confirm.
 */
#include "mabo/kelo/gui/klcreate.h"

#include "mabo/aws/awsconsole.h"
#include "mabo/aws/awsdialogs.h"
#include "mabo/aws/awsfiledlg.h"
#include "mabo/aws/awsmenu.h"
#include "mabo/aws/awsprint.h"
#include "mabo/com/colors.h"
#include "mabo/com/msystem.h"
#include "mabo/com/rcobject.h"
#include "mabo/com/strlist.h"
#include "mabo/com/xmlrep.h"
#include "mabo/kelo/gui/klcanvas.h"
#include "mabo/kelo/gui/kldialogs.h"
#include "mabo/kelo/gui/klevent.h"
#include "mabo/kelo/gui/klgui.h"
#include "mabo/kelo/gui/klprint.h"
#include "mabo/kelo/gui/klwrap.h"
#include "mabo/kelo/std/klarray.h"
#include "mabo/kelo/std/klcallable.h"
#include "mabo/kelo/std/klxml.h"
#include "mabo/kelo/vm/klrt.h"

namespace kelo {

namespace {

// The last step of every component routine: the new component's wrapper,
// linked through its klwProp.
template <class W>
W* linkwrapper(aws::Component* c, Runtime* rt, const char* interfacename) {
  // The wrapper is built on the klwProp that obtain gives for c, so a later lookup through that
  // prop finds this wrapper; interfacename names its script interface.
  return new W(rt, klwProp::obtain(c), interfacename);
}

}  // namespace

// ---- components ----

klWindow* newwindow(Runtime* rt) {
  aws::System* sys = guisystem();
  // The GUI system is passed both as the window's owner and as its system.
  aws::Window* w = new aws::Window(sys, sys);
  w->show();
  return linkwrapper<klWindow>(w, rt, "Window.instance");
}

klWaitWindow* newwaitwindow(Runtime* rt) {
  aws::System* sys = guisystem();
  return linkwrapper<klWaitWindow>(new aws::WaitWindow(sys, sys), rt, "WaitWindow.instance");
}

klSpeedButton* newspeedbutton(klForm* form, Runtime* rt) {
  aws::Form* f = form->getform();
  aws::SpeedButton* b = new aws::SpeedButton(f, guisystem());
  // The 20 x 20 size is set before the button joins the form's receivers.
  b->setsize(20, 20);
  b->addeventhandler(f);
  return linkwrapper<klSpeedButton>(b, rt, "SpeedButton.instance");
}

klForm* newform(Runtime* rt) {
  aws::System* sys = guisystem();
  return linkwrapper<klForm>(new aws::Form(sys, sys), rt, "Form.instance");
}

klForm* newformowned(klComponent* owner, Runtime* rt) {
  aws::System* sys = guisystem();
  aws::Component* o = owner->getcomponent();
  // The owner is the wrapper's component while it has one, else the system object; the system
  // argument is the system object in both cases.
  return linkwrapper<klForm>(new aws::Form(o ? o : sys, sys), rt, "Form.instance");
}

klMenuItem* newmenuitem(Runtime* rt) {
  aws::System* sys = guisystem();
  // The system makes the item itself, with the system as the owner argument.
  return linkwrapper<klMenuItem>(sys->createmenuitem(sys), rt, "MenuItem.instance");
}

klTimer* newtimer(Runtime* rt) {
  aws::System* sys = guisystem();
  return linkwrapper<klTimer>(sys->createtimer(sys), rt, "Timer.instance");
}

klPrinter* newprinter(Runtime* rt) {
  // createprinter takes no owner, unlike the other factories here.
  return linkwrapper<klPrinter>(guisystem()->createprinter(), rt, "Printer.instance");
}

klConsole* newconsole(Runtime* rt) {
  aws::System* sys = guisystem();
  return linkwrapper<klConsole>(new aws::awsConsole(sys, sys), rt, "Console.instance");
}

// The standard console already exists, so it goes through wrapcomponent instead of linkwrapper and
// reuses any wrapper already linked to it.
klObject* getstdconsoleobject(Runtime* rt) { return wrapcomponent(guisystem()->getconsole(), rt); }

klObject* getsystemmenunative(Runtime* rt) {
  aws::MenuItem* m = guisystem()->getsystemmenu();
  if (!m) return makenull(rt);
  klwProp* prop = klwProp::obtain(m);
  // A linked wrapper gets one more reference for the caller, so the system menu never ends up with
  // two wrappers.
  if (prop->wrapper) return prop->wrapper->addref();
  // A new wrapper is built on the prop just obtained, as linkwrapper would build it.
  return new klMenuItem(rt, prop, "MenuItem.instance");
}

void setsystemmenunative(klObject* menu) {
  // A null object or one of another class casts to null, and null is what reaches setsystemmenu.
  auto* item = dynamic_cast<klMenuItem*>(menu);
  guisystem()->setsystemmenu(item ? item->getmenuitem() : nullptr);
}

// ---- other script objects ----

klFont* newfont(Runtime* rt) { return makefont(guisystem()->createfont(), rt); }

klPicture* newpicture(Runtime* rt) { return wrappicture(guisystem()->createpicture(), rt); }

klPicture* wrappicture(aws::Picture* p, Runtime* rt) { return new klPicture(rt, p); }

klKey* newkey(const mabo::string& text, Runtime* rt) { return new klKey(rt, aws::awsKey::parse(text.cstr())); }

klTextCanvas* newtextcanvas(klCanvas* target, int width, Runtime* rt) {
  return newtextcanvas(target, width, -1, rt);
}

klTextCanvas* newtextcanvas(klCanvas* target, int width, int maxheight, Runtime* rt) {
  return new klTextCanvas(rt, target->canvas, width, maxheight);
}

namespace {

void readints(klArray* a, mabo::TCntVec<int>& ints) {
  // Each item goes through toint, in array order; an empty array adds nothing.
  for (int i = 0; i < a->items.count(); ++i) ints.add(a->items[i]->toint());
}

// The object is released when filling fails (an empty offset list).
template <class Fill>
klPageDistribution* distribution(klLogPages* pages, klArray* xs, klArray* ys, Fill fill) {
  // Both offset lists are read before the object exists, so a failing toint leaves nothing to
  // release.
  mabo::TCntVec<int> x, y;
  readints(xs, x);
  readints(ys, y);
  klPageDistribution* d = new klPageDistribution(pages->runtime);
  // fill is a member pointer: complete or completelines, called on the new object with the page
  // set and both lists.
  try {
    (d->*fill)(pages->pages.get(), x, y);
  } catch (...) {
    // The new object is released before the error goes on, so a failed fill leaves no object
    // behind.
    d->release();
    throw;
  }
  return d;
}

}  // namespace

klPageDistribution* newdistribution(klLogPages* pages, klArray* xs, klArray* ys) {
  // For example xs [0, 100] and ys [0] give x {0, 100} and y {0}, handed to complete.
  return distribution(pages, xs, ys, &klPageDistribution::complete);
}

klPageDistribution* newdistributionlines(klLogPages* pages, klArray* xs, klArray* ys) {
  // The same reading of the lists, with the lines form of the fill.
  return distribution(pages, xs, ys, &klPageDistribution::completelines);
}
klMidiOut* newmidiout(Runtime* rt) { return new klMidiOut(rt); }

// ---- the work of natives ----

klObject* alertargs(Runtime* rt, klObject** args, int count) {
  mabo::string text;
  for (int i = 0; i < count; ++i) {
    // The separator goes before every value but the first, so "a", "b", "c" become "a\nb\nc"; with
    // no values an empty text is still shown.
    if (i) text << "\n";
    text << args[i]->tostring();
  }
  mabo::MSystem::systemobject->showinfo(text);
  return makenull(rt);
}

mabo::XMLNode getoptionsnative() { return guisystem()->getoptions(); }

void loadresources(const mabo::string& text) {
  mabo::XMLRepositary* rep = guisystem()->getrepositary();
  // Each '\n'-separated line of the text is handed to the repository as a file name, with
  // "rep.name" as the key.
  for (mabo::lineiter line(text, '\n'); line.valid; line.next()) rep->loadfile(line.get(), "rep.name");
}

namespace {

klObject* chosenpath(bool chosen, const mabo::string& path, Runtime* rt) {
  // The chosen flag alone decides; a path left in a cancelled run is dropped.
  return chosen ? makestring(path, rt) : makenull(rt);
}

}  // namespace

klObject* runopendialog(const mabo::string& filter, Runtime* rt) {
  mabo::string path;
  // The runtime's base folder is where the dialog starts; path receives the choice.
  bool chosen = mabo::MSystem::systemobject->openfiledialog(filter, rt->basedir.cstr(), path);
  return chosenpath(chosen, path, rt);
}

klObject* runsavedialog(const mabo::string& filter, Runtime* rt) {
  mabo::string path;
  bool chosen = mabo::MSystem::systemobject->savefiledialog(filter, rt->basedir.cstr(), path);
  return chosenpath(chosen, path, rt);
}

klObject* runcolordialog(const mabo::string& color, Runtime* rt) {
  mabo::PtrTo<aws::ColorDialog> dialog(guisystem()->createcolordialog());
  // The dialog starts from the colour that strtocolor reads from the text.
  dialog->setcolor(gr::strtocolor(color));
  if (!dialog->execute()) return makenull(rt);
  return makestring(gr::colortostr(dialog->getcolor()), rt);
}

mabo::string keychartext(klKey* key) {
  // Two bytes: the key's character, then the terminator; a character of 0 ends the text at once,
  // so 'A' gives "A" and 0 gives "".
  char text[2] = {key->key.ch, 0};
  return mabo::string(text);
}

bool runxmldialognative(mabo::XMLNode form, mabo::XMLNode data) { return runxmldialog(guisystem(), form, data); }

bool runxmldialognative(mabo::XMLNode form, mabo::XMLNode data, klObject* check) {
  // Held while the dialog is open: the script may let go of it meanwhile.
  mabo::RefBase<klObject> held(check);
  // The lambda runs each time the user confirms, and its answer decides whether the dialog closes.
  return runxmldialog(guisystem(), form, data, [&held](mabo::XMLNode answers) {
    bool accepted = false;
    // A failing check is an error of a handler: shown, and the dialog
    // stays open with what was typed, so the user can still cancel.
    atboundary([&] {
      // A new script node wraps the answers on each call and is released on both paths after the
      // call.
      klObject* node = klXMLNode::wrap(answers, held->runtime);
      mabo::RefBase<klObject> answer;
      try {
        answer = callcallable(held, &node, 1);
      } catch (...) {
        node->release();
        throw;
      }
      node->release();
      // A null answer counts as a refusal, just like a false one.
      accepted = answer && answer->tobool();
    });
    // After an error accepted is still false, so the check refused.
    return accepted;
  });
}

bool runsettingsdialognative(const mabo::string& name, mabo::XMLNode data) {
  aws::System* sys = guisystem();
  // The XML element is looked up before the dialog runs, so an unknown name fails before anything
  // is shown.
  return runsettingsdialog(sys, sys->getxml(name), data);
}

klObject* findresourcenative(const mabo::string& name, Runtime* rt) {
  // Every call makes a new script node for the element.
  return klXMLNode::wrap(guisystem()->getxml(name), rt);
}

}  // namespace kelo
