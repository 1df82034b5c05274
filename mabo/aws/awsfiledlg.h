// The platform's file-open, file-save and colour dialogs as the toolkit sees
// them: three interfaces the back end implements (System::createopendialog,
// createsavedialog, createcolordialog), and the shared handling of their
// texts: the filter text of alternating descriptions and patterns, and the
// result of a multiple choice.
#pragma once

#include "mabo/com/colors.h"
#include "mabo/com/arrays.h"
#include "mabo/com/mstring.h"

namespace aws {

// A dialog holds the values the user starts with and, after a confirmed
// run, the chosen ones. Texts are read only after execute returned true.
class OpenDialog {
 public:
  // Deleted through the interface by whoever asked the system for it.
  virtual ~OpenDialog() = default;
  // The chosen path after a confirmed single choice, else the text last set.
  virtual mabo::string getfile() = 0;
  virtual void setfile(mabo::string file) = 0;
  virtual bool getmultiselect() = 0;
  virtual void setmultiselect(bool on) = 0;
  // Shows the dialog and waits: true when the user confirmed a choice.
  virtual bool execute() = 0;
  // After a confirmed multiple choice: see selectionresult.
  virtual mabo::string getfiles() = 0;
  virtual mabo::string getinitialdir() = 0;
  virtual void setinitialdir(mabo::string dir) = 0;
  // Descriptions may be '$' translation keys.
  virtual mabo::string getfilter() = 0;
  virtual void setfilter(mabo::string filter) = 0;
};

class SaveDialog {
 public:
  virtual ~SaveDialog() = default;
  virtual mabo::string getfile() = 0;
  virtual void setfile(mabo::string file) = 0;
  // A confirmed run always sets the file.
  virtual bool execute() = 0;
  virtual mabo::string getinitialdir() = 0;
  virtual void setinitialdir(mabo::string dir) = 0;
  // Used as given, never translated.
  virtual mabo::string getfilter() = 0;
  virtual void setfilter(mabo::string filter) = 0;
};

class ColorDialog {
 public:
  virtual ~ColorDialog() = default;
  // Starts from the current colour; a confirmed run makes the chosen one
  // current, a cancelled one leaves it.
  virtual bool execute() = 0;
  virtual Color getcolor() = 0;
  virtual void setcolor(Color c) = 0;
};

// The entries of a filter text: description, pattern, description, ...;
// '|' and '~' both separate. With translate the descriptions go through the
// translation table with '$' as the key marker (the open dialog does so,
// the save dialog does not).
mabo::Strings filterentries(const mabo::string& filter, bool translate);

// The text getfiles answers: one chosen file gives its full path; several
// give, for each, folder '\' name and a line feed.
mabo::string selectionresult(const mabo::string& folder, const mabo::Strings& names);

}  // namespace aws
