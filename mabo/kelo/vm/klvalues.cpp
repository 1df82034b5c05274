/*
 * Implements the text, type name and numeric forms of the plain script values. Numbers keep a
 * double, strings keep their text, index lists keep 32-bit ints, and exceptions keep a message. A
 * number's constructor also records the vtable pointer that klNumber::is compares against.
 */
#include "mabo/kelo/vm/klvalues.h"

#include <cstdlib>
#include <cstring>

#include "mabo/com/utils.h"
#include "mabo/kelo/vm/klrt.h"

namespace kelo {

// ---- klNumber ----

klNumber::klNumber(double v, Runtime* rt) : klObject(rt, rt->numberiface), value(v) {
  // Copies the just-built object's vtable pointer into the static. Every number writes the same
  // value, so the first construction is what makes is() work.
  std::memcpy(&vtable, static_cast<const void*>(this), sizeof vtable);
}

mabo::string klNumber::tostring() { return mabo::floattostr(value); }
mabo::string klNumber::typestr() { return mabo::string("Number"); }
int32_t klNumber::toint() { return mabo::roundint(value); }
double klNumber::tofloat() { return value; }
const char* klNumber::classname() const { return "kelo::klNumber"; }

// ---- klString ----

klString::klString(const mabo::string& text, Runtime* rt) : klObject(rt, rt->stringiface), value(text) {}

mabo::string klString::tostring() { return value; }
mabo::string klString::typestr() { return mabo::string("String"); }

int32_t klString::toint() {
  long long v = std::strtoll(value.cstr(), nullptr, 10);
  // strtoll yields 0 when no leading digits exist, so "abc" gives 0, while "99999999999" clamps to
  // INT32_MAX.
  return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v);
}

// Text with no leading number gives 0.0.
double klString::tofloat() { return std::strtod(value.cstr(), nullptr); }
const char* klString::classname() const { return "kelo::klString"; }

// ---- klMultiIndex ----

klMultiIndex::klMultiIndex(Runtime* rt, const char* interfacename) : klObject(rt, interfacename) {}

mabo::string klMultiIndex::tostring() {
  mabo::TBufStringWriter<128> w;
  w << '(';
  for (int i = 0; i < ints.count(); ++i) {
    // The comma goes before every item except the first, so {1,0,2} builds "(1,0,2)".
    if (i) w << ',';
    w << mabo::inttostr(ints.items[i]);
  }
  w << ')';
  return w.getstring();
}

const char* klMultiIndex::classname() const { return "kelo::klMultiIndex"; }

// ---- klException ----

klException::klException(Runtime* rt, const char* interfacename) : klObject(rt, interfacename) {}

mabo::string klException::tostring() { return message; }
const char* klException::classname() const { return "kelo::klException"; }

}  // namespace kelo
