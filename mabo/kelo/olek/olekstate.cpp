/*
 * Holds the state of the single running compilation and turns failures into exceptions:
 * startcompilation resets the name, counter and cursor, and parseerror reports the error at the
 * cursor's offset.
 */
#include "mabo/kelo/olek/olekstate.h"

#include "mabo/com/xerror.h"

using mabo::string;

namespace kelo {

CompileState compilestate;

void startcompilation(const string& text) {
  compilestate.modulename = string();
  compilestate.unique = 0;
  compilestate.text = text;
  // The cursor points into the stored copy, which the lexer reads in place.
  compilestate.cursor = compilestate.text.cstr();
}

int uniquenumber() { return ++compilestate.unique; }

int cursoroffset() {
  const char* start = compilestate.text.cstr();
  // A cursor that is null or lies outside the text reports offset 0.
  if (!compilestate.cursor || compilestate.cursor < start || compilestate.cursor > start + compilestate.text.length())
    return 0;
  return int(compilestate.cursor - start);
}

void parseerror(const char* msg) {
  mabo::CommonParseError e;
  e.set(compilestate.text, msg, cursoroffset(), string());
  throw e;
}

void compilefailed(const char* msg) { throw mabo::MError(msg); }

}  // namespace kelo
