#include "mabo/aww/awwdialogs.h"

#include <algorithm>

#include "mabo/aww/awwsystem.h"
#include "mabo/aww/w32gr.h"
#include "mabo/com/cp1250.h"

namespace aww {

namespace {

CommonDialogs systemdialogs;
CommonDialogs* runner = &systemdialogs;

// Black at start, kept between runs.
COLORREF custom[16] = {};

// The text that starts at pos, bounded by the buffer's end.
string textat(const std::vector<wchar_t>& buffer, size_t pos, size_t* next = nullptr) {
  size_t end = pos;
  while (end < buffer.size() && buffer[end]) ++end;
  if (next) *next = end + 1;
  return mabo::widetocp1250(buffer.data() + std::min(pos, buffer.size()), int(end - std::min(pos, end)));
}

// The filter text's entries in pairs of description and pattern.
mabo::Strings filterpairs(const string& filter, bool translate) {
  mabo::Strings entries = aws::filterentries(filter, translate);
  if (entries.count() % 2) entries.add(aws::filterentries(filter, false)[entries.count() - 1]);
  return entries;
}

// Runs an open or a save dialog on the start name; the name buffer comes
// back whatever the answer.
bool runfiledialog(awwSystem* system, const string& filter, bool translate, const string& folder, bool save,
                   DWORD extra, std::vector<wchar_t>& name) {
  std::vector<wchar_t> filters = filterbuffer(filter, translate);
  std::wstring dir = mabo::cp1250towide(folder.cstr());
  std::wstring ext = save ? defaultextension(filter) : std::wstring();
  OPENFILENAMEW ofn;
  wlib::initfilerecord(ofn, system->dialogowner(), filters.data(), name.data(), FILEBUFFERSIZE, dir.c_str(), save);
  ofn.Flags |= extra;
  // The system's question about replacing a file then asks about the file
  // that is written, not the name as typed.
  if (!ext.empty()) ofn.lpstrDefExt = ext.c_str();
  return save ? CommonDialogs::get()->save(ofn) : CommonDialogs::get()->open(ofn);
}

}  // namespace

CommonDialogs* CommonDialogs::get() { return runner; }
void CommonDialogs::set(CommonDialogs* r) { runner = r ? r : &systemdialogs; }

std::vector<wchar_t> filterbuffer(const string& filter, bool translate) {
  std::vector<wchar_t> out;
  for (const string& entry : filterpairs(filter, translate)) {
    std::wstring w = mabo::cp1250towide(entry.cstr());
    out.insert(out.end(), w.begin(), w.end());
    out.push_back(L'\0');
  }
  // An empty filter still ends with two zeros.
  if (out.empty()) out.push_back(L'\0');
  out.push_back(L'\0');
  return out;
}

std::wstring defaultextension(const string& filter) {
  mabo::Strings entries = filterpairs(filter, false);
  if (entries.count() < 2) return std::wstring();
  return mabo::cp1250towide(wlib::patternext(entries[1].cstr()).cstr());
}

std::vector<wchar_t> filebuffer(const string& start) {
  std::vector<wchar_t> buffer(FILEBUFFERSIZE, L'\0');
  std::wstring w = mabo::cp1250towide(start.cstr());
  std::copy_n(w.begin(), std::min<size_t>(w.size(), FILEBUFFERSIZE - 1), buffer.begin());
  return buffer;
}

string buffertext(const std::vector<wchar_t>& buffer) { return textat(buffer, 0); }

string multiselection(const std::vector<wchar_t>& buffer) {
  size_t pos = 0;
  string first = textat(buffer, 0, &pos);
  mabo::Strings names;
  while (pos < buffer.size() && buffer[pos]) names.add(textat(buffer, pos, &pos));
  if (names.count() == 0) return first;
  string files = aws::selectionresult(first, names);
  // Every line ends with a line feed, also that of a single name.
  if (names.count() == 1) files.addchar('\n');
  return files;
}

COLORREF* customcolors() { return custom; }

bool awwOpenDialog::execute() {
  std::vector<wchar_t> name = filebuffer(file);
  bool ok = runfiledialog(system, filter, true, initialdir, false, multiselect ? OFN_ALLOWMULTISELECT : 0, name);
  if (multiselect)
    files = multiselection(name);
  else
    file = buffertext(name);
  return ok;
}

bool awwSaveDialog::execute() {
  std::vector<wchar_t> name = filebuffer(file);
  bool ok = runfiledialog(system, filter, false, initialdir, true, 0, name);
  file = buffertext(name);
  return ok;
}

bool awwColorDialog::execute() {
  CHOOSECOLORW cc = {};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = system->dialogowner();
  cc.rgbResult = color;
  cc.lpCustColors = custom;
  cc.Flags = CC_FULLOPEN | CC_RGBINIT;
  if (!CommonDialogs::get()->choosecolor(cc)) return false;
  color = cc.rgbResult;
  return true;
}

}  // namespace aww
