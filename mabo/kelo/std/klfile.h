// Script files: klFile is a file or folder path (an sFile, so '/' reads as
// '\' and a trailing separator goes) with the operations scripts find and
// handle files with: testing what a path names, listing by wildcard,
// composing paths, creating folders, copying, renaming and reading text.
// It holds only the path; every operation reaches the file system when it
// is called, through the system object's listing, folder creation and
// copying. Operations that change the file system report nothing: a script
// checks with isFile or isDirectory.
#pragma once

#include "mabo/com/mstring.h"
#include "mabo/com/sfile.h"
#include "mabo/kelo/vm/klobj.h"

namespace kelo {

class klArray;

class klFile : public klObject {
 public:
  klFile(const mabo::string& path, Runtime* rt, const char* interfacename = "File.instance");
  // The path.
  mabo::string tostring() override;
  const char* classname() const override;

  bool isfile() const;
  // Bare names of the entries the path joined with the pattern matches.
  klArray* listfiles(const mabo::string& pattern) const;
  // Creates the folder and its missing parents, outermost first.
  void mkdirs() const;
  void copyto(const mabo::string& target) const;
  void renameto(const mabo::string& target) const;

  mabo::sFile path;
};

klFile* makefile(const mabo::string& path, Runtime* rt);
// The File of the runtime's base directory.
klFile* makerootfile(Runtime* rt);
// True when the listing of the path gives a folder first.
bool isdirectory(const mabo::string& path);
// The entries the pattern matches, each as the pattern's folder part joined
// with the name.
klArray* listpattern(const mabo::string& pattern, Runtime* rt);

}  // namespace kelo
