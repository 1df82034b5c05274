#include "mabo/aws/awsdialogs.h"

#include <cstdint>
#include <memory>
#include <utility>

#include "mabo/aws/awsform.h"
#include "mabo/aws/awsgr.h"
#include "mabo/aws/awslayout.h"
#include "mabo/aws/awssettings.h"
#include "mabo/aws/awsstdctrls.h"
#include "mabo/aws/system.h"
#include "mabo/com/langman.h"

namespace aws {

void MsgHandler::runhandler(BaseEvent* e) {
  if (!e->handler) return;
  result = e->handler->text;
  if (window) window->close();
}

void XMLEvents::confirm() {
  window->savedata(data);
  if (check && !check(data)) return;
  ok = true;
  window->close();
}

void XMLEvents::cancel() {
  ok = false;
  window->close();
}

void XMLEvents::keydown(KeyEvent* e) {
  if (e->key.isplain(KC_ENTER))
    confirm();
  else if (e->key.isplain(KC_ESC))
    cancel();
}

void XMLEvents::runhandler(BaseEvent* e) {
  if (!e->handler || !e->handler->text.beginswith("@")) return;
  mabo::string what(e->handler->text, 1, e->handler->text.length() - 1);
  if (what == "ok") {
    confirm();
  } else if (what == "cancel") {
    cancel();
  } else if (what == "apply") {
    window->savedata(data);
  } else if (what == "reload") {
    window->loaddata(data);
  }
}

namespace {

// The ';'-separated captions; an empty text has none.
mabo::Strings captions(const mabo::string& buttons) {
  mabo::Strings out;
  if (buttons.isempty()) return out;
  int from = 0;
  for (;;) {
    int at = buttons.find(";", from);
    if (at < 0) {
      out.add(mabo::string(buttons, from, buttons.length() - from));
      return out;
    }
    out.add(mabo::string(buttons, from, at - from));
    from = at + 1;
  }
}

}  // namespace

int msgwin(System* system, const mabo::string& title, const mabo::string& text, const mabo::string& buttons) {
  MsgHandler handler;
  std::unique_ptr<Window> w(new Window(system, system));
  handler.window = w.get();
  w->setsize(300, 180);
  w->settext(title);
  w->setposition(2);
  Label* label = new Label(w.get(), system);
  label->setparent(w.get());
  label->settext(text);
  label->setpos(20, 20);
  label->show();
  w->show();
  mabo::Strings list = captions(buttons);
  int n = list.count();
  int cell = n ? 300 / n : 0;
  for (int i = 0; i < n; ++i) {
    Button* b = new Button(w.get(), system);
    b->setparent(w.get());
    b->settext(list[i]);
    b->setsize(cell * 3 / 4, 30);
    b->centerin(Rect(cell * i, 110, cell, 30));
    b->addeventhandler(&handler);
    b->onclickhandler.text = mabo::inttostr(i);
    b->show();
  }
  w->showmodal();
  w.reset();
  return mabo::strtoint(handler.result.cstr());
}

namespace {

// Loads the window's data, runs it modally with an XMLEvents receiver, and
// deletes the form (and the window with it).
bool rundialog(Form* form, Window* w, mabo::XMLNode data, const DialogCheck& check = nullptr) {
  std::unique_ptr<Form> owned(form);
  w->loaddata(data);
  XMLEvents events(w, data, check);
  form->addeventhandler(&events);
  w->showmodal();
  owned.reset();
  return events.ok;
}

// The window build makes in a new form owned by system; the form goes
// when building fails.
template <class F>
std::pair<Form*, Window*> buildwindow(System* system, F build) {
  std::unique_ptr<Form> f(new Form(system, system));
  Window* w = build(f.get());
  return {f.release(), w};
}

// The lines text takes at width in font: a line feed ends a line, and a
// word that would pass the width begins the next (a longer word is a line
// of its own), as a wrapping label breaks it.
int wrappedlines(Font* font, const mabo::string& text, int width) {
  const int gap = font->getwi(" ");
  int lines = 1;
  int64_t x = 0;
  const char* p = text.cstr();
  for (;;) {
    while (*p == ' ' || *p == '\t' || *p == '\r') ++p;
    if (!*p) return lines;
    if (*p == '\n') {
      ++lines;
      x = 0;
      ++p;
      continue;
    }
    const char* start = p;
    while (*p && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') ++p;
    int w = font->getwi(mabo::string(start, int(p - start)));
    if (x > 0 && x + gap + w > width) {
      ++lines;
      x = 0;
    }
    x += (x > 0 ? gap : 0) + w;
  }
}

// The prompt's row of the input box, and the box with it, grow by the lines
// the prompt wraps to beyond the first.
void fitprompt(Window* w, Control* prompt, const mabo::string& msg) {
  auto* rows = dynamic_cast<VListLayout*>(w->getlayout());
  if (!prompt || !rows) return;
  w->relayout();
  Font* font = prompt->getfont();
  int lines = wrappedlines(font, mabo::LanguageManager::translate(msg, '$'), prompt->getsize().w);
  int extra = mabo::clampint(int64_t(lines - 1) * font->gethi());
  if (extra <= 0) return;
  for (VListLayout::Item& row : rows->items)
    if (row.control == prompt) row.value = addclamped(row.value, extra);
  Size s = w->getsize();
  w->setsize(s.w, addclamped(s.h, extra));
  w->relayout();
}

}  // namespace

bool runxmldialog(System* system, mabo::XMLNode form, mabo::XMLNode data) {
  return runxmldialog(system, form, data, nullptr);
}

bool runxmldialog(System* system, mabo::XMLNode form, mabo::XMLNode data, const DialogCheck& check) {
  auto [f, w] = buildwindow(system, [&](Form* f) { return f->loadwindow(form); });
  return rundialog(f, w, data, check);
}

bool inputbox(System* system, const mabo::string& msg, mabo::string& value) {
  mabo::XMLNode form = system->getxml("form.inputbox");
  mabo::XMLNode data;
  data.setvar("value", value);
  data.setvar("msg", msg);
  auto [f, w] = buildwindow(system, [&](Form* f) {
    Window* window = f->loadwindow(form);
    fitprompt(window, dynamic_cast<Control*>(f->search("msg")), msg);
    return window;
  });
  bool ok = rundialog(f, w, data);
  if (ok) value = data.getvarstring("value");
  return ok;
}

bool runsettingsdialog(System* system, mabo::XMLNode settings, mabo::XMLNode data) {
  // The resource first, so a missing one fails before anything is built.
  mabo::XMLNode resource = system->getxml("form.settings");
  auto [f, w] = buildwindow(system, [&](Form* f) {
    if (Settings* s = dynamic_cast<Settings*>(f->loadcomponent(settings))) f->addinline("settings", s);
    return f->loadwindow(resource);
  });
  return rundialog(f, w, data);
}

WaitControl::WaitControl(WaitWindow* w, System* system) : PaintControl(w, system), window(w) {}

void WaitControl::paint(Canvas* canvas, awsEvent* message) {
  PaintControl::paint(canvas, message);
  Rect r = getclientrect();
  canvas->setfgcolor(window->framecolor).setbgcolor(window->fillcolor).setpenwi(window->framewidth);
  canvas->drawrect(r);
  int split = mabo::clampint(int64_t(r.bottom) * 2 / 3);
  Rect upper = Rect::corners(r.left, r.top, r.right, split);
  Rect lower = Rect::corners(r.left, split, r.right, r.bottom);
  std::unique_ptr<Font> font(system->createfont());
  font->setsize(20);
  font->setcolor(window->titlecolor);
  canvas->setfont(font.get());
  canvas->drawalignedtext(upper, window->title, true, true, false);
  font->setsize(12);
  font->setcolor(window->msgcolor);
  canvas->setfont(font.get());
  canvas->drawalignedtext(lower, window->msg, true, true, false);
}

WaitWindow::WaitWindow(Component* owner, System* system) : Window(owner, system) {
  setstyle("simple");
  setposition(2);
  setlayout(new Layout1(this));
  control = addpart(new WaitControl(this, system));
  control->show();
  // Arranged here as well: the back end may tell of the new size only once
  // the window is shown.
  setsize(300, 100);
  relayout();
  title = system->gettitle();
}

void WaitWindow::setmsg(const mabo::string& text) {
  msg = mabo::LanguageManager::translate(text, '$');
  control->repaint();
  system->processmessages();
}

}  // namespace aws
