// The natives of the standard controls: captions, texts, items, current
// indexes, check and switch states, handler texts, and the image and face
// colour of speed buttons. The toolkit translates captions ('$' keys) as it
// stores them; texts of edits and memos, items and handler texts pass
// unchanged.
#include "mabo/com/colors.h"
#include "mabo/kelo/gui/klcontrols.h"
#include "mabo/kelo/gui/klcreate.h"
#include "mabo/kelo/gui/klgui.h"
#include "mabo/kelo/gui/klnative.h"
#include "mabo/kelo/gui/klproperty.h"
#include "mabo/kelo/vm/klrt.h"

namespace kelo {

namespace {

using nativeresult::none;
using nativeresult::number;
using nativeresult::text;
using nativeresult::truth;

using property::getbool;
using property::gethandler;
using property::getint;
using property::gettext;
using property::setbool;
using property::sethandler;
using property::setint;
using property::settext;

}  // namespace

namespace natives {

using aws::Button;
using aws::CheckBox;
using aws::Edit;
using aws::Label;
using aws::ListBox;
using aws::Memo;
using aws::PackedList;
using aws::RadioGroup;
using aws::SpeedButton;
using aws::SpeedGroup;
using aws::TrackBar;
using aws::WrapLabel;

// ---- Button ----

bool Button_get_text(Interpreter* ip, int argc) {
  // Each property native instantiates a property template with the wrapper class, its typed
  // accessor and the control's member; the template checks "this", calls the member and turns the
  // result into a script value.
  return gettext<klButton, &klButton::getbutton, &Button::gettext>(ip, argc);
}
bool Button_set_text(Interpreter* ip, int argc) {
  // settext converts any script value with tostring, so a number sets its text form; per the
  // file's rule, the toolkit translates '$' keys in this caption as it stores it.
  return settext<klButton, &klButton::getbutton, &Button::settext>(ip, argc);
}
bool Button_get_onclick(Interpreter* ip, int argc) {
  // Handler natives do not call a control operation: they read and write the text field of the
  // event value member directly.
  return gethandler<klButton, &klButton::getbutton, &Button::onclickhandler>(ip, argc);
}
bool Button_set_onclick(Interpreter* ip, int argc) {
  // Storing an empty text leaves the button with no click handler.
  return sethandler<klButton, &klButton::getbutton, &Button::onclickhandler>(ip, argc);
}

// ---- RadioGroup ----

bool RadioGroup_get_text(Interpreter* ip, int argc) {
  return gettext<klRadioGroup, &klRadioGroup::getradiogroup, &RadioGroup::gettext>(ip, argc);
}
bool RadioGroup_set_text(Interpreter* ip, int argc) {
  return settext<klRadioGroup, &klRadioGroup::getradiogroup, &RadioGroup::settext>(ip, argc);
}
bool RadioGroup_get_items(Interpreter* ip, int argc) {
  // The items come back as a single text, not as a script array.
  return gettext<klRadioGroup, &klRadioGroup::getradiogroup, &RadioGroup::getitems>(ip, argc);
}
bool RadioGroup_set_items(Interpreter* ip, int argc) {
  // Items are replaced wholesale by one text; they pass unchanged, unlike the caption.
  return settext<klRadioGroup, &klRadioGroup::getradiogroup, &RadioGroup::setitems>(ip, argc);
}
bool RadioGroup_get_cur(Interpreter* ip, int argc) {
  // The current index comes back as a script number.
  return getint<klRadioGroup, &klRadioGroup::getradiogroup, &RadioGroup::getcur>(ip, argc);
}
bool RadioGroup_set_cur(Interpreter* ip, int argc) {
  // Any script value is converted with toint; range handling is left to RadioGroup::setcur.
  return setint<klRadioGroup, &klRadioGroup::getradiogroup, &RadioGroup::setcur>(ip, argc);
}

// ---- CheckBox ----

bool CheckBox_get_text(Interpreter* ip, int argc) {
  return gettext<klCheckBox, &klCheckBox::getcheckbox, &CheckBox::gettext>(ip, argc);
}
bool CheckBox_set_text(Interpreter* ip, int argc) {
  return settext<klCheckBox, &klCheckBox::getcheckbox, &CheckBox::settext>(ip, argc);
}
bool CheckBox_get_checked(Interpreter* ip, int argc) {
  // The check state comes back as a script truth value.
  return getbool<klCheckBox, &klCheckBox::getcheckbox, &CheckBox::getchecked>(ip, argc);
}
bool CheckBox_set_checked(Interpreter* ip, int argc) {
  // Any script value is accepted and converted with tobool.
  return setbool<klCheckBox, &klCheckBox::getcheckbox, &CheckBox::setchecked>(ip, argc);
}

// ---- SpeedButton ----

bool SpeedButton_get_text(Interpreter* ip, int argc) {
  return gettext<klSpeedButton, &klSpeedButton::getspeedbutton, &SpeedButton::gettext>(ip, argc);
}
bool SpeedButton_set_text(Interpreter* ip, int argc) {
  return settext<klSpeedButton, &klSpeedButton::getspeedbutton, &SpeedButton::settext>(ip, argc);
}
bool SpeedButton_get_onclick(Interpreter* ip, int argc) {
  // SpeedButton's event value is the member onclick, not onclickhandler as on Button.
  return gethandler<klSpeedButton, &klSpeedButton::getspeedbutton, &SpeedButton::onclick>(ip, argc);
}
bool SpeedButton_set_onclick(Interpreter* ip, int argc) {
  return sethandler<klSpeedButton, &klSpeedButton::getspeedbutton, &SpeedButton::onclick>(ip, argc);
}

// A new Picture object each call, sharing the button's picture (none when
// the button has no image).
bool SpeedButton_get_image(Interpreter* ip, int argc) {
  klObject** a;
  SpeedButton* b = acceptwrapped<klSpeedButton, &klSpeedButton::getspeedbutton>(ip, argc, a);
  // b is null when the call is refused, so the && returns false before any Picture is made.
  return b && nativeresult::result(ip, argc, wrappicture(b->getimage(), ip->runtime));
}

// Shared, not copied: an empty Picture object removes the image.
bool SpeedButton_set_image(Interpreter* ip, int argc) {
  klObject** a;
  SpeedButton* b = acceptwrapped<klSpeedButton, &klSpeedButton::getspeedbutton, klPicture>(ip, argc, a);
  if (!b) return false;
  // The image member is assigned directly rather than through a setter, so the repaint below is
  // what makes the change visible.
  b->image = argas<klPicture>(a, 0)->picture.get();
  b->repaint();
  return none(ip, argc);
}

bool SpeedButton_get_switched(Interpreter* ip, int argc) {
  return getbool<klSpeedButton, &klSpeedButton::getspeedbutton, &SpeedButton::getswitched>(ip, argc);
}
bool SpeedButton_set_switched(Interpreter* ip, int argc) {
  return setbool<klSpeedButton, &klSpeedButton::getspeedbutton, &SpeedButton::setswitched>(ip, argc);
}

// "this" is not looked at: the button is made in the form's component.
bool SpeedButton_op_new(Interpreter* ip, int argc) {
  // False when acceptlive refuses the form argument; otherwise the script gets the new button's
  // object.
  klObject** a = acceptlive<NoThis, klForm>(ip, argc);
  return a && nativeresult::result(ip, argc, newspeedbutton(argas<klForm>(a, 0), ip->runtime));
}

bool SpeedButton_get_color(Interpreter* ip, int argc) {
  klObject** a;
  SpeedButton* b = acceptwrapped<klSpeedButton, &klSpeedButton::getspeedbutton>(ip, argc, a);
  // The face colour goes out as text through colortostr, the form that set_color reads back with
  // strtocolor.
  return b && text(ip, argc, gr::colortostr(b->getcolor()));
}

bool SpeedButton_set_color(Interpreter* ip, int argc) {
  klObject** a;
  SpeedButton* b = acceptwrapped<klSpeedButton, &klSpeedButton::getspeedbutton, AnyArg>(ip, argc, a);
  if (!b) return false;
  // Any script value is made text first; what strtocolor does with a text it cannot read is
  // decided there.
  b->setcolor(gr::strtocolor(a[0]->tostring()));
  return none(ip, argc);
}

// ---- SpeedGroup ----

bool SpeedGroup_get_cur(Interpreter* ip, int argc) {
  // The current index of the group, as a script number.
  return getint<klSpeedGroup, &klSpeedGroup::getspeedgroup, &SpeedGroup::getcur>(ip, argc);
}
bool SpeedGroup_set_cur(Interpreter* ip, int argc) {
  // Converted with toint; SpeedGroup::setcur decides how an index outside the group is handled.
  return setint<klSpeedGroup, &klSpeedGroup::getspeedgroup, &SpeedGroup::setcur>(ip, argc);
}

// ---- ListBox ----

bool ListBox_get_items(Interpreter* ip, int argc) {
  // The items of the list come back as one text.
  return gettext<klListBox, &klListBox::getlistbox, &ListBox::getitems>(ip, argc);
}
bool ListBox_set_items(Interpreter* ip, int argc) {
  return settext<klListBox, &klListBox::getlistbox, &ListBox::setitems>(ip, argc);
}
bool ListBox_get_cur(Interpreter* ip, int argc) {
  // The current index, read through ListBox::getcur.
  return getint<klListBox, &klListBox::getlistbox, &ListBox::getcur>(ip, argc);
}
bool ListBox_set_cur(Interpreter* ip, int argc) {
  return setint<klListBox, &klListBox::getlistbox, &ListBox::setcur>(ip, argc);
}
bool ListBox_get_multiSelect(Interpreter* ip, int argc) {
  // Whether several items may be selected, as a truth value.
  return getbool<klListBox, &klListBox::getlistbox, &ListBox::getmultiselect>(ip, argc);
}
bool ListBox_set_multiSelect(Interpreter* ip, int argc) {
  return setbool<klListBox, &klListBox::getlistbox, &ListBox::setmultiselect>(ip, argc);
}
bool ListBox_get_selected(Interpreter* ip, int argc) {
  // The selection comes back as one text, in the same way as the items.
  return gettext<klListBox, &klListBox::getlistbox, &ListBox::getselected>(ip, argc);
}
bool ListBox_set_selected(Interpreter* ip, int argc) {
  // The selection is set from one text; any script value is made text first.
  return settext<klListBox, &klListBox::getlistbox, &ListBox::setselected>(ip, argc);
}

// ---- PackedList ----

bool PackedList_get_items(Interpreter* ip, int argc) {
  // PackedList follows the same pattern as ListBox, without a selection or multi-select property.
  return gettext<klPackedList, &klPackedList::getpackedlist, &PackedList::getitems>(ip, argc);
}
bool PackedList_set_items(Interpreter* ip, int argc) {
  return settext<klPackedList, &klPackedList::getpackedlist, &PackedList::setitems>(ip, argc);
}
bool PackedList_get_cur(Interpreter* ip, int argc) {
  // The current index of the packed list, as a script number.
  return getint<klPackedList, &klPackedList::getpackedlist, &PackedList::getcur>(ip, argc);
}
bool PackedList_set_cur(Interpreter* ip, int argc) {
  return setint<klPackedList, &klPackedList::getpackedlist, &PackedList::setcur>(ip, argc);
}

// ---- Edit, Memo ----

bool Edit_get_text(Interpreter* ip, int argc) { return gettext<klEdit, &klEdit::getedit, &Edit::gettext>(ip, argc); }
// The edit's text passes unchanged; no '$' translation applies to it.
bool Edit_set_text(Interpreter* ip, int argc) { return settext<klEdit, &klEdit::getedit, &Edit::settext>(ip, argc); }
// The modified flag, as a truth value.
bool Edit_get_modified(Interpreter* ip, int argc) {
  return getbool<klEdit, &klEdit::getedit, &Edit::getmodified>(ip, argc);
}
// The flag is written from any script value through tobool, so a script can clear it.
bool Edit_set_modified(Interpreter* ip, int argc) {
  return setbool<klEdit, &klEdit::getedit, &Edit::setmodified>(ip, argc);
}

// The memo's text passes unchanged.
bool Memo_get_text(Interpreter* ip, int argc) { return gettext<klMemo, &klMemo::getmemo, &Memo::gettext>(ip, argc); }
bool Memo_set_text(Interpreter* ip, int argc) { return settext<klMemo, &klMemo::getmemo, &Memo::settext>(ip, argc); }
bool Memo_get_modified(Interpreter* ip, int argc) {
  return getbool<klMemo, &klMemo::getmemo, &Memo::getmodified>(ip, argc);
}
// Converted with tobool, like Edit_set_modified.
bool Memo_set_modified(Interpreter* ip, int argc) {
  return setbool<klMemo, &klMemo::getmemo, &Memo::setmodified>(ip, argc);
}

// ---- Label, WrapLabel ----

bool Label_get_text(Interpreter* ip, int argc) { return gettext<klLabel, &klLabel::getlabel, &Label::gettext>(ip, argc); }
// A label's text is a caption, so '$' keys are translated as it is stored.
bool Label_set_text(Interpreter* ip, int argc) { return settext<klLabel, &klLabel::getlabel, &Label::settext>(ip, argc); }
bool WrapLabel_get_text(Interpreter* ip, int argc) {
  return gettext<klWrapLabel, &klWrapLabel::getwraplabel, &WrapLabel::gettext>(ip, argc);
}
// Set through WrapLabel::settext, with the same text conversion as Label.
bool WrapLabel_set_text(Interpreter* ip, int argc) {
  return settext<klWrapLabel, &klWrapLabel::getwraplabel, &WrapLabel::settext>(ip, argc);
}

// ---- TrackBar ----

bool TrackBar_get_min(Interpreter* ip, int argc) {
  // The lower bound of the bar, as a script number.
  return getint<klTrackBar, &klTrackBar::gettrackbar, &TrackBar::getmin>(ip, argc);
}
bool TrackBar_set_min(Interpreter* ip, int argc) {
  // Converted with toint; no ordering against max is checked here.
  return setint<klTrackBar, &klTrackBar::gettrackbar, &TrackBar::setmin>(ip, argc);
}
bool TrackBar_get_max(Interpreter* ip, int argc) {
  return getint<klTrackBar, &klTrackBar::gettrackbar, &TrackBar::getmax>(ip, argc);
}
bool TrackBar_set_max(Interpreter* ip, int argc) {
  return setint<klTrackBar, &klTrackBar::gettrackbar, &TrackBar::setmax>(ip, argc);
}
bool TrackBar_get_cur(Interpreter* ip, int argc) {
  // The bar's position, read through TrackBar::getcur.
  return getint<klTrackBar, &klTrackBar::gettrackbar, &TrackBar::getcur>(ip, argc);
}
bool TrackBar_set_cur(Interpreter* ip, int argc) {
  // Converted with toint; keeping it between min and max is left to TrackBar::setcur.
  return setint<klTrackBar, &klTrackBar::gettrackbar, &TrackBar::setcur>(ip, argc);
}
bool TrackBar_get_frequency(Interpreter* ip, int argc) {
  // The tick frequency, as a script number.
  return getint<klTrackBar, &klTrackBar::gettrackbar, &TrackBar::getfrequency>(ip, argc);
}
bool TrackBar_set_frequency(Interpreter* ip, int argc) {
  // Any script value is converted with toint before TrackBar::setfrequency.
  return setint<klTrackBar, &klTrackBar::gettrackbar, &TrackBar::setfrequency>(ip, argc);
}

}  // namespace natives

}  // namespace kelo
