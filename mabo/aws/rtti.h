// Record reflection: named record types with a byte size and an ordered list
// of field descriptions, through which the script layer reads event records
// field by field. Classes are told apart by address; names are for scripts
// and diagnostics.
#pragma once

#include <cstdint>

#include "mabo/com/arrays.h"

namespace rtti {

class Class;

// Names of classes, fields and component properties live in 32-character
// fields.
enum { NAMESIZE = 32 };

// Copies a name (null reads as "") into such a field; a longer one is
// refused with XAssertionFailed located at unit, func and line.
void copyname(char (&dst)[NAMESIZE], const char* src, const char* unit, const char* func, int line);

// What rtti::Class::maketype hands to rtti::Class::addfield.
struct FldType {
  int32_t count;  // 0 a single value, n > 0 an array of n elements
  Class* type;
};

struct FldDef {
  int32_t count;
  Class* type;
  int32_t offset;  // byte offset inside the record
  int32_t flags;   // FLD_RESULT: copied back into the record after the handler ran
  char name[NAMESIZE];

  bool hasname(const char* n) const;
  bool isvalueof(const Class* c) const { return count == 0 && type == c; }
  bool isarrayof(const Class* c) const { return count > 0 && type == c; }
};

enum { FLD_RESULT = 1 };

class Class {
 public:
  char name[NAMESIZE] = {};
  int32_t size = 0;
  mabo::TCntVec<FldDef> fields;

  Class() = default;
  Class(const Class&) = delete;
  Class& operator=(const Class&) = delete;

  // Names longer than 31 characters are refused with XAssertionFailed.
  void define(const char* name, int size);
  template <class T>
  void define(const char* n) {
    define(n, int(sizeof(T)));
  }
  FldType maketype(int count) { return FldType{count, this}; }
  void addfield(const char* name, int offset, FldType type);
  void addfield(const char* name, int offset, Class* type, int count = 0) { addfield(name, offset, FldType{count, type}); }
  // The first field of that exact name, null when none; valid until the next addfield.
  FldDef* findfield(const char* name);
  void setflags(const char* name, int flags);
};

// The basic classes; registered once, when the first system object is made.
extern Class intclass;
extern Class charclass;
extern Class floatclass;
extern Class doubleclass;
extern Class stringclass;
extern Class constptrcharclass;

// Registers the basic classes; later calls do nothing.
void initbasictypes();

}  // namespace rtti
