// The application's data folder as the program reads it: every form loads
// through the toolkit's loader (the main window with its menu), the editor
// program compiles and calls only members the binding preludes, the note
// editor or the program itself declare, the translation files hold every
// '$' key the forms and the program use, the example score plays, and the
// editor runs its start-up on the headless back end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/bind/appmain.h"
#include "app/edit/noteeditor.h"
#include "app/glyphs/noteimages.h"
#include "app/notobjs/klnotepart.h"
#include "app/notobjs/klnpelem.h"
#include "app/notobjs/notobjs.h"
#include "app/midi/notplay.h"
#include "app/score/notepart.h"
#include "mabo/aws/awsextctrls.h"
#include "mabo/aws/awsform.h"
#include "mabo/aws/awsstdctrls.h"
#include "mabo/aws/awsmenu.h"
#include "mabo/aws/awswindow.h"
#include "mabo/aws/headless/hpeer.h"
#include "mabo/aws/headless/hprinter.h"
#include "mabo/aws/headless/hsystem.h"
#include "mabo/aws/headless/huser.h"
#include "mabo/com/langman.h"
#include "mabo/com/xml.h"
#include "mabo/com/xmlrep.h"
#include "mabo/kelo/olek/olekgram.h"
#include "mabo/kelo/olek/olekmodcode.h"
#include "support/apptest.h"
#include "support/testsupport.h"

namespace fs = std::filesystem;

namespace {

const std::string DATA = std::string(MABO_SOURCE_DIR) + "/data";

std::string readall(const std::string& path) { return mabotest::getfile(mabo::sFile(path.c_str())); }

std::vector<std::string> filesof(const std::string& folder, const std::string& ext) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().extension() == ext) out.push_back(e.path().string());
  std::sort(out.begin(), out.end());
  return out;
}

// The program's text without comments and string literals, so that only
// code is searched for member names.
std::string codeonly(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "//") == 0) {
      i = text.find('\n', i);
      if (i == std::string::npos) break;
    } else if (text.compare(i, 2, "/*") == 0) {
      i = text.find("*/", i + 2) + 1;
    } else if (text[i] == '"') {
      while (++i < text.size() && text[i] != '"')
        if (text[i] == '\\') ++i;
      out += "\"\"";
      continue;
    }
    out += text[i];
  }
  return out;
}

std::set<std::string> matches(const std::string& text, const char* pattern) {
  std::set<std::string> out;
  std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
    out.insert((*it)[1]);
  return out;
}

// The member names the generated preludes declare ("get:X" gives X).
std::set<std::string> preludenames() {
  std::set<std::string> out;
  for (const char* file : {MABO_KELO_PRELUDE, MABO_KELO_GUIPRELUDE, MABO_KELO_MUSICPRELUDE}) {
    for (std::string name : matches(readall(file), R"((?:^|\n)native ([^ \n]+))")) {
      size_t colon = name.rfind(':');
      out.insert(colon == std::string::npos ? name : name.substr(colon + 1));
    }
    for (std::string name : matches(readall(file), R"((?:^|\n)setprop ([A-Za-z_]\w*))")) out.insert(name);
  }
  return out;
}

// The toolkit's creators, installed before the system object is made.
struct Creators {
  Creators() {
    if (!mabo::LanguageManager::instance) mabo::LanguageManager::init();
    notes::prepareapp();
  }
};

struct HeadlessForms : testing::Test {
  HeadlessForms() {
    mabo::LanguageManager::instance->readfile((DATA + "/lang/english").c_str());
    sys.getrepositary()->scandir((DATA + "/forms").c_str(), "*.xml", "rep.name");
  }
  ~HeadlessForms() override { mabo::LanguageManager::instance->readfile(""); }
  Creators creators;
  awh::HSystem sys;
};

}  // namespace

// Each window form loads with the controls the program and the dialogs
// read; the note editor is a registered type, so the form names it only.
TEST_F(HeadlessForms, WindowsLoadWithTheirControls) {
  struct Case {
    const char* form;
    std::vector<const char*> controls;
  } cases[] = {
      {"main", {}},
      {"form.lineprops", {"clef", "pr", "doctava", "velocity", "instrument", "ok", "cancel"}},
      {"form.scoreprops", {"tact", "tempo", "ok", "cancel"}},
      {"form.inputbox", {"msg", "value", "ok", "cancel"}},
      {"form.settings", {"ok", "apply", "cancel"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    aws::Form* form = new aws::Form(&sys, &sys);
    aws::Window* w = nullptr;
    try {
      w = form->loadwindow(sys.getxml(c.form));
    } catch (const mabo::MException& e) {
      FAIL() << e.getmessage().cstr();
    }
    for (const char* name : c.controls) EXPECT_NE(form->search(name), nullptr) << name;
    (void)w;
    delete form;
  }
  mabo::XMLNode main = sys.getxml("main");
  ASSERT_EQ(main.getcount(), 1);
  EXPECT_EQ(main.child(0).getname(), "brevist");
  EXPECT_EQ(main.child(0).getvarstring("name"), "editor");
  EXPECT_EQ(main.getvarstring("menu"), "mainmenu");
}

// A dialog of fixed rows is as tall as they are: a window's h is the
// height of its client area, which the vertical list fills with rows of
// fixed heights, so any more is an empty band under the buttons. Every
// form is looked at; the table names those that are such dialogs.
TEST_F(HeadlessForms, FixedRowDialogsFitTheirRows) {
  std::set<std::string> fixed;
  for (const std::string& file : filesof(DATA + "/forms", ".xml")) {
    mabo::XMLNode window;
    window.load(file.c_str());
    if (window.getname() != "window" || window.getvarstring("layout") != "vlist") continue;
    // Rows of pixels only: "*", a percentage or "fixed" follow the window.
    int rows = 0;
    bool pixels = true;
    for (int i = 0; i < window.getcount(); ++i) {
      std::string vsize = window.child(i).getvarstring("ll.vsize").cstr();
      pixels &= !vsize.empty() && vsize.find_first_not_of("0123456789") == std::string::npos;
      rows += window.child(i).getvarint("ll.vsize");
    }
    if (!pixels) continue;
    std::string name = window.getvarstring("rep.name").cstr();
    fixed.insert(name);
    EXPECT_EQ(window.getvarint("h"), rows) << name;
  }
  EXPECT_EQ(fixed, (std::set<std::string>{"form.inputbox", "form.lineprops", "form.scoreprops"}));
}

// The menu bar as the main window attaches it: captions translated, and
// the shortcuts written with capital letters as the key matching needs.
TEST_F(HeadlessForms, MainMenuHasItsCommandsAndShortcuts) {
  aws::Form* form = new aws::Form(&sys, &sys);
  aws::Window* w = form->loadwindow(sys.getxml("main"));
  awh::Peer* peer = dynamic_cast<awh::Peer*>(w->getrealcontrol());
  ASSERT_NE(peer, nullptr);
  aws::MenuItem* bar = peer->menu;
  ASSERT_NE(bar, nullptr);
  std::vector<std::string> tops;
  for (int i = 0; i < bar->getcount(); ++i) tops.push_back(bar->getitem(i)->gettext().cstr());
  EXPECT_EQ(tops, (std::vector<std::string>{"File", "Insert", "Score", "Play", "View"}));

  struct Shortcut {
    int menu, item;
    const char* text;
    const char* key;
  } shortcuts[] = {{0, 1, "Open...", "Ctrl+O"}, {0, 2, "Save", "Ctrl+S"}, {3, 0, "Play", "F5"}, {3, 1, "Stop", "F6"}};
  for (const Shortcut& s : shortcuts) {
    aws::MenuItem* item = bar->getitem(s.menu)->getitem(s.item);
    EXPECT_EQ(item->gettext(), s.text);
    EXPECT_EQ(item->getshortcut(), s.key) << s.text;
  }
  std::vector<std::string> lengths;
  aws::MenuItem* insert = bar->getitem(1);
  for (int i = 0; i < insert->getcount(); ++i) lengths.push_back(insert->getitem(i)->gettext().cstr());
  EXPECT_EQ(lengths, (std::vector<std::string>{"Whole note", "Half note", "Quarter note", "Eighth note",
                                               "Sixteenth note", "-", "Rest mode", "Select mode"}));
  delete form;
}

// Every program file compiles, and every member it reaches with '.' is
// declared: by a prelude, by the note editor's type or by the program.
TEST(DataFolder, ProgramCompilesAndCallsOnlyDeclaredMembers) {
  // The note editor's members, declared by the music prelude once its
  // natives are built.
  const std::set<std::string> noteeditor = {
      "elemAt",      "mouseInsertNote", "mouseInsertPause", "mouseMoveMode", "notepart",    "modified",
      "kbLine",      "kbStart",         "kbInsert",         "beginMouseSelect", "selBeginLine", "selEndLine",
      "selBeginPos", "selEndPos",       "selBeginStart",    "selEndStart",   "wrap",        "viewSize"};
  std::set<std::string> known = preludenames();
  known.insert(noteeditor.begin(), noteeditor.end());
  std::vector<std::string> programs = filesof(DATA + "/lib", ".kl");
  ASSERT_FALSE(programs.empty());
  for (const std::string& file : programs) {
    SCOPED_TRACE(file);
    std::string text = readall(file);
    kelo::P_Module* module = nullptr;
    ASSERT_NO_THROW(module = kelo::parsemodule(mabo::string(text.c_str())));
    EXPECT_NO_THROW(kelo::compilemodule(module, "program"));
    delete module;
    std::string code = codeonly(text);
    std::set<std::string> own = matches(code, R"((?:function|var)\s+([A-Za-z_]\w*))");
    for (const std::string& member : matches(code, R"(\.\s*([A-Za-z_]\w*))"))
      EXPECT_TRUE(known.count(member) || own.count(member)) << "undeclared member " << member;
  }
}

// Both languages translate every '$' key of the forms and the program and
// the message captions; Czech is stored in Windows-1250 bytes.
TEST(DataFolder, TranslationsHoldEveryKey) {
  std::set<std::string> keys = {"information", "error", "warning", "question"};
  std::vector<std::string> sources = filesof(DATA + "/forms", ".xml");
  for (const std::string& f : filesof(DATA + "/lib", ".kl")) sources.push_back(f);
  for (const std::string& f : sources)
    for (std::string key : matches(readall(f), R"(\$([A-Za-z0-9_-]+))")) {
      // A key with a capital first letter is looked up with it lowered.
      if (key[0] >= 'A' && key[0] <= 'Z') key[0] = char(key[0] + 32);
      keys.insert(key);
    }
  for (const char* language : {"english", "czech"}) {
    SCOPED_TRACE(language);
    mabo::LanguageManager table;
    table.readfile((DATA + "/lang/" + language).c_str());
    EXPECT_FALSE(table.id.isempty());
    for (const std::string& key : keys) EXPECT_NE(table.table.find(key.c_str()), nullptr) << key;
  }
  std::string czech = readall(DATA + "/lang/czech");
  EXPECT_NE(czech.find("save=Ulo\x9Eit\n"), std::string::npos);  // "Uložit" in code page 1250
  EXPECT_EQ(czech.find("\xC5\xBE"), std::string::npos);         // not UTF-8
}

// The example loads as score XML and exports eight bars of 4/4: thirty
// melody notes over nine bass notes.
TEST(DataFolder, ExampleScorePlays) {
  mabo::XMLNode node;
  node.load((DATA + "/scores/example.xml").c_str());
  EXPECT_EQ(node.getname(), "notepart");
  mabo::RefTo<notes::NotePart> score(new notes::NotePart);
  score->load(node);
  ASSERT_EQ(score->count(), 2);
  EXPECT_EQ(score->getline(1)->getcleftype(), "bas");
  score->repair();
  EXPECT_EQ(score->getlen(), 8 * 576);
  awh::HSystem sys;
  notes::MidiStream stream(&sys);
  score->savemidi(stream, 0, score->getlen());
  int noteons = 0;
  for (int i = 0; i < stream.count(); ++i) {
    const notes::MidiMessage& m = stream.at(i);
    if (m.kind == notes::MIDICHANNEL && (m.data1 & 0xF0) == 0x90 && m.data3 > 0) ++noteons;
  }
  EXPECT_EQ(noteons, 39);
  EXPECT_TRUE(mabotest::testsystem().shown.empty());
}

namespace {

// Answers the "ync" and "yn" questions from a list (0 yes, 1 no, 2 cancel)
// and records them; stands in for the test system while it lives.
struct Questions : mabotest::TestSystem {
  Questions() : previous(mabo::MSystem::systemobject) { mabo::MSystem::systemobject = this; }
  ~Questions() override { mabo::MSystem::systemobject = previous; }
  bool askyesno(mabo::string question) override { return askyesnocancel(question) == 0; }
  int askyesnocancel(mabo::string question) override {
    asked.push_back(question.cstr());
    if (answers.empty()) return 2;
    int a = answers.front();
    answers.erase(answers.begin());
    return a;
  }
  mabo::MSystem* previous;
  std::vector<int> answers;
  std::vector<std::string> asked;
};

// Records, for each message box, whether the main window was on screen
// when it showed; the boxes go on to the test system as before.
struct BoxesOverTheWindow : mabotest::TestSystem {
  BoxesOverTheWindow() : previous(mabo::MSystem::systemobject) { mabo::MSystem::systemobject = this; }
  ~BoxesOverTheWindow() override { mabo::MSystem::systemobject = previous; }
  void showinfo(mabo::string text) override {
    note();
    previous->showinfo(text);
  }
  void showerror(mabo::string text) override {
    note();
    previous->showerror(text);
  }
  void note() {
    aws::Control* editor = notes::appsystem ? mabotest::findcontrol(*notes::appsystem, "editor") : nullptr;
    onscreen.push_back(editor && editor->getparent()->getvisible());
  }
  mabo::MSystem* previous;
  std::vector<bool> onscreen;
};

// A call at a virtual time of the headless loop.
class Later final : public aws::SimpleTimerEvent {
 public:
  explicit Later(std::function<void()> f) : fn(std::move(f)) {}
  void run() override {
    std::function<void()> f = std::move(fn);
    delete this;
    f();
  }

 private:
  std::function<void()> fn;
};

// The note-ons the headless device received ("9c nn vv", velocity > 0).
int noteons(const awh::HSystem& sys) {
  int n = 0;
  for (int i = 0; i < sys.midilog.count(); ++i) {
    std::string m = sys.midilog[i].cstr();
    if (m[0] == '9' && m.substr(6) != "00") ++n;
  }
  return n;
}

struct EditorRun : testing::Test {
  EditorRun() : app("datafolder") {
    for (const char* part : {"lib", "lang", "scores", "forms"}) {
      std::error_code ec;
      fs::copy(DATA + "/" + part, mabo::nativepath(app.path("data").join(part).cstr()).cstr(),
               fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
      EXPECT_FALSE(ec) << part;
    }
    app.put("options.xml", readall(DATA + "/options.xml"));
  }

  static aws::NoteEditor* editor(awh::HSystem& sys) {
    return dynamic_cast<aws::NoteEditor*>(mabotest::findcontrol(sys, "editor"));
  }
  static aws::Window* window(awh::HSystem& sys) { return dynamic_cast<aws::Window*>(editor(sys)->getparent()); }
  // The menu's item by the captions of its menu and of the item.
  static void click(awh::HSystem& sys, const char* menu, const char* item) {
    aws::MenuItem* bar = dynamic_cast<awh::Peer*>(window(sys)->getrealcontrol())->menu;
    for (int i = 0; i < bar->getcount(); ++i)
      if (bar->getitem(i)->gettext() == menu)
        for (int j = 0; j < bar->getitem(i)->getcount(); ++j)
          if (bar->getitem(i)->getitem(j)->gettext() == item) return bar->getitem(i)->getitem(j)->click();
    ADD_FAILURE() << "no menu item " << menu << "/" << item;
  }
  // Checked at the end: nothing reported, nothing escaped, nothing left
  // attached to the toolkit.
  void runclean() {
    app.run();
    EXPECT_EQ(app.escaped, "");
    EXPECT_EQ(app.diagnostics, "");
    EXPECT_EQ(app.klwprops, 0);
  }
  // A run after a read that failed: it showed one box, an error, whose one
  // sentence names the file and goes on with where (what the reader said);
  // the box's text, or "" where there was none.
  std::string unreadabletold(const std::string& file, const char* where) {
    EXPECT_EQ(app.errors.size(), 1u) << testing::PrintToString(app.shown);
    EXPECT_EQ(app.shown, app.errors);
    if (app.errors.size() != 1) return "";
    const std::string& box = app.errors[0];
    EXPECT_EQ(box.rfind("The score " + file + " could not be read " + where, 0), 0u) << box;
    EXPECT_EQ(box.find('\n'), std::string::npos) << box;
    return box;
  }

  mabotest::AppHarness app;
  std::vector<std::string> titles;
};

}  // namespace

// The first run opens the example untitled; typed note letters insert at
// the cursor and mark the title; Save As writes score XML holding them and
// the next run opens that file again.
TEST_F(EditorRun, TypedNotesSavedAndReopened) {
  std::string saved = mabo::nativepath(app.path("typed.xml").cstr()).cstr();
  int runs = 0;
  app.post([this, &runs](awh::HSystem& sys) {
    titles.push_back(window(sys)->gettext().cstr());
    if (++runs > 1) return;  // the second run only looks
    for (char c : std::string("cdh")) editor(sys)->onchar(c, nullptr);
    titles.push_back(window(sys)->gettext().cstr());
    sys.dialoganswers.add(mabo::nativepath(app.path("typed").cstr()));
    click(sys, "File", "Save as...");
    titles.push_back(window(sys)->gettext().cstr());
  });
  runclean();
  EXPECT_TRUE(app.shown.empty());
  EXPECT_EQ(titles, (std::vector<std::string>{"example.xml - Mabo", "example.xml * - Mabo", "typed.xml - Mabo"}));
  mabo::XMLNode node;
  node.load(saved.c_str());
  mabo::RefTo<notes::NotePart> score(new notes::NotePart);
  score->load(node);
  ASSERT_EQ(score->count(), 2);
  const notes::NoteLine* top = score->getline(0);
  EXPECT_EQ(top->elems.count(), 33);
  std::set<int> tones;
  for (int i = 0; i < top->elems.count(); ++i) tones.insert(top->elems[i]->getpitch());
  for (int tone : {60, 62, 71}) EXPECT_TRUE(tones.count(tone)) << tone;
  EXPECT_NE(app.get("options.xml").find("lastfile="), std::string::npos);

  // The next run starts on the saved file.
  titles.clear();
  runclean();
  EXPECT_EQ(titles, (std::vector<std::string>{"typed.xml - Mabo"}));
}

// Closing with edits asks: Cancel keeps the window open (the close is
// denied), No lets it go without saving.
TEST_F(EditorRun, ClosingWithEditsAsks) {
  Questions questions;
  questions.answers = {2, 1};
  bool keptopen = false;
  // A close is a posted message, as on Win32: the second step follows the
  // first close's answer; the program's exit ends the run.
  app.post([&keptopen](awh::HSystem& sys) {
    editor(sys)->onchar('e', nullptr);
    window(sys)->close();
    sys.postcall([&keptopen, &sys] {
      keptopen = window(sys)->getrealwindow() && editor(sys)->modified;
      window(sys)->close();
    });
  });
  app.quitafterposts = false;
  runclean();
  EXPECT_TRUE(keptopen);
  ASSERT_EQ(questions.asked.size(), 2u);
  EXPECT_EQ(questions.asked[0], "Save the changes to example.xml?");
  EXPECT_EQ(app.get("options.xml").find("lastfile="), std::string::npos) << app.get("options.xml");
}

// A file that cannot be written is reported and the edits stay marked.
TEST_F(EditorRun, FailedSaveKeepsTheEdits) {
  std::string title;
  app.post([this, &title](awh::HSystem& sys) {
    editor(sys)->onchar('g', nullptr);
    sys.dialoganswers.add(mabo::nativepath(app.path("missing/folder/out.xml").cstr()));
    click(sys, "File", "Save");
    title = window(sys)->gettext().cstr();
  });
  app.run();
  EXPECT_EQ(title, "example.xml * - Mabo");
  ASSERT_EQ(app.shown.size(), 1u);
  EXPECT_FALSE(fs::exists(mabo::nativepath(app.path("missing").cstr()).cstr()));
}

// Play steps through the score on one-shot timers; what the headless
// device heard by a minute of virtual time, with Stop chosen at stopat
// seconds (0: never).
struct Played {
  int heard = -1, open = -1, atstop = -1, atend = -1;
};

Played play(mabotest::AppHarness& app, float stopat) {
  Played p;
  app.quitafterposts = false;
  app.post([&p, stopat](awh::HSystem& sys) {
    EditorRun::click(sys, "Play", "Play");
    if (stopat > 0)
      sys.runsimpletimer(new Later([&p, &sys] {
                           EditorRun::click(sys, "Play", "Stop");
                           p.atstop = sys.midilog.count();
                         }),
                         stopat);
    sys.runsimpletimer(new Later([&p, &sys] {
                         p.heard = noteons(sys);
                         p.open = sys.midiopen;
                         p.atend = sys.midilog.count();
                         sys.quit();
                       }),
                       60);
  });
  app.run();
  return p;
}

// The whole example plays, and the device is closed at the end.
TEST_F(EditorRun, PlayRunsToTheEnd) {
  Played p = play(app, 0);
  EXPECT_TRUE(app.shown.empty());
  EXPECT_EQ(app.escaped, "");
  EXPECT_EQ(p.heard, 39);
  EXPECT_EQ(p.open, 0);
}

// Stop during playback closes the device at once; nothing is sent after.
TEST_F(EditorRun, StopSilences) {
  Played p = play(app, 2);
  EXPECT_TRUE(app.shown.empty());
  EXPECT_GT(p.heard, 0);
  EXPECT_LT(p.heard, 39);
  EXPECT_EQ(p.atend, p.atstop);
  EXPECT_EQ(p.open, 0);
}

// Without a device Play shows its error and editing goes on.
TEST_F(EditorRun, PlayWithoutDeviceIsReported) {
  std::string title;
  app.post([&title](awh::HSystem& sys) {
    sys.midiavailable = false;
    click(sys, "Play", "Play");
    editor(sys)->onchar('a', nullptr);
    title = window(sys)->gettext().cstr();
  });
  app.run();
  // One plain message; the call stack is for "stderr" only.
  ASSERT_EQ(app.shown.size(), 1u);
  EXPECT_NE(app.shown[0].find("Midi Device Error"), std::string::npos);
  EXPECT_EQ(app.shown[0].find("CallStack"), std::string::npos) << app.shown[0];
  EXPECT_NE(app.diagnostics.find("Midi Device Error"), std::string::npos);
  EXPECT_NE(app.diagnostics.find("CallStack"), std::string::npos) << app.diagnostics;
  EXPECT_EQ(title, "example.xml * - Mabo");
}

// A device that refuses a message during playback ends it: the step tells
// the failure in an error box, and the device is closed.
TEST_F(EditorRun, DeviceFailingDuringPlayIsAnError) {
  int open = -1;
  app.quitafterposts = false;
  app.post([&open](awh::HSystem& sys) {
    click(sys, "Play", "Play");
    sys.runsimpletimer(new Later([&sys] { sys.midiaccepts = false; }), 2);
    sys.runsimpletimer(new Later([&open, &sys] {
                         open = sys.midiopen;
                         sys.quit();
                       }),
                       60);
  });
  runclean();
  ASSERT_EQ(app.errors.size(), 1u) << testing::PrintToString(app.shown);
  EXPECT_EQ(app.shown, app.errors);
  EXPECT_EQ(app.errors[0], "Midi error");
  EXPECT_EQ(open, 0);
}

// Export MIDI writes a standard MIDI file under the chosen name.
TEST_F(EditorRun, ExportMidiWritesTheFile) {
  app.post([this](awh::HSystem& sys) {
    sys.dialoganswers.add(mabo::nativepath(app.path("tune").cstr()));
    click(sys, "File", "Export MIDI...");
  });
  runclean();
  EXPECT_TRUE(app.shown.empty());
  EXPECT_EQ(app.get("tune.mid").substr(0, 4), "MThd");
}

// Save As and Export MIDI of a name typed without its extension replace the
// file the extension names only after Yes; No goes back to the dialog,
// whose Cancel keeps that file and the edits. A name typed with the
// extension in other letters is saved as it is.
TEST_F(EditorRun, SavingReplacesAFileOnlyWhenAsked) {
  const struct {
    const char* item;
    const char* typed;
    const char* existing;      // there before the save, "" for none
    std::vector<int> answers;  // to the question about replacing it
    const char* written;       // the file the save wrote, "" for none
    const char* title;         // the window's title after the save
  } cases[] = {
      {"Save as...", "base", "base.xml", {0}, "base.xml", "base.xml - Mabo"},
      {"Save as...", "base", "base.xml", {1}, "", "example.xml * - Mabo"},
      {"Save as...", "song.XML", "", {}, "song.XML", "song.XML - Mabo"},
      {"Export MIDI...", "base", "base.mid", {0}, "base.mid", "example.xml * - Mabo"},
      {"Export MIDI...", "base", "base.mid", {1}, "", "example.xml * - Mabo"},
      {"Export MIDI...", "tune.MID", "", {}, "tune.MID", "example.xml * - Mabo"},
  };
  Questions questions;
  int n = 0;
  std::string typed, item;
  int dialogs = 0;
  // Posts stay for every run of the harness.
  app.post([&](awh::HSystem& sys) {
    editor(sys)->onchar('c', nullptr);
    sys.dialoganswers.add(typed.c_str());
    click(sys, "File", item.c_str());
    dialogs = sys.dialogs.count();
    titles.push_back(window(sys)->gettext().cstr());
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.item) + " " + c.typed + " answered " + testing::PrintToString(c.answers));
    // Each case in a folder of its own, and from the example again.
    std::string folder = "case" + std::to_string(++n);
    std::string dir = mabo::nativepath(app.path(folder.c_str()).cstr()).cstr();
    fs::create_directories(dir);
    if (*c.existing) app.put((folder + "/" + c.existing).c_str(), "before");
    app.put("options.xml", readall(DATA + "/options.xml"));
    typed = dir + "/" + c.typed;
    item = c.item;
    questions.answers = c.answers;
    questions.asked.clear();
    titles.clear();
    runclean();
    EXPECT_TRUE(app.shown.empty()) << testing::PrintToString(app.shown);
    EXPECT_EQ(titles, std::vector<std::string>{c.title});
    std::vector<std::string> asked;
    if (*c.existing) asked.push_back(dir + "/" + c.existing + " already exists. Do you want to replace it?");
    EXPECT_EQ(questions.asked, asked);
    // No shows the dialog again, which the run then cancels.
    EXPECT_EQ(dialogs, *c.written ? 1 : 2);
    std::set<std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) files.insert(e.path().filename().string());
    std::set<std::string> expected;
    if (*c.existing) expected.insert(c.existing);
    if (*c.written) expected.insert(c.written);
    EXPECT_EQ(files, expected);
    if (*c.existing && !*c.written) {
      EXPECT_EQ(app.get((folder + "/" + c.existing).c_str()), "before");
    }
    if (*c.written) {
      std::string bytes = app.get((folder + "/" + c.written).c_str());
      EXPECT_TRUE(bytes.rfind("<?xml", 0) == 0 || bytes.rfind("MThd", 0) == 0) << bytes.substr(0, 20);
    }
  }
}

// New asks about the edits first; No discards them for an untitled score
// of a treble and a bass line.
TEST_F(EditorRun, NewDiscardsAfterNo) {
  Questions questions;
  questions.answers = {1};
  std::string title;
  int lines = -1, elements = -1;
  std::string clef;
  app.post([&](awh::HSystem& sys) {
    editor(sys)->onchar('f', nullptr);
    click(sys, "File", "New");
    title = window(sys)->gettext().cstr();
    notes::NotePart* score = editor(sys)->getnotepart();
    lines = score->count();
    elements = score->getline(0)->elems.count() + score->getline(1)->elems.count();
    clef = score->getline(1)->getcleftype().cstr();
  });
  runclean();
  EXPECT_EQ(questions.asked.size(), 1u);
  EXPECT_EQ(title, "Untitled - Mabo");
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(elements, 0);
  EXPECT_EQ(clef, "bas");
}

namespace {

// The property dialogs as a user answers them while their modal loop is
// idle: a labelled edit's text, a radio group's item, OK and Cancel.
struct Answer {
  static aws::Edit* edit(awh::HSystem& sys, const char* name) {
    auto* e = dynamic_cast<aws::LabeledEdit*>(mabotest::findcontrol(sys, name));
    EXPECT_NE(e, nullptr) << name;
    return e ? e->edit : nullptr;
  }
  static void type(awh::HSystem& sys, const char* name, const char* text) {
    if (aws::Edit* e = edit(sys, name)) e->settext(text);
  }
  static std::string typed(awh::HSystem& sys, const char* name) {
    aws::Edit* e = edit(sys, name);
    return e ? e->gettext().cstr() : "";
  }
  static aws::RadioGroup* radio(awh::HSystem& sys, const char* name) {
    auto* r = dynamic_cast<aws::RadioGroup*>(mabotest::findcontrol(sys, name));
    EXPECT_NE(r, nullptr) << name;
    return r;
  }
  static void press(awh::HSystem& sys, const char* button) {
    auto* b = dynamic_cast<aws::Button*>(mabotest::findcontrol(sys, button));
    EXPECT_NE(b, nullptr) << button;
    if (b) b->onclick();
  }
  static bool open(awh::HSystem& sys, const char* control) { return mabotest::findcontrol(sys, control) != nullptr; }
};

}  // namespace

// The property dialogs: what the user sets reaches the cursor's line and
// the score, and marks the edit.
TEST_F(EditorRun, PropertyDialogsChangeLineAndScore) {
  std::string clef, velocity, instrument, tact, tempo, title;
  app.post([&](awh::HSystem& sys) {
    // Each dialog is answered when its modal loop is idle.
    sys.idlehook = [&] {
      if (Answer::open(sys, "clef")) {
        if (aws::RadioGroup* r = Answer::radio(sys, "clef")) r->setcur(1);
        Answer::type(sys, "velocity", "90");
        Answer::type(sys, "instrument", "41");
        Answer::press(sys, "ok");
      } else if (Answer::open(sys, "tact")) {
        if (aws::RadioGroup* r = Answer::radio(sys, "tact")) r->setcur(0);
        Answer::type(sys, "tempo", "80");
        Answer::press(sys, "ok");
      }
    };
    click(sys, "Score", "Line properties...");
    click(sys, "Score", "Score properties...");
    notes::NotePart* score = editor(sys)->getnotepart();
    clef = score->getline(0)->getcleftype().cstr();
    velocity = score->getline(0)->getvelocity().cstr();
    instrument = std::to_string(score->getline(0)->getinstrument());
    tact = score->gettacttype().cstr();
    tempo = score->gettempo().cstr();
    title = window(sys)->gettext().cstr();
    sys.idlehook = nullptr;
    sys.quit();
  });
  // A quit queued behind this step would end the dialogs' modal loops.
  app.quitafterposts = false;
  runclean();
  EXPECT_TRUE(app.shown.empty());
  EXPECT_EQ(clef, "bas");
  EXPECT_EQ(velocity, "90");
  EXPECT_EQ(instrument, "41");
  EXPECT_EQ(tact, "2/4");
  EXPECT_EQ(tempo, "80");
  EXPECT_EQ(title, "example.xml * - Mabo");
}

// Print runs a job and keeps the printer's settings in the options for the
// next run.
TEST_F(EditorRun, PrintKeepsThePrinterSettings) {
  app.post([](awh::HSystem& sys) { click(sys, "File", "Print..."); });
  runclean();
  EXPECT_TRUE(app.shown.empty());
  mabo::XMLNode options;
  options.load(mabo::nativepath(app.path("options.xml").cstr()));
  EXPECT_FALSE(options.childbystep("printer").getvarstring("device").isempty());
}

// A last file that does not load is told once, in an error box whose one
// sentence names it, says where the reader stopped and that the example
// opened instead; the example opens and the file is forgotten, so the next
// start does not fail on it again.
TEST_F(EditorRun, DamagedLastFileOpensTheExampleAndIsForgotten) {
  const struct {
    const char* what;
    const char* bytes;
    const char* where;  // what the sentence says between its parentheses
  } files[] = {
      {"truncated score", "<?xml version=\"1.0\"?>\n<notepart tempo=\"100\"><lines><line pr=\"0\"><elems>\n<note ton=",
       "(line 4, column 1: Attribute value in quotes expected); "},
      {"not XML", "\x89PNG\r\n\x1a\n\x00\x01binary", "(line 1, column "},
      {"text", "a shopping list\nmilk\n", "(line 1, column "},
      {"XML but no score", "<?xml version=\"1.0\"?>\n<options lang=\"english\"/>\n",
       "(it is not a score file); "},
  };
  // Posts stay for every run of the harness.
  app.post([this](awh::HSystem& sys) { titles.push_back(window(sys)->gettext().cstr()); });
  for (const auto& f : files) {
    SCOPED_TRACE(f.what);
    app.put("last.xml", f.bytes);
    std::string last = mabo::nativepath(app.path("last.xml").cstr()).cstr();
    app.put("options.xml", "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\n<options lang=\"english\" lastfile=\"" +
                               last + "\"/>\n");
    titles.clear();
    app.shown.clear();
    app.errors.clear();
    runclean();
    std::string box = unreadabletold(last, f.where);
    EXPECT_NE(box.find("); the example score opened instead."), std::string::npos) << box;
    EXPECT_EQ(titles, std::vector<std::string>{"example.xml - Mabo"});
    EXPECT_EQ(app.get("options.xml").find("lastfile="), std::string::npos) << app.get("options.xml");
  }
}

// File > Open of a file that does not load tells it in one error box,
// one sentence naming the file and where the reader stopped; the score on
// screen stays, and the file is not remembered for the next start.
TEST_F(EditorRun, DamagedFileOpenedKeepsTheScore) {
  using namespace std::string_literals;
  const struct {
    const char* what;
    std::string bytes;
    const char* where;  // how the sentence goes on after "could not be read "
  } files[] = {
      {"truncated score", "<?xml version=\"1.0\"?>\n<notepart tempo=\"100\"><lines><line pr=\"0\"><elems>\n<note ton="s,
       "(line 4, column 1: Attribute value in quotes expected)."},
      {"binary", "\x89PNG\r\n\x1a\n\x00\x01\xff\xfe binary"s, "(line 1, column "},
      // Lines under another root would load as a score named as the file.
      {"XML but no score", "<?xml version=\"1.0\"?>\n<song tempo=\"100\"><lines><line/></lines></song>\n"s,
       "(it is not a score file)."},
  };
  std::string damaged = mabo::nativepath(app.path("damaged.xml").cstr()).cstr();
  notes::NotePart *before = nullptr, *after = nullptr;
  // Posts stay for every run of the harness.
  app.post([&](awh::HSystem& sys) {
    before = editor(sys)->getnotepart();
    sys.dialoganswers.add(damaged.c_str());
    click(sys, "File", "Open...");
    after = editor(sys)->getnotepart();
    titles.push_back(window(sys)->gettext().cstr());
  });
  for (const auto& f : files) {
    SCOPED_TRACE(f.what);
    app.put("damaged.xml", f.bytes);
    titles.clear();
    app.errors.clear();
    app.shown.clear();
    runclean();
    std::string box = unreadabletold(damaged, f.where);
    EXPECT_EQ(box.substr(box.size() - std::min<size_t>(box.size(), 2)), ").") << box;
    EXPECT_EQ(after, before);
    EXPECT_EQ(titles, std::vector<std::string>{"example.xml - Mabo"});
    EXPECT_EQ(app.get("options.xml").find("lastfile="), std::string::npos) << app.get("options.xml");
  }
}

// Notes the reader drops (no length) or changes (a tone beyond 0..127) are
// counted to the user once, after the load, over the window that shows the
// score, in the form the count takes in the language (Czech, in code page
// 1250, has one for 1, one for 2 to 4 and one for the rest).
TEST_F(EditorRun, RepairsOfALoadAreTold) {
  const std::string changed = "<note ton=\"200\" len=\"144\" start=\"288\" ligatura=\"0\"/>";
  const std::string dropped = "<note ton=\"62\" len=\"-144\" start=\"144\" ligatura=\"0\"/>";
  const struct {
    const char* language;
    int dropped;
    bool changed;
    const char* told;  // how the box begins
  } cases[] = {
      {"english", 1, true, "repaired.xml: 2 elements were dropped or changed while loading"},
      {"english", 1, false, "repaired.xml: 1 element was dropped or changed while loading"},
      {"english", 5, false, "repaired.xml: 5 elements were dropped or changed while loading"},
      {"czech", 1, false, "repaired.xml: 1 prvek byl p\xF8i na\xE8\xEDt\xE1n\xED vynech\xE1n nebo zm\xECn\xECn"},
      {"czech", 3, false, "repaired.xml: 3 prvky byly p\xF8i na\xE8\xEDt\xE1n\xED vynech\xE1ny nebo zm\xECn\xECny"},
      {"czech", 4, true, "repaired.xml: 5 prvk\xF9 bylo p\xF8i na\xE8\xEDt\xE1n\xED vynech\xE1no nebo zm\xECn\xECno"},
  };
  std::string file = mabo::nativepath(app.path("repaired.xml").cstr()).cstr();
  // Posts stay for every run of the harness.
  app.post([this](awh::HSystem& sys) { titles.push_back(window(sys)->gettext().cstr()); });
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.dropped));
    std::string notes = "<note ton=\"60\" len=\"144\" start=\"0\" ligatura=\"0\"/>";
    for (int i = 0; i < c.dropped; ++i) notes += dropped;
    if (c.changed) notes += changed;
    app.put("repaired.xml", "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\n"
                            "<notepart version=\"2.0\" tempo=\"100\" tacttype=\"4/4\"><lines>"
                            "<line pr=\"0\" cleftype=\"\" doactava=\"0\" velocity=\"100\" instrument=\"0\"><elems>" +
                                notes + "</elems></line></lines></notepart>\n");
    app.put("options.xml", std::string("<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\n<options lang=\"") +
                               c.language + "\" lastfile=\"" + file + "\"/>\n");
    titles.clear();
    app.shown.clear();
    app.errors.clear();
    BoxesOverTheWindow boxes;
    app.run();
    EXPECT_EQ(titles, std::vector<std::string>{"repaired.xml - Mabo"});
    ASSERT_EQ(app.shown.size(), 1u);
    EXPECT_EQ(app.shown[0].rfind(c.told, 0), 0u) << app.shown[0];
    EXPECT_TRUE(app.errors.empty());
    EXPECT_EQ(boxes.onscreen, std::vector<bool>{true});
    // "stderr" keeps a line for each.
    EXPECT_NE(app.diagnostics.find("dropped"), std::string::npos);
    EXPECT_EQ(app.diagnostics.find("set to 127") != std::string::npos, c.changed);
  }
}

// A new score has the example's settings written out, and the line dialog
// shows them; a line added to it has those of the example's first line.
TEST_F(EditorRun, NewScoreHasTheExamplesSettings) {
  std::vector<std::string> score, lines, shown;
  app.post([&](awh::HSystem& sys) {
    click(sys, "File", "New");
    click(sys, "Score", "Add line");
    notes::NotePart* part = editor(sys)->getnotepart();
    score = {part->gettacttype().cstr(), part->gettempo().cstr()};
    for (int i = 0; i < part->count(); ++i) {
      const notes::NoteLine* l = part->getline(i);
      lines.push_back(std::string(l->getcleftype().cstr()) + "|" + l->getpr().cstr() + "|" + l->getdoctava().cstr() +
                      "|" + l->getvelocity().cstr() + "|" + std::to_string(l->getinstrument()));
    }
    sys.idlehook = [&] {
      if (!mabotest::findcontrol(sys, "clef")) return;
      for (const char* name : {"pr", "doctava", "velocity", "instrument"}) {
        auto* e = dynamic_cast<aws::LabeledEdit*>(mabotest::findcontrol(sys, name));
        shown.push_back(e ? e->edit->gettext().cstr() : "none");
      }
      dynamic_cast<aws::Button*>(mabotest::findcontrol(sys, "cancel"))->onclick();
    };
    click(sys, "Score", "Line properties...");
    sys.idlehook = nullptr;
    sys.quit();
  });
  app.quitafterposts = false;
  runclean();
  EXPECT_EQ(score, (std::vector<std::string>{"4/4", "100"}));
  EXPECT_EQ(lines, (std::vector<std::string>{"|0|0|100|0", "bas|0|0|80|0", "|0|0|100|0"}));
  EXPECT_EQ(shown, (std::vector<std::string>{"0", "0", "100", "0"}));
}

// What a print job drew: its pages, and the horizontal lines (the staff
// lines) with everything's extent, in device pixels.
struct Printed {
  int pages = 0, wi = 0, hi = 0;
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  std::set<int> rows;  // y of each horizontal line, page by page apart
  void take(const awh::PrintJob& job) {
    pages = job.pagecount();
    wi = job.pagewi;
    hi = job.pagehi;
    for (int p = 0; p < pages; ++p) {
      std::istringstream log(job.page(p)->logtext().cstr());
      std::string kind;
      char comma;
      int x1, y1, x2, y2;
      for (std::string line; std::getline(log, line);) {
        std::istringstream in(line);
        if (!(in >> kind >> x1 >> comma >> y1 >> comma >> x2 >> comma >> y2) || (kind != "line" && kind != "rect"))
          continue;
        left = std::min({left, x1, x2});
        right = std::max({right, x1, x2});
        top = std::min({top, y1, y2});
        bottom = std::max({bottom, y1, y2});
        if (kind == "line" && y1 == y2 && x2 - x1 > 100) rows.insert(p * job.pagehi + y1);
      }
    }
  }
  // The smallest distance between two staff lines.
  int linedist() const {
    int d = 1 << 30;
    for (auto a = rows.begin(), b = std::next(a); b != rows.end(); ++a, ++b) d = std::min(d, *b - *a);
    return d;
  }
};

// The example goes on paper at the size of the screen's staff at the first
// zoom, scaled by the printer's resolution (10 pixels a millimetre here,
// the screen's 96 an inch), inside the page setup's margins of an inch, as
// several systems.
TEST_F(EditorRun, PrintsAtPaperSizeInsideTheMargins) {
  Printed printed;
  app.post([&printed](awh::HSystem& sys) {
    sys.printed = [&printed](const awh::PrintJob& job) { printed.take(job); };
    click(sys, "File", "Print...");
  });
  runclean();
  EXPECT_TRUE(app.shown.empty());
  ASSERT_GE(printed.pages, 1);
  const int margin = awh::HPrinter::DEFAULTMARGIN;
  EXPECT_GE(printed.left, margin);
  EXPECT_GE(printed.top, margin);
  EXPECT_LE(printed.right, printed.wi - margin);
  EXPECT_LE(printed.bottom, printed.hi - margin);
  // A staff line every 2 mm or so, as on the screen (8 pixels at 96 an
  // inch), not the screen's pixels on the printer's.
  double mm = printed.linedist() / double(awh::HPrinter::DEFAULTPPMM);
  EXPECT_NEAR(mm, 8 * 25.4 / 96, 0.25) << printed.linedist();
  // Two staves a system, five lines a staff; the page is used across.
  EXPECT_GE(int(printed.rows.size()), 2 * 2 * 5);
  EXPECT_GT(printed.right - printed.left, (printed.wi - 2 * margin) * 3 / 4);
}

// The editor deletes at its cursor by itself, at its next paint, and marks
// a deletion that removed something; the title follows. Delete and
// BackSpace on an empty line change nothing and leave the score clean.
TEST_F(EditorRun, DeleteKeyMarksOnlyAnEdit) {
  struct Case {
    const char* what;
    bool empty;  // on a new score's empty line
    const char* key;
    const char* title;
  };
  const Case cases[] = {
      {"a note deleted", false, "Delete", "example.xml * - Mabo"},
      {"Delete on an empty line", true, "Delete", "Untitled - Mabo"},
      {"BackSpace on an empty line", true, "Back", "Untitled - Mabo"},
  };
  const Case* c = nullptr;
  std::string title;
  bool modified = false;
  app.quitafterposts = false;
  // Posts stay for every run of the harness.
  app.post([&](awh::HSystem& sys) {
    if (c->empty) click(sys, "File", "New");
    // The editor is as large as its window; the headless one lays out only
    // what a test paints.
    awh::HCanvas device(760, 520);
    auto paint = [&] { awh::paintnow(editor(sys), device, aws::Rect(0, 0, 760, 520)); };
    paint();
    aws::awsKey right, key;
    right.fromstring("Right");
    key.fromstring(c->key);
    editor(sys)->onkeydown(right, nullptr);
    paint();
    editor(sys)->onkeydown(key, nullptr);
    paint();
    sys.runsimpletimer(new Later([&] {
                         title = window(sys)->gettext().cstr();
                         modified = editor(sys)->modified;
                         sys.quit();
                       }),
                       1);
  });
  for (const Case& one : cases) {
    SCOPED_TRACE(one.what);
    c = &one;
    title.clear();
    runclean();
    EXPECT_TRUE(app.shown.empty());
    EXPECT_EQ(title, one.title);
    EXPECT_EQ(modified, !one.empty);
  }
}

namespace {

const char* const KEY = "The key signature must be a whole number from -6 to 6.";
const char* const SHIFT = "The octave shift must be a whole number from -3 to 3.";
const char* const VELOCITY = "The velocity must be a whole number from 1 to 127, or empty.";
const char* const INSTRUMENT = "The MIDI instrument must be a whole number from 0 to 127.";
const char* const TEMPO = "The tempo must be a whole number from 4 to 400, or empty.";

// What a line holds for a field of its dialog.
std::string stored(notes::NoteLine* line, const std::string& field) {
  if (field == "pr") return line->getpr().cstr();
  if (field == "doctava") return line->getdoctava().cstr();
  if (field == "velocity") return line->getvelocity().cstr();
  return std::to_string(line->getinstrument());
}

}  // namespace

// Line properties takes whole numbers only, blanks around them trimmed, in
// the ranges the score can hold: anything else is refused with one error
// box naming the field and its range, the dialog stays open with what was
// typed and nothing is stored; the corrected answer is then taken.
TEST_F(EditorRun, LinePropertiesRefuseWhatTheScoreCannotHold) {
  struct Case {
    const char* field;
    const char* typed;
    const char* told;
    const char* corrected;
    const char* kept;  // what the line then holds
  };
  // In order: each case starts from what the one before left.
  const Case cases[] = {
      {"pr", "7", KEY, " 5 ", "5"},
      {"pr", "-8", KEY, "-6", "-6"},
      {"pr", "9", KEY, "+2", "2"},
      {"doctava", "99999999999", SHIFT, "1", "1"},
      {"doctava", "-10", SHIFT, "-3", "-3"},
      {"doctava", "x", SHIFT, "3", "3"},
      {"velocity", "-3", VELOCITY, "1", "1"},
      {"velocity", "0", VELOCITY, "", ""},
      {"velocity", "128", VELOCITY, " 64", "64"},
      {"velocity", "1.5", VELOCITY, "127", "127"},
      {"velocity", "99999999999", VELOCITY, "90", "90"},
      {"instrument", "128", INSTRUMENT, "127", "127"},
      {"instrument", "-1", INSTRUMENT, "0", "0"},
      {"instrument", "organ", INSTRUMENT, "19", "19"},
      {"instrument", "99999999999", INSTRUMENT, "41", "41"},
  };
  struct Seen {
    std::vector<std::string> errors;
    bool open = false;
    std::string left, before, during, after;
  };
  std::vector<Seen> seen;
  std::string title;
  app.post([&](awh::HSystem& sys) {
    notes::NoteLine* line = editor(sys)->getnotepart()->getline(0);
    for (const Case& c : cases) {
      Seen s;
      s.before = stored(line, c.field);
      sys.idlehook = [&] {
        if (!Answer::open(sys, "clef")) return;
        // The run's boxes so far, as the harness keeps them until its end.
        const auto& boxes = mabotest::testsystem().errors;
        size_t before = boxes.size();
        Answer::type(sys, c.field, c.typed);
        Answer::press(sys, "ok");
        for (size_t i = before; i < boxes.size(); ++i) s.errors.push_back(boxes[i].cstr());
        s.open = Answer::open(sys, "clef");
        s.left = Answer::typed(sys, c.field);
        s.during = stored(line, c.field);
        Answer::type(sys, c.field, c.corrected);
        Answer::press(sys, "ok");
      };
      click(sys, "Score", "Line properties...");
      s.after = stored(line, c.field);
      seen.push_back(s);
    }
    title = window(sys)->gettext().cstr();
    sys.idlehook = nullptr;
    sys.quit();
  });
  // A quit queued behind this step would end the dialogs' modal loops.
  app.quitafterposts = false;
  runclean();
  ASSERT_EQ(seen.size(), std::size(cases));
  for (size_t i = 0; i < seen.size(); ++i) {
    const Case& c = cases[i];
    const Seen& s = seen[i];
    SCOPED_TRACE(std::string(c.field) + " '" + c.typed + "'");
    EXPECT_EQ(s.errors, std::vector<std::string>{c.told});
    EXPECT_TRUE(s.open);
    EXPECT_EQ(s.left, c.typed);
    EXPECT_EQ(s.during, s.before);
    EXPECT_EQ(s.after, c.kept);
  }
  EXPECT_EQ(app.shown, app.errors);
  EXPECT_EQ(title, "example.xml * - Mabo");
}

// Score properties takes a whole tempo from 4 to 400 or none; a score's
// time signature that is none of the dialog's four selects no item and
// stays when only the tempo changes.
TEST_F(EditorRun, ScorePropertiesRefuseATempoAndKeepTheSignature) {
  app.put("five.xml", "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\n"
                      "<notepart version=\"2.0\" tempo=\"100\" tacttype=\"5/4\"><lines>"
                      "<line pr=\"0\" cleftype=\"\" doactava=\"0\" velocity=\"100\" instrument=\"0\"><elems/></line>"
                      "</lines></notepart>\n");
  std::string file = mabo::nativepath(app.path("five.xml").cstr()).cstr();
  app.put("options.xml", "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\n<options lang=\"english\" lastfile=\"" +
                             file + "\"/>\n");
  const char* refused[] = {"0", "-5", "1.5", "99999999999", "3", "401", "fast"};
  std::vector<std::string> errors;
  std::vector<std::string> left;
  int shownitem = 0;
  std::string tact, tempo;
  app.post([&](awh::HSystem& sys) {
    sys.idlehook = [&] {
      if (!Answer::open(sys, "tact")) return;
      shownitem = Answer::radio(sys, "tact")->getcur();
      for (const char* t : refused) {
        Answer::type(sys, "tempo", t);
        Answer::press(sys, "ok");
        left.push_back(Answer::typed(sys, "tempo"));
      }
      Answer::type(sys, "tempo", " 400 ");
      Answer::press(sys, "ok");
    };
    click(sys, "Score", "Score properties...");
    tact = editor(sys)->getnotepart()->gettacttype().cstr();
    tempo = editor(sys)->getnotepart()->gettempo().cstr();
    sys.idlehook = nullptr;
    sys.quit();
  });
  app.quitafterposts = false;
  runclean();
  EXPECT_EQ(app.errors, std::vector<std::string>(std::size(refused), TEMPO));
  EXPECT_EQ(left, std::vector<std::string>(std::begin(refused), std::end(refused)));
  EXPECT_EQ(shownitem, -1);
  EXPECT_EQ(tact, "5/4");
  EXPECT_EQ(tempo, "400");
}

// OK in a dialog that changed nothing is no edit: no mark in the title,
// no question at the end.
TEST_F(EditorRun, PropertyDialogsWithoutAChangeAreNoEdit) {
  std::string title;
  bool modified = true;
  app.post([&](awh::HSystem& sys) {
    sys.idlehook = [&] {
      if (Answer::open(sys, "clef") || Answer::open(sys, "tact")) Answer::press(sys, "ok");
    };
    click(sys, "Score", "Line properties...");
    click(sys, "Score", "Score properties...");
    title = window(sys)->gettext().cstr();
    modified = editor(sys)->modified;
    sys.idlehook = nullptr;
    sys.quit();
  });
  app.quitafterposts = false;
  runclean();
  EXPECT_TRUE(app.shown.empty());
  EXPECT_EQ(title, "example.xml - Mabo");
  EXPECT_FALSE(modified);
}

namespace {

// A score file of lines with one note each, their attributes given; the
// score's tempo as given.
std::string scorefile(const std::string& tempo, const std::vector<std::string>& lines) {
  std::string bytes = "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\n<notepart version=\"2.0\" tempo=\"" + tempo +
                      "\" tacttype=\"4/4\"><lines>";
  for (const std::string& attributes : lines)
    bytes += "<line " + attributes + "><elems><note ton=\"60\" len=\"144\" start=\"0\" ligatura=\"0\"/></elems></line>";
  return bytes + "</lines></notepart>\n";
}

// A step of the user's in a run: a dialog of the Score menu opened, the
// value its field shows read and the answer typed, OK; what the step
// then told and whether the score shows.
struct Mend {
  const char* item;   // of the Score menu
  const char* field;  // the dialog's edit
  const char* typed;
};
struct Mended {
  std::string shown;
  std::vector<std::string> told;
  bool shows = false;
};

Mended mend(awh::HSystem& sys, const Mend& m, const std::function<bool()>& shows) {
  Mended out;
  const auto& boxes = mabotest::testsystem().errors;
  size_t before = boxes.size();
  bool answered = false;
  sys.idlehook = [&] {
    if (!Answer::open(sys, m.field)) return;
    // A refused answer leaves the dialog open: it is given up on.
    if (answered) return Answer::press(sys, "cancel");
    answered = true;
    out.shown = Answer::typed(sys, m.field);
    Answer::type(sys, m.field, m.typed);
    Answer::press(sys, "ok");
  };
  EditorRun::click(sys, "Score", m.item);
  sys.idlehook = nullptr;
  for (size_t i = before; i < boxes.size(); ++i) out.told.push_back(boxes[i].cstr());
  out.shows = shows();
  return out;
}

// Whether the editor shows its score when it is painted now.
bool painted(awh::HSystem& sys) {
  awh::HCanvas device(760, 520);
  awh::paintnow(EditorRun::editor(sys), device, aws::Rect(0, 0, 760, 520));
  return !EditorRun::editor(sys)->paintfailed;
}

}  // namespace

// A score file holding a value its dialogs refuse (a key beyond -6..6 or
// an octave shift beyond -3..3, which the layout refuses too, a velocity,
// an instrument or a tempo out of range) is told once when it opens, at
// the start over the window and by File > Open, in one sentence naming the
// line, the value as the file writes it and the dialog that mends it;
// repaints and zooms tell nothing more. The file stays as it is. The
// keyboard cursor is on the line, so the dialog the sentence names opens
// on it: once it mends the value the score shows and saves. The first
// line holds what a file may write for the defaults: a velocity and a
// tempo of 0.
TEST_F(EditorRun, AFilesRefusedValueIsToldOnceAndMendedWhereItSays) {
  struct Case {
    const char* what;
    bool atstart;
    const char* tempo;
    const char* line;  // the attributes of the second line
    const char* told;
    Mend mend;
    const char* shown;  // what the dialog shows of the value
    const char* kept;   // what the saved file holds for it
  };
  const Case cases[] = {
      {"key at the start", true, "0", "pr=\"9\" doactava=\"0\" velocity=\"100\" instrument=\"0\"",
       "Line 2 of unshown.xml has the key signature 9, which cannot be shown (it must be from -6 to 6); "
       "Line properties mends it.",
       {"Line properties...", "pr", "0"}, "9", "0"},
      {"key opened", false, "0", "pr=\"9\" doactava=\"0\" velocity=\"100\" instrument=\"0\"",
       "Line 2 of unshown.xml has the key signature 9, which cannot be shown (it must be from -6 to 6); "
       "Line properties mends it.",
       {"Line properties...", "pr", "0"}, "9", "0"},
      {"octave shift opened", false, "0", "pr=\"0\" doactava=\"-5\" velocity=\"100\" instrument=\"0\"",
       "Line 2 of unshown.xml has the octave shift -5, which cannot be shown (it must be from -3 to 3); "
       "Line properties mends it.",
       {"Line properties...", "doctava", "0"}, "-5", "0"},
      {"velocity below 0 opened", false, "0", "pr=\"0\" doactava=\"0\" velocity=\"-3\" instrument=\"0\"",
       "Line 2 of unshown.xml has the velocity -3, which cannot be played (it must be from 1 to 127, or empty); "
       "Line properties mends it.",
       {"Line properties...", "velocity", ""}, "-3", ""},
      {"velocity past the int range opened", false, "0",
       "pr=\"0\" doactava=\"0\" velocity=\"99999999999\" instrument=\"0\"",
       "Line 2 of unshown.xml has the velocity 99999999999, which cannot be played (it must be from 1 to 127, or "
       "empty); Line properties mends it.",
       {"Line properties...", "velocity", "90"}, "99999999999", "90"},
      // The engine holds it at the int range's end; the file's text is named.
      {"instrument past the int range at the start", true, "0",
       "pr=\"0\" doactava=\"0\" velocity=\"100\" instrument=\"-99999999999\"",
       "Line 2 of unshown.xml has the MIDI instrument -99999999999, which cannot be played (it must be from 0 to "
       "127); Line properties mends it.",
       {"Line properties...", "instrument", "5"}, "-99999999999", "5"},
      {"instrument opened", false, "0", "pr=\"0\" doactava=\"0\" velocity=\"100\" instrument=\"128\"",
       "Line 2 of unshown.xml has the MIDI instrument 128, which cannot be played (it must be from 0 to 127); "
       "Line properties mends it.",
       {"Line properties...", "instrument", "127"}, "128", "127"},
      {"tempo opened", false, "99999999999", "pr=\"0\" doactava=\"0\" velocity=\"100\" instrument=\"0\"",
       "The score unshown.xml has the tempo 99999999999, which cannot be played (it must be from 4 to 400, or "
       "empty); Score properties mends it.",
       {"Score properties...", "tempo", ""}, "99999999999", ""},
      {"slow tempo at the start", true, "3", "pr=\"0\" doactava=\"0\" velocity=\"100\" instrument=\"0\"",
       "The score unshown.xml has the tempo 3, which cannot be played (it must be from 4 to 400, or empty); "
       "Score properties mends it.",
       {"Score properties...", "tempo", "4"}, "3", "4"},
  };
  const Case* c = nullptr;
  std::string file = mabo::nativepath(app.path("unshown.xml").cstr()).cstr();
  std::string mended = mabo::nativepath(app.path("mended").cstr()).cstr();
  Mended seen;
  std::string title;
  size_t toldbefore = 0;
  // Posts stay for every run of the harness.
  app.post([&](awh::HSystem& sys) {
    if (!c->atstart) {
      sys.dialoganswers.add(file.c_str());
      click(sys, "File", "Open...");
    }
    title = window(sys)->gettext().cstr();
    painted(sys);
    click(sys, "View", "Zoom in");
    painted(sys);
    painted(sys);
    toldbefore = mabotest::testsystem().shown.size();
    seen = mend(sys, c->mend, [&] { return painted(sys); });
    sys.dialoganswers.add(mended.c_str());
    click(sys, "File", "Save as...");
    sys.quit();
  });
  app.quitafterposts = false;
  for (const Case& one : cases) {
    SCOPED_TRACE(one.what);
    c = &one;
    std::string bytes =
        scorefile(one.tempo, {"pr=\"0\" cleftype=\"\" doactava=\"0\" velocity=\"0\" instrument=\"0\"",
                              std::string(one.line) + " cleftype=\"bas\""});
    app.put("unshown.xml", bytes);
    app.remove("mended.xml");
    app.put("options.xml", std::string("<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\n<options lang=\"english\"") +
                               (one.atstart ? " lastfile=\"" + file + "\"" : std::string()) + "/>\n");
    seen = Mended();
    app.shown.clear();
    app.errors.clear();
    BoxesOverTheWindow boxes;
    runclean();
    EXPECT_EQ(app.shown, std::vector<std::string>{one.told});
    EXPECT_EQ(app.errors, app.shown);
    EXPECT_EQ(toldbefore, 1u);
    EXPECT_EQ(boxes.onscreen, std::vector<bool>{true});
    EXPECT_EQ(title, "unshown.xml - Mabo");
    EXPECT_EQ(app.get("unshown.xml"), bytes);
    EXPECT_EQ(seen.shown, one.shown);
    EXPECT_TRUE(seen.told.empty());
    EXPECT_TRUE(seen.shows);
    mabo::XMLNode saved;
    saved.load(mabo::nativepath(app.path("mended.xml").cstr()));
    mabo::RefTo<notes::NotePart> score(new notes::NotePart);
    score->load(saved);
    ASSERT_EQ(score->count(), 2);
    std::string field = one.mend.field;
    EXPECT_EQ(field == "tempo" ? std::string(score->gettempo().cstr()) : stored(score->getline(1), field), one.kept);
    EXPECT_EQ(score->getline(1)->elems.count(), 1);
  }
}

// Several refused values are told one at a time, the key and the octave
// shift first, each once the one told before is mended, where its
// sentence says; a change that mends nothing tells nothing. The score
// shows once no key or octave shift is left.
TEST_F(EditorRun, RefusedValuesAreToldOneAfterAnother) {
  std::string bytes = scorefile("99999999999", {"pr=\"0\" doactava=\"0\" velocity=\"-3\" instrument=\"0\"",
                                                "pr=\"9\" doactava=\"0\" velocity=\"100\" instrument=\"0\"",
                                                "pr=\"0\" doactava=\"-5\" velocity=\"100\" instrument=\"0\""});
  app.put("several.xml", bytes);
  std::string file = mabo::nativepath(app.path("several.xml").cstr()).cstr();
  app.put("options.xml", "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\n<options lang=\"english\" lastfile=\"" +
                             file + "\"/>\n");
  const char* const KEY9 = "Line 2 of several.xml has the key signature 9, which cannot be shown (it must be from -6 to "
                           "6); Line properties mends it.";
  const char* const SHIFT5 = "Line 3 of several.xml has the octave shift -5, which cannot be shown (it must be from -3 "
                             "to 3); Line properties mends it.";
  const char* const VELOCITY3 = "Line 1 of several.xml has the velocity -3, which cannot be played (it must be from 1 "
                                "to 127, or empty); Line properties mends it.";
  const char* const TEMPO9 = "The score several.xml has the tempo 99999999999, which cannot be played (it must be "
                             "from 4 to 400, or empty); Score properties mends it.";
  const struct {
    const char* key;  // pressed first, or none
    Mend mend;
    const char* shown;
    std::vector<std::string> told;
    bool shows;
  } steps[] = {
      {nullptr, {"Line properties...", "pr", "0"}, "9", {SHIFT5}, false},
      {nullptr, {"Line properties...", "doctava", "0"}, "-5", {VELOCITY3}, true},
      {"Down", {"Line properties...", "instrument", "41"}, "0", {}, true},
      {"Up", {"Line properties...", "velocity", ""}, "-3", {TEMPO9}, true},
      {nullptr, {"Score properties...", "tempo", ""}, "99999999999", {}, true},
  };
  std::vector<std::string> atstart;
  bool shownatstart = true;
  std::vector<Mended> seen;
  std::string instrument;
  app.post([&](awh::HSystem& sys) {
    for (const mabo::string& box : mabotest::testsystem().shown) atstart.push_back(box.cstr());
    shownatstart = painted(sys);
    for (const auto& step : steps) {
      if (step.key) {
        aws::awsKey key;
        key.fromstring(step.key);
        painted(sys);
        editor(sys)->onkeydown(key, nullptr);
        painted(sys);
      }
      seen.push_back(mend(sys, step.mend, [&] { return painted(sys); }));
    }
    instrument = std::to_string(editor(sys)->getnotepart()->getline(1)->getinstrument());
    sys.quit();
  });
  app.quitafterposts = false;
  runclean();
  EXPECT_EQ(atstart, std::vector<std::string>{KEY9});
  EXPECT_FALSE(shownatstart);
  ASSERT_EQ(seen.size(), std::size(steps));
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(steps[i].mend.field);
    EXPECT_EQ(seen[i].shown, steps[i].shown);
    EXPECT_EQ(seen[i].told, steps[i].told);
    EXPECT_EQ(seen[i].shows, steps[i].shows);
  }
  EXPECT_EQ(app.shown, app.errors);
  EXPECT_EQ(app.get("several.xml"), bytes);
  EXPECT_EQ(instrument, "41");
}

// Remove line on a refused line (the cursor is on it) tells the next one,
// numbered as the lines are now.
TEST_F(EditorRun, RemovingARefusedLineTellsTheNext) {
  app.put("two.xml", scorefile("100", {"pr=\"9\" doactava=\"0\" velocity=\"100\" instrument=\"0\"",
                                       "pr=\"0\" doactava=\"0\" velocity=\"100\" instrument=\"-99999999999\""}));
  std::string file = mabo::nativepath(app.path("two.xml").cstr()).cstr();
  std::vector<std::string> atstart, told;
  bool shows = false;
  app.post([&](awh::HSystem& sys) {
    for (const mabo::string& box : mabotest::testsystem().shown) atstart.push_back(box.cstr());
    click(sys, "Score", "Remove line");
    const auto& boxes = mabotest::testsystem().shown;
    for (size_t i = atstart.size(); i < boxes.size(); ++i) told.push_back(boxes[i].cstr());
    shows = painted(sys);
  });
  app.put("options.xml", "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\n<options lang=\"english\" lastfile=\"" +
                             file + "\"/>\n");
  runclean();
  EXPECT_EQ(atstart, std::vector<std::string>{"Line 1 of two.xml has the key signature 9, which cannot be shown (it "
                                              "must be from -6 to 6); Line properties mends it."});
  EXPECT_EQ(told, std::vector<std::string>{"Line 1 of two.xml has the MIDI instrument -99999999999, which cannot be "
                                           "played (it must be from 0 to 127); Line properties mends it."});
  EXPECT_TRUE(shows);
}
