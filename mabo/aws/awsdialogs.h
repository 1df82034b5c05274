// The ready-made dialogs: a message box built in code with a row of
// buttons, an XML dialog that loads a form, fills it from a data node and
// writes the answers back, the input box on the form resource
// "form.inputbox", and the receivers that drive them. Each modal dialog
// blocks in Window::showmodal and is deleted afterwards.
#pragma once

#include "mabo/aws/awsevent.h"
#include "mabo/com/xml.h"

namespace aws {

class System;
class Window;

// The receiver of the message box's buttons.
class MsgHandler : public EventHandler {
 public:
  // The pressed button's handler text becomes the result; the window closes.
  void runhandler(BaseEvent* e) override;

  mabo::string result = "-1";
  Window* window = nullptr;
};

// The receiver of every event of an XML dialog's controls.
class XMLEvents : public EventHandler {
 public:
  XMLEvents(Window* w, mabo::XMLNode d) : window(w), data(d) {}
  // Plain Enter saves and confirms, plain Esc cancels.
  void keydown(KeyEvent* e) override;
  // "@ok", "@cancel", "@apply", "@reload"; texts without "@" belong to the
  // script layer.
  void runhandler(BaseEvent* e) override;

  Window* window;
  bool ok = false;
  mabo::XMLNode data;

 private:
  void confirm();
  void cancel();
};

// The index of the pressed button among the ';'-separated captions, or -1
// when the window was closed otherwise. Without captions the box shows no
// buttons and closes only by its frame.
int msgwin(System* system, const mabo::string& title, const mabo::string& text, const mabo::string& buttons);

// True when the dialog loaded from form was confirmed; data then holds the
// answers.
bool runxmldialog(System* system, mabo::XMLNode form, mabo::XMLNode data);

// True and the new text in value when confirmed; value is unchanged
// otherwise.
bool inputbox(System* system, const mabo::string& msg, mabo::string& value);

}  // namespace aws
