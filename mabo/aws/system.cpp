#include "mabo/aws/system.h"

#include <cstdio>

#include "mabo/com/langman.h"
#include "mabo/com/msystem.h"
#include "mabo/com/sfile.h"
#include "mabo/com/utils.h"
#include "mabo/com/xmlrep.h"

namespace aws {

using mabo::MError;
using mabo::string;

Creator* (*System::makestdcreator)() = nullptr;

namespace {

struct RecordSetupEntry {
  System::RecordSetup fn;
  bool done;
};

mabo::TCntVec<RecordSetupEntry>& recordsetups() {
  static mabo::TCntVec<RecordSetupEntry> list;
  return list;
}

}  // namespace

void System::addrecordsetup(RecordSetup fn) {
  mabo::TCntVec<RecordSetupEntry>& list = recordsetups();
  for (const RecordSetupEntry& e : list)
    if (e.fn == fn) return;
  list.add(RecordSetupEntry{fn, false});
}

System::System() : Component(nullptr, nullptr), capabilities(&caps), repositary(nullptr) {
  initguievents();
  // Each unit's record classes are registered once per process.
  mabo::TCntVec<RecordSetupEntry>& list = recordsetups();
  for (int i = 0; i < list.count(); ++i)
    if (!list[i].done) {
      list[i].done = true;
      list[i].fn();
    }
  if (makestdcreator) addcreator(makestdcreator());
  repositary = new mabo::XMLRepositary();
}

System::~System() {
  finish();
  delete repositary;
}

void System::finish() {
  if (finished) return;
  finished = true;
  saveoptions();
  // Owned components go while the system is whole, so their removal still
  // reaches the deletion queue; queued ones are deleted by their owners.
  deletecomponents();
}

void System::saveoptions() {
  if (optionfile.isempty()) return;
  // A destructor must not throw: a failed save is reported and the rest of
  // the shutdown goes on.
  try {
    options.save(optionfile);
  } catch (const mabo::MException& e) {
    mabo::showexception(e);
  } catch (const mabo::XError&) {
    // Reported where it was raised.
  }
}

// ---- components ----------------------------------------------------------

void System::removecomponent(Component* c) {
  Component::removecomponent(c);
  int i = deletequeue.find(c);
  if (i >= 0) deletequeue.quickerase(i);
}

void System::deletelater(Component* c) {
  if (!c || c == this || isqueued(c)) return;
  deletequeue.add(c);
}

void System::deletequeued() {
  while (deletequeue.count() > 0) {
    Component* c = deletequeue[0];
    // Out of the queue the way its own removal would take it out.
    deletequeue.quickerase(0);
    delete c;
  }
}

// ---- creators, repository, options ---------------------------------------

void System::addcreator(Creator* c) {
  if (c) creators.add(c);
}

Component* System::create(const string& name, Component* owner) {
  for (int i = 0; i < creators.count(); ++i)
    if (Component* c = creators[i]->create(name, owner, this)) return c;
  return nullptr;
}

Layout* System::createlayout(const string& name, ParentControl* parent) {
  for (int i = 0; i < creators.count(); ++i)
    if (Layout* l = creators[i]->createlayout(name, parent)) return l;
  return nullptr;
}

mabo::XMLNode System::getxml(const string& name) {
  mabo::XMLRepositary::Item* item = repositary->find(name.cstr());
  if (!item) throw awsXMLNotFound(name);
  return mabo::XMLNode(item->node);
}

void System::loadlanguage(const string& path) { mabo::LanguageManager::load(path.cstr()); }

void System::setoptionfile(const string& path) {
  // A file that exists but cannot be opened counts as existing: it is not
  // the missing file that the save at exit would create.
  bool exists = mabo::pathexists(path.cstr());
  try {
    // A successful load replaces the whole content; a failed one keeps it.
    options.load(path);
  } catch (...) {
    // A missing file is written at exit; a file that exists but cannot be
    // read as XML is the user's and is left untouched, also when an earlier
    // load of the same path had armed the save.
    if (!exists)
      optionfile = path;
    else if (optionfile == path)
      optionfile = string();
    throw;
  }
  optionfile = path;

  string language = options.getvarstring("lang");
  for (int i = 0; i < argc; ++i) {
    const char* a = argv && argv[i] ? argv[i] : "";
    if (mabo::strbegins("-language:", a)) language = string(a + 10);
  }
  // Only a plain file name inside data/lang is accepted; anything else keeps
  // the current table.
  if (mabo::LanguageManager::isplainname(language))
    loadlanguage(mabo::programfolder.join("data").join("lang").join(language).getpath());
  if (mabo::LanguageManager::instance) options.setvar("langid", mabo::LanguageManager::instance->id);
}

// ---- factory defaults ----------------------------------------------------

#define CANNOT(what) throw MError("Cannot create instance of " what)

RealWindow* System::createwindow(Window*) { CANNOT("Window"); }
RealEdit* System::createedit(Edit*) { CANNOT("Edit"); }
RealListBox* System::createlistbox(ListBox*) { CANNOT("ListBox"); }
RealPackedList* System::createpackedlist(PackedList*) { CANNOT("PackedList"); }
RealButton* System::createbutton(Button*) { CANNOT("Button"); }
RealPlace* System::createplace(Place*) { CANNOT("Place"); }
RealPageControl* System::createpagecontrol(PageControl*) { CANNOT("PageControl"); }
RealPageSheet* System::createpagesheet(PageControl*, PageSheet*) { CANNOT("PageSheet"); }
RealLabel* System::createlabel(Label*) { CANNOT("Label"); }
RealCheckBox* System::createcheckbox(CheckBox*) { CANNOT("ChackBox"); }
RealRadioGroup* System::createradiogroup(RadioGroup*) { CANNOT("RadioGroup"); }
RealGroupBox* System::creategroupbox(GroupBox*) { CANNOT("GroupBox"); }
RealScrollBox* System::createscrollbox(ScrollBox*) { CANNOT("ScrollBox"); }
RealMemo* System::creatememo(Memo*) { CANNOT("Memo"); }
RealWrapLabel* System::createwraplabel(WrapLabel*) { CANNOT("WarpLabel"); }
RealPaintControl* System::createpaintcontrol(PaintControl*) { CANNOT("PaintControl"); }
RealScrolledPainter* System::createscrolledpainter(ScrolledPainter*) { CANNOT("ScrolledPainter"); }
RealTrackBar* System::createtrackbar(TrackBar*) { CANNOT("TrackBar"); }
Timer* System::createtimer(Component*) { CANNOT("Timer"); }
void System::runsimpletimer(SimpleTimerEvent*, float) { throw MError("Cannot run simple timer"); }
void System::cancelsimpletimer(SimpleTimerEvent*) {}
Printer* System::createprinter() { CANNOT("Printer"); }
MenuItem* System::createmenuitem(Component*) { CANNOT("MenuItem"); }
Font* System::createfont() { CANNOT("Font"); }
Font* System::getsystemfont(bool) { throw MError("Cannot retrieve system font"); }
string System::gettitle() { return string(); }
string System::getclipboardtext() { return string(); }
void System::setclipboardtext(const string&) {}
void System::settitle(const string&) {}
void System::setmainwindow(Window*) {}
Window* System::getmainwindow() { return nullptr; }
int System::popupmenu(const string&, int, int) { return 0; }
int System::popupmenuatcursor(const string&) { return 0; }
Picture* System::createpicture() { CANNOT("Picture"); }
MidiOut* System::createmidiout() { return nullptr; }

void MidiOut::silence() {
  for (int channel = 0; channel < 16; ++channel) {
    message(0xB0 + channel, 123, 0);
    message(0xB0 + channel, 120, 0);
  }
}

OpenDialog* System::createopendialog() { CANNOT("OpenDialog"); }
SaveDialog* System::createsavedialog() { CANNOT("SaveDialog"); }
ColorDialog* System::createcolordialog() { CANNOT("ColorDialog"); }
Console* System::getconsole() { CANNOT("Console"); }
void System::sleep(float) { throw MError("Cannot sleep"); }
void System::sleepms(int) { throw MError("Cannot sleep ms"); }
double System::getppmmx() { throw MError("Cannot getppmmx()"); }
double System::getppmmy() { throw MError("Cannot getppmmy()"); }
void System::setsystemmenu(MenuItem*) { throw MError("System menu not supported"); }
MenuItem* System::getsystemmenu() { throw MError("System menu not supported"); }
int System::getdesktopwidth() { return 0; }
int System::getdesktopheight() { return 0; }

#undef CANNOT

}  // namespace aws
