// The process console on Win32. The program is a window application and has
// no console at start: the first print or read opens one, close gives it
// back, and the next use opens a new one. Reads block the thread; no window
// message is handled while the user types. On a console window the text
// crosses through Windows-1250 to the wide console calls; a redirected
// handle gets and gives the bytes as they are.
#pragma once

#include "mabo/aws/system.h"
#include "mabo/aww/winapi.h"

namespace aww {

class awwSystem;

class awwStdConsole : public aws::Console {
 public:
  explicit awwStdConsole(awwSystem* system);
  ~awwStdConsole() override = default;

  // No line end is added.
  void print(const mabo::string& text) override;
  // One read of at most 4095 characters, without the trailing codes 1 to
  // 32 (the line end among them); "" when the read fails.
  mabo::string readln() override;
  // Waits for the user to enter a line.
  void wait() override { readln(); }
  void close() override { FreeConsole(); }
};

// The text of a read without its trailing codes 1 to 32.
mabo::string trimline(const char* text, int length);

}  // namespace aww
