// The plain values natives hand back: klNumber (one double), klString (one
// text), klMultiIndex (a list of ints) and klException (the text of a script
// error). All are leaves for the collector: they hold no script object. Numbers and strings never change
// after construction; their natives come with the standard classes.
#pragma once

#include <cstdint>
#include <cstring>

#include "mabo/com/arrays.h"
#include "mabo/com/mstring.h"
#include "mabo/kelo/vm/klobj.h"
#include "mabo/kelo/vm/klpool.h"

namespace kelo {

class klNumber final : public klObject {
 public:
  klNumber(double v, Runtime* rt);
  KELO_POOLED(klNumber)
  // Exactly a klNumber (o not null): the class is final, so every number
  // and nothing else has its vtable pointer. One compare where typeid
  // takes three loads; false while no number was ever made.
  static bool is(const klObject* o) {
    const void* v;
    std::memcpy(&v, static_cast<const void*>(o), sizeof v);
    return v == vtable;
  }
  // floattostr: fixed notation, at most six decimals ("3", "2.5", "0").
  mabo::string tostring() override;
  mabo::string typestr() override;
  int32_t toint() override;  // roundint
  double tofloat() override;
  const char* classname() const override;

  // Never changes while anything but one variable (of a frame, an instance
  // or the globals), or one entry of a Store that a native fills per item,
  // holds the number: an operator's result or the next index may be
  // written over it then.
  double value;

 private:
  static inline const void* vtable = nullptr;  // noted by the constructor
};

class klString : public klObject {
 public:
  klString(const mabo::string& text, Runtime* rt);
  // Another reference to the same characters.
  mabo::string getvalue() const { return value; }
  mabo::string tostring() override;
  mabo::string typestr() override;
  // The leading decimal integer as atol reads it; beyond the 32-bit range it
  // is held at the bounds, as the Windows C library does, in every build.
  int32_t toint() override;
  double tofloat() override;  // strtod
  const char* classname() const override;

  const mabo::string value;
};

class klHasItems;

class klMultiIndex : public klObject {
 public:
  explicit klMultiIndex(Runtime* rt, const char* interfacename = "MultiIndex.instance");
  // The integer value (toint) of every item of array, in order; none when
  // array is null. Defined with the MultiIndex natives, beside the item lists.
  klMultiIndex(klHasItems* array, Runtime* rt, const char* interfacename = "MultiIndex.instance");
  // "(1,0,2)"; "()" when empty.
  mabo::string tostring() override;
  const char* classname() const override;

  mabo::TCntVec<int32_t> ints;
};

// What a script exception carries: its message, which is also its text.
class klException : public klObject {
 public:
  explicit klException(Runtime* rt, const char* interfacename = "Exception.instance");
  void setmessage(const mabo::string& text) { message = text; }
  mabo::string tostring() override;
  const char* classname() const override;

  mabo::string message;
};

}  // namespace kelo
