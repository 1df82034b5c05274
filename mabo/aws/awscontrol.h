// Controls: the toolkit's visible elements. A control is a component that
// owns one back-end peer and keeps no state the peer holds (geometry,
// visibility, font, focus all forward to it); it holds only its name, tag
// and handler texts, and turns the back end's notifications into event
// records. ParentControl adds child controls, a layout that places them and
// the loading of children from a form element.
#pragma once

#include <cstdint>

#include "mabo/aws/awsdefs.h"
#include "mabo/aws/awsevent.h"
#include "mabo/aws/awsreal.h"
#include "mabo/aws/component.h"
#include "mabo/com/arrays.h"
#include "mabo/com/mstring.h"
#include "mabo/com/xml.h"

namespace aws {

class Layout;
class ParentControl;
class Font;

// The back end's message object that every notification carries. The
// toolkit only passes it on in the record's param; a receiver may call
// sethandled to keep the back end from its own processing of the message.
class awsEvent {
 public:
  virtual ~awsEvent() = default;
  virtual void sethandled() {}
};

// The element has the attribute and its text is not empty.
bool isvarset(const mabo::XMLNode& element, const char* name);

class Control : public Component {
 public:
  // The abstract classes store no peer: each concrete constructor asks the
  // system for its peer and stores it with setrealcontrol.
  Control(Component* owner, System* system);
  // Deletes the peer first, so the native window goes before anything else.
  ~Control() override;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  void setprop(const mabo::string& name, const mabo::string& value) override;
  mabo::string getprop(const mabo::string& name) override;
  bool hasprop(const mabo::string& name) override;
  // Passes the removal on to the peer, so the back end drops it too.
  void removecomponent(Component* c) override;
  // Position and size, "focused", "visible", "tag", "hint", "name" and the
  // twelve handler texts.
  void loadprops(mabo::XMLNode element, Form* form) override;

  virtual void setbounds(Point pos, Size size);
  virtual void setparent(ParentControl* parent);
  // Four margins: left, top, right, bottom.
  virtual Rect getmargins();
  virtual Size getprefsize();
  virtual void autosize();
  virtual void clearchilds() {}

  // ---- notifications: the back end calls them for native events ----
  virtual void onmousedown(int x, int y, MouseButton button, ShiftState shift, awsEvent* message);
  virtual void onmouseup(int x, int y, MouseButton button, ShiftState shift, awsEvent* message);
  virtual void onmousemove(int x, int y, ShiftState shift, awsEvent* message);
  // The message is not passed on: the wheel record is a named one.
  virtual void onmousewheel(int x, int y, int delta, ShiftState shift, awsEvent* message);
  virtual void onkeydown(awsKey key, awsEvent* message);
  virtual void onkeyup(awsKey key, awsEvent* message);
  virtual void onchar(char ch, awsEvent* message);
  virtual void onfocus(awsEvent* message);
  virtual void onkillfocus(awsEvent* message);
  virtual void onmouseleave(awsEvent* message);
  virtual void onmouseenter(awsEvent* message);
  // w and h are not passed on in the record.
  virtual void onresize(int w, int h);

  // ---- plain operations, forwarded to the peer ----
  RealControl* getrealcontrol() const { return real; }
  void setrealcontrol(RealControl* r) { real = r; }
  void show() { real->show(); }
  void hide() { real->hide(); }
  Point getpos() { return real->getpos(); }
  Size getsize() { return real->getsize(); }
  void setbounds(int x, int y, int w, int h) { setbounds(Point(x, y), Size(w, h)); }
  void setpos(Point p) { setbounds(p, getsize()); }
  void setsize(Size s) { setbounds(getpos(), s); }
  void setpos(int x, int y) { setpos(Point(x, y)); }
  void setsize(int w, int h) { setsize(Size(w, h)); }
  ParentControl* getparent() { return real->getparent(); }
  // The control does not own the font.
  Font* getfont() { return real->getfont(); }
  void setfont(Font* f) { real->setfont(f); }
  void setfocus() { real->setfocus(); }
  bool getvisible() { return real->getvisible(); }
  void setvisible(bool on) { real->setvisible(on); }
  bool getenabled() { return real->getenabled(); }
  void setenabled(bool on) { real->setenabled(on); }
  void setcursor(int code) { real->setcursor(code); }
  mabo::string gethint() { return real->gethint(); }
  // "$"-marked keys are translated before the peer shows the text.
  void sethint(const mabo::string& text);
  // False while updates are locked or the native window does not exist.
  bool canupdate() { return real->canupdate(); }
  void setname(const mabo::string& n) { name = n; }
  const mabo::string& getname() const { return name; }
  void settag(const mabo::string& t) { tag = t; }
  mabo::string gettag() const { return tag; }
  // Moves the control to the centre of r (halves truncated toward zero).
  void centerin(const Rect& r);
  // The path of this control's data inside data: its root resolved
  // against the node; an empty root gives the empty path.
  mabo::XMLPath getdatapath(mabo::XMLNode data);
  bool hasdatapath(mabo::XMLNode data);

  RealControl* real = nullptr;
  mabo::string name;
  mabo::string tag;
  // Made and kept by the composite control it belongs to (a table's cells,
  // a pager's tabs): none of the children a form or a script gave it, so
  // clearchilds leaves it.
  bool ownpart = false;
  EventValue onmouseuphandler;
  EventValue onmousedownhandler;
  EventValue onmousemovehandler;
  EventValue onfocushandler;
  EventValue onkillfocushandler;
  EventValue onkeyuphandler;
  EventValue onkeydownhandler;
  EventValue onmouseleavehandler;
  EventValue onmouseenterhandler;
  EventValue onresizehandler;
  EventValue onmousewheelhandler;
  EventValue oncharhandler;
};

// A control that never has child controls.
class ChildControl : public Control {
 public:
  using Control::Control;
};

class ParentControl : public Control {
 public:
  using Control::Control;
  // Frees the layout, then the control goes.
  ~ParentControl() override;

  // Also drops the component from the layout, so a deleted child is never
  // arranged again.
  void removecomponent(Component* c) override;
  // The layout named by "layout", its attributes, then the child elements
  // through the form (unless ownchilds or the layout takes them), then an
  // arrangement.
  void loadprops(mabo::XMLNode element, Form* form) override;
  // The children's data below this control's data path.
  void loaddata(mabo::XMLNode data) override;
  void savedata(mabo::XMLNode data) override;
  // Sizes the children, stacks them under each other with 5 pixels after
  // each, and wraps the control around them inside its margins.
  void autosize() override;
  // Deletes the children one after the other, the control's own parts
  // excepted.
  void clearchilds() override;
  // Arranges again when the control can update.
  void onresize(int w, int h) override;
  virtual Rect getclientrect() { return real->getclientrect(); }

  // The children in the peer's order.
  void getcontrols(mabo::TCntVec<Control*>& out);
  RealControl* getreal() const { return real; }
  void relayout();
  // The control owns l from now on.
  void setlayout(Layout* l);
  Layout* getlayout() const { return layout; }
  // Lets the layout read the child's layout attributes.
  void loadchildlayout(mabo::XMLNode element, Control* child);
  // c becomes a child that is one of this control's own parts.
  template <class C>
  C* addpart(C* c) {
    c->setparent(this);
    c->ownpart = true;
    return c;
  }
  // A child element this control reads itself (a property list's "vars"):
  // the form makes no control of it.
  virtual bool readschild(const mabo::XMLNode& element) { return false; }

  Layout* layout = nullptr;
  // Set by a subclass that creates its children itself: the loader then
  // turns no child element into a control.
  bool ownchilds = false;

 private:
  // op (loaddata or savedata) on every child with the node at this
  // control's data path, made when missing.
  void passdata(mabo::XMLNode data, void (Component::*op)(mabo::XMLNode));
};

}  // namespace aws
