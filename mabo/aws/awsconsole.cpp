/*
 * Shows a memo in its own window and holds its callers in nested message loops. A loop ends when a
 * key handler clears the flag it watches or when the console is destroyed.
 */
#include "mabo/aws/awsconsole.h"

#include "mabo/aws/awslayout.h"
#include "mabo/com/strlist.h"

namespace aws {

using mabo::string;

ConsoleImpl::ConsoleImpl(Component* o, System* s) : Window(o, s) {
  setlayout(new Layout1(this));
  memo = addpart(new Memo(this, s));
  memo->setfont(s->getsystemfont(false));
  // The console is registered for the memo's events, which is how keydown sees the memo's keys.
  memo->addeventhandler(this);
  show();
}

void ConsoleImpl::print(const string& text) { memo->settext(memo->gettext() + text); }

ConsoleImpl::~ConsoleImpl() {
  // Marks every running loop, so each one returns false without touching this object again.
  for (Loop* l = loops; l; l = l->outer) l->gone = true;
}

// flag is read by reference on each turn, so keydown clearing reading or waiting ends the loop.
bool ConsoleImpl::runwhile(const bool& flag) {
  Loop loop;
  loop.outer = loops;
  loops = &loop;
  System* s = system;
  while (flag && !s->isquitting()) {
    s->processmessages();
    // The console is gone, so its loops field is not restored.
    if (loop.gone) return false;
  }
  loops = loop.outer;
  return true;
}

void ConsoleImpl::wait() {
  waiting = true;
  runwhile(waiting);
}

string ConsoleImpl::readln() {
  memo->setfocus();
  memo->setcur(memo->gettext().length());
  reading = true;
  if (!runwhile(reading)) return string();
  string text = memo->gettext();
  // Returns the whole last line, including a prompt that was printed on that line.
  return mabo::textline(text, mabo::linecount(text, '\n') - 1, '\n');
}

void ConsoleImpl::keydown(KeyEvent* e) {
  if (waiting) {
    waiting = false;
    if (e->param) e->param->sethandled();
    return;
  }
  if (e->key.isplain(KC_ENTER)) reading = false;
  if (e->key.isplain(KC_UP) && e->param) e->param->sethandled();
}

awsConsole::awsConsole(Component* o, System* s) : Console(o, s) { window = new ConsoleImpl(this, s); }

void awsConsole::removecomponent(Component* c) {
  if (c == window) window = nullptr;
  Console::removecomponent(c);
}

void awsConsole::print(const string& text) {
  if (window) window->print(text);
}

string awsConsole::readln() { return window ? window->readln() : string(); }

void awsConsole::wait() {
  if (window) window->wait();
}

void awsConsole::close() {
  if (window) window->close();
}

}  // namespace aws
