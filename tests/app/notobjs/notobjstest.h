// Helpers of the music script object tests: a run of one script module on
// every registry and its prelude (standard, GUI, music), with a headless
// system object and the committed glyph set as the start-up sets them, and
// test natives that hand the script a score, a printer and a logging canvas
// the test holds and keep what a script's MIDI stream holds.
// What the script printed through Print.line comes back a line each; an
// error that left the script ends the lines with "!" and its text.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/bind/appmain.h"
#include "app/bind/klmusic.h"
#include "app/glyphs/noteimages.h"
#include "app/notobjs/klmidi.h"
#include "app/notobjs/klnotepart.h"
#include "app/notobjs/notobjs.h"
#include "mabo/aws/awsstdcreator.h"
#include "mabo/aws/headless/hprinter.h"
#include "mabo/aws/headless/hsystem.h"
#include "mabo/com/xerror.h"
#include "mabo/kelo/gui/klcanvas.h"
#include "mabo/kelo/gui/klgui.h"
#include "mabo/kelo/gui/klwrap.h"
#include "mabo/kelo/olek/olekgram.h"
#include "mabo/kelo/olek/olekmodcode.h"
#include "mabo/kelo/olek/olektree.h"
#include "mabo/kelo/std/klprelude.h"
#include "mabo/kelo/std/klstd.h"
#include "mabo/kelo/vm/klrt.h"
#include "tests/mabo/kelo/kelotest.h"

namespace notobjstest {

using Lines = std::vector<std::string>;

struct Installed {
  Installed() { aws::installstdcreator(); }
};

class MusicRun;
inline MusicRun*& current() {
  static MusicRun* run = nullptr;
  return run;
}

// Test.score() is a new Notepart over the run's score; Test.printer() the
// script object of the run's printer.
class MusicRun : Installed {
 public:
  MusicRun() : score(new notes::NotePart) {
    images = new notes::NoteImages(&sys);
    images->load(MABO_DATA_DIR "/images/index.xml");
    notes::appsystem = &sys;
    notes::appimages = images.get();
    printer = sys.createprinter();
    current() = this;
  }
  ~MusicRun() {
    current() = nullptr;
    notes::appsystem = nullptr;
    notes::appimages = nullptr;
  }

  // Runs the body as a program module; an error that leaves it adds "!"
  // and its text (up to the call stack). XErrors pass on to the test.
  Lines operator()(const std::string& body) {
    kelotest::printed().clear();
    // An application run in between set values of its own.
    notes::appsystem = &sys;
    notes::appimages = images.get();
    kelo::Runtime rt;
    try {
      std::unique_ptr<kelo::P_Module> m(kelo::parsemodule(mabo::string(("program module T;\n" + body).c_str())));
      mabo::string compiled = kelo::compilemodule(m.get(), "T");
      kelo::registerklstd(&rt);
      kelo::registerklobjectnatives(&rt);
      kelo::registerguimodule(&rt);
      notes::registermusicmodule(&rt);
      rt.addsub("Test_print_1_", kelotest::printline);
      rt.addsub("static_Test_score_0", testscore);
      rt.addsub("static_Test_printer_0", testprinter);
      rt.addsub("static_Test_messages_1_", testmessages);
      rt.addsub("static_Test_canvas_0", testcanvas);
      for (const char* p : {MABO_KELO_PRELUDE, MABO_KELO_GUIPRELUDE, MABO_KELO_MUSICPRELUDE})
        kelotest::loadtext(rt, mabo::readfile(p, "r").cstr());
      kelotest::loadtext(rt, kelotest::PRINTSECTION);
      kelo::prelude::Module test;
      test.name = "@test.module";
      test.names = {"static_Test_score_0", "static_Test_printer_0", "static_Test_messages_1_",
                    "static_Test_canvas_0"};
      kelotest::loadtext(rt, kelo::prelude::write(test, "; test").c_str());
      kelotest::loadtext(rt, compiled.cstr());
      rt.loadall();
    } catch (mabo::MException& e) {
      std::string t = e.getmessage().cstr();
      kelotest::printed().push_back("!" + t.substr(0, t.find("\nCallStack:\n")));
    }
    sys.forall(notes::dropklwprop, nullptr);
    return kelotest::printed();
  }

  static bool testscore(kelo::Interpreter* ip, int argc) {
    if (!kelo::acceptnative<kelo::NoThis>(ip, argc)) return false;
    return kelo::nativeresult::result(ip, argc, new notes::klNotepart(current()->score.get(), ip->runtime));
  }
  static bool testprinter(kelo::Interpreter* ip, int argc) {
    if (!kelo::acceptnative<kelo::NoThis>(ip, argc)) return false;
    return kelo::nativeresult::result(ip, argc, kelo::wrapcomponent(current()->printer, ip->runtime));
  }

  // Test.messages(stream) keeps a copy of what a script stream holds.
  static bool testmessages(kelo::Interpreter* ip, int argc) {
    kelo::klObject** a = kelo::acceptnative<kelo::NoThis, notes::klMidiStream>(ip, argc);
    if (!a) return false;
    current()->kept.messages = static_cast<notes::klMidiStream*>(a[0])->stream.messages;
    return kelo::nativeresult::none(ip, argc);
  }

  // Test.canvas() is a script Canvas on the run's logging canvas.
  static bool testcanvas(kelo::Interpreter* ip, int argc) {
    if (!kelo::acceptnative<kelo::NoThis>(ip, argc)) return false;
    return kelo::nativeresult::result(ip, argc, kelo::makecanvas(current()->canvas.canvas(), ip->runtime));
  }

  awh::HSystem sys;
  awh::HCanvas canvas{2000, 2000};
  notes::MidiStream kept{nullptr};
  mabo::RefTo<notes::NoteImages> images;
  mabo::RefTo<notes::NotePart> score;
  aws::Printer* printer;  // owned by the system object
};

// One run for a whole test program: the glyph set is loaded once.
inline MusicRun& sharedrun() {
  static MusicRun run;
  return run;
}

}  // namespace notobjstest
