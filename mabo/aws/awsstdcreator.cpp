/*
 * Turns form element names into new standard components, picking a native or a drawn variant from
 * the back end's capability table, and installs this creator as the system's standard one.
 * InlineControl is a Place with a one-child layout that adopts a component the loading form
 * registered by name.
 */
#include "mabo/aws/awsstdcreator.h"

#include "mabo/aws/awschecklist.h"
#include "mabo/aws/awscolortable.h"
#include "mabo/aws/awsextctrls.h"
#include "mabo/aws/awsform.h"
#include "mabo/aws/awshtml.h"
#include "mabo/aws/awslayout.h"
#include "mabo/aws/awslist.h"
#include "mabo/aws/awspager.h"
#include "mabo/aws/awspaint.h"
#include "mabo/aws/awsproplist.h"
#include "mabo/aws/awssettings.h"
#include "mabo/aws/awstable.h"
#include "mabo/aws/awstree.h"
#include "mabo/aws/awswindow.h"

namespace aws {

namespace {

// A null system counts as lacking every native control, so the drawn variant is made.
bool native(System* system, int kind) { return system && system->capabilities->native[kind] != 0; }

// A check list without boxes stands in for a list box the back end lacks.
CheckList* boxlesslist(Component* owner, System* system) {
  CheckList* list = new CheckList(owner, system);
  // With the boxes hidden, the check list looks like a plain list.
  list->setvisiblecheck(false);
  return list;
}

}  // namespace

Component* StdCreator::create(const mabo::string& n, Component* owner, System* system) {
  // The static_cast gives both arms of ?: the common type Component*. Several names are aliases:
  // "list" and "listbox"; "combo", "combobox" and "packedlist"; "pager" and "pagecontrol".
  if (n == "button")
    return native(system, CAP_BUTTON) ? static_cast<Component*>(new Button(owner, system))
                                      : new SpeedButton(owner, system);
  if (n == "listbox" || n == "list")
    return native(system, CAP_LISTBOX) ? static_cast<Component*>(new ListBox(owner, system))
                                       : boxlesslist(owner, system);
  if (n == "packedlist" || n == "combobox" || n == "combo") return new PackedList(owner, system);
  if (n == "place") return new Place(owner, system);
  if (n == "panel") return new Panel(owner, system);
  if (n == "edit") return new Edit(owner, system);
  if (n == "label") return new Label(owner, system);
  if (n == "labedit") return new LabeledEdit(owner, system);
  if (n == "fontbut") return new FontButton(owner, system);
  if (n == "printopt") return new PrinterOptions(owner, system);
  if (n == "settings") return new Settings(owner, system);
  if (n == "wraplabel") return new WrapLabel(owner, system);
  if (n == "memo") return new Memo(owner, system);
  if (n == "radiogroup") return new RadioGroup(owner, system);
  if (n == "checkbox") return new CheckBox(owner, system);
  if (n == "groupbox") return new GroupBox(owner, system);
  if (n == "scrollbox") return new ScrollBox(owner, system);
  if (n == "window") return new Window(owner, system);
  if (n == "paintbox") return new PaintControl(owner, system);
  if (n == "scrpaint") return new ScrolledPainter(owner, system);
  if (n == "proplist") return new PropertyList(owner, system);
  if (n == "inline") return new InlineControl(owner, system);
  if (n == "speedbutton") return new SpeedButton(owner, system);
  if (n == "pager" || n == "pagecontrol")
    return native(system, CAP_PAGECONTROL) ? static_cast<Component*>(new PageControl(owner, system))
                                           : new awsPager(owner, system);
  if (n == "speedgroup") return new SpeedGroup(owner, system);
  if (n == "trackbar") return new TrackBar(owner, system);
  if (n == "table") return new Table(owner, system);
  if (n == "tree") return new Tree(owner, system);
  if (n == "html") return new HTMLView(owner, system);
  if (n == "checklist") return new CheckList(owner, system);
  if (n == "colortable") return new ColorTable(owner, system);
  // Null for any other name; the settings panel's makepage treats null as no page.
  return nullptr;
}

// Only forwards the name to makelayout.
Layout* StdCreator::createlayout(const mabo::string& name, ParentControl* parent) { return makelayout(name, parent); }

namespace {

Creator* newstdcreator() { return new StdCreator; }

}  // namespace

// Only stores the factory pointer; no creator is made here.
void installstdcreator() { System::makestdcreator = &newstdcreator; }

// Layout1 is set first, so the component moved in later is arranged by it.
InlineControl::InlineControl(Component* owner, System* system) : Place(owner, system) { setlayout(new Layout1(this)); }

void InlineControl::loadprops(mabo::XMLNode element, Form* form) {
  ParentControl::loadprops(element, form);
  // Without a form there is no name to look up, and the container stays empty.
  if (!form) return;
  mabo::string inlined = element.getvarstring("inlined");
  // A name that finds nothing, or finds a component that is no Control, moves nothing.
  if (Control* c = dynamic_cast<Control*>(form->findinline(inlined))) c->setparent(this);
}

}  // namespace aws
