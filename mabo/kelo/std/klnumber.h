// The natives of the classes Number and Math (handlers declared in klstd.h)
// and the one pseudo-random generator both rand natives draw from. The
// generator is the project's own, so the 32- and 64-bit programs and every
// C library give the same 15-bit sequence.
#pragma once

#include <cstdint>

#include "mabo/kelo/vm/klint.h"

namespace kelo {

// A call instruction whose first method of the name is one of the built-in
// binary operators of numbers: the operator, or 0 for any other handler.
int numberoperator(NativeHandler handler);
// Runs that operator when "this" and the one argument are plain numbers and
// returns true; the result, errors and releases are the native's own, but a
// numeric result goes into the interpreter's resultinto when it is set.
// False (nothing changed) for other operands: the call takes the general way.
bool callnumberoperator(int op, Interpreter* ip);

// The next draw, 0..32767: a linear congruential generator whose state
// starts at 1 and is never reseeded by a script.
int32_t nextrandom();
// Sets the state (tests pin the sequence with it).
void seedrandom(uint32_t seed);

}  // namespace kelo
