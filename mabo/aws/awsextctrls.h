// The extended controls: controls the toolkit builds from its own pieces
// instead of a native control of their own. Panel is a painted container
// with a raised frame; SpeedButton an owner-drawn button with flat, toggle
// and group behaviour; SpeedGroup the group of speed buttons of which one is
// switched; LabeledEdit a label above an edit bound to one data entry;
// FontButton a button editing its own font; PrinterOptions a button editing
// a kept copy of the printer settings.
#pragma once

#include "mabo/aws/awsnullctrl.h"
#include "mabo/aws/awspaint.h"
#include "mabo/aws/awsstdctrls.h"
#include "mabo/com/colors.h"
#include "mabo/com/rcobject.h"
#include "mabo/com/xml.h"

namespace aws {

class Picture;
class SpeedGroup;

class Panel : public PaintControl {
 public:
  Panel(Component* owner, System* system);

  // 2 on every side: the frame.
  Rect getmargins() override;
  // The peer's client rectangle without the frame.
  Rect getclientrect() override;
  // The raised frame on the peer's whole client rectangle, then "onpaint".
  void paint(Canvas* canvas, awsEvent* message) override;
};

class SpeedButton : public PaintControl {
 public:
  SpeedButton(Component* owner, System* system);
  ~SpeedButton() override;

  // Forgets a deleted group.
  void removecomponent(Component* c) override;
  // "text", "flat", "switch", "color", "image", "switched", "onclick".
  void loadprops(mabo::XMLNode element, Form* form) override;
  void onmousedown(int x, int y, MouseButton button, ShiftState shift, awsEvent* message) override;
  void onmouseup(int x, int y, MouseButton button, ShiftState shift, awsEvent* message) override;
  void onmouseleave(awsEvent* message) override;
  void onmouseenter(awsEvent* message) override;
  // Chooses the frame style (-1 sunken, 0 none, 1 raised), draws, fires
  // "onpaint".
  void paint(Canvas* canvas, awsEvent* message) override;

  // The caption, translated with '$'.
  void settext(const mabo::string& t);
  const mabo::string& gettext() const { return text; }
  void setswitched(bool on);
  bool getswitched() const { return switched; }
  Color getcolor() const { return color; }
  void setcolor(Color c);
  void setflat(bool on);
  void setswitch(bool on) { isswitch = on; }
  void setgroup(SpeedGroup* g) { group = g; }
  SpeedGroup* getgroup() const { return group; }
  Picture* getimage() const { return image; }
  // The group selects this button, a toggle flips, then "onclick".
  void click();
  // The face in frame style s: a raised face sits one pixel up and left, a
  // sunken one one pixel down and right.
  void draw(Canvas* canvas, int s);
  // The style paint would draw now.
  int framestyle();

  bool pressed = false;
  bool holding = false;
  bool hovering = false;
  bool switched = false;
  bool flat = false;
  bool isswitch = false;  // "switch"
  Color color;
  mabo::string text;
  mabo::RefTo<Picture> image;
  SpeedGroup* group = nullptr;
  EventValue onclick;
};

// Has no window: its buttons are children of the group's parent control.
class SpeedGroup : public NullControl {
 public:
  SpeedGroup(Component* owner, System* system);
  ~SpeedGroup() override;

  // A deleted button leaves the list (the last one takes its place); a
  // deleted current button leaves none current, without an event.
  void removecomponent(Component* c) override;
  // The buttons from the child elements, "cur", "onchange".
  void loadprops(mabo::XMLNode element, Form* form) override;

  // Makes b (or none) the switched button and fires "onchange", every time.
  void select(SpeedButton* b);
  // The index of the switched button, -1 when none.
  int getcur();
  // An index outside the buttons selects none.
  void setcur(int index);
  bool iscur(SpeedButton* b) const { return b == cur; }

  SpeedButton* cur = nullptr;
  mabo::TCntVec<SpeedButton*> buttons;
  EventValue onchange;
};

class LabeledEdit : public Place {
 public:
  LabeledEdit(Component* owner, System* system);

  void removecomponent(Component* c) override;
  // The label reads the same element; "root" is the edit's data path.
  void loadprops(mabo::XMLNode element, Form* form) override;
  void loaddata(mabo::XMLNode data) override;
  void savedata(mabo::XMLNode data) override;

  Label* label = nullptr;
  Edit* edit = nullptr;
};

class FontButton : public Button {
 public:
  using Button::Button;

  // The font element at the data path, created when missing.
  void loaddata(mabo::XMLNode data) override;
  void savedata(mabo::XMLNode data) override;
  // "onclick", then the font dialog.
  void onclick() override;
  // Edits a copy of the button's font and applies it when confirmed.
  void editfont();
};

class PrinterOptions : public Button {
 public:
  PrinterOptions(Component* owner, System* system);

  // A deep copy of the element at the data path.
  void loaddata(mabo::XMLNode data) override;
  // The element at the data path becomes a copy of the settings, keeping
  // its own name.
  void savedata(mabo::XMLNode data) override;
  // "onclick", then the printer setup dialog over the settings.
  void onclick() override;

  mabo::XMLNode settings;
};

}  // namespace aws
