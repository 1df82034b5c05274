/*
 * Extra controls for forms. Panel draws a sunken frame and keeps its content two pixels inside it.
 * SpeedButton paints itself and behaves as a push button, a toggle switch or a member of a
 * SpeedGroup; a group loads its button elements into its own parent and tracks which button is
 * current. LabeledEdit pairs a label with an edit and passes data only to the edit. FontButton and
 * PrinterOptions keep a font or printer settings at their data path and edit them on click.
 * Buttons and groups hold pointers to each other that removecomponent clears.
 */
#include "mabo/aws/awsextctrls.h"

#include <cstdio>

#include "mabo/aws/awsform.h"
#include "mabo/aws/awsgr.h"
#include "mabo/aws/awsprint.h"
#include "mabo/aws/system.h"
#include "mabo/com/colors.h"
#include "mabo/com/langman.h"
#include "mabo/com/sfile.h"
#include "mabo/com/utils.h"

namespace aws {

using mabo::string;
using mabo::XMLNode;

// ---- Panel --------------------------------------------------------------------

Panel::Panel(Component* o, System* s) : PaintControl(o, s) {}

// Two pixels on each side, the same inset that getclientrect takes off.
Rect Panel::getmargins() { return Rect::corners(2, 2, 2, 2); }

Rect Panel::getclientrect() {
  Rect r = PaintControl::getclientrect();
  r.inflate(-2, -2);
  return r;
}

// The frame is drawn first, so anything PaintControl::paint draws lands on top of it.
void Panel::paint(Canvas* canvas, awsEvent* message) {
  canvas->drawframe(real->getclientrect(), false);
  PaintControl::paint(canvas, message);
}

// ---- SpeedButton --------------------------------------------------------------

SpeedButton::SpeedButton(Component* o, System* s) : PaintControl(o, s), color(NOCOLOR) { setsize(20, 20); }

SpeedButton::~SpeedButton() = default;

// Clearing the group stops framestyle and click from using a group that is gone.
void SpeedButton::removecomponent(Component* c) {
  PaintControl::removecomponent(c);
  if (c == static_cast<Component*>(group)) group = nullptr;
}

void SpeedButton::loadprops(XMLNode element, Form* form) {
  PaintControl::loadprops(element, form);
  settext(element.getvarstring("text"));
  setflat(element.getvarint("flat") != 0);
  setswitch(element.getvarint("switch") != 0);
  setcolor(gr::strtocolor(element.getvarstring("color")));
  string file = element.getvarstring("image");
  if (!file.isempty()) {
    // Every folder holding the file loads it, so the last one wins.
    for (int i = 0; i < system->searchpaths.count(); ++i) {
      mabo::sFile f = mabo::sFile(system->searchpaths[i]).join(file);
      // The file is opened only to test that it exists; the picture then loads from the joined
      // path.
      FILE* h = mabo::mfopen(f.cstr(), "rb");
      if (!h) continue;
      std::fclose(h);
      image = system->createpicture();
      image->load(f.getpath());
    }
  }
  // setswitched is called only when the attribute is present, so otherwise the switch state stays
  // as it was.
  if (element.isvar("switched")) setswitched(element.getvarint("switched") != 0);
  // The value is kept even when empty, and click passes it to fire directly, not through ifset.
  onclick.load(element, "onclick");
}

// holding outlasts leaving the button, so coming back while the mouse is still down shows it
// pressed again.
void SpeedButton::onmousedown(int x, int y, MouseButton button, ShiftState shift, awsEvent* message) {
  Control::onmousedown(x, y, button, shift, message);
  pressed = holding = true;
  repaint();
}

// A click needs pressed to be true, so releasing after the pointer has left (which clears pressed)
// does not click.
void SpeedButton::onmouseup(int x, int y, MouseButton button, ShiftState shift, awsEvent* message) {
  Control::onmouseup(x, y, button, shift, message);
  if (pressed) click();
  pressed = holding = false;
  repaint();
}

void SpeedButton::onmouseleave(awsEvent* message) {
  Control::onmouseleave(message);
  hovering = false;
  if (pressed) {
    pressed = false;
    repaint();
  } else if (flat) {
    repaint();
  }
}

void SpeedButton::onmouseenter(awsEvent* message) {
  Control::onmouseenter(message);
  hovering = true;
  if (holding) {
    pressed = true;
    repaint();
  } else if (flat) {
    repaint();
  }
}

// Returns -1 for sunken, 1 for raised and 0 for no frame. A group decides first, then the switch
// state, then a press. For example, a flat button that is neither pressed nor hovered gets 0.
int SpeedButton::framestyle() {
  if (group) return group->iscur(this) ? -1 : 1;
  if (isswitch) return switched ? -1 : 1;
  if (pressed) return -1;
  return flat && !hovering ? 0 : 1;
}

void SpeedButton::paint(Canvas* canvas, awsEvent* message) {
  draw(canvas, framestyle());
  PaintControl::paint(canvas, message);
}

void SpeedButton::draw(Canvas* canvas, int s) {
  Rect r = real->getclientrect();
  // The face moves by the style value, so a sunken face and a raised one sit two pixels apart on
  // each axis.
  r -= Point(s, s);
  if (s != 0) canvas->drawframe(r, s == -1);
  // The fill is inset two pixels inside the frame and drawn with no outline colour.
  if (color != NOCOLOR) {
    canvas->setbgcolor(color).setfgcolor(NOCOLOR);
    Rect inner = r;
    inner.inflate(-2, -2);
    canvas->drawrect(inner.left, inner.top, inner.right, inner.bottom);
  }
  if (image) {
    // The sums are formed in 64 bits and clamped, so large coordinates cannot overflow while the
    // picture is centred.
    int x = mabo::clampint((int64_t(r.left) + r.right) / 2 - image->getwi() / 2);
    int y = mabo::clampint((int64_t(r.top) + r.bottom) / 2 - image->gethi() / 2);
    image->drawto(Canvas(*canvas, x, y));
  } else {
    canvas->setfont(getfont());
    canvas->drawalignedtext(r, text, true, true, false);
  }
}

void SpeedButton::settext(const string& t) {
  text = mabo::LanguageManager::translate(t, '$');
  repaint();
}

void SpeedButton::setswitched(bool on) {
  switched = on;
  repaint();
}

void SpeedButton::setcolor(Color c) {
  color = c;
  repaint();
}

void SpeedButton::setflat(bool on) {
  flat = on;
  repaint();
}

// The group selection, and the onchange it fires, come before the switch toggles and before
// onclick fires.
void SpeedButton::click() {
  if (group) group->select(this);
  if (isswitch) switched = !switched;
  fire("onclick", &onclick);
}

// ---- SpeedGroup ---------------------------------------------------------------

SpeedGroup::SpeedGroup(Component* o, System* s) : NullControl(o, s) {}

SpeedGroup::~SpeedGroup() = default;

// Only the first entry equal to c is removed.
void SpeedGroup::removecomponent(Component* c) {
  Control::removecomponent(c);
  for (int i = 0; i < buttons.count(); ++i) {
    if (buttons[i] != c) continue;
    buttons.quickerase(i);
    break;
  }
  if (c == cur) cur = nullptr;
}

void SpeedGroup::loadprops(XMLNode element, Form* form) {
  Control::loadprops(element, form);
  string hint = element.getvarstring("hint");
  for (int i = 0; i < element.getcount(); ++i) {
    // Children load into the group's parent, so the buttons are its siblings. A child that is not
    // a SpeedButton is still loaded but is not kept.
    auto* b = dynamic_cast<SpeedButton*>(form->loadelement(element.child(i), getparent()));
    if (!b) continue;
    b->setgroup(this);
    buttons.add(b);
    if (b->gethint().isempty()) b->sethint(hint);
  }
  // The index is applied once every button is listed, and setcur fires onchange.
  if (isvarset(element, "cur")) setcur(element.getvarint("cur"));
  onchange.load(element, "onchange");
}

// Both the old and the new current button repaint to update their frames; onchange fires even when
// b is already current.
void SpeedGroup::select(SpeedButton* b) {
  if (cur) cur->repaint();
  cur = b;
  if (cur) cur->repaint();
  fire("onchange", onchange.ifset());
}

int SpeedGroup::getcur() {
  for (int i = 0; i < buttons.count(); ++i)
    if (buttons[i] == cur && cur) return i;
  return -1;
}

// An index out of range selects nothing; for example, setcur(5) with three buttons calls
// select(nullptr), which still fires onchange.
void SpeedGroup::setcur(int index) { select(index >= 0 && index < buttons.count() ? buttons[index] : nullptr); }

// ---- LabeledEdit --------------------------------------------------------------

LabeledEdit::LabeledEdit(Component* o, System* s) : Place(o, s) {
  // The edit starts just below the label, and the place is 100 wide and as tall as the label and
  // edit together.
  label = addpart(new Label(this, s));
  edit = addpart(new Edit(this, s));
  int lh = label->getsize().h;
  edit->setbounds(0, lh, 100, 0);
  setsize(100, lh + edit->getsize().h);
}

// The pointers are cleared first, so loadprops, loaddata and savedata skip a part that has been
// removed.
void LabeledEdit::removecomponent(Component* c) {
  if (c == label) label = nullptr;
  if (c == edit) edit = nullptr;
  Place::removecomponent(c);
}

void LabeledEdit::loadprops(XMLNode element, Form* form) {
  ParentControl::loadprops(element, form);
  // The label reads the same element's attributes; the edit takes only root from it.
  if (label) label->loadprops(element, form);
  if (edit) edit->setroot(element.getvarstring("root"));
}

void LabeledEdit::loaddata(XMLNode data) {
  if (edit) edit->loaddata(data);
}

void LabeledEdit::savedata(XMLNode data) {
  if (edit) edit->savedata(data);
}

// ---- FontButton ---------------------------------------------------------------

void FontButton::loaddata(XMLNode data) {
  // A new font is read from the node at the data path and replaces the current font.
  mabo::PtrTo<Font> f(system->createfont());
  f->load(data.forcepath(getdatapath(data)));
  setfont(f);
}

void FontButton::savedata(XMLNode data) { getfont()->save(data.forcepath(getdatapath(data))); }

void FontButton::onclick() {
  Button::onclick();
  editfont();
}

void FontButton::editfont() {
  // The edit works on a clone, so the font changes only when edit returns true.
  mabo::PtrTo<Font> copy(getfont()->clone());
  if (copy->edit()) setfont(copy);
}

// ---- PrinterOptions -----------------------------------------------------------

PrinterOptions::PrinterOptions(Component* o, System* s) : Button(o, s) { settings.setname("printer"); }

void PrinterOptions::loaddata(XMLNode data) { settings.assign(data.forcepath(getdatapath(data))); }

void PrinterOptions::savedata(XMLNode data) {
  XMLNode n = data.forcepath(getdatapath(data));
  // The stored element keeps its own name, so loaddata finds it again.
  string name = n.getname();
  // assign also copies the settings' own name, "printer", which is why the stored name is restored
  // afterwards.
  n.assign(settings);
  n.setname(name);
}

void PrinterOptions::onclick() {
  Button::onclick();
  // A printer object is made for each click and freed afterwards; the settings are read back after
  // setup, so they hold what setup left.
  mabo::PtrTo<Printer> p(system->createprinter());
  p->loadproperties(settings);
  p->setup();
  p->saveproperties(settings);
}

}  // namespace aws
