/*
 * Path handling for sFile: setpath turns every slash into a backslash and drops one trailing
 * backslash, so the other methods only need to search for backslashes. The extension, folder and
 * file-name helpers find the last backslash and the last dot with strrchr and cut the stored text
 * there. relto compares two absolute paths without regard to case and builds a relative path made
 * of "..\" steps.
 */
#include "mabo/com/sfile.h"

#include <cstring>

namespace mabo {

sFile programfolder;

namespace {
inline bool issep(char c) { return c == '\\' || c == '/'; }
}  // namespace

bool isabsolutepath(const char* p) {
  if (!p || !*p) return false;
  if (issep(p[0])) return true;
  // Drive form "C:\". p[1] and p[2] are read only when the earlier test passed, so a short text
  // stops at its terminator.
  return p[1] == ':' && issep(p[2]);
}

void sFile::setpath(const char* text) {
  string s(text ? text : "");
  s.detach();
  if (char* b = s.getbuf()) {
    for (char* c = b; *c; ++c)
      if (*c == '/') *c = '\\';
    int len = s.length();
    // Only one trailing backslash goes, so "C:\" becomes "C:". updatelen then recounts the length
    // because the terminator has moved.
    if (len > 0 && b[len - 1] == '\\') b[len - 1] = 0;
    s.updatelen();
  }
  path = s;
}

sFile& sFile::append(const char* part) {
  if (!part) part = "";
  // An absolute part replaces the whole path instead of being joined onto it.
  if (isabsolutepath(part)) {
    setpath(part);
  } else if (!path.isempty()) {
    string s = path;
    s << "\\" << part;
    path = s;
  } else {
    path = string(part);
  }
  return *this;
}

sFile sFile::join(const char* part) const {
  sFile r = *this;
  r.append(part);
  return r;
}

int sFile::extpos() const {
  const char* p = path.cstr();
  const char* dot = std::strrchr(p, '.');
  const char* sep = std::strrchr(p, '\\');
  // A dot counts only behind the last separator, so "a.b\c" has no extension and gives the full
  // length.
  if (dot && (!sep || dot > sep)) return int(dot - p);
  return path.length();
}

string sFile::getext() const {
  int e = extpos();
  if (e >= path.length()) return string("");
  return string(path.cstr() + e + 1);
}

sFile& sFile::setext(const char* ext) {
  if (ext && *ext == '.') ++ext;
  // The text up to the dot is kept. For example "x\a.txt" with ".bak" gives "x\a.bak", and a null
  // or empty ext removes the extension.
  string s(path.cstr(), extpos());
  if (ext && *ext) s << "." << ext;
  path = s;
  return *this;
}

sFile sFile::withext(const char* ext) const {
  sFile r = *this;
  r.setext(ext);
  return r;
}

bool sFile::hasext(const char* ext) const {
  if (ext && *ext == '.') ++ext;
  return equalsnocase(getext().cstr(), ext ? ext : "");
}

sFile sFile::getdirectory() const {
  const char* p = path.cstr();
  const char* sep = std::strrchr(p, '\\');
  if (!sep) return sFile("");
  return sFile(string(p, int(sep - p)));
}

sFile& sFile::cuttodirectory() {
  const char* p = path.cstr();
  const char* sep = std::strrchr(p, '\\');
  if (sep) path = string(p, int(sep - p));
  return *this;
}

sFile sFile::getfile() const {
  const char* p = path.cstr();
  const char* sep = std::strrchr(p, '\\');
  return sFile(sep ? sep + 1 : p);
}

sFile sFile::relto(const sFile& folder) const {
  const char* f = path.cstr();
  const char* d = folder.path.cstr();
  if (!isabsolutepath(f) || !isabsolutepath(d)) return *this;
  const char *fi = f, *di = d;
  const char *fsep = f, *dsep = d;
  // Walks the common prefix, remembering the last separator shared by both paths.
  while (*fi && *di && asciiupper(*fi) == asciiupper(*di)) {
    if (issep(*fi)) {
      fsep = fi;
      dsep = di;
    }
    ++fi;
    ++di;
  }
  if (!*fi) return *this;
  // Covers a folder that ends exactly where the file has a separator. For example, folder "C:\a"
  // and file "C:\a\b.txt" give the result "b.txt".
  if (!*di && issep(*fi)) {
    fsep = fi;
    dsep = di;
  }
  // Nothing is shared past the start, as with different drives, so the path stays absolute.
  if (fsep == f) return *this;
  string r;
  for (const char* c = dsep; *c; ++c)
    if (issep(*c)) r << "..\\";
  r << (fsep + 1);
  return sFile(r);
}

}  // namespace mabo
