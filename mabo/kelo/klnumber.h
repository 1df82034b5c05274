// The natives of the classes Number and Math (handlers declared in klstd.h)
// and the one pseudo-random generator both rand natives draw from. The
// generator is the project's own, so the 32- and 64-bit programs and every
// C library give the same 15-bit sequence.
#pragma once

#include <cstdint>

namespace kelo {

// The next draw, 0..32767: a linear congruential generator whose state
// starts at 1 and is never reseeded by a script.
int32_t nextrandom();
// Sets the state (tests pin the sequence with it).
void seedrandom(uint32_t seed);

}  // namespace kelo
