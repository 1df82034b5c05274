// The process start on Win32: the library's services, the program folder,
// the Win32 layer and one system object for the whole run, handed with the
// command line's arguments to the application's main.
#pragma once

#include <vector>

#include "mabo/aws/system.h"
#include "mabo/aww/winapi.h"
#include "mabo/com/mstring.h"

namespace aww {

// The application's entry points: prepare runs before the system object is
// made, main runs the whole program on it.
struct AppEntry {
  void (*prepare)() = nullptr;
  // Answers the process's exit status.
  int (*main)(aws::System* system, int argc, char** argv) = nullptr;
};

// Splits text in place at blanks; a quoted argument runs to its closing
// quote (the quotes are dropped, quotes inside an argument stay). argv gets
// pointers into text and a closing null entry. Blanks at the end give no
// argument.
void splitcommandline(char* text, std::vector<char*>& argv);

// The command line after the program's own name, in Windows-1250.
mabo::string commandarguments(const wchar_t* commandline);

// The whole run; an awsError leaving the application is shown in the error
// box. Answers the status the application's main answered, else 0.
int runapplication(HINSTANCE instance, HINSTANCE previous, LPSTR cmdline, int show, const AppEntry& entry);

// runapplication, with every other escaping error shown in a "Fatal error"
// box: the text of an MException, "Fatal unknown error" for the rest.
int winmain(HINSTANCE instance, HINSTANCE previous, LPSTR cmdline, int show, const AppEntry& entry);

}  // namespace aww
