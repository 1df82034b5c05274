// The note editor in forms and scripts. BrevistType is the control type
// the start-up registers: forms build a NoteEditor from a "brevist"
// element, drawn with the run's glyph set, and the wrapper factory asks the
// type before its class tests, so every NoteEditor, however it was made,
// has a klNoteEditor ("NoteEditor.instance") as its one script object.
#pragma once

#include "app/edit/noteeditor.h"
#include "mabo/kelo/gui/klcomponent.h"
#include "mabo/kelo/gui/klwrap.h"

namespace notes {

class BrevistType : public kelo::ComponentType {
 public:
  mabo::string gettypename() override;
  // A klNoteEditor for a NoteEditor; null for any other component.
  kelo::klComponent* makewrapper(aws::Component* c, kelo::Runtime* rt) override;
  // A new editor showing an empty score with the run's glyph set, which
  // must be loaded by then.
  aws::Component* create(aws::Component* parent, aws::System* system) override;
};

class klNoteEditor : public kelo::klControl {
 public:
  using klControl::klControl;
  // The editor; null once it is gone.
  aws::NoteEditor* geteditor() const { return dynamic_cast<aws::NoteEditor*>(getcomponent()); }
};

}  // namespace notes
