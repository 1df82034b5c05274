// Script objects that own a platform object for as long as they live: the
// open and save dialogs, and a MIDI output device (null while closed).
#pragma once

#include <memory>

#include "mabo/aws/awsfiledlg.h"
#include "mabo/aws/system.h"
#include "mabo/kelo/vm/klobj.h"

namespace kelo {

class klOpenDialog : public klObject {
 public:
  klOpenDialog(Runtime* rt, aws::OpenDialog* d);
  const char* classname() const override;
  std::unique_ptr<aws::OpenDialog> dialog;
};

class klSaveDialog : public klObject {
 public:
  klSaveDialog(Runtime* rt, aws::SaveDialog* d);
  const char* classname() const override;
  std::unique_ptr<aws::SaveDialog> dialog;
};

class klMidiOut : public klObject {
 public:
  explicit klMidiOut(Runtime* rt);
  // A device still open is silenced first, so no note keeps sounding.
  ~klMidiOut() override;
  const char* classname() const override;

  // The new device replaces the old one (silenced and closed) only once it
  // came: false, and the old one kept, when none came.
  bool open();
  void close();

  aws::MidiOut* device = nullptr;
};

}  // namespace kelo
