// Structured strings: several texts packed into one, so that a language whose
// only value is a text can hold arrays and records.
//
// Array: "#[Array]", the element count in an 8-character field, one
// 8-character field per element holding its start position in the whole
// text, then the elements one after the other ("%d", left-aligned, padded
// with spaces; a field needs at least one space, so at most 7 digits).
// Record: "#[Record]", "name:start;length." per field, '#', then the values;
// positions count from the first character after the '#'.
//
// These texts come from data, so the readers trust nothing in them: an array
// header whose fields are not digits then spaces, whose positions decrease or
// leave the text raises SAERROR, and record positions and lengths are clamped
// to the value area. No reader ever looks outside the text.
#pragma once

#include "mabo/com/arrays.h"
#include "mabo/com/mstring.h"
#include "mabo/com/varlist.h"
#include "mabo/com/xerror.h"

namespace mabo {

class SAERROR : public MException {
 public:
  explicit SAERROR(const string& amessage) : message(amessage) {}
  string getmessage() const override { return message; }

  string message;
};

bool isarray(const string& text);
// SAERROR "<text> neni SA pole" when the text lacks the array tag.
void checkarray(const string& text);
// The element count, after checking the whole header.
int arraycount(const string& text);
// Element index, after checking the whole header (so a walk over every
// element by index is quadratic: splitarray reads them all at once).
// SAERROR "Index SA %d mimo hranice 0..count-1" when index is outside.
string arrayitem(const string& text, int index);
// Replaces the list by the elements, after checking the whole header.
void splitarray(const string& text, Strings& list);
// SAERROR "#[Array] too large" when the count or a position would need 8 or
// more digits.
string makearray(const Strings& list);

// The first field of that name; "" when there is none or text is no record.
// Only the entries up to that field are read; its own entry without ';'
// raises gram::AnalError "%c expected".
string recordfield(const string& text, const string& name);
// Sets one list record per field, in order; a text that is no record leaves
// the list as it is. An entry without ';' or '.' raises gram::AnalError.
void readrecord(const string& text, VarList& list);
string makerecord(const VarList& list);
// The record with the field replaced, or appended when it is new.
string setrecordfield(const string& text, const string& name, const string& value);

}  // namespace mabo
