/*
 * Gives the platform object its fallback behaviour: information, warnings and errors are printed
 * to standard output, questions and dialogs return fixed answers, and file listings come back
 * empty. Set-up functions registered with addsetup run once, when the first MSystem is
 * constructed; that constructor also routes messagecallback to systemmessage. systemmessage and
 * showexception reach the user through systemobject, and only when it is set. StdMemBlock backs
 * newmemblock with a malloc'd buffer guarded by a lock count.
 */
#include "mabo/com/msystem.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "mabo/com/utils.h"

#ifdef _WIN32
#include <direct.h>

#include "mabo/com/cp1250.h"
#endif

namespace mabo {

namespace {
const char* const UNIT = "msystem";

struct SetupList {
  MSystem::SetupFn fns[32];
  int count = 0;
  bool ran = false;
};

// A function-local static is built on first use, so units may register set-ups from their own
// static initialisers, whatever order the statics are built in.
SetupList& setups() {
  static SetupList list;
  return list;
}

// ran is set before any call, so a set-up that constructs another MSystem does not run the list a
// second time.
void runsetups() {
  SetupList& l = setups();
  if (l.ran) return;
  l.ran = true;
  for (int i = 0; i < l.count; ++i) l.fns[i]();
}
}  // namespace

MSystem* MSystem::systemobject = nullptr;

void MSystem::addsetup(SetupFn fn) {
  SetupList& l = setups();
  for (int i = 0; i < l.count; ++i)
    if (l.fns[i] == fn) return;
  // Duplicates were skipped above, so the limit counts distinct functions.
  if (l.count >= 32) raiseassert(UNIT, "MSystem::addsetup", 20, "count<32");
  l.fns[l.count++] = fn;
  // Registered after the first system object: run it now, once.
  if (l.ran) fn();
}

MSystem::MSystem() {
  messagecallback = systemmessage;
  runsetups();
}

MSystem::~MSystem() {
  if (systemobject == this) systemobject = nullptr;
}

void MSystem::showinfo(string text) { std::printf("%s\n", text.cstr()); }
void MSystem::showerror(string text) { std::printf("%s\n", text.cstr()); }
void MSystem::showwarning(string text) { std::printf("%s\n", text.cstr()); }
string MSystem::querytext(string, string deflt) { return deflt; }
bool MSystem::openfiledialog(string, const char*, string&) { return false; }
bool MSystem::savefiledialog(string, const char*, string&) { return false; }
int MSystem::spare1() { return 0; }
bool MSystem::askyesno(string) { return false; }
int MSystem::askyesnocancel(string) { return 2; }
bool MSystem::askretry(string) { return false; }
bool MSystem::askok(string) { return true; }
void MSystem::spare2(string) {}
void MSystem::spare3() {}
string MSystem::listfiles(const char*) { return string(""); }
string MSystem::listfolders(const char*) { return string(""); }
void MSystem::findfiles(const char*, TCntVec<FileRec>&) {}
bool MSystem::copyfile(const char*, const char*) { return false; }

// False for a null or empty path, and whenever the platform call fails, an existing directory
// included.
bool MSystem::makedirectory(const char* path) {
  if (!path || !*path) return false;
#ifdef _WIN32
  return _wmkdir(cp1250towide(path).c_str()) == 0;
#else
  return mkdir(nativepath(path).cstr(), 0777) == 0;
#endif
}

void MSystem::makeupper(char* text) {
  for (; text && *text; ++text) *text = asciiupper(*text);
}

void MSystem::makelower(char* text) {
  for (; text && *text; ++text) *text = asciilower(*text);
}

int MSystem::compare(const char* a, const char* b) { return std::strcmp(a ? a : "", b ? b : ""); }

// Compares byte by byte after ASCII upper-casing, as unsigned values, until a difference or the
// shared terminator; null counts as empty. For a="abc" and b="ABD" the third pair gives 'C'-'D',
// so -1.
int MSystem::comparenocase(const char* a, const char* b) {
  if (!a) a = "";
  if (!b) b = "";
  for (;; ++a, ++b) {
    unsigned char ca = (unsigned char)asciiupper(*a), cb = (unsigned char)asciiupper(*b);
    if (ca != cb || !ca) return int(ca) - int(cb);
  }
}

MMemBlock* MSystem::newmemblock(int size) { return new StdMemBlock(size); }

int MSystem::spare4(int, string) { return 0; }

void systemmessage(const char* text) {
  if (MSystem::systemobject) MSystem::systemobject->showerror(string(text));
}

void showexception(const MException& e) {
  errwrite(e.getmessage().cstr());
  if (MSystem::systemobject) MSystem::systemobject->showerror(e.getmessage());
}

// A negative size becomes 0, and at least one byte is allocated so that ptr is non-null even for
// size 0; a failed allocation raises only when n is at least 1.
StdMemBlock::StdMemBlock(int n) : ptr(nullptr), size(n < 0 ? 0 : n) {
  ptr = std::malloc(size ? size_t(size) : 1);
  if (!ptr && n >= 1) raiseassert(UNIT, "StdMemBlock::StdMemBlock", 26, "ptr", &typeid(*this));
}

void* StdMemBlock::lock() {
  ++lockcnt;
  return ptr;
}

void StdMemBlock::unlock() {
  --lockcnt;
  if (!(lockcnt >= 0)) {
    lockcnt = 0;
    raiseassert(UNIT, "StdMemBlock::unlock", 32, "lockcnt>=0", &typeid(*this));
  }
}

// Refused while locked, because realloc may move the buffer that lock handed out.
void StdMemBlock::resize(int n) {
  if (!(lockcnt == 0)) raiseassert(UNIT, "StdMemBlock::resize", 38, "lockcnt==0", &typeid(*this));
  if (n < 0) n = 0;
  void* p = std::realloc(ptr, n ? size_t(n) : 1);
  if (!p && n >= 1) raiseassert(UNIT, "StdMemBlock::resize", 39, "ptr", &typeid(*this));
  ptr = p;
  size = n;
}

StdMemBlock::~StdMemBlock() { std::free(ptr); }

MMemBlock* StdMemBlock::clone() {
  StdMemBlock* b = new StdMemBlock(size);
  if (size) std::memcpy(b->ptr, ptr, size_t(size));
  return b;
}

}  // namespace mabo
