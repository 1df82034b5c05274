// The file and colour dialogs on Win32: the system's common dialogs behind
// the toolkit's OpenDialog, SaveDialog and ColorDialog. The texts cross
// through Windows-1250; the records are filled and read apart from showing
// the dialog, so the filling and the reading can be checked on their own.
#pragma once

#include <string>
#include <vector>

#include "mabo/aws/awsfiledlg.h"
#include "mabo/aww/winapi.h"
#include "mabo/com/mstring.h"

namespace aww {

using mabo::string;

class awwSystem;

// The characters of a file dialog's name buffer, the terminating zero
// included.
enum { FILEBUFFERSIZE = 32767 };

// The filter as the dialogs read it: the entries of the filter text ('|'
// and '~' separate them) each ended by a zero, and a second zero at the end.
// A description left without its pattern is its own pattern: "*.xml" alone
// is a filter of those files, not a description of none.
std::vector<wchar_t> filterbuffer(const string& filter, bool translate);

// What a save dialog appends to a name typed without an extension, before
// it asks about replacing the file: the first pattern's one plain
// extension ("xml" of "*.xml"), else nothing.
std::wstring defaultextension(const string& filter);

// A name buffer holding the start name. A longer name is cut, so the
// buffer always ends with its zero.
std::vector<wchar_t> filebuffer(const string& start);

// The first text of a name buffer.
string buffertext(const std::vector<wchar_t>& buffer);

// What a multiple choice answers from the buffer: the folder and the
// names after it as one line each, or the one full path when no name
// follows the first text.
string multiselection(const std::vector<wchar_t>& buffer);

// The sixteen custom colours every colour dialog of the process shares.
COLORREF* customcolors();

// Runs a common dialog; a test puts its own in to answer without a user.
class CommonDialogs {
 public:
  virtual ~CommonDialogs() = default;
  virtual bool open(OPENFILENAMEW& ofn) { return GetOpenFileNameW(&ofn) != 0; }
  virtual bool save(OPENFILENAMEW& ofn) { return GetSaveFileNameW(&ofn) != 0; }
  virtual bool choosecolor(CHOOSECOLORW& cc) { return ChooseColorW(&cc) != 0; }
  // The runner every dialog uses; a null one puts the system's back.
  static CommonDialogs* get();
  static void set(CommonDialogs* runner);
};

class awwOpenDialog : public aws::OpenDialog {
 public:
  explicit awwOpenDialog(awwSystem* system) : system(system) {}
  virtual ~awwOpenDialog() = default;

  string getfile() override { return file; }
  void setfile(string f) override { file = f; }
  bool getmultiselect() override { return multiselect; }
  void setmultiselect(bool on) override { multiselect = on; }
  // The buffer is read back whatever the answer: after a cancel it still
  // holds the start name.
  bool execute() override;
  string getfiles() override { return files; }
  string getinitialdir() override { return initialdir; }
  void setinitialdir(string dir) override { initialdir = dir; }
  string getfilter() override { return filter; }
  void setfilter(string f) override { filter = f; }

  string file;
  string files;
  string filter;
  string initialdir;
  bool multiselect = false;
  awwSystem* system;
};

class awwSaveDialog : public aws::SaveDialog {
 public:
  explicit awwSaveDialog(awwSystem* system) : system(system) {}
  virtual ~awwSaveDialog() = default;

  string getfile() override { return file; }
  void setfile(string f) override { file = f; }
  bool execute() override;
  string getinitialdir() override { return initialdir; }
  void setinitialdir(string dir) override { initialdir = dir; }
  // Shown as given: no translation keys.
  string getfilter() override { return filter; }
  void setfilter(string f) override { filter = f; }

  awwSystem* system;
  string filter;
  string file;
  string initialdir;
};

class awwColorDialog : public aws::ColorDialog {
 public:
  explicit awwColorDialog(awwSystem* system) : system(system) {}
  virtual ~awwColorDialog() = default;

  // A cancelled run keeps the colour.
  bool execute() override;
  Color getcolor() override { return color; }
  void setcolor(Color c) override { color = c; }

  Color color = 0xFFFFFF;
  awwSystem* system;
};

}  // namespace aww
