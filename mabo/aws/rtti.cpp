/*
 * Stores named record classes with a byte size and an ordered field list. copyname guards every
 * fixed 32-byte name field, define sets a class's name and size, and addfield appends field
 * descriptions in call order. findfield finds a field by a linear first-match search. The six
 * basic classes are globals that stay empty until the setup hook registered at static
 * initialisation runs initbasictypes.
 */
#include "mabo/aws/rtti.h"

#include <cstring>

#include "mabo/com/msystem.h"
#include "mabo/com/utils.h"

namespace rtti {

namespace {
const char* const UNIT = "rtti";
}  // namespace

void copyname(char (&dst)[NAMESIZE], const char* src, const char* unit, const char* func, int line) {
  if (!src) src = "";
  // The terminator needs the last byte, so a 31-character name fits and a 32-character one is
  // refused.
  if (std::strlen(src) >= NAMESIZE)
    mabo::raiseerrormsg<mabo::XAssertionFailed>(
        unit, func, line, mabo::fmtstr("name longer than %d characters: %s", NAMESIZE - 1, src).cstr());
  std::strcpy(dst, src);
}

bool FldDef::hasname(const char* n) const { return mabo::strequal(name, n); }

void Class::define(const char* n, int sz) {
  copyname(name, n, UNIT, "rtti::Class::define", 30);
  size = sz;
}

void Class::addfield(const char* n, int offset, FldType type) {
  FldDef def;
  // Zeroes the whole record, so the name bytes past the terminator are defined.
  std::memset(&def, 0, sizeof def);
  copyname(def.name, n, UNIT, "rtti::Class::addfield", 40);
  def.count = type.count;
  def.type = type.type;
  def.offset = offset;
  def.flags = 0;
  fields.add(def);
}

FldDef* Class::findfield(const char* n) {
  for (FldDef& f : fields)
    if (f.hasname(n)) return &f;
  return nullptr;
}

void Class::setflags(const char* n, int flags) {
  // An unknown name is silently ignored.
  if (FldDef* f = findfield(n)) f->flags = flags;
}

Class intclass;
Class charclass;
Class floatclass;
Class doubleclass;
Class stringclass;
Class constptrcharclass;

void initbasictypes() {
  // The static flag makes every later call return at once.
  static bool done = false;
  if (done) return;
  done = true;
  intclass.define<int32_t>("int");
  // Never looked up by name; named for diagnostics.
  charclass.define<char>("char");
  floatclass.define<float>("float");
  doubleclass.define<double>("double");
  stringclass.define<mabo::string>("string");
  constptrcharclass.define<const char*>("constptrchar");
}

namespace {
// The first system object runs the registration (after the classes above exist).
const bool basicregistered = (mabo::MSystem::addsetup(initbasictypes), true);
}  // namespace

}  // namespace rtti
