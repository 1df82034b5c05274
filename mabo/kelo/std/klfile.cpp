// klFile and the File natives.
#include "mabo/kelo/std/klfile.h"

#include <cstdio>
#include <vector>

#include "mabo/com/arrays.h"
#include "mabo/com/cp1250.h"
#include "mabo/com/msystem.h"
#include "mabo/com/utils.h"
#include "mabo/kelo/std/klarray.h"
#include "mabo/kelo/std/klstd.h"
#include "mabo/kelo/vm/klint.h"
#include "mabo/kelo/vm/klrt.h"

namespace kelo {

namespace {

// A failed listing leaves the list empty.
void listentries(const char* pattern, mabo::TCntVec<mabo::FileRec>& list) {
  // Without a system object nothing is listed, and the list keeps what it had, which is empty for
  // every caller here.
  if (mabo::MSystem::systemobject) mabo::MSystem::systemobject->findfiles(pattern, list);
}

// The first entry of the path's own listing: 1 a folder, 0 a file, -1 none.
int firstentry(const char* path) {
  // The path itself serves as the pattern. A path naming nothing gives -1, so isfile and
  // isdirectory both answer false.
  mabo::TCntVec<mabo::FileRec> list;
  listentries(path, list);
  if (list.count() == 0) return -1;
  return list[0].isdir ? 1 : 0;
}

// One String per entry: the name with prefix joined before it.
klArray* listing(const char* pattern, const mabo::sFile* prefix, Runtime* rt) {
  mabo::TCntVec<mabo::FileRec> list;
  listentries(pattern, list);
  // listpattern passes the pattern's own folder, so entries come back as paths. listfiles passes
  // none, so entries come back as bare names, in listing order.
  return makearray(rt, list.count(), [&](int i) {
    return makestring(prefix ? prefix->join(list[i].name).getpath() : mabo::string(list[i].name), rt);
  });
}

// Without a system object no folder is made; no outcome comes back either way.
void makedirectory(const char* path) {
  if (mabo::MSystem::systemobject) mabo::MSystem::systemobject->makedirectory(path);
}

}  // namespace

klFile::klFile(const mabo::string& p, Runtime* rt, const char* interfacename) : klObject(rt, interfacename), path(p) {}

mabo::string klFile::tostring() { return path.getpath(); }

const char* klFile::classname() const { return "kelo::klFile"; }

// Only an entry that is not a folder counts, so a missing path is not a file.
bool klFile::isfile() const { return firstentry(path.cstr()) == 0; }

bool isdirectory(const mabo::string& path) { return firstentry(path.cstr()) == 1; }

klArray* klFile::listfiles(const mabo::string& pattern) const {
  return listing(path.join(pattern).cstr(), nullptr, runtime);
}

klArray* listpattern(const mabo::string& pattern, Runtime* rt) {
  mabo::sFile folder = mabo::sFile(pattern).getdirectory();
  return listing(pattern.cstr(), &folder, rt);
}

void klFile::mkdirs() const {
  // Walks from the path up through its parents until the path is empty, keeping each level that is
  // not a folder. For a/b/c with only a present, this keeps a/b/c and then a/b.
  std::vector<mabo::string> missing;
  for (mabo::sFile p = path; !p.isempty(); p = p.getdirectory())
    if (!isdirectory(p.getpath())) missing.push_back(p.getpath());
  // Made in reverse, outermost first, so each folder's parent exists by the time it is made: a/b,
  // then a/b/c.
  for (int i = int(missing.size()) - 1; i >= 0; --i) makedirectory(missing[i].cstr());
}

void klFile::copyto(const mabo::string& target) const {
  // Nothing is copied without a system object, and the copy's outcome is not passed back.
  if (mabo::MSystem::systemobject) mabo::MSystem::systemobject->copyfile(path.cstr(), target.cstr());
}

void klFile::renameto(const mabo::string& target) const {
#ifdef _WIN32
  // Windows-1250 names, whatever the machine's code page.
  _wrename(mabo::cp1250towide(path.cstr()).c_str(), mabo::cp1250towide(target.cstr()).c_str());
#else
  std::rename(mabo::nativepath(path.cstr()).cstr(), mabo::nativepath(target.cstr()).cstr());
#endif
}

klFile* makefile(const mabo::string& path, Runtime* rt) { return new klFile(path, rt); }

// The runtime's base folder, as File.root gives it.
klFile* makerootfile(Runtime* rt) { return makefile(rt->basedir, rt); }

namespace {

klFile* thisfile(Interpreter* ip, int argc) { return static_cast<klFile*>(ip->getthis(argc)); }

using nativeresult::result;

// A new File from this file's path.
template <class F>
bool derived(Interpreter* ip, int argc, F f) {
  klObject** a = acceptnative<klFile>(ip, argc);
  if (!a) return false;
  // f gets this file's path, and the path it returns names the new File; this file is not changed.
  return result(ip, argc, makefile(f(thisfile(ip, argc)->path).getpath(), ip->runtime));
}

// A new File from this file's path and the argument's text.
template <class F>
bool derivedwith(Interpreter* ip, int argc, F f) {
  klObject** a = acceptnative<klFile, AnyArg>(ip, argc);
  if (!a) return false;
  // The argument may be any object: its text is used.
  return result(ip, argc, makefile(f(thisfile(ip, argc)->path, a[0]->tostring()).getpath(), ip->runtime));
}

// Changes the file system with the argument's text; null whatever happened.
template <class F>
bool action(Interpreter* ip, int argc, F f) {
  klObject** a = acceptnative<klFile, AnyArg>(ip, argc);
  if (!a) return false;
  f(thisfile(ip, argc), a[0]->tostring());
  return result(ip, argc, makenull(ip->runtime));
}

}  // namespace

namespace natives {

bool File_isFile(Interpreter* ip, int argc) {
  if (!acceptnative<klFile>(ip, argc)) return false;
  return result(ip, argc, makebool(thisfile(ip, argc)->isfile(), ip->runtime));
}

bool File_isDirectory(Interpreter* ip, int argc) {
  if (!acceptnative<klFile>(ip, argc)) return false;
  return result(ip, argc, makebool(isdirectory(thisfile(ip, argc)->path.getpath()), ip->runtime));
}

bool File_op_div(Interpreter* ip, int argc) {
  // file / text gives the path joined with the text.
  return derivedwith(ip, argc, [](const mabo::sFile& p, const mabo::string& t) { return p.join(t); });
}

bool File_listFiles(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klFile, AnyArg>(ip, argc);
  if (!a) return false;
  return result(ip, argc, thisfile(ip, argc)->listfiles(a[0]->tostring()));
}

bool File_get_root(Interpreter* ip, int argc) {
  // No this: called on File itself, not on a file.
  if (!acceptnative<NoThis>(ip, argc)) return false;
  return result(ip, argc, makerootfile(ip->runtime));
}

bool File_list(Interpreter* ip, int argc) {
  klObject** a = acceptnative<NoThis, AnyArg>(ip, argc);
  if (!a) return false;
  return result(ip, argc, listpattern(a[0]->tostring(), ip->runtime));
}

bool File_mkdir(Interpreter* ip, int argc) {
  if (!acceptnative<klFile>(ip, argc)) return false;
  // Only the last level is made; mkdirs also makes the missing parents.
  makedirectory(thisfile(ip, argc)->path.cstr());
  return result(ip, argc, makenull(ip->runtime));
}

bool File_mkdirs(Interpreter* ip, int argc) {
  if (!acceptnative<klFile>(ip, argc)) return false;
  thisfile(ip, argc)->mkdirs();
  return result(ip, argc, makenull(ip->runtime));
}

bool File_relTo(Interpreter* ip, int argc) {
  // The argument's text is read as a path, and this path is taken relative to it.
  return derivedwith(ip, argc, [](const mabo::sFile& p, const mabo::string& t) { return p.relto(mabo::sFile(t)); });
}

bool File_getDirectory(Interpreter* ip, int argc) {
  return derived(ip, argc, [](const mabo::sFile& p) { return p.getdirectory(); });
}

bool File_getFile(Interpreter* ip, int argc) {
  return derived(ip, argc, [](const mabo::sFile& p) { return p.getfile(); });
}

bool File_op_mod(Interpreter* ip, int argc) {
  return derivedwith(ip, argc, [](const mabo::sFile& p, const mabo::string& t) { return p.withext(t.cstr()); });
}

bool File_load(Interpreter* ip, int argc) {
  if (!acceptnative<klFile>(ip, argc)) return false;
  // The file's contents as one String, read with mode "r".
  return result(ip, argc, makestring(mabo::readfile(thisfile(ip, argc)->path.cstr(), "r"), ip->runtime));
}

bool File_copyTo(Interpreter* ip, int argc) {
  return action(ip, argc, [](klFile* f, const mabo::string& t) { f->copyto(t); });
}

bool File_renameTo(Interpreter* ip, int argc) {
  return action(ip, argc, [](klFile* f, const mabo::string& t) { f->renameto(t); });
}

bool File_hasExt(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klFile, AnyArg>(ip, argc);
  if (!a) return false;
  return result(ip, argc, makebool(thisfile(ip, argc)->path.hasext(a[0]->tostring().cstr()), ip->runtime));
}

bool File_op_new(Interpreter* ip, int argc) {
  // No this: File's constructor. Any argument's text becomes the path as given.
  klObject** a = acceptnative<NoThis, AnyArg>(ip, argc);
  if (!a) return false;
  return result(ip, argc, makefile(a[0]->tostring(), ip->runtime));
}

}  // namespace natives

}  // namespace kelo
