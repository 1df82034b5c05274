// Writes the binding prelude (mabo/kelo/std/klprelude.h) for every native the
// registration steps register, in their order: klprelude OUTPUT. A build-host
// program: it reads the same lists the registration calls are made from and
// needs nothing built for the target. Later registration steps add their
// lists here in their place.
#include <cstdio>
#include <string>
#include <vector>

#include "mabo/kelo/std/klprelude.h"

namespace {

const char* const NAMES[] = {
#define KELO_NATIVE(name, handler) name,
#include "mabo/kelo/std/klstdnames.h"
#include "mabo/kelo/std/klobjnames.h"
#undef KELO_NATIVE
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: klprelude OUTPUT\n");
    return 2;
  }
  std::vector<std::string> names(std::begin(NAMES), std::end(NAMES));
  std::string text = kelo::prelude::write(names, "; Written by scripts/prelude/klprelude.cpp from the native lists: never edit by hand.");
  FILE* f = std::fopen(argv[1], "wb");
  if (!f) {
    std::perror(argv[1]);
    return 1;
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = std::fclose(f) == 0 && ok;
  if (!ok) {
    std::perror(argv[1]);
    std::remove(argv[1]);
    return 1;
  }
  return 0;
}
