// Writes the binding preludes (mabo/kelo/std/klprelude.h), one per registry,
// for every native the registration steps register, in their order:
// klprelude STANDARD GUI MUSIC. A build-host program: it reads the same
// lists the registration calls are made from and needs nothing built for the
// target. Later registration steps add their lists here in their place.
#include <cstdio>
#include <string>
#include <vector>

#include "mabo/kelo/std/klprelude.h"

namespace {

using kelo::prelude::Module;
using kelo::prelude::Section;

const char* const FIRSTLINE = "; Written by scripts/prelude/klprelude.cpp from the native lists: never edit by hand.";

Module standard() {
  Module m;
  m.name = kelo::prelude::MODULE;
  m.standard = true;
  m.names = {
#define KELO_NATIVE(name, handler) name,
#include "mabo/kelo/std/klstdnames.h"
#include "mabo/kelo/std/klobjnames.h"
#undef KELO_NATIVE
  };
  return m;
}

// "X.creator" is named by the "creator=" line of "X.instance".
void addcreator(Module& m, const std::string& creator) {
  std::string section = creator.substr(0, creator.rfind('.')) + ".instance";
  for (Section& s : m.sections)
    if (s.name == section) {
      s.creator = creator;
      return;
    }
  m.sections.push_back(Section{section, "", creator});
}

Module gui() {
  Module m;
  m.name = kelo::prelude::GUIMODULE;
  m.sections = {
#define KELO_SECTION(name, include) Section{name, include, ""},
#include "mabo/kelo/gui/klguisections.h"
#undef KELO_SECTION
  };
#define KELO_NATIVE(name, handler) m.names.push_back(name);
#define KELO_CREATOR(name, creator) addcreator(m, name);
#include "mabo/kelo/gui/klguinames.h"
#undef KELO_CREATOR
#undef KELO_NATIVE
  return m;
}

Module music() {
  Module m;
  m.name = kelo::prelude::MUSICMODULE;
  m.sections = {
#define KELO_SECTION(name, include) Section{name, include, ""},
#include "app/bind/klmusicsections.h"
#undef KELO_SECTION
  };
#define KELO_NATIVE(name, handler) m.names.push_back(name);
#include "app/notobjs/klmusicnames.h"
#undef KELO_NATIVE
  return m;
}

bool writefile(const char* path, const std::string& text) {
  FILE* f = std::fopen(path, "wb");
  if (!f) {
    std::perror(path);
    return false;
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = std::fclose(f) == 0 && ok;
  if (!ok) {
    std::perror(path);
    std::remove(path);
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: klprelude STANDARD GUI MUSIC\n");
    return 2;
  }
  const Module modules[] = {standard(), gui(), music()};
  for (int i = 0; i < 3; ++i)
    if (!writefile(argv[i + 1], kelo::prelude::write(modules[i], FIRSTLINE))) return 1;
  return 0;
}
