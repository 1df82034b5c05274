#include "mabo/com/stdsystem.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "mabo/com/cp1250.h"
#include "mabo/com/langman.h"
#include "mabo/com/sfile.h"
#include "mabo/com/utils.h"

namespace fs = std::filesystem;

namespace mabo {

bool wildcardmatch(const char* mask, const char* name) {
  if (std::strcmp(mask, "*.*") == 0) return true;
  // Iterative match with one backtrack point for the last '*'.
  const char *m = mask, *n = name, *star = nullptr, *resume = nullptr;
  while (*n) {
    if (*m == '*') {
      star = m++;
      resume = n;
    } else if (*m == '?' || (*m && asciiupper(*m) == asciiupper(*n))) {
      ++m;
      ++n;
    } else if (star) {
      m = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (*m == '*') ++m;
  // "name.*" also matches "name": a trailing ".*" may match nothing.
  if (m[0] == '.' && m[1] == '*' && !m[2]) return true;
  return !*m;
}

namespace {

struct Entry {
  string name;
  bool isdir;
};

// Name order without regard to case; names equal so (possible here, not on
// Windows) by their bytes, so the order is always the same.
bool namebefore(const Entry& a, const Entry& b) {
  const char *p = a.name.cstr(), *q = b.name.cstr();
  while (*p && asciiupper(*p) == asciiupper(*q)) ++p, ++q;
  unsigned char x = (unsigned char)asciiupper(*p), y = (unsigned char)asciiupper(*q);
  return x != y ? x < y : std::strcmp(a.name.cstr(), b.name.cstr()) < 0;
}

// Splits a pattern into its folder and its mask and lists the matches,
// "." and ".." first when the mask takes them, the others by name without
// regard to case (as Windows lists them), whatever order the file system
// keeps: which file wins a duplicate repository key must not depend on it.
template <class Fn>
void listmatches(const char* pattern, Fn fn) {
  sFile p(pattern ? pattern : "");
  const char* text = p.cstr();
  const char* sep = std::strrchr(text, '\\');
  string mask(sep ? sep + 1 : text);
  string dir = sep ? string(text, int(sep - text)) : string(".");
  if (sep == text) dir = string("\\");
  string native = nativepath(dir.cstr());
  if (native.isempty()) native = string(".");
  std::error_code ec;
  fs::directory_iterator it(fspath(native.cstr()), ec);
  if (ec) return;
  for (const char* dot : {".", ".."})
    if (wildcardmatch(mask.cstr(), dot)) fn(Entry{string(dot), true});
  std::vector<Entry> found;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    string name = fsname(it->path().filename());
    if (!wildcardmatch(mask.cstr(), name.cstr())) continue;
    std::error_code e2;
    found.push_back(Entry{name, it->is_directory(e2)});
  }
  std::sort(found.begin(), found.end(), namebefore);
  for (const Entry& e : found) fn(e);
}

}  // namespace

string StdSystem::listfiles(const char* pattern) {
  string r("");
  listmatches(pattern, [&](const Entry& e) { r << e.name << ";"; });
  return r;
}

string StdSystem::listfolders(const char* pattern) {
  string r("");
  listmatches(pattern, [&](const Entry& e) {
    if (e.isdir) r << e.name << ";";
  });
  return r;
}

void StdSystem::findfiles(const char* pattern, TCntVec<FileRec>& list) {
  listmatches(pattern, [&](const Entry& e) {
    if (e.name == "." || e.name == "..") return;
    FileRec rec;
    std::memset(&rec, 0, sizeof rec);
    std::strncpy(rec.name, e.name.cstr(), sizeof rec.name - 1);
    rec.isdir = e.isdir ? 1 : 0;
    rec.reserved = 0;
    list.add(rec);
  });
}

bool StdSystem::copyfile(const char* source, const char* target) {
  // Copied by hand: the library's copy_file misjudges an existing target as
  // the source itself on some Windows runtimes.
  if (!source || !target) return false;
  FILE* in = mfopen(source, "rb");
  if (!in) return false;
  SafeFile out;
  bool ok = out.open(target, "wb");
  char buf[65536];
  while (ok) {
    size_t n = std::fread(buf, 1, sizeof buf, in);
    if (n && !out.write(buf, n)) ok = false;
    if (n < sizeof buf) {
      if (std::ferror(in)) ok = false;
      break;
    }
  }
  std::fclose(in);
  return ok && out.commit();
}

void startsystem(MSystem* sys, const char* argv0) {
  MSystem::systemobject = sys;
  messagecallback = systemmessage;
  std::error_code ec;
  fs::path exe = fs::absolute(fs::path(argv0 ? argv0 : ""), ec);
  sFile f(exe.string().c_str());
  f.cuttodirectory();
  programfolder = f;
  // The options file's language is loaded into it (System::setoptionfile).
  LanguageManager::init();
}

}  // namespace mabo
