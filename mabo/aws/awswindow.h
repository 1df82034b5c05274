// The top-level window: a container whose peer is a RealWindow. It adds the
// window state and position words, title, style, client size and menu read
// from its element, closing by Esc, a default action on Enter ("onok"), the
// close notification, and an "autoload" path under which its data lives in
// the system's options XML (loaded after its properties, saved on close).
#pragma once

#include "mabo/aws/awscontrol.h"

namespace aws {

class MenuItem;

class Window : public ParentControl {
 public:
  // The peer comes from System::createwindow.
  Window(Component* owner, System* system);
  ~Window() override;

  void loadprops(mabo::XMLNode element, Form* form) override;
  // A plain Esc closes the window when closeonesc is set, a plain Enter
  // fires "onok"; "onkeydown" fires after both in every case.
  void onkeydown(awsKey key, awsEvent* message) override;
  // Fires "onclose", then saves the autoload data, also when a handler
  // denied the close.
  virtual void onclose();
  // Whether the window may become the application's main window.
  virtual bool canbemain() { return true; }

  RealWindow* getrealwindow() const { return static_cast<RealWindow*>(real); }
  // 0 minimized, 1 maximized, 2 normal.
  void setstate(int code) { getrealwindow()->setstate(code); }
  // 0 the system's choice, 1 as designed, 2 centred on the screen.
  void setposition(int code) { getrealwindow()->setposition(code); }
  Size getclientsize() { return getrealwindow()->getclientsize(); }
  mabo::string getstyle() { return getrealwindow()->getstyle(); }
  void setstyle(const mabo::string& s) { getrealwindow()->setstyle(s); }
  mabo::string gettext() { return getrealwindow()->gettext(); }
  // "$"-marked keys of the title are translated.
  void settext(const mabo::string& title);
  void showmodal() { getrealwindow()->showmodal(); }
  void close() { getrealwindow()->close(); }
  // Called by an "onclose" handler to refuse the close in progress.
  void denyclose() { getrealwindow()->denyclose(); }
  void setmenu(MenuItem* menu) { getrealwindow()->setmenu(menu); }

  mabo::string autoload;
  EventValue onclosehandler;
  EventValue onokhandler;
  bool closeonesc = false;

 private:
  // The node at the autoload path in the options, made when missing.
  mabo::XMLNode autoloadnode();
};

}  // namespace aws
