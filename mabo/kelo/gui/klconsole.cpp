// The Console natives, over the system object's standard console or an
// awsConsole window. readln and wait run the message loop inside the
// native, so handlers and timers run while they wait. Once the console
// component is destroyed every native but the two that make a Console
// answers no match.
#include "mabo/kelo/gui/klcreate.h"
#include "mabo/kelo/gui/klnative.h"
#include "mabo/kelo/vm/klrt.h"

namespace kelo {

namespace natives {

namespace {

using nativeresult::none;
using nativeresult::result;

aws::Console* thisconsole(Interpreter* ip, int argc) { return thisas<klConsole>(ip, argc)->getconsole(); }

// The texts of any number of values, with nothing between them.
bool print(Interpreter* ip, int argc, const char* end) {
  klObject** a = acceptlive<klConsole>(ip, argc, VARIADIC);
  if (!a) return false;
  mabo::string text;
  for (int i = 0; i < argc; ++i) text << a[i]->tostring();
  text << end;
  thisconsole(ip, argc)->print(text);
  return none(ip, argc);
}

}  // namespace

bool Console_print(Interpreter* ip, int argc) { return print(ip, argc, ""); }

bool Console_println(Interpreter* ip, int argc) { return print(ip, argc, "\n"); }

bool Console_readln(Interpreter* ip, int argc) {
  if (!acceptlive<klConsole>(ip, argc)) return false;
  return nativeresult::text(ip, argc, thisconsole(ip, argc)->readln());
}

bool Console_close(Interpreter* ip, int argc) {
  if (!acceptlive<klConsole>(ip, argc)) return false;
  thisconsole(ip, argc)->close();
  return none(ip, argc);
}

bool Console_op_new(Interpreter* ip, int argc) {
  if (!acceptlive<NoThis>(ip, argc)) return false;
  return result(ip, argc, newconsole(ip->runtime));
}

bool Console_wait(Interpreter* ip, int argc) {
  if (!acceptlive<klConsole>(ip, argc)) return false;
  thisconsole(ip, argc)->wait();
  return none(ip, argc);
}

bool Console_get_std(Interpreter* ip, int argc) {
  if (!acceptlive<NoThis>(ip, argc)) return false;
  return result(ip, argc, getstdconsoleobject(ip->runtime));
}

bool Console_destroy(Interpreter* ip, int argc) {
  if (!acceptlive<klConsole>(ip, argc)) return false;
  aws::Component::destroy(thisconsole(ip, argc));
  return none(ip, argc);
}

}  // namespace natives

}  // namespace kelo
