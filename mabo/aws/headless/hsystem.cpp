/*
 * Runs the headless event loop on a simulated clock. Input, commands, closes, timer ticks and
 * queued calls all become Message objects in one FIFO queue. processmessages delivers them in
 * order, including any posted meanwhile, then updates the hover and fires onidle when the pass
 * found nothing to do. Time moves only through advance, which sleep, sleepms and idlewait call: it
 * jumps to each due time in turn and posts ticks and one-shot calls rather than running them.
 * removepeer and removecomponent purge queued messages and clear the pointers to the object that
 * is going, including the ones held by PeerWatch objects.
 */
#include "mabo/aws/headless/hsystem.h"

#include <algorithm>

#include "mabo/aws/awswindow.h"
#include "mabo/aws/headless/hdialogs.h"
#include "mabo/aws/headless/hmenu.h"
#include "mabo/aws/headless/hprinter.h"
#include "mabo/com/msystem.h"
#include "mabo/com/utils.h"
#include "mabo/com/xerror.h"

namespace awh {

using aws::Component;

namespace {

// A delay in seconds as whole milliseconds: truncated, never negative, held
// at the int range; NaN gives 0.
int millis(double seconds) {
  // 0.0015 seconds gives 1.5 ms, which truncates to 1; negative delays give 0.
  int ms = aws::truncint(seconds * 1000.0);
  return ms > 0 ? ms : 0;
}

// A scrolled painter's back end reports mouse positions in its virtual
// area: the scroll offsets are added to the position in the window.
Point contentpos(HSystem& sys, Component* c, int x, int y) {
  Peer* p = sys.peerof(c);
  Point pos(x, y);
  // Any other kind, or a component without a peer, gets the window position unchanged.
  if (p && p->kind == PK_SCROLLEDPAINTER) pos += p->scrollpos;
  return pos;
}

// Owns the record's name text for as long as the message lives.
struct NamedMessage : Message {
  NamedMessage(Component* c, const char* n, aws::EventValue* h) : Message(c), name(n), handler(h) {}
  // The handler is passed only when it is set.
  void deliver(HSystem&) override { target->fire(name.cstr(), handler ? handler->ifset() : nullptr); }
  string name;
  aws::EventValue* handler;
};

struct CallMessage : Message {
  CallMessage(std::function<void()> f, Component* c) : Message(c), fn(std::move(f)) {}
  void deliver(HSystem&) override { fn(); }
  std::function<void()> fn;
};

struct MouseMessage : Message {
  MouseMessage(Component* c, int t, int x, int y, aws::MouseButton b, aws::ShiftState s)
      : Message(c), type(t), x(x), y(y), button(b), shift(s) {}
  void deliver(HSystem& sys) override {
    // The shift state is published before dispatch so that handlers reading it from the system see
    // the state this event carried.
    sys.shiftstate = shift;
    // A control turns the message into its record itself, as the native
    // back end has it do.
    if (aws::Control* c = dynamic_cast<aws::Control*>(target)) {
      Point p = contentpos(sys, c, x, y);
      if (type == aws::EV_MOUSEUP)
        c->onmouseup(p.x, p.y, button, shift, nullptr);
      else
        c->onmousedown(p.x, p.y, button, shift, nullptr);
      return;
    }
    // A component that is not a control gets a plain record with window coordinates and no scroll
    // offset added.
    aws::MouseEvent e;
    e.type = type;
    e.name = type == aws::EV_MOUSEUP ? "onmouseup" : "onmousedown";
    e.x = x;
    e.y = y;
    e.button = button;
    e.shift = shift;
    target->fireevent(&e);
  }
  int type, x, y;
  aws::MouseButton button;
  aws::ShiftState shift;
};

struct MoveMessage : Message {
  MoveMessage(Component* c, int x, int y, aws::ShiftState s) : Message(c), x(x), y(y), shift(s) {}
  void deliver(HSystem& sys) override {
    sys.shiftstate = shift;
    if (aws::Control* c = dynamic_cast<aws::Control*>(target)) {
      Point p = contentpos(sys, c, x, y);
      return c->onmousemove(p.x, p.y, shift, nullptr);
    }
    aws::MouseMoveEvent e;
    e.type = aws::EV_MOUSEMOVE;
    e.name = "onmousemove";
    e.x = x;
    e.y = y;
    e.shift = shift;
    target->fireevent(&e);
  }
  int x, y;
  aws::ShiftState shift;
};

struct KeyMessage : Message {
  KeyMessage(Component* c, int t, aws::awsKey k) : Message(c), type(t), key(k) {}
  void deliver(HSystem&) override {
    if (aws::Control* c = dynamic_cast<aws::Control*>(target))
      return type == aws::EV_KEYUP ? c->onkeyup(key, nullptr) : c->onkeydown(key, nullptr);
    aws::KeyEvent e;
    e.type = type;
    e.name = type == aws::EV_KEYUP ? "onkeyup" : "onkeydown";
    e.key = key;
    target->fireevent(&e);
  }
  int type;
  aws::awsKey key;
};

struct CharMessage : Message {
  CharMessage(Component* c, char ch) : Message(c), ch(ch) {}
  void deliver(HSystem&) override {
    if (aws::Control* c = dynamic_cast<aws::Control*>(target)) return c->onchar(ch, nullptr);
    aws::CharEvent e;
    e.type = aws::EV_NAMED;
    e.name = "onchar";
    e.ch = ch;
    target->fireevent(&e);
  }
  char ch;
};

struct CommandMessage : Message {
  CommandMessage(Component* c, const string& cmd) : Message(c), command(cmd) {}
  void deliver(HSystem&) override { target->firecommand(command); }
  string command;
};

struct CloseMessage : Message {
  // Aimed at the peer rather than at a component, so purging by peer removes it when the window's
  // peer goes.
  explicit CloseMessage(Peer* p) : Message(nullptr, p) {}
  void deliver(HSystem&) override { peer->performclose(); }
};

struct TickMessage : Message {
  explicit TickMessage(HTimer* t) : Message(t), timer(t) {}
  void deliver(HSystem&) override {
    // Cleared first so that advance can post the next tick; at most one tick per timer waits in
    // the queue.
    timer->tickpending = false;
    // A stop takes the waiting tick back, as KillTimer does on Win32.
    if (!timer->running) return;
    ++timer->ticks;
    timer->fire("ontimer", timer->ontimer.ifset());
  }
  HTimer* timer;
};

struct SimpleTimerMessage : Message {
  explicit SimpleTimerMessage(aws::SimpleTimerEvent* e) : event(e) {}
  void deliver(HSystem&) override { event->run(); }
  aws::SimpleTimerEvent* event;
};

struct QuitMessage : Message {
  bool* flag;
  explicit QuitMessage(bool* f) : flag(f) {}
  // Quitting is itself queued, so messages posted before quit are still delivered.
  void deliver(HSystem&) override { *flag = true; }
};

}  // namespace

// ---- HTimer --------------------------------------------------------------

HTimer::HTimer(Component* owner, HSystem* s) : Timer(owner, s), hsys(s) { hsys->timers.add(this); }

HTimer::~HTimer() {
  // The timer leaves the system's list, so advance and nextdue no longer see it.
  running = false;
  int i = hsys->timers.find(this);
  if (i >= 0) hsys->timers.erase(i);
}

void HTimer::setinterval(float seconds) {
  ms = millis(seconds);
  // A running timer restarts, so the new interval counts from now rather than from the last tick.
  if (running) start();
}

void HTimer::start() {
  stop();
  running = true;
  // A zero interval still waits a millisecond, as a platform timer would.
  due = hsys->now() + (ms > 0 ? ms : 1);
}

// ---- HMidiOut, HConsole ----------------------------------------------------

HMidiOut::~HMidiOut() {
  // Pairs with the count that createmidiout raises.
  if (hsys) --hsys->midiopen;
}

bool HMidiOut::message(int status, int d1, int d2) {
  // Logs each message as three hex bytes, such as "90 3c 7f", using only the low eight bits of
  // each value; the result is whatever midiaccepts holds.
  hsys->midilog.add(mabo::fmtstr("%02x %02x %02x", status & 0xff, d1 & 0xff, d2 & 0xff));
  return hsys->midiaccepts;
}

string HConsole::readln() {
  // Lines come from the input list in order, and an empty list reads as an empty line.
  if (input.count() == 0) return string();
  string r = input[0];
  input.erase(0);
  return r;
}

// ---- HSystem -------------------------------------------------------------

HSystem::HSystem() {
  // Every standard control has a native peer here, as on Win32.
  for (int k = 0; k <= 18; ++k) caps.native[k] = 1;
}

HSystem::~HSystem() {
  // Components, and with them their peers and timers, go while this object
  // is whole; peers left over belong to controls that outlive it.
  finish();
  queue.clear();
  // Peers that are still alive get sys cleared, so their later destruction skips the calls into
  // this system.
  for (Peer* p : peers) p->sys = nullptr;
  delete fixedfont;
  delete varfont;
}

Peer* HSystem::newpeer(int kind, const void* owner) { return new Peer(this, kind, owner); }

aws::RealWindow* HSystem::createwindow(aws::Window* w) {
  Peer* p = newpeer(PK_WINDOW, w);
  // Carrying out a close runs the window's close notification, where a
  // handler may deny the close.
  if (w) p->onclose = [w](Peer&) { w->onclose(); };
  // Only windows get an onclose, so windowclosing does nothing for any other peer.
  return p;
}
aws::RealEdit* HSystem::createedit(aws::Edit* c) { return newpeer(PK_EDIT, c); }
aws::RealListBox* HSystem::createlistbox(aws::ListBox* c) { return newpeer(PK_LISTBOX, c); }
aws::RealPackedList* HSystem::createpackedlist(aws::PackedList* c) { return newpeer(PK_PACKEDLIST, c); }
aws::RealButton* HSystem::createbutton(aws::Button* c) { return newpeer(PK_BUTTON, c); }
aws::RealPlace* HSystem::createplace(aws::Place* c) { return newpeer(PK_PLACE, c); }
aws::RealPageControl* HSystem::createpagecontrol(aws::PageControl* c) { return newpeer(PK_PAGECONTROL, c); }
aws::RealLabel* HSystem::createlabel(aws::Label* c) { return newpeer(PK_LABEL, c); }
aws::RealCheckBox* HSystem::createcheckbox(aws::CheckBox* c) { return newpeer(PK_CHECKBOX, c); }
aws::RealRadioGroup* HSystem::createradiogroup(aws::RadioGroup* c) { return newpeer(PK_RADIOGROUP, c); }
aws::RealGroupBox* HSystem::creategroupbox(aws::GroupBox* c) { return newpeer(PK_GROUPBOX, c); }
aws::RealScrollBox* HSystem::createscrollbox(aws::ScrollBox* c) { return newpeer(PK_SCROLLBOX, c); }
aws::RealMemo* HSystem::creatememo(aws::Memo* c) { return newpeer(PK_MEMO, c); }
aws::RealWrapLabel* HSystem::createwraplabel(aws::WrapLabel* c) { return newpeer(PK_WRAPLABEL, c); }
aws::RealPaintControl* HSystem::createpaintcontrol(aws::PaintControl* c) { return newpeer(PK_PAINTCONTROL, c); }
aws::RealScrolledPainter* HSystem::createscrolledpainter(aws::ScrolledPainter* c) {
  return newpeer(PK_SCROLLEDPAINTER, c);
}
aws::RealTrackBar* HSystem::createtrackbar(aws::TrackBar* c) { return newpeer(PK_TRACKBAR, c); }

aws::RealPageSheet* HSystem::createpagesheet(aws::PageControl* pc, aws::PageSheet* c) {
  Peer* p = newpeer(PK_PAGESHEET, c);
  p->sheet = c;
  // A sheet whose page control has no peer yet is not entered in any page list.
  if (Peer* owner = peerof(pc)) {
    p->pagecontrol = owner;
    owner->pages.add(p);
  }
  return p;
}

void HSystem::addpeer(Peer* p) { peers.add(p); }

void HSystem::removepeer(Peer* p) {
  int i = peers.find(p);
  if (i >= 0) peers.erase(i);
  // Queued messages aimed at the peer go with it, and the focus, the active window and every watch
  // that names it are cleared.
  purge(nullptr, p);
  if (focus == p) focus = nullptr;
  if (activewindow == p) activewindow = nullptr;
  for (Peer** w : watches)
    if (*w == p) *w = nullptr;
}

Peer* HSystem::peerof(const void* control) const {
  if (!control) return nullptr;
  // A linear search in which the first peer registered for the control wins.
  for (Peer* p : peers)
    if (p->owner == control) return p;
  return nullptr;
}

PeerWatch::~PeerWatch() {
  auto& w = sys.watches;
  // Unregisters this watch so that removepeer no longer writes to it.
  auto it = std::find(w.begin(), w.end(), &peer);
  if (it != w.end()) w.erase(it);
}

// ---- queue ---------------------------------------------------------------

void HSystem::post(Message* m) { queue.emplace_back(m); }

void HSystem::postcall(std::function<void()> fn, Component* target) { post(new CallMessage(std::move(fn), target)); }

void HSystem::postnamed(Component* c, const char* name, aws::EventValue* handler) {
  post(new NamedMessage(c, name, handler));
}

void HSystem::postmouse(Component* c, int type, int x, int y, aws::MouseButton b, aws::ShiftState s) {
  // Any type other than EV_MOUSEUP is queued as a mouse down.
  post(new MouseMessage(c, type == aws::EV_MOUSEUP ? aws::EV_MOUSEUP : aws::EV_MOUSEDOWN, x, y, b, s));
}

void HSystem::postmousemove(Component* c, int x, int y, aws::ShiftState s) {
  // The hover change goes into the queue ahead of the move, and trackmouse turns it into leave and
  // enter events after the pass.
  posthover(c);
  post(new MoveMessage(c, x, y, s));
}

void HSystem::postkey(Component* c, int type, aws::awsKey key) {
  // Likewise, any type other than EV_KEYUP becomes a key down.
  post(new KeyMessage(c, type == aws::EV_KEYUP ? aws::EV_KEYUP : aws::EV_KEYDOWN, key));
}

void HSystem::postchar(Component* c, char ch) { post(new CharMessage(c, ch)); }

void HSystem::postcommand(Component* c, const string& command) { post(new CommandMessage(c, command)); }

void HSystem::posthover(Component* c) {
  // The hovered control changes with the message's turn, not at once.
  postcall([this, c] { hovertarget = c; }, c);
}

void HSystem::postclose(Peer* window) { post(new CloseMessage(window)); }

void HSystem::purge(const void* target, const Peer* peer) {
  // A null target or a null peer matches nothing, so either test can be used alone.
  for (auto it = queue.begin(); it != queue.end();)
    if ((target && (*it)->target == target) || (peer && (*it)->peer == peer))
      it = queue.erase(it);
    else
      ++it;
}

void HSystem::removecomponent(Component* c) {
  System::removecomponent(c);
  // Messages still queued for c would reach a deleted component, so they are dropped, and c also
  // leaves the hover, main window and console pointers.
  purge(c, nullptr);
  if (hover == c) hover = nullptr;
  if (hovertarget == c) hovertarget = nullptr;
  if (static_cast<const void*>(mainwindow) == static_cast<const void*>(c)) mainwindow = nullptr;
  if (c == console) console = nullptr;
}

void HSystem::deliver(Message* m) {
  Peer* p = m->peer ? m->peer : peerof(m->target);
  // Each delivery makes the target's window the active one.
  if (p && p->toplevel()) activewindow = p->toplevel();
  // Without boundaries, exceptions leave processmessages and reach its caller. With boundaries, an
  // MException is shown, an XError is reported once, and the loop goes on.
  if (!boundaries) {
    m->deliver(*this);
    return;
  }
  try {
    m->deliver(*this);
  } catch (const mabo::MException& e) {
    mabo::showexception(e);
  } catch (mabo::XError& e) {
    if (!e.reported) e.report();
  }
}

void HSystem::trackmouse() {
  // Compares the hover target that the queue last set with the component holding the hover; on a
  // change the old one gets a leave before the new one gets an enter.
  if (hovertarget == hover) return;
  Component* old = hover;
  hover = hovertarget;
  if (aws::Control* c = dynamic_cast<aws::Control*>(old)) {
    c->onmouseleave(nullptr);
  } else if (old) {
    aws::BaseEvent e;
    e.type = aws::EV_MOUSELEAVE;
    e.name = "onmouseleave";
    old->fireevent(&e);
  }
  if (aws::Control* c = dynamic_cast<aws::Control*>(hover)) {
    c->onmouseenter(nullptr);
  } else if (hover) {
    aws::BaseEvent e;
    e.type = aws::EV_MOUSEENTER;
    e.name = "onmouseenter";
    hover->fireevent(&e);
  }
}

bool HSystem::processmessages() {
  ++passes;
  // The result says whether anything waited when the pass began; a pass that found the queue empty
  // is an idle pass and fires onidle and the idle hook.
  bool waiting = !queue.empty();
  // Messages posted while these are handled are handled in this pass too.
  while (!queue.empty()) {
    // The message leaves the queue before delivery, so a purge inside its handler cannot free it,
    // and unique_ptr deletes it afterwards.
    std::unique_ptr<Message> m = std::move(queue.front());
    queue.pop_front();
    deliver(m.get());
  }
  trackmouse();
  deletequeued();
  if (!waiting) {
    ++idles;
    fire("onidle", onidle.ifset());
    if (idlehook) idlehook();
  }
  return waiting;
}

void HSystem::run() {
  // Idle time is skipped by jumping the clock to the next due time; idlewait throws when nothing
  // is due.
  while (!isquitting())
    if (!processmessages() && !isquitting()) idlewait();
}

void HSystem::quit() { post(new QuitMessage(&quitting)); }

// ---- time ----------------------------------------------------------------

int64_t HSystem::nextdue() const {
  // -1 means that no running timer and no one-shot call is waiting.
  int64_t next = -1;
  for (HTimer* t : timers)
    if (t->running && (next < 0 || t->due < next)) next = t->due;
  for (const SimpleTimer& s : simpletimers)
    if (next < 0 || s.due < next) next = s.due;
  return next;
}

void HSystem::advance(int ms) {
  // A negative step counts as 0, so the clock never goes back.
  int64_t target = clock + (ms > 0 ? ms : 0);
  for (;;) {
    int64_t next = nextdue();
    // Stops at the first due time past the target, so everything due within the step fires in time
    // order.
    if (next < 0 || next > target) break;
    clock = next;
    for (HTimer* t : timers)
      if (t->running && t->due == next) {
        if (!t->tickpending) {
          t->tickpending = true;
          post(new TickMessage(t));
        }
        // Periods that fall due later in this advance add no tick while one
        // waits, so they are stepped over at once, keeping the phase: a long
        // sleep with a short timer running costs no loop per period.
        int64_t period = t->ms > 0 ? t->ms : 1;
        t->due += period;
        // With a 10 ms timer due at 10 and advance(35) from 0, one tick is posted and due goes to
        // 20, then to 20 + 10 + 10 = 40, which keeps the phase.
        if (t->due <= target) t->due += (target - t->due) / period * period + period;
      }
    // Due one-shot calls in the order they were asked for.
    std::vector<SimpleTimer> due;
    for (auto it = simpletimers.begin(); it != simpletimers.end();)
      if (it->due == next) {
        due.push_back(*it);
        it = simpletimers.erase(it);
      } else {
        ++it;
      }
    // Calls due at the same moment are posted in the order they were asked for, by seq.
    std::sort(due.begin(), due.end(), [](const SimpleTimer& a, const SimpleTimer& b) { return a.seq < b.seq; });
    for (const SimpleTimer& s : due) post(new SimpleTimerMessage(s.event));
  }
  clock = target;
}

void HSystem::idlewait() {
  if (!queue.empty()) return;
  int64_t next = nextdue();
  // With nothing queued and nothing due the loop would wait forever, so it fails instead.
  if (next < 0) throw mabo::MError("Message loop starved");
  // Jumps the clock exactly to the next due time, which posts at least one message.
  advance(int(next - clock));
}

void HSystem::runsimpletimer(aws::SimpleTimerEvent* e, float seconds) {
  if (!e) return;
  // seq orders calls that fall due at the same time.
  simpletimers.push_back(SimpleTimer{clock + millis(seconds), ++seq, e});
}

void HSystem::cancelsimpletimer(aws::SimpleTimerEvent* e) {
  for (auto it = simpletimers.begin(); it != simpletimers.end();)
    it = it->event == e ? simpletimers.erase(it) : it + 1;
  for (auto it = queue.begin(); it != queue.end();) {
    auto* m = dynamic_cast<SimpleTimerMessage*>(it->get());
    it = m && m->event == e ? queue.erase(it) : it + 1;
  }
}

aws::Timer* HSystem::createtimer(Component* owner) { return new HTimer(owner, this); }

void HSystem::sleep(float seconds) {
  advance(millis(seconds));
}

void HSystem::sleepms(int ms) { advance(ms); }

// ---- windows -------------------------------------------------------------

void HSystem::windowclosing(Peer& w) {
  if (w.onclose) w.onclose(w);
}

void HSystem::windowclosed(Peer& w) {
  // Closing the main window queues a quit, so run ends after the messages already queued.
  if (mainwindow && static_cast<const void*>(mainwindow) == w.owner) quit();
}

void HSystem::runmodal(Peer* window) {
  // Watches clear themselves when their peer is destroyed, so a window or focus owner destroyed
  // during the modal loop reads as null.
  PeerWatch self(*this, window);
  PeerWatch before(*this, activewindow != window ? activewindow : nullptr);
  PeerWatch hadfocus(*this, focus);
  // The previously active window stays disabled while the modal one runs.
  if (before.get()) before.get()->enabled = false;
  window->show();
  auto restore = [&] {
    if (Peer* b = before.get()) {
      b->enabled = true;
      activewindow = b;
    }
    if (hadfocus.get()) focus = hadfocus.get();
  };
  try {
    // Runs nested passes until the window is hidden or destroyed, or until the system quits.
    while (self.get() && self.get()->shown && !isquitting())
      if (!processmessages() && self.get() && self.get()->shown && !isquitting()) idlewait();
  } catch (...) {
    // The previous window and the focus are restored on an exception too, and then the exception
    // goes on.
    restore();
    throw;
  }
  restore();
}

// ---- platform objects ----------------------------------------------------

aws::Font* HSystem::getsystemfont(bool variablepitch) {
  // One font per pitch, made on first use and deleted with the system.
  HFont*& f = variablepitch ? varfont : fixedfont;
  if (!f) {
    f = new HFont;
    f->name = variablepitch ? "Headless Sans" : "Headless Mono";
  }
  return f;
}

int HSystem::popupmenu(const string& entries, int x, int y) {
  // Each call is logged as the entries followed by "@x,y". The answers in popupanswers are
  // returned in order, and -1 is returned once none remain.
  popups.add(entries + mabo::fmtstr("@%d,%d", x, y));
  if (popupanswers.count() == 0) return -1;
  int r = popupanswers[0];
  popupanswers.erase(0);
  return r;
}

// -1,-1 in the log marks the cursor position.
int HSystem::popupmenuatcursor(const string& entries) { return popupmenu(entries, -1, -1); }

aws::OpenDialog* HSystem::createopendialog() { return new HOpenDialog(this); }
aws::SaveDialog* HSystem::createsavedialog() { return new HSaveDialog(this); }
aws::ColorDialog* HSystem::createcolordialog() { return new HColorDialog(this); }

aws::MidiOut* HSystem::createmidiout() {
  // Null when MIDI is switched off; midiopen counts the ports not yet destroyed.
  if (!midiavailable) return nullptr;
  ++midiopen;
  return new HMidiOut(this);
}

aws::MenuItem* HSystem::createmenuitem(Component* owner) { return new HMenuItem(owner, this); }

// The system is both the printer's owner and its system.
aws::Printer* HSystem::createprinter() { return new HPrinter(this, this); }

aws::Console* HSystem::getconsole() {
  // Made on first use; removecomponent clears the pointer when the console goes, so a later call
  // makes a new one.
  if (!console) console = new HConsole(this, this);
  return console;
}

}  // namespace awh
