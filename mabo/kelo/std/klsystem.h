// The services the system object gives scripts beyond its globals: a clock
// and the execution of an operating-system command, the same in both builds.
// The System natives themselves (arrays from argument lists, the call stack
// and state of the running interpreter, globals by computed name, the
// callables) are in klsystem.cpp, with the script class Exception's
// constructor.
#pragma once

#include "mabo/com/mstring.h"

namespace kelo {

// Seconds since the program started, to the millisecond, from a steady
// clock: wall-clock time, never CPU time.
double programclock();

// Runs the text as a command of the system's shell and waits for it: the
// command's exit status (on Windows the process exit code), 128 + the
// signal number when a signal ended it, -1 when no shell could run it.
int runcommand(const mabo::string& text);

}  // namespace kelo
