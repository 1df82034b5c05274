/*
 * Implements the Win32 system services and the DC wrapper. A message box is built by boxargs,
 * which translates the caption key and text with the '$' marker and widens both, then shown by
 * messagebox; the ask variants turn the pressed button into a bool or, through yesnocancelanswer,
 * into 0, 1 or 2. A file dialog builds a FileDialogArgs whose record points into itself, runs it
 * through rundialog and reads the chosen name back; a save also appends the pattern's extension.
 * Case changes and comparisons go through wide text in the user's locale.
 */
#include "mabo/aww/w32gr.h"

#include <cstring>

#include "mabo/com/cp1250.h"
#include "mabo/com/langman.h"
#include "mabo/com/sfile.h"

namespace wlib {

using mabo::string;

BoxArgs boxargs(const char* captionkey, const string& text, UINT flags) {
  BoxArgs a;
  a.caption = mabo::cp1250towide(mabo::LanguageManager::translate(string(captionkey), '$').cstr());
  a.text = mabo::cp1250towide(mabo::LanguageManager::translate(text, '$').cstr());
  a.flags = flags;
  return a;
}

int yesnocancelanswer(int id) {
  if (id == IDYES) return 0;
  if (id == IDNO) return 1;
  return 2;
}

FileDialogArgs::FileDialogArgs(const char* pattern, const char* initial, bool save, HWND owner) {
  // The pattern, a zero, the pattern again, two zeros: sized from the
  // pattern, so no pattern is too long.
  std::wstring p = mabo::cp1250towide(pattern);
  // For the pattern "*.xml" (5 characters) this reserves 13 wide characters: 5 + 1 + 5 + 1 + 1.
  filter.reserve(2 * p.size() + 3);
  for (int i = 0; i < 2; ++i) {
    filter.insert(filter.end(), p.begin(), p.end());
    filter.push_back(L'\0');
  }
  filter.push_back(L'\0');
  folder = mabo::cp1250towide(initial ? initial : "");
  name[0] = 0;
  initfilerecord(ofn, owner, filter.data(), name, BUFSIZE, folder.c_str(), save);
}

void initfilerecord(OPENFILENAMEW& ofn, HWND owner, const wchar_t* filter, wchar_t* name, DWORD size,
                    const wchar_t* folder, bool save) {
  std::memset(&ofn, 0, sizeof ofn);
  // The version-4 size, which winapi.h pins to 76 bytes in the 32-bit build, leaves out the later
  // fields of the record.
  ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400W;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter;
  ofn.lpstrFile = name;
  ofn.nMaxFile = size;
  ofn.lpstrInitialDir = folder;
  ofn.lpstrDefExt = L"";
  ofn.Flags =
      OFN_EXPLORER | OFN_NOREADONLYRETURN | OFN_PATHMUSTEXIST | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
}

string FileDialogArgs::chosen() const {
  int n = 0;
  while (n < BUFSIZE && name[n]) ++n;
  return mabo::widetocp1250(name, n);
}

string patternext(const char* pattern) {
  mabo::sFile mask = mabo::sFile(pattern ? pattern : "").getfile();
  if (std::strchr(mask.cstr(), ';')) return string();
  string ext = mask.getext();
  if (std::strpbrk(ext.cstr(), "*?")) return string();
  return ext;
}

string savename(const char* chosen, const char* pattern) {
  mabo::sFile file(chosen ? chosen : "");
  // Under "*.xml", a chosen "report" goes through withext("xml"), while "report.txt" comes back
  // unchanged.
  if (!file.getext().isempty()) return file.getpath();
  string ext = patternext(pattern);
  if (ext.isempty()) return file.getpath();
  return file.withext(ext.cstr()).getpath();
}

int WSystem::messagebox(const BoxArgs& a) {
  return MessageBoxW(getownerwindow(), a.text.c_str(), a.caption.c_str(), a.flags);
}

bool WSystem::rundialog(FileDialogArgs& args, bool save) {
  // Cancelling and failing both return false, so callers cannot tell them apart.
  return save ? GetSaveFileNameW(&args.ofn) : GetOpenFileNameW(&args.ofn);
}

void WSystem::showinfo(string text) { messagebox(boxargs("$Information", text, MB_OK | MB_ICONINFORMATION)); }
void WSystem::showerror(string text) { messagebox(boxargs("$Error", text, MB_OK | MB_ICONERROR)); }
void WSystem::showwarning(string text) { messagebox(boxargs("$Warning", text, MB_OK | MB_ICONWARNING)); }

int WSystem::ask(string question, UINT buttons) { return messagebox(boxargs("$Question", question, buttons)); }

// A failed box returns 0, which matches no IDYES, IDRETRY or IDOK, so each failure counts as the
// negative answer.
bool WSystem::askyesno(string question) { return ask(question, MB_YESNO) == IDYES; }
int WSystem::askyesnocancel(string question) { return yesnocancelanswer(ask(question, MB_YESNOCANCEL)); }
bool WSystem::askretry(string question) { return ask(question, MB_RETRYCANCEL) == IDRETRY; }
bool WSystem::askok(string question) { return ask(question, MB_OKCANCEL) == IDOK; }

bool WSystem::openfiledialog(string pattern, const char* folder, string& out) {
  FileDialogArgs args(pattern.cstr(), folder, false, getownerwindow());
  if (!rundialog(args, false)) return false;
  out = args.chosen();
  return true;
}

bool WSystem::savefiledialog(string pattern, const char* folder, string& out) {
  FileDialogArgs args(pattern.cstr(), folder, true, getownerwindow());
  if (!rundialog(args, true)) return false;
  out = savename(args.chosen().cstr(), pattern.cstr());
  return true;
}

bool WSystem::copyfile(const char* source, const char* target) {
  // A null source or target fails without calling Windows.
  if (!source || !target) return false;
  // FALSE lets the copy overwrite an existing target.
  return CopyFileW(mabo::cp1250towide(source).c_str(), mabo::cp1250towide(target).c_str(), FALSE) != 0;
}

bool WSystem::makedirectory(const char* path) {
  // An empty path also fails before Windows is asked.
  if (!path || !*path) return false;
  return CreateDirectoryW(mabo::cp1250towide(path).c_str(), nullptr) != 0;
}

namespace {

// Changes the case through the wide text; a letter whose other case the
// code page lacks (the micro sign's capital is Greek) stays as it was.
void changecase(char* text, LPWSTR(WINAPI* fn)(LPWSTR)) {
  if (!text || !*text) return;
  std::wstring w = mabo::cp1250towide(text);
  // CharUpperW and CharLowerW change the terminated wide buffer in place.
  fn(&w[0]);
  string back = mabo::widetocp1250(w);
  // Characters are copied back one to one, up to the shorter of both texts. A '?' produced where
  // the original held another character marks a letter the code page cannot show in the other
  // case, so the original is kept.
  for (int i = 0; text[i] && i < back.length(); ++i)
    if (back[i] != '?' || text[i] == '?') text[i] = back[i];
}

int comparetexts(const char* a, const char* b, DWORD flags) {
  std::wstring wa = mabo::cp1250towide(a ? a : ""), wb = mabo::cp1250towide(b ? b : "");
  int r = CompareStringW(LOCALE_USER_DEFAULT, flags, wa.c_str(), int(wa.size()), wb.c_str(), int(wb.size()));
  // CompareStringW returns 1, 2 or 3 for less, equal or greater, so subtracting 2 gives -1, 0 or
  // 1; a failed call's 0 becomes -2.
  return r - 2;
}

}  // namespace

void WSystem::makeupper(char* text) { changecase(text, CharUpperW); }
void WSystem::makelower(char* text) { changecase(text, CharLowerW); }
int WSystem::compare(const char* a, const char* b) { return comparetexts(a, b, 0); }
int WSystem::comparenocase(const char* a, const char* b) { return comparetexts(a, b, NORM_IGNORECASE); }

void WDCRes::select(HGDIOBJ obj) {
  HGDIOBJ old = SelectObject(dc, obj);
  // Only the first displaced object is remembered, so the DC's own object is restored however many
  // selections follow.
  if (!saved) saved = old;
}

void WDCRes::own(HGDIOBJ obj) {
  if (owned) {
    // The saved object is selected back first, because a GDI object still selected into a DC must
    // not be deleted.
    if (saved) SelectObject(dc, saved);
    DeleteObject(owned);
  }
  owned = obj;
  select(obj);
}

void WDCRes::attach(HDC newdc) {
  // Restoring the original into the old DC comes first, so the owned object is no longer selected
  // when it is deleted.
  if (saved && dc) SelectObject(dc, saved);
  if (owned) DeleteObject(owned);
  // Both are cleared so that the next DC records its own original object.
  saved = owned = nullptr;
  dc = newdc;
}

void WinDC::attach(HDC newdc) {
  pen.attach(newdc);
  brush.attach(newdc);
  font.attach(newdc);
  dc = newdc;
}

WinDC::~WinDC() {
  font.attach(nullptr);
  brush.attach(nullptr);
  pen.attach(nullptr);
}

void WinDC::textout(int x, int y, const char* text) {
  std::wstring w = mabo::cp1250towide(text);
  // The length of the widened text is passed, so no terminator is needed.
  TextOutW(dc, x, y, w.c_str(), int(w.size()));
}

void WinDC::drawtext(RECT rect, const char* text) {
  std::wstring w = mabo::cp1250towide(text);
  // With flags 0 the text is drawn at the top left, breaking lines only at its own line breaks.
  DrawTextW(dc, w.c_str(), int(w.size()), &rect, 0);
}

}  // namespace wlib
