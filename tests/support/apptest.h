// Test-only: the application run on the headless back end. An AppHarness
// writes a program folder of its own ("options.xml", the repository's
// data/images and data/forms, and data/lib with the three binding preludes
// and the harness's module), points mabo::programfolder at it, and runs
// appmain on an HSystem whose messages are boundaries as on Win32. What the
// run showed, wrote to "stderr" or let escape is kept for the test.
//
// Scripts reach the harness through the class Harness: Harness.run() turns
// the event loop (until Harness.quit() or the end of the posted events),
// Harness.quit(), Harness.loadForm(name) loads and shows a form of the
// repository and gives its window's script object. Tests add natives of
// their own (registered after every module of the application) and post
// events to controls by name before the run.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "mabo/aws/awscontrol.h"
#include "mabo/aws/headless/hsystem.h"
#include "mabo/com/sfile.h"
#include "mabo/kelo/vm/klint.h"

namespace mabotest {

// What scripts noted through the test native notenative (the text of its
// one argument), in order; tests register it under a name of their own.
std::vector<std::string>& noted();
bool notenative(kelo::Interpreter* ip, int argc);

// The first control of that name in the system's tree, or null.
aws::Control* findcontrol(aws::System& sys, const char* name);

class AppHarness {
 public:
  explicit AppHarness(const char* name);
  ~AppHarness();
  AppHarness(const AppHarness&) = delete;
  AppHarness& operator=(const AppHarness&) = delete;

  // A path below the program folder ("data/lib/main.kl").
  mabo::sFile path(const char* relative) const;
  // Writes a file, making its folders; remove deletes a file or a folder.
  void put(const char* relative, const std::string& bytes);
  void remove(const char* relative);
  std::string get(const char* relative) const;

  // A native of the test, declared in the harness's prelude by its name.
  void addnative(const char* name, kelo::NativeHandler handler);
  // Runs with the runtime after the application's natives are registered
  // and before the library loads (a control type of the test registers
  // there).
  void beforeload(std::function<void(kelo::Runtime*)> fn);
  // Runs fn from the message loop, in posting order.
  void post(std::function<void(awh::HSystem&)> fn);
  // The named event ("onclick", ...) on the control of that name, looked up
  // when the message is delivered; a name not found fails the test.
  void postnamed(const char* control, const char* event);

  // Runs appmain with the arguments on a new HSystem and destroys it.
  void run(const std::vector<std::string>& args = {});

  // Set before run: the program may end with "Message loop starved" (else
  // that ends the test with a failure); the loop ends after the posted
  // events without the script's asking.
  bool starvedok = false;
  bool quitafterposts = true;

  // ---- what the run left ----
  mabo::sFile folder;
  std::vector<std::string> shown;  // showinfo/showerror/showwarning texts, in order
  std::vector<std::string> errors; // those of them shown as errors
  std::string diagnostics;         // the "stderr" file
  std::string escaped;             // the text of an error that left appmain
  int status = -1;                 // what appmain answered; -1 when an error left it
  bool escapedxerror = false;
  int klwprops = 0;                // components still carrying "klwProp" when the run ended
  std::vector<std::string> argsseen;  // the system object's arguments during the run

 private:
  mabo::sFile previous;
  std::vector<std::function<void(awh::HSystem&)>> posts;
};

}  // namespace mabotest
