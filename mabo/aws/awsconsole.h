// The scripts' text console shown in a toolkit window: a memo in the
// system's fixed-pitch font. Reading a line and waiting for a key run the
// system's message loop step by step until the key comes or the
// application quits, so the rest of the program keeps working meanwhile.
#pragma once

#include "mabo/aws/awsstdctrls.h"
#include "mabo/aws/awswindow.h"
#include "mabo/aws/system.h"

namespace aws {

class ConsoleImpl : public Window, public EventHandler {
 public:
  ConsoleImpl(Component* owner, System* system);
  ~ConsoleImpl() override;

  // Appends text as it is, without a line break.
  void print(const mabo::string& text);
  // Until a key comes (which is not typed) or the application quits.
  void wait();
  // Until a plain Enter or the application quits; the last line of the text.
  mabo::string readln();
  // The memo's keys: a key ends a wait; a plain Enter ends a read; a plain
  // Up is swallowed, so the caret stays out of earlier output.
  void keydown(KeyEvent* e) override;

  Memo* memo = nullptr;
  bool reading = false;
  bool waiting = false;

 private:
  // The loops running in wait or readln, innermost first: what the loop
  // runs may delete the console (its script object released, a queued
  // deletion), and each loop must then stop without touching it.
  struct Loop {
    bool gone = false;
    Loop* outer = nullptr;
  };
  // Runs messages while flag stays set; false when the console died.
  bool runwhile(const bool& flag);
  Loop* loops = nullptr;
};

class awsConsole : public Console {
 public:
  awsConsole(Component* owner, System* system);

  void removecomponent(Component* c) override;
  // Without a window these do nothing (readln gives "").
  void print(const mabo::string& text) override;
  mabo::string readln() override;
  void wait() override;
  // Closes the window; its owner (this console) deletes it.
  void close() override;

  ConsoleImpl* window = nullptr;
};

}  // namespace aws
