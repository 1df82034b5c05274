/*
 * Sets the names of Method and Interface, looks up methods in an Interface, and provides the
 * default instance creator.
 */
#include "mabo/kelo/klintf.h"

#include <cstring>

#include "mabo/com/strcom.h"
#include "mabo/kelo/klobj.h"

namespace kelo {

namespace {

// Names of methods and interfaces are read at most 255 characters long.
void copyname(char (&dst)[256], const char* src) {
  int n = mabo::safestrlen(src);
  // A null src passes a null end; a 300-character name keeps its first 255 characters.
  mabo::strcopyrange(dst, src, src ? src + (n < 255 ? n : 255) : nullptr);
}

}  // namespace

Method::Method(Runtime* rt) : nameptr(name), runtime(rt) { name[0] = 0; }

void Method::setname(const char* text) { copyname(name, text); }

Interface::Interface(Runtime* rt) : runtime(rt) { name[0] = 0; }

void Interface::setname(const char* text) { copyname(name, text); }

Method* Interface::findmethod(const char* methodname) const {
  // The first name match wins, so the table order decides which method of a name is found.
  for (Method* m : methods)
    if (mabo::strequal(m->name, methodname)) return m;
  return nullptr;
}

klObject* StdInstanceCreator::create(Runtime* rt, const char* interfacename) {
  return new klInstance(rt, interfacename);
}

}  // namespace kelo
