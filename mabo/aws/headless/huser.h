// What a user does to the standard controls on the headless back end: the
// native events a platform would raise (a button pressed, an entry chosen,
// an area scrolled, a paint due) queued as messages, so tests drive the
// toolkit controls exactly through the notifications a real back end calls.
// Each message leaves the queue when its control goes away first.
#pragma once

#include "mabo/aws/awsdefs.h"
#include "mabo/aws/headless/hgraphics.h"
#include "mabo/aws/headless/hsystem.h"

namespace aws {
class Control;
class Button;
class CheckBox;
class ListControl;
class ListBox;
class RadioGroup;
class Edit;
class Memo;
class TrackBar;
class PageControl;
class ScrollBox;
class ScrolledPainter;
class MenuItem;
}  // namespace aws

namespace awh {

class HMenuItem;

// Paints c at once, as a platform paint message does: the device's clip is
// the invalid rectangle (in window pixels), and a scrolled painter's canvas
// has its origin moved by the scroll position, so receivers draw in the
// coordinates of the virtual area. False when c is not paintable.
bool paintnow(aws::Control* c, HCanvas& device, const Rect& invalid);
// The whole client area.
bool paintnow(aws::Control* c, HCanvas& device);
// Paints what the control's repaints left invalid, as a platform's paint
// messages do, until nothing is (at most a hundred paints); the number of
// paints.
int paintinvalid(HSystem& sys, aws::Control* c, HCanvas& device);
void postpaint(HSystem& sys, aws::Control* c, HCanvas& device);

// The button is pressed: Button::onclick.
void postclick(HSystem& sys, aws::Button* b);
// The box is clicked: the mark toggles, then "onclick".
void postclick(HSystem& sys, aws::CheckBox* b);
// The item is chosen from its menu: MenuItem::click.
void postclick(HSystem& sys, aws::MenuItem* item);
// A key goes to the menu's accelerators: the first item of the tree with
// that shortcut is clicked; false (nothing posted) when none has it.
bool postshortcut(HSystem& sys, HMenuItem* menu, const aws::awsKey& key);
// An entry is chosen: it becomes current, then ListControl::onchange.
void postchoose(HSystem& sys, aws::ListControl* list, int index);
// Another radio button is chosen, then "onchange" (the group's event is the
// back end's choice to raise; this one does).
void postchoose(HSystem& sys, aws::RadioGroup* group, int index);
// Several entries are selected in a list box ("0;2;"), then onchange.
void postselect(HSystem& sys, aws::ListBox* list, const mabo::string& selected);
// Text typed: it replaces the text, marks it modified, then "onchange".
void posttype(HSystem& sys, aws::Edit* edit, const mabo::string& text);
void posttype(HSystem& sys, aws::Memo* memo, const mabo::string& text);
// The slider is dragged to pos, then "onchange".
void postslide(HSystem& sys, aws::TrackBar* bar, int pos);
// A tab is clicked: that page is shown, then "onchange".
void postpage(HSystem& sys, aws::PageControl* pc, int index);
// The scroll bars are dragged to pos: the offsets are clamped by the peer,
// then "onvscroll" and/or "onhscroll" fire for the offsets that moved.
void postscroll(HSystem& sys, aws::ScrolledPainter* sp, Point pos);
void postscroll(HSystem& sys, aws::ScrollBox* box, Point pos);
// The wheel turns over c by delta (positive: away from the user).
void postwheel(HSystem& sys, aws::Control* c, int delta, aws::ShiftState shift = aws::ShiftState());

}  // namespace awh
