#include "mabo/aws/awsstdcreator.h"

#include "mabo/aws/awsform.h"
#include "mabo/aws/awslayout.h"
#include "mabo/aws/awslist.h"
#include "mabo/aws/awspaint.h"
#include "mabo/aws/awswindow.h"

namespace aws {

namespace {

bool native(System* system, int kind) { return system && system->capabilities->native[kind] != 0; }

}  // namespace

// Rows whose controls are not built yet ("panel", "labedit", "fontbut",
// "printopt", "settings", "proplist", "speedbutton", "speedgroup", the drawn
// stand-ins for a button, a list box and a page control, and the advanced
// views "table", "tree", "html", "checklist", "colortable") make nothing.
Component* StdCreator::create(const mabo::string& n, Component* owner, System* system) {
  if (n == "button") return native(system, CAP_BUTTON) ? new Button(owner, system) : nullptr;
  if (n == "listbox" || n == "list") return native(system, CAP_LISTBOX) ? new ListBox(owner, system) : nullptr;
  if (n == "packedlist" || n == "combobox" || n == "combo") return new PackedList(owner, system);
  if (n == "place") return new Place(owner, system);
  if (n == "edit") return new Edit(owner, system);
  if (n == "label") return new Label(owner, system);
  if (n == "wraplabel") return new WrapLabel(owner, system);
  if (n == "memo") return new Memo(owner, system);
  if (n == "radiogroup") return new RadioGroup(owner, system);
  if (n == "checkbox") return new CheckBox(owner, system);
  if (n == "groupbox") return new GroupBox(owner, system);
  if (n == "scrollbox") return new ScrollBox(owner, system);
  if (n == "window") return new Window(owner, system);
  if (n == "paintbox") return new PaintControl(owner, system);
  if (n == "scrpaint") return new ScrolledPainter(owner, system);
  if (n == "inline") return new InlineControl(owner, system);
  if (n == "pager" || n == "pagecontrol")
    return native(system, CAP_PAGECONTROL) ? new PageControl(owner, system) : nullptr;
  if (n == "trackbar") return new TrackBar(owner, system);
  return nullptr;
}

Layout* StdCreator::createlayout(const mabo::string& name, ParentControl* parent) { return makelayout(name, parent); }

namespace {

Creator* newstdcreator() { return new StdCreator; }

}  // namespace

void installstdcreator() { System::makestdcreator = &newstdcreator; }

InlineControl::InlineControl(Component* owner, System* system) : Place(owner, system) { setlayout(new Layout1(this)); }

void InlineControl::loadprops(mabo::XMLNode element, Form* form) {
  ParentControl::loadprops(element, form);
  if (!form) return;
  mabo::string inlined = element.getvarstring("inlined");
  if (Control* c = dynamic_cast<Control*>(form->findinline(inlined))) c->setparent(this);
}

}  // namespace aws
