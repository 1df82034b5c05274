// The registration of the standard natives: the start-up step that puts the
// natives of the standard classes (numbers, strings, arrays, stores, XML
// nodes, dates, files, ...) into a runtime's registry of native subs, before
// any script is loaded. The list and its order live in klstdnames.h, which
// the binding-prelude generator reads too; the handlers are defined by the
// class units (klnumber.cpp, ...).
#pragma once

#include "mabo/kelo/vm/klint.h"

namespace kelo {

class Runtime;

// The start-up entry: registerklstdnatives on the same runtime.
void registerklstd(Runtime* rt);
// Registers every standard native, in the order of klstdnames.h; nothing else.
void registerklstdnatives(Runtime* rt);
// Registers the natives every object has (klobjnames.h): the step right
// after the standard natives.
void registerklobjectnatives(Runtime* rt);

// The CharMixer class lives in the template library, which builds on this
// one (templates/klhost/klcharmixer.h). So that its block keeps its place in
// the one registration order, and in the prelude, without a link cycle, the
// block registers forwarders of this library: each calls the handler in its
// slot here, which the template library fills (kelo::installcharmixer), and
// declines the call while the slot is empty.
struct CharMixerHandlers {
  NativeHandler compileFile, run, get_globals, op_new, op_get_prop, op_set_prop, hasSub, callSub;
};
extern CharMixerHandlers charmixerhandlers;

// The handlers, named as the lists name them.
namespace natives {
#define KELO_NATIVE(name, handler) bool handler(Interpreter* ip, int argc);
#include "mabo/kelo/std/klobjnames.h"
#include "mabo/kelo/std/klstdnames.h"
#undef KELO_NATIVE
}  // namespace natives

}  // namespace kelo
