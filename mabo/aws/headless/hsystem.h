// The headless back end: a System whose peers, graphics, timers, MIDI output
// and console live in memory, and whose message loop runs on a queue that
// tests fill. Time is virtual: it moves only through advance (and sleep), so
// timer ticks arrive in a predictable order.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "mabo/aws/headless/hgraphics.h"
#include "mabo/aws/headless/hpeer.h"
#include "mabo/aws/system.h"

namespace awh {

class HSystem;

// One queued message. A message aimed at a component or a peer leaves the
// queue when that component or peer goes away before its turn.
class Message {
 public:
  Message(aws::Component* target = nullptr, Peer* peer = nullptr) : target(target), peer(peer) {}
  virtual ~Message() = default;
  virtual void deliver(HSystem& sys) = 0;

  aws::Component* target;
  Peer* peer;
};

class HTimer : public aws::Timer {
 public:
  HTimer(aws::Component* owner, HSystem* sys);
  ~HTimer() override;

  // Whole milliseconds, truncated toward zero.
  void setinterval(float seconds) override;
  float getinterval() override { return float(ms) * 0.001f; }
  void stop() override { running = false; }
  void start() override;
  bool isrunning() override { return running; }

  HSystem* hsys;
  int ms = 1000;
  bool running = false;
  int64_t due = 0;
  bool tickpending = false;  // ticks do not pile up: one waits at a time
  int ticks = 0;
};

class HMidiOut : public aws::MidiOut {
 public:
  explicit HMidiOut(HSystem* sys) : hsys(sys) {}
  ~HMidiOut() override;
  // Logged as "status data1 data2" in hexadecimal.
  bool message(int status, int data1, int data2) override;
  HSystem* hsys;
};

class HConsole : public aws::Console {
 public:
  HConsole(aws::Component* owner, aws::System* sys) : Console(owner, sys) {}
  void print(const string& text) override { output << text; }
  // The next line of input, or "" when none is left.
  string readln() override;
  void wait() override { ++waits; }
  void close() override { closed = true; }

  string output;
  mabo::Strings input;
  int waits = 0;
  bool closed = false;
};

class HSystem : public aws::System {
 public:
  HSystem();
  ~HSystem() override;

  // ---- peers ----
  aws::RealWindow* createwindow(aws::Window* w) override;
  aws::RealEdit* createedit(aws::Edit* c) override;
  aws::RealListBox* createlistbox(aws::ListBox* c) override;
  aws::RealPackedList* createpackedlist(aws::PackedList* c) override;
  aws::RealButton* createbutton(aws::Button* c) override;
  aws::RealPlace* createplace(aws::Place* c) override;
  aws::RealPageControl* createpagecontrol(aws::PageControl* c) override;
  aws::RealPageSheet* createpagesheet(aws::PageControl* pc, aws::PageSheet* c) override;
  aws::RealLabel* createlabel(aws::Label* c) override;
  aws::RealCheckBox* createcheckbox(aws::CheckBox* c) override;
  aws::RealRadioGroup* createradiogroup(aws::RadioGroup* c) override;
  aws::RealGroupBox* creategroupbox(aws::GroupBox* c) override;
  aws::RealScrollBox* createscrollbox(aws::ScrollBox* c) override;
  aws::RealMemo* creatememo(aws::Memo* c) override;
  aws::RealWrapLabel* createwraplabel(aws::WrapLabel* c) override;
  aws::RealPaintControl* createpaintcontrol(aws::PaintControl* c) override;
  aws::RealScrolledPainter* createscrolledpainter(aws::ScrolledPainter* c) override;
  aws::RealTrackBar* createtrackbar(aws::TrackBar* c) override;

  // ---- loop, timers ----
  aws::Timer* createtimer(aws::Component* owner) override;
  void runsimpletimer(aws::SimpleTimerEvent* e, float seconds) override;
  // Also a call that is due and queued.
  void cancelsimpletimer(aws::SimpleTimerEvent* e) override;
  bool processmessages() override;
  // Passes until quitting; when a pass finds nothing, virtual time moves to
  // the next timer, and with no timer left MError "Message loop starved"
  // ends the loop instead of waiting for ever.
  void run() override;
  void quit() override;
  bool isquitting() override { return quitting; }

  // ---- platform objects ----
  // An HMenuItem.
  aws::MenuItem* createmenuitem(aws::Component* owner) override;
  // A headless printer (HPrinter) owned by the system object.
  aws::Printer* createprinter() override;
  aws::Font* createfont() override { return new HFont; }
  aws::Font* getsystemfont(bool variablepitch) override;
  string gettitle() override { return title; }
  string getclipboardtext() override { return clipboard; }
  void setclipboardtext(const string& text) override { clipboard = text; }
  void settitle(const string& t) override { title = t; }
  void setmainwindow(aws::Window* w) override { mainwindow = w; }
  aws::Window* getmainwindow() override { return mainwindow; }
  // Answers from popupanswers in order, -1 when none is left.
  int popupmenu(const string& entries, int x, int y) override;
  int popupmenuatcursor(const string& entries) override;
  aws::Picture* createpicture() override { return new HPicture; }
  aws::MidiOut* createmidiout() override;
  // The dialogs of hdialogs.h, answering from dialoganswers.
  aws::OpenDialog* createopendialog() override;
  aws::SaveDialog* createsavedialog() override;
  aws::ColorDialog* createcolordialog() override;
  aws::Console* getconsole() override;
  // Sleeping moves virtual time.
  void sleep(float seconds) override;
  void sleepms(int ms) override;
  double getppmmx() override { return 96 / 25.4; }
  double getppmmy() override { return 96 / 25.4; }

  void removecomponent(aws::Component* c) override;

  // ---- the queue ----
  void post(Message* m);
  void postcall(std::function<void()> fn, aws::Component* target = nullptr);
  // A plain named event from c (type 0), with the handler when it is set.
  void postnamed(aws::Component* c, const char* name, aws::EventValue* handler = nullptr);
  // "onmousedown" (EV_MOUSEDOWN) or "onmouseup" (EV_MOUSEUP); the shift
  // state is stored in the system as the event is delivered.
  void postmouse(aws::Component* c, int type, int x, int y, aws::MouseButton button = aws::MB_LEFT,
                 aws::ShiftState shift = aws::ShiftState());
  // "onmousemove"; the mouse is over c from then on.
  void postmousemove(aws::Component* c, int x, int y, aws::ShiftState shift = aws::ShiftState());
  // "onkeydown" (EV_KEYDOWN) or "onkeyup" (EV_KEYUP).
  void postkey(aws::Component* c, int type, aws::awsKey key);
  void postchar(aws::Component* c, char ch);
  void postcommand(aws::Component* c, const string& command);
  // The mouse moves over c (null: over no control).
  void posthover(aws::Component* c);
  void postclose(Peer* window);
  int pending() const { return int(queue.size()); }

  // ---- virtual time ----
  int64_t now() const { return clock; }
  // Moves time on by ms, queueing the ticks of the timers that fall due.
  void advance(int ms);
  // The time of the next timer, or -1 when none runs.
  int64_t nextdue() const;
  // Called after a pass that found nothing: moves time to the next timer or
  // raises MError "Message loop starved".
  void idlewait();

  // ---- peers ----
  void addpeer(Peer* p);
  void removepeer(Peer* p);
  // The peer made for a control (by the address the factory was given).
  Peer* peerof(const void* control) const;
  // Runs a modal loop for the window peer (RealWindow::showmodal).
  void runmodal(Peer* window);
  // A close of the window is being carried out: its close handling runs
  // here (the peer's onclose); it may deny the close.
  virtual void windowclosing(Peer& window);
  // The window went; closing the main window ends the run loop.
  virtual void windowclosed(Peer& window);

  mabo::TCntVec<Peer*> peers;
  Peer* focus = nullptr;
  Peer* activewindow = nullptr;  // the window of the latest message
  aws::Component* hover = nullptr;
  aws::Window* mainwindow = nullptr;
  string title;
  string clipboard;
  bool midiavailable = true;
  bool midiaccepts = true;
  mabo::Strings midilog;
  int midiopen = 0;
  mabo::TCntVec<int> popupanswers;
  mabo::Strings popups;  // "entries@x,y" of every popup menu asked for
  // The file and colour dialogs' answers in order: a path (several lines
  // for a multiple selection) or a colour text; "" or none left cancels.
  mabo::Strings dialoganswers;
  mabo::Strings dialogs;  // what each execute logged
  std::function<void()> idlehook;  // runs after "onidle" on a pass that found nothing
  // Sees every print job as it ends, with its pages, before the printer
  // that ran it can go.
  std::function<void(const PrintJob&)> printed;
  int passes = 0;
  int idles = 0;
  // On: each delivered message (ticks and one-shot calls too) is a boundary,
  // as a callback of a real back end is: an MException is shown with
  // showexception, an XError not reported yet is reported, and the loop
  // goes on with the next message. Off: errors leave the loop.
  bool boundaries = false;
  mabo::TCntVec<HTimer*> timers;

 private:
  struct SimpleTimer {
    int64_t due;
    int64_t seq;
    aws::SimpleTimerEvent* event;
  };
  Peer* newpeer(int kind, const void* owner);
  void purge(const void* target, const Peer* peer);
  void trackmouse();
  void deliver(Message* m);

  std::deque<std::unique_ptr<Message>> queue;
  std::vector<SimpleTimer> simpletimers;
  std::vector<Peer**> watches;
  int64_t clock = 0;
  int64_t seq = 0;
  bool quitting = false;
  aws::Component* hovertarget = nullptr;
  HFont* fixedfont = nullptr;
  HFont* varfont = nullptr;
  HConsole* console = nullptr;
  friend class PeerWatch;
};

// Holds a peer pointer that reads null once the peer is deleted.
class PeerWatch {
 public:
  PeerWatch(HSystem& s, Peer* p) : sys(s), peer(p) { sys.watches.push_back(&peer); }
  ~PeerWatch();
  PeerWatch(const PeerWatch&) = delete;
  PeerWatch& operator=(const PeerWatch&) = delete;
  Peer* get() const { return peer; }

 private:
  HSystem& sys;
  Peer* peer;
};

}  // namespace awh
