// The toolkit's system object: the abstract factory through which the
// platform-neutral toolkit reaches a platform, the root of the component
// tree, a receiver that passes every event it gets on to its own receivers,
// and the holder of the toolkit-wide state (creators, form repository,
// options and language, deletion queue, capability flags).
#pragma once

#include <cstdint>

#include "mabo/aws/awsdefs.h"
#include "mabo/aws/awsreal.h"
#include "mabo/aws/component.h"
#include "mabo/com/arrays.h"
#include "mabo/com/mstring.h"
#include "mabo/com/xerror.h"
#include "mabo/com/xml.h"

namespace mabo {
class XMLRepositary;
}

namespace aws {

class System;
class Window;
class Edit;
class ListBox;
class PackedList;
class Button;
class Place;
class PageControl;
class PageSheet;
class Label;
class CheckBox;
class RadioGroup;
class GroupBox;
class ScrollBox;
class Memo;
class WrapLabel;
class PaintControl;
class ScrolledPainter;
class TrackBar;
class Printer;
class MenuItem;
class Font;
class Picture;
class OpenDialog;
class SaveDialog;
class ColorDialog;
class Layout;

// Makes components and layouts from XML element names; null for names it
// does not know.
class Creator {
 public:
  virtual Component* create(const mabo::string& name, Component* owner, System* system) { return nullptr; }
  virtual Layout* createlayout(const mabo::string& name, ParentControl* parent) { return nullptr; }
  // The system deletes its creators through this base.
  virtual ~Creator() = default;
};

// The periodic timer that System::createtimer makes; the back end runs it.
class Timer : public Component {
 public:
  Timer(Component* owner, System* system) : Component(owner, system) {}
  ~Timer() override = default;
  virtual void setinterval(float seconds) = 0;
  virtual float getinterval() = 0;
  virtual void stop() = 0;
  virtual void start() = 0;
  virtual bool isrunning() = 0;

  EventValue ontimer;
};

// A text console: print, read a line, wait for a key, close.
class Console : public Component {
 public:
  Console(Component* owner, System* system) : Component(owner, system) {}
  ~Console() override = default;
  virtual void print(const mabo::string& text) = 0;
  virtual mabo::string readln() = 0;
  virtual void wait() = 0;
  virtual void close() = 0;
};

// Called once by System::runsimpletimer after the delay; its owner deletes it.
class SimpleTimerEvent {
 public:
  virtual void run() = 0;

 protected:
  ~SimpleTimerEvent() = default;
};

// The MIDI output device.
class MidiOut {
 public:
  // One short message; true when it was sent.
  virtual bool message(int status, int data1, int data2) = 0;
  // All Notes Off and All Sound Off (controllers 123 and 120) on each of
  // the sixteen channels, whatever the device answers: what it must hear
  // before it closes, or the notes still on keep sounding.
  void silence();
  // Closes the device.
  virtual ~MidiOut() = default;
};

class awsError : public mabo::MException {
 public:
  explicit awsError(const mabo::string& msg) : message(msg) {}
  mabo::string getmessage() const override { return message; }
  mabo::string message;
};

class awsXMLNotFound : public awsError {
 public:
  explicit awsXMLNotFound(const mabo::string& name) : awsError(mabo::string("XML not found:") + name) {}
};

// Indexes of the capability flags: the standard control kinds in the order
// of the peer-making operations.
enum {
  CAP_WINDOW = 0,
  CAP_EDIT,
  CAP_LISTBOX,
  CAP_PACKEDLIST,
  CAP_BUTTON,
  CAP_PLACE,
  CAP_PAGECONTROL,
  CAP_PAGESHEET,
  CAP_LABEL,
  CAP_CHECKBOX,
  CAP_RADIOGROUP,
  CAP_GROUPBOX,
  CAP_SCROLLBOX,
  CAP_MEMO,
  CAP_WRAPLABEL,
  CAP_PAINTCONTROL,
  CAP_SCROLLEDPAINTER,
  CAP_TRACKBAR,
  CAP_COUNT = 20
};

// Which standard controls the back end makes natively (flag k for the k-th
// kind above); the toolkit substitutes its own controls for the others.
struct Capabilities {
  uint8_t native[CAP_COUNT] = {};
  int32_t reserved = 32;
};

class System : public Component, public EventHandler {
 public:
  System();
  ~System() override;
  System(const System&) = delete;
  System& operator=(const System&) = delete;

  // Drops c from the whole tree and from the deletion queue.
  void removecomponent(Component* c) override;

  // ---- the back end's factory; the defaults throw MError or answer empty ----
  virtual RealWindow* createwindow(Window* w);
  virtual RealEdit* createedit(Edit* c);
  virtual RealListBox* createlistbox(ListBox* c);
  virtual RealPackedList* createpackedlist(PackedList* c);
  virtual RealButton* createbutton(Button* c);
  virtual RealPlace* createplace(Place* c);
  virtual RealPageControl* createpagecontrol(PageControl* c);
  // The sheet's peer is made inside the page control's peer.
  virtual RealPageSheet* createpagesheet(PageControl* pc, PageSheet* c);
  virtual RealLabel* createlabel(Label* c);
  virtual RealCheckBox* createcheckbox(CheckBox* c);
  virtual RealRadioGroup* createradiogroup(RadioGroup* c);
  virtual RealGroupBox* creategroupbox(GroupBox* c);
  virtual RealScrollBox* createscrollbox(ScrollBox* c);
  virtual RealMemo* creatememo(Memo* c);
  virtual RealWrapLabel* createwraplabel(WrapLabel* c);
  virtual RealPaintControl* createpaintcontrol(PaintControl* c);
  virtual RealScrolledPainter* createscrolledpainter(ScrolledPainter* c);
  virtual RealTrackBar* createtrackbar(TrackBar* c);
  virtual Timer* createtimer(Component* owner);
  virtual void runsimpletimer(SimpleTimerEvent* e, float seconds);
  // Forgets a call that runsimpletimer was given and has not run yet, so
  // it never runs; its owner deletes the event. Nothing for any other.
  virtual void cancelsimpletimer(SimpleTimerEvent* e);
  virtual Printer* createprinter();
  // The message loop, which every back end supplies: one pass dispatches
  // the pending messages, tracks the control under the mouse, deletes the
  // queued components and, when nothing was pending, fires "onidle"; it
  // answers whether messages were pending.
  virtual bool processmessages() = 0;
  virtual void run() = 0;
  virtual void quit() = 0;
  virtual bool isquitting() = 0;
  virtual MenuItem* createmenuitem(Component* owner);
  virtual Font* createfont();
  virtual Font* getsystemfont(bool variablepitch);
  virtual mabo::string gettitle();
  virtual mabo::string getclipboardtext();
  virtual void setclipboardtext(const mabo::string& text);
  virtual void settitle(const mabo::string& title);
  virtual void setmainwindow(Window* w);
  virtual Window* getmainwindow();
  // entries separated by ";", "-" a separator that is not counted; the index
  // of the chosen entry or -1.
  virtual int popupmenu(const mabo::string& entries, int x, int y);
  virtual int popupmenuatcursor(const mabo::string& entries);
  virtual Picture* createpicture();
  // Null when no device can be opened.
  virtual MidiOut* createmidiout();
  virtual OpenDialog* createopendialog();
  virtual SaveDialog* createsavedialog();
  virtual ColorDialog* createcolordialog();
  virtual Console* getconsole();
  virtual void sleep(float seconds);
  virtual void sleepms(int ms);
  virtual double getppmmx();
  virtual double getppmmy();
  virtual void setsystemmenu(MenuItem* menu);
  virtual MenuItem* getsystemmenu();
  virtual int getdesktopwidth();
  virtual int getdesktopheight();
  // Loads the options file, then the language it names (or the one of a
  // "-language:" argument), and stores the loaded table's id as "langid".
  virtual void setoptionfile(const mabo::string& path);
  void handleevent(BaseEvent* e) override { dispatch(e); }

  // ---- creators, repository, options ----
  // The system owns c from now on.
  void addcreator(Creator* c);
  // The first component a creator makes for the name, or null.
  Component* create(const mabo::string& name, Component* owner);
  Layout* createlayout(const mabo::string& name, ParentControl* parent);
  // The element stored under that name; awsXMLNotFound when there is none.
  mabo::XMLNode getxml(const mabo::string& name);
  mabo::XMLRepositary* getrepositary() { return repositary; }
  mabo::XMLNode getoptions() { return options; }
  // Loads a translation file into the global translation table.
  void loadlanguage(const mabo::string& path);

  // ---- deletion queue ----
  // Queues c for deletion; a component already queued is not queued again.
  void deletelater(Component* c);
  bool isqueued(Component* c) const { return deletequeue.find(c) >= 0; }
  // Deletes the queued components, always the first entry, until the queue
  // is empty; the message loop calls it after the pending messages.
  void deletequeued();

  // Made by the constructor and registered first, so the toolkit's own
  // element names cannot be taken over; null until the toolkit's standard
  // creator is linked in.
  static Creator* (*makestdcreator)();
  // Record classes of further units (the advanced views), registered by the
  // first system object after the toolkit's own.
  typedef void (*RecordSetup)();
  static void addrecordsetup(RecordSetup fn);

  mabo::Strings searchpaths;
  Capabilities* capabilities;
  ShiftState shiftstate;
  int argc = 0;
  char** argv = nullptr;
  EventValue onidle;
  EventValue ondesktopmousedown;
  EventValue ondesktopmouseup;
  EventValue ondesktopmousemove;
  Capabilities caps;
  mabo::string optionfile;
  mabo::IObjArray<Creator> creators;
  mabo::XMLRepositary* repositary;
  mabo::XMLNode options;
  mabo::TCntVec<Component*> deletequeue;

 protected:
  // Saves the options and deletes the owned components, once; a back end
  // calls it first in its destructor, while its own parts still exist.
  void finish();

 private:
  void saveoptions();
  bool finished = false;
};

}  // namespace aws
