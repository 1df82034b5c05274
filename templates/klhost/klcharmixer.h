// The template class for scripts: a CharMixer gives a script one complete
// template environment of its own (a module, a program compiled against it
// and the library's plain host hook). The script sets template globals
// (texts, or XML nodes the templates can walk as "xml" items), compiles
// template files, runs them for their text and calls their subs. Templates
// see texts and XML nodes only, never script objects (that is ssRunner's
// business). The globals VarList object and the module share one list, so
// the script and the templates see the same variables.
//
// This unit and the script-object host are the only template files that
// see the script VM. The class's natives are registered at their place in
// the standard order through forwarders of the registrar (mabo/kelo/std/klstd.h),
// which installcharmixer connects to the handlers here.
#pragma once

#include "mabo/com/mstring.h"
#include "mabo/kelo/vm/klobj.h"

namespace ss {
class Library;
class Module;
class Program;
}  // namespace ss

namespace kelo {

class Runtime;
class klVarList;

class klCharMixer : public klObject {
 public:
  // In this order: the host hook, the globals object, the module (host set),
  // the program; then the globals object takes the module's global list.
  klCharMixer(Runtime* rt, const char* interfacename = "CharMixer.instance");
  // The program, the module (its items go back through the hook while it
  // exists), the hook, then the globals object.
  ~klCharMixer() noexcept(false) override;
  const char* classname() const override;

  // Appends the file's code to the program; the template compiler's errors
  // (MException family) reach the caller.
  void compilefile(const mabo::string& path);
  // The text of one run of everything compiled so far, "" when none.
  mabo::string run();
  // A new String of the global's value, "" when unset.
  klObject* getvar(const mabo::string& name);
  // An XML node becomes an "xml" item and the global holds its item text
  // (the same node gives the same text; the item stays until the CharMixer
  // goes); any other value is stored as its text.
  void setvar(const mabo::string& name, klObject* value);
  bool hassub(const char* name) const;
  // The sub called without arguments; "" when there is no such sub.
  mabo::string callsub(const char* name);

  klVarList* globals;
  ss::Program* program;
  ss::Module* module;
  ss::Library* host;
};

klObject* makecharmixer(Runtime* rt);

// Puts the CharMixer handlers into the registrar's slots; call it once
// before scripts run (calling it again changes nothing).
void installcharmixer();

}  // namespace kelo
