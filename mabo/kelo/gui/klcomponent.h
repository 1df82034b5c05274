// The script wrappers of toolkit components: script objects that each stand
// for exactly one component, linked to it through its klwProp. A wrapper
// never owns, deletes or changes its component; once the component is gone
// the wrapper stays alive detached and its accessors give null, so every
// native called on it reports no match. Each wrapper class has an accessor
// typed as its toolkit class (a checked cast of getcomponent), which the
// natives use after casting their this to the wrapper class.
#pragma once

#include "mabo/aws/awschecklist.h"
#include "mabo/aws/awscolortable.h"
#include "mabo/aws/awsconsole.h"
#include "mabo/aws/awscontrol.h"
#include "mabo/aws/awsdialogs.h"
#include "mabo/aws/awsextctrls.h"
#include "mabo/aws/awsform.h"
#include "mabo/aws/awshtml.h"
#include "mabo/aws/awslist.h"
#include "mabo/aws/awsmenu.h"
#include "mabo/aws/awspaint.h"
#include "mabo/aws/awsprint.h"
#include "mabo/aws/awsproplist.h"
#include "mabo/aws/awssettings.h"
#include "mabo/aws/awsstdctrls.h"
#include "mabo/aws/awswindow.h"
#include "mabo/aws/system.h"
#include "mabo/com/rcobject.h"
#include "mabo/kelo/gui/klwprop.h"
#include "mabo/kelo/vm/klobj.h"
#include "templates/klhost/ssrunner.h"

namespace kelo {

// The base of every wrapper: the script object and the receiver of the
// component's events (which a plain wrapper ignores).
class klComponent : public klObject, public aws::EventHandler {
 public:
  // Links the new object to prop (which must have no wrapper yet) and gives
  // the property its reference: a new wrapper has a count of 2. An unknown
  // interface raises "Interface not found:%s" and links nothing.
  klComponent(Runtime* rt, klwProp* prop, const char* interfacename);
  ~klComponent() override;
  const char* classname() const override;

  // The linked component; null once it is gone.
  aws::Component* getcomponent() const { return link ? link->component : nullptr; }

  klwProp* link;
};

class klControl : public klComponent {
 public:
  using klComponent::klComponent;
  aws::Control* getcontrol() const { return dynamic_cast<aws::Control*>(getcomponent()); }
};

// A wrapper class that adds nothing but its typed accessor.
#define KELO_WRAPPER(CLASS, BASE, TOOLKIT, ACCESSOR)                                     \
  class CLASS : public BASE {                                                            \
   public:                                                                               \
    using BASE::BASE;                                                                    \
    TOOLKIT* ACCESSOR() const { return dynamic_cast<TOOLKIT*>(getcomponent()); }         \
  };

KELO_WRAPPER(klWindow, klControl, aws::Window, getwindow)
KELO_WRAPPER(klListBox, klControl, aws::ListBox, getlistbox)
KELO_WRAPPER(klPackedList, klControl, aws::PackedList, getpackedlist)
KELO_WRAPPER(klRadioGroup, klControl, aws::RadioGroup, getradiogroup)
KELO_WRAPPER(klColorTable, klControl, aws::ColorTable, getcolortable)
KELO_WRAPPER(klButton, klControl, aws::Button, getbutton)
KELO_WRAPPER(klSpeedButton, klControl, aws::SpeedButton, getspeedbutton)
KELO_WRAPPER(klSpeedGroup, klControl, aws::SpeedGroup, getspeedgroup)
KELO_WRAPPER(klEdit, klControl, aws::Edit, getedit)
KELO_WRAPPER(klMemo, klControl, aws::Memo, getmemo)
KELO_WRAPPER(klLabel, klControl, aws::Label, getlabel)
KELO_WRAPPER(klWrapLabel, klControl, aws::WrapLabel, getwraplabel)
KELO_WRAPPER(klMenuItem, klComponent, aws::MenuItem, getmenuitem)
KELO_WRAPPER(klPrinter, klComponent, aws::Printer, getprinter)
KELO_WRAPPER(klPaintBox, klControl, aws::PaintControl, getpaintcontrol)
KELO_WRAPPER(klPropertyList, klControl, aws::PropertyList, getpropertylist)
KELO_WRAPPER(klConsole, klComponent, aws::Console, getconsole)
KELO_WRAPPER(klPager, klControl, aws::PageControl, getpagecontrol)
KELO_WRAPPER(klTrackBar, klControl, aws::TrackBar, gettrackbar)
KELO_WRAPPER(klCheckBox, klControl, aws::CheckBox, getcheckbox)
KELO_WRAPPER(klHTMLView, klControl, aws::HTMLView, gethtmlview)
KELO_WRAPPER(klCheckList, klControl, aws::CheckList, getchecklist)
KELO_WRAPPER(klScrolledPainter, klControl, aws::ScrolledPainter, getscrolledpainter)
KELO_WRAPPER(klSettings, klControl, aws::Settings, getsettings)
KELO_WRAPPER(klWaitWindow, klComponent, aws::WaitWindow, getwaitwindow)
#undef KELO_WRAPPER

// A form: its handler texts call methods of the handler object and find
// further objects by name through getvar (the event bridge).
class klForm : public klComponent, public klssData {
 public:
  using klComponent::klComponent;
  // noexcept as klssData's; releasing the handler reports what it raises.
  ~klForm() noexcept override;
  aws::Form* getform() const { return dynamic_cast<aws::Form*>(getcomponent()); }

  // The handler is a script reference: the collector sees it.
  void countrefs() override;
  void markrefs() override;
  void droprefs() override;
  // Runs the handler text of an event of the form or of one of its controls.
  void runhandler(aws::BaseEvent* e) override;
  klObject* getvar(const char* name) override;
  // Takes a reference on h (null clears) and drops the one held before.
  void sethandler(klObject* h);

  klObject* handler = nullptr;  // one reference
};

// The script object of the application's system object, the global
// "Application". Its handler is not reported to the collector: the global
// and the system's klwProp keep the object for the whole run.
class klApplicationClass : public klComponent, public klssData {
 public:
  using klComponent::klComponent;
  ~klApplicationClass() noexcept override;
  aws::System* getsystem() const { return dynamic_cast<aws::System*>(getcomponent()); }

  // Runs the handler text of an event of the system object.
  void runhandler(aws::BaseEvent* e) override;
  void sethandler(klObject* h);

  klObject* handler = nullptr;  // one reference
};

// A timer calls its handler object when it fires.
class klTimer : public klComponent {
 public:
  using klComponent::klComponent;
  aws::Timer* gettimer() const { return dynamic_cast<aws::Timer*>(getcomponent()); }

  void namedevent(aws::BaseEvent* e) override;
  // The handler is a script reference: the collector sees it, so a handler
  // that holds the timer again is freed with it.
  void countrefs() override;
  void markrefs() override;
  void droprefs() override;

  mabo::RefBase<klObject> handler;
  // While the handler runs: a box its error shows turns the message loop,
  // and the ticks that come meanwhile must not call it again.
  bool calling = false;
};

}  // namespace kelo
