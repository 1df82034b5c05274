// The text classes of scripts beside klString (klvalues.h): klStringBuffer,
// the one mutable text, for building a text piece by piece, and klCharMap, a
// character translation (source characters and the target characters at the
// same positions) under which two String natives search and compare. Both
// work on bytes. The natives of String, StringBuffer and CharMap are in
// klstring.cpp (handlers declared in klstd.h).
#pragma once

#include "mabo/com/mstring.h"
#include "mabo/kelo/vm/klobj.h"

namespace kelo {

class klStringBuffer : public klObject {
 public:
  explicit klStringBuffer(Runtime* rt, const char* interfacename = "StringBuffer.instance");
  // Another reference to the current text: later changes of the buffer
  // copy first and leave it as it is.
  mabo::string tostring() override;
  const char* classname() const override;
  // Appends t: in place while the block is the buffer's own and has room,
  // the usual case of a text built piece by piece.
  void add(const mabo::string& t);

  mabo::string text;
};

class klCharMap : public klObject {
 public:
  explicit klCharMap(Runtime* rt, const char* interfacename = "CharMap.instance");
  const char* classname() const override;

  // The target character at the first position of c in the source; c
  // itself when c is not in the source or the target is too short to
  // give it one.
  char map(char c) const;
  // The position of c in the source, -1 when absent.
  int sourceindex(char c) const;

  mabo::string source;
  mabo::string target;
};

// Letters compare without case, as the system object orders texts (byte
// order when there is none): negative, 0 or positive.
int comparenocase(const char* a, const char* b);
inline int comparenocase(const mabo::string& a, const mabo::string& b) { return comparenocase(a.cstr(), b.cstr()); }

}  // namespace kelo
