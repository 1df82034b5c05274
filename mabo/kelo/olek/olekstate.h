// The script compiler's process-wide state: the module being compiled, its
// text and the lexer's position in it, and the counter that numbers inline
// methods, try-finally labels and the code writer's labels. One compilation
// runs at a time; the compiler is not re-entrant.
#pragma once

#include <cstdint>

#include "mabo/com/mstring.h"

namespace kelo {

struct CompileState {
  // Name from the module header; empty until the header node is built and
  // for a module without header. Inline methods are named after it.
  mabo::string modulename;
  // The last number handed out by uniquenumber (0: none yet).
  int32_t unique = 0;
  // The whole module text; the lexer reads it in place.
  mabo::string text;
  // Next unread character of text; a parse error is reported at its offset.
  const char* cursor = nullptr;
};

extern CompileState compilestate;

// A new compilation of text: empty module name, counter at 0, the cursor at
// the first character.
void startcompilation(const mabo::string& text);
// The next number of this compilation: 1 first, never reused.
int uniquenumber();
// Offset of the cursor in the module text (0 when no text is set).
int cursoroffset();
// A syntax error at the cursor: CommonParseError with the message, the
// module text, the cursor offset and an empty file name.
[[noreturn]] void parseerror(const char* msg);
// Any other failure of the compilation: MError with the message.
[[noreturn]] void compilefailed(const char* msg);

}  // namespace kelo
