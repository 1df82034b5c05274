// Scripts of the GUI binding tests, run through the application harness
// (appmain on the headless back end). The class Test gives them:
//   Test.note(x)        notes x's text ("false" and "true" for null and
//                       the system object, as Print.line does);
//   Test.canvas()       a Canvas on a logging device of 40 x 30 that keeps
//                       its pixels; Test.log() its log since the last call;
//   Test.endcanvas()    ends that device, as a paint that is over;
//   Test.input(text)    a line the standard console will read;
//   Test.output()       what the standard console printed;
//   Test.pass()         one pass of the message loop, queued deletions done;
//   Test.dropwindow(c)  deletes the window of an awsConsole's wrapper;
//   Test.shiftstate(k, s)  a ShiftState of the system object's state with
//                       the modifier bits k and side bits s, which the
//                       system object then loses again.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/bind/appmain.h"
#include "mabo/aws/awsconsole.h"
#include "mabo/aws/headless/hgraphics.h"
#include "mabo/aws/headless/hsystem.h"
#include "mabo/kelo/gui/klcanvas.h"
#include "mabo/kelo/gui/klcomponent.h"
#include "mabo/kelo/gui/klkeys.h"
#include "mabo/kelo/vm/klint.h"
#include "mabo/kelo/vm/klrt.h"
#include "support/apptest.h"

namespace guiscript {

using namespace kelo;

inline std::vector<std::string>& noted() {
  static std::vector<std::string> all;
  return all;
}

inline std::unique_ptr<awh::HCanvas>& device() {
  static std::unique_ptr<awh::HCanvas> d;
  return d;
}

inline awh::HSystem* hsys() { return dynamic_cast<awh::HSystem*>(notes::appsystem); }

inline bool note(Interpreter* ip, int argc) {
  klObject** a = acceptnative<NoThis, AnyArg>(ip, argc);
  if (!a) return false;
  klObject* v = a[0];
  noted().push_back(v == ip->runtime->getnull()     ? "false"
                    : v == ip->runtime->getsystem() ? "true"
                                                    : v->tostring().cstr());
  return nativeresult::none(ip, argc);
}

inline bool canvas(Interpreter* ip, int argc) {
  if (!acceptnative<NoThis>(ip, argc)) return false;
  device().reset(new awh::HCanvas(40, 30, true));
  return nativeresult::result(ip, argc, makecanvas(device()->canvas(), ip->runtime));
}

inline bool log(Interpreter* ip, int argc) {
  if (!acceptnative<NoThis>(ip, argc)) return false;
  mabo::string text = device() ? device()->logtext() : mabo::string("");
  if (device()) device()->clearlog();
  return nativeresult::text(ip, argc, text);
}

inline bool endcanvas(Interpreter* ip, int argc) {
  if (!acceptnative<NoThis>(ip, argc)) return false;
  device().reset();
  return nativeresult::none(ip, argc);
}

inline awh::HConsole* stdconsole() { return dynamic_cast<awh::HConsole*>(hsys()->getconsole()); }

inline bool input(Interpreter* ip, int argc) {
  klObject** a = acceptnative<NoThis, AnyArg>(ip, argc);
  if (!a) return false;
  stdconsole()->input.add(a[0]->tostring());
  return nativeresult::none(ip, argc);
}

inline bool output(Interpreter* ip, int argc) {
  if (!acceptnative<NoThis>(ip, argc)) return false;
  return nativeresult::text(ip, argc, stdconsole()->output);
}

inline bool pass(Interpreter* ip, int argc) {
  if (!acceptnative<NoThis>(ip, argc)) return false;
  hsys()->processmessages();
  hsys()->deletequeued();
  return nativeresult::none(ip, argc);
}

inline bool dropwindow(Interpreter* ip, int argc) {
  klObject** a = acceptnative<NoThis, klConsole>(ip, argc);
  if (!a) return false;
  auto* c = dynamic_cast<aws::awsConsole*>(static_cast<klConsole*>(a[0])->getconsole());
  if (c) delete c->window;
  return nativeresult::none(ip, argc);
}

inline bool shiftstate(Interpreter* ip, int argc) {
  klObject** a = acceptnative<NoThis, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  hsys()->shiftstate = aws::ShiftState(a[0]->toint(), a[1]->toint());
  klObject* s = makeshiftstate(a[0]);
  hsys()->shiftstate.clear();
  return nativeresult::result(ip, argc, s);
}

// Runs the module text as data/lib/main.kl ("program module Main;" is put
// before it) and gives what it noted; what escaped or was shown follows as
// "escaped: ..." and "shown: ..." lines. prepare may post events.
template <class F>
std::vector<std::string> run(const char* name, const std::string& body, F prepare) {
  noted().clear();
  mabotest::AppHarness h(name);
  h.addnative("static_Test_note_1_", note);
  h.addnative("static_Test_canvas_0", canvas);
  h.addnative("static_Test_log_0", log);
  h.addnative("static_Test_endcanvas_0", endcanvas);
  h.addnative("static_Test_input_1_", input);
  h.addnative("static_Test_output_0", output);
  h.addnative("static_Test_pass_0", pass);
  h.addnative("static_Test_dropwindow_1_Console", dropwindow);
  h.addnative("static_Test_shiftstate_2_int_int", shiftstate);
  h.put("data/lib/main.kl", "program module Main;\n" + body);
  prepare(h);
  h.run();
  device().reset();
  std::vector<std::string> got = noted();
  if (!h.escaped.empty()) got.push_back("escaped: " + h.escaped);
  for (const std::string& s : h.shown) got.push_back("shown: " + s);
  return got;
}

inline std::vector<std::string> run(const char* name, const std::string& body) {
  return run(name, body, [](mabotest::AppHarness&) {});
}

// One row of a table of calls: statements, then the expression noted
// ("f->x.a = 1; f->x.a"), and the text it must note.
struct Row {
  const char* code;
  const char* expected;
};

// The rows as one script body, each row's last expression noted.
inline std::string notingbody(const std::vector<Row>& rows) {
  std::string body;
  for (const Row& r : rows) {
    std::string code = r.code;
    size_t last = code.rfind("; ");
    size_t at = last == std::string::npos ? 0 : last + 2;
    body += code.substr(0, at) + "Test.note(" + code.substr(at) + ");\n";
  }
  return body;
}

// What the body of the rows noted, row by row.
inline void expectnoted(const std::vector<Row>& rows, const std::vector<std::string>& got) {
  ASSERT_EQ(got.size(), rows.size()) << testing::PrintToString(got);
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(got[i], rows[i].expected) << rows[i].code;
}

}  // namespace guiscript
