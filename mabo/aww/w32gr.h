// The foundation's system services on Win32 (WSystem: message boxes, file
// dialogs, listings, copying, folders, case and comparison) and the
// device-context wrapper the GDI canvas draws through (WinDC).
//
// Boxes and dialogs run modal loops that call this program's window
// procedures; those catch at their own boundary, so no C++ exception ever
// unwinds through a Windows frame. The arguments of a box or a dialog are
// built apart from showing it (BoxArgs, FileDialogArgs).
#pragma once

#include <string>
#include <vector>

#include "mabo/aww/winapi.h"
#include "mabo/com/stdsystem.h"

namespace wlib {

// One message box: caption and text after the '$' translation, and its
// buttons and icon.
struct BoxArgs {
  std::wstring caption;
  std::wstring text;
  UINT flags;
};
BoxArgs boxargs(const char* captionkey, const mabo::string& text, UINT flags);

// The three-way answer of a yes/no/cancel box: 0 yes, 1 no, anything else
// (cancel, closed, failed) 2.
int yesnocancelanswer(int id);

// Clears a file dialog's record and fills what every file dialog sets: the
// version-4 size, owner, filter, name buffer and its size, starting folder,
// the empty default extension, and the flags of an open or a save dialog.
void initfilerecord(OPENFILENAMEW& ofn, HWND owner, const wchar_t* filter, wchar_t* name, DWORD size,
                    const wchar_t* folder, bool save);

// One file dialog: the record points into this object, which therefore
// stays where it was made. The filter is the pattern as description and as
// mask; the name buffer starts empty.
class FileDialogArgs {
 public:
  enum { BUFSIZE = 512 };
  FileDialogArgs(const char* pattern, const char* folder, bool save, HWND owner);
  FileDialogArgs(const FileDialogArgs&) = delete;
  FileDialogArgs& operator=(const FileDialogArgs&) = delete;

  mabo::string chosen() const;

  OPENFILENAMEW ofn;
  std::vector<wchar_t> filter;
  std::wstring folder;
  wchar_t name[BUFSIZE];
};

// The one plain extension a pattern names ("xml" of "*.xml"); empty for
// none, for "*.*" and for a list such as "*.xml;*.frm".
mabo::string patternext(const char* pattern);

// The name a save dialog answers: the pattern's extension (patternext) is
// appended when the chosen name has none; a name with an extension is kept.
mabo::string savename(const char* chosen, const char* pattern);

class WSystem : public mabo::StdSystem {
 public:
  void showinfo(mabo::string text) override;
  void showerror(mabo::string text) override;
  void showwarning(mabo::string text) override;
  bool openfiledialog(mabo::string pattern, const char* folder, mabo::string& out) override;
  bool savefiledialog(mabo::string pattern, const char* folder, mabo::string& out) override;
  bool askyesno(mabo::string question) override;
  int askyesnocancel(mabo::string question) override;
  bool askretry(mabo::string question) override;
  bool askok(mabo::string question) override;
  bool copyfile(const char* source, const char* target) override;
  bool makedirectory(const char* path) override;
  void makeupper(char* text) override;
  void makelower(char* text) override;
  int compare(const char* a, const char* b) override;
  int comparenocase(const char* a, const char* b) override;

  // The owner of boxes and dialogs; none here, the window being dispatched
  // in the toolkit's system object.
  virtual HWND getownerwindow() { return nullptr; }

 protected:
  // Shows the box; the button pressed, 0 when the box failed.
  virtual int messagebox(const BoxArgs& args);
  // Runs the dialog; false when it was cancelled or failed.
  virtual bool rundialog(FileDialogArgs& args, bool save);

 private:
  int ask(mabo::string question, UINT buttons);
};

// One kind of GDI object (pen, brush or font) selected into one DC. The
// object the DC held before the first selection is put back when the slot
// lets go, and the object the slot made is deleted then.
class WDCRes {
 public:
  WDCRes() = default;
  ~WDCRes() { attach(nullptr); }
  WDCRes(const WDCRes&) = delete;
  WDCRes& operator=(const WDCRes&) = delete;

  void select(HGDIOBJ obj);
  // Takes ownership of obj and selects it; the object owned before goes.
  void own(HGDIOBJ obj);
  void attach(HDC newdc);

  HGDIOBJ saved = nullptr;
  HGDIOBJ owned = nullptr;
  HDC dc = nullptr;
};

// The state of one DC as a canvas sees it. The pen and brush values start
// at -1, which no call passes, so the first setting always makes an object;
// they survive a re-attach (the printer moves its canvases to new DCs).
class WinDC {
 public:
  explicit WinDC(HDC dc = nullptr) { attach(dc); }
  ~WinDC();
  WinDC(const WinDC&) = delete;
  WinDC& operator=(const WinDC&) = delete;

  void attach(HDC newdc);
  void textout(int x, int y, const char* text);
  void drawtext(RECT rect, const char* text);

  WDCRes pen;
  WDCRes brush;
  WDCRes font;
  HDC dc = nullptr;
  int pencolor = -1;
  int penwidth = -1;
  int brushcolor = -1;
};

}  // namespace wlib
