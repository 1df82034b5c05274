// The ready-made dialogs: a message box built in code with a row of
// buttons, an XML dialog that loads a form, fills it from a data node and
// writes the answers back, the input box on the form resource
// "form.inputbox", the settings dialog on "form.settings", the receivers
// that drive them, and the please-wait window. Each modal dialog blocks in
// Window::showmodal and is deleted afterwards.
#pragma once

#include <functional>

#include "mabo/aws/awsevent.h"
#include "mabo/aws/awspaint.h"
#include "mabo/aws/awswindow.h"
#include "mabo/com/colors.h"
#include "mabo/com/xml.h"

namespace aws {

class System;

// The receiver of the message box's buttons.
class MsgHandler : public EventHandler {
 public:
  // The pressed button's handler text becomes the result; the window closes.
  void runhandler(BaseEvent* e) override;

  mabo::string result = "-1";
  Window* window = nullptr;
};

// Asked when an XML dialog is confirmed, with the data node holding what
// was typed: true lets the dialog close confirmed, false keeps it open as
// it is (the check tells the user why). An error it raises leaves the
// dialog open and goes on to the caller of the event.
using DialogCheck = std::function<bool(mabo::XMLNode)>;

// The receiver of every event of an XML dialog's controls.
class XMLEvents : public EventHandler {
 public:
  XMLEvents(Window* w, mabo::XMLNode d, DialogCheck c = nullptr) : window(w), data(d), check(std::move(c)) {}
  // Plain Enter saves and confirms, plain Esc cancels.
  void keydown(KeyEvent* e) override;
  // "@ok", "@cancel", "@apply", "@reload"; texts without "@" belong to the
  // script layer.
  void runhandler(BaseEvent* e) override;

  Window* window;
  bool ok = false;
  mabo::XMLNode data;
  DialogCheck check;  // none: every confirmation closes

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
// The same, closing on a confirmation only when check accepts the answers;
// answers it refused stay in data, as after "@apply".
bool runxmldialog(System* system, mabo::XMLNode form, mabo::XMLNode data, const DialogCheck& check);

// True and the new text in value when confirmed; value is unchanged
// otherwise. The prompt wraps at the box's width, and the box grows by the
// lines it takes beyond the first.
bool inputbox(System* system, const mabo::string& msg, mabo::string& value);

// The settings panel made from the element settings, placed by the form
// resource's "inline" element whose "inlined" is "settings", run as an XML
// dialog over data. True when confirmed.
bool runsettingsdialog(System* system, mabo::XMLNode settings, mabo::XMLNode data);

class WaitWindow;

// The painted area of a wait window: the title above, the message below.
class WaitControl : public PaintControl {
 public:
  WaitControl(WaitWindow* w, System* system);
  // "onpaint", then the frame, the title and the message.
  void paint(Canvas* canvas, awsEvent* message) override;

  WaitWindow* window;
};

// A small frameless window that shows the application title and a message
// while the program is busy. It never becomes the main window.
class WaitWindow : public Window {
 public:
  WaitWindow(Component* owner, System* system);
  bool canbemain() override { return false; }
  // The text ('$' keys translated) shows at once, also while the caller
  // keeps the message loop waiting.
  void setmsg(const mabo::string& text);

  WaitControl* control = nullptr;
  mabo::string title;
  mabo::string msg;
  Color fillcolor = makergb(0, 255, 255);
  Color framecolor = makergb(0, 0, 128);
  int framewidth = 3;
  Color msgcolor = makergb(0, 0, 0);
  Color titlecolor = makergb(0, 128, 0);
};

}  // namespace aws
