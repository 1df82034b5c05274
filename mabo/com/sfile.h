// sFile: a normalised, backslash-separated file path.
#pragma once

#include "mabo/com/mstring.h"

namespace mabo {

bool isabsolutepath(const char* path);

class sFile {
 public:
  sFile() = default;
  sFile(const char* text) { setpath(text); }      // NOLINT: paths convert from texts
  sFile(const string& text) { setpath(text.cstr()); }  // NOLINT
  sFile& operator=(const char* text) {
    setpath(text);
    return *this;
  }

  void setpath(const char* text);
  const char* cstr() const { return path.cstr(); }
  const char* getcstr() const { return path.cstr(); }
  string getpath() const { return path; }
  bool isempty() const { return path.isempty(); }
  bool isabsolute() const { return isabsolutepath(path.cstr()); }

  sFile& append(const char* part);
  sFile join(const char* part) const;
  sFile join(const string& part) const { return join(part.cstr()); }

  int extpos() const;
  string getext() const;
  sFile& setext(const char* ext);
  sFile withext(const char* ext) const;
  bool hasext(const char* ext) const;

  sFile getdirectory() const;
  sFile& cuttodirectory();
  sFile getfile() const;
  sFile relto(const sFile& folder) const;

 private:
  string path;
};

// The folder of the executable; set once by the process start.
extern sFile programfolder;

}  // namespace mabo
