// Random native calls on live script objects in the whole application on
// the headless back end: every GUI and music native, called on objects of
// its class and of others, with null, 0, +-1, the int limits, 1e300, a
// 100 kB text and objects of every class as arguments, while controls and
// forms are destroyed and the loop paints in between. Each call runs in a
// try block of its own; the run must end with nothing escaped, and the
// sanitizers watch the rest.
//
// The registered run is short. MABO_RANDOM_CALLS (default 1500) sets the
// number of calls and MABO_RANDOM_SEED the seed (default: from the clock);
// the seed is printed, so that a failing run can be repeated, and
// MABO_RANDOM_DUMP names a file that gets the script of the run.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "mabo/com/utils.h"
#include "tests/mabo/kelo/gui/guiscript.h"
#include "tests/mabo/kelo/gui/tablemodels.h"

namespace {

const std::vector<std::string>& nativenames() {
  static const std::vector<std::string> all = {
#define KELO_NATIVE(name, handler) name,
#define KELO_CREATOR(name, creator)
#include "mabo/kelo/gui/klguinames.h"
#include "app/notobjs/klmusicnames.h"
#undef KELO_CREATOR
#undef KELO_NATIVE
  };
  return all;
}

// Natives left out, and why: each would stop the run rather than test it.
const std::set<std::string>& leftout() {
  static const std::set<std::string> all = {
      "ApplicationClass_run_0",   // the message loop: the run would wait for its end
      "ApplicationClass_exit_0",  // ends that loop
      "Window_showModal_0",       // a modal loop, which waits for the window to close
  };
  return all;
}

// One native as its registered name gives it.
struct Native {
  std::string name;
  std::string cls;     // the script class
  std::string method;  // "get_W", "op_new", "line", ...
  bool isstatic = false;
  std::vector<std::string> types;  // "int", "string", a class name, "" for any
};

Native parse(const std::string& name) {
  Native n;
  n.name = name;
  std::vector<std::string> parts;
  size_t at = 0;
  for (;;) {
    size_t us = name.find('_', at);
    parts.push_back(name.substr(at, us == std::string::npos ? std::string::npos : us - at));
    if (us == std::string::npos) break;
    at = us + 1;
  }
  size_t i = 0;
  if (parts[0] == "static") {
    n.isstatic = true;
    ++i;
  }
  n.cls = parts[i++];
  // The method runs up to the argument count, the first part that is a
  // number.
  while (i < parts.size() && !(std::isdigit(static_cast<unsigned char>(parts[i][0])))) {
    if (!n.method.empty()) n.method += "_";
    n.method += parts[i++];
  }
  int argc = std::atoi(parts[i++].c_str());
  for (int k = 0; k < argc; ++k) n.types.push_back(i < parts.size() ? parts[i++] : "");
  return n;
}

// The objects the calls are made on and with: script variables and the
// class each was made as. Controls of the form "d" are destroyed before
// the first call.
struct Pooled {
  const char* var;
  const char* cls;
};

const std::vector<Pooled>& pool() {
  static const std::vector<Pooled> all = {
      {"w", "Window"}, {"f", "Form"}, {"f->bt", "Button"}, {"f->cb", "CheckBox"}, {"f->ed", "Edit"},
      {"f->lb", "Label"}, {"f->ls", "ListBox"}, {"f->mm", "Memo"}, {"f->rg", "RadioGroup"},
      {"f->sb", "SpeedButton"}, {"f->sg", "SpeedGroup"}, {"f->tb", "TrackBar"}, {"f->wl", "WrapLabel"},
      {"f->pb", "PaintBox"}, {"f->sp", "ScrolledPainter"}, {"f->ta", "Table"}, {"f->tr", "Tree"},
      {"f->hv", "HTMLView"}, {"f->cl", "CheckList"}, {"f->ct", "ColorTable"}, {"f->pg", "Pager"},
      {"f->pl", "PropertyList"}, {"f->st", "Settings"}, {"f->pk", "PackedList"}, {"f->ne", "NoteEditor"},
      {"d", "Form"}, {"dw", "Window"}, {"dbt", "Button"}, {"dta", "Table"}, {"dtr", "Tree"}, {"dhv", "HTMLView"},
      {"dne", "NoteEditor"}, {"dpg", "Pager"}, {"dsg", "SpeedGroup"},
      {"c", "Canvas"}, {"pc", "Canvas"}, {"mc", "Canvas"}, {"sc", "Canvas"}, {"rc", "Canvas"},
      {"pic", "Picture"}, {"font", "Font"}, {"meta", "MetaCanvas"}, {"sub", "SubCanvas"},
      {"resize", "ResizeCanvas"}, {"tcanvas", "TextCanvas"}, {"block", "TextCanvas"}, {"printer", "Printer"},
      {"console", "Console"}, {"keyobj", "Key"}, {"timer", "Timer"}, {"opendlg", "OpenDialog"},
      {"savedlg", "SaveDialog"}, {"panes", "PaneGrp"}, {"logpages", "LogPages"}, {"menu", "MenuItem"},
      {"wait", "WaitWindow"}, {"midi", "MidiOut"}, {"score", "Notepart"}, {"nline", "NoteLine"},
      {"nnote", "NPNote"}, {"pause", "NPPause"}, {"elem", "NPElem"}, {"tone", "Tone"}, {"tact", "TactType"},
      {"stream", "MidiStream"}, {"player", "MidiPlayer"}, {"shift", "ShiftState"},
      {"Application", "ApplicationClass"}, {"names", "Object"}, {"xml", "XMLNode"},
  };
  return all;
}

// The classes whose natives take every control as "this".
bool iscontrol(const std::string& cls) {
  static const std::set<std::string> controls = {
      "Button", "CheckBox", "Edit", "Label", "ListBox", "Memo", "RadioGroup", "SpeedButton", "SpeedGroup",
      "TrackBar", "WrapLabel", "PaintBox", "ScrolledPainter", "Table", "Tree", "HTMLView", "CheckList",
      "ColorTable", "Pager", "PropertyList", "Settings", "PackedList", "NoteEditor"};
  return controls.count(cls) > 0;
}

const char* const FORM = R"xml(<?xml version="1.0"?>
<window rep.name="t.all" text="All" w="600" h="500">
  <button name="bt" text="B"/>
  <checkbox name="cb" text="C"/>
  <edit name="ed"/>
  <label name="lb" text="L"/>
  <list name="ls"/>
  <memo name="mm"/>
  <radiogroup name="rg" items="a;b"/>
  <speedbutton name="sb"/>
  <speedgroup name="sg"/>
  <trackbar name="tb"/>
  <wraplabel name="wl" text="w"/>
  <paintbox name="pb" w="50" h="50"/>
  <scrpaint name="sp" w="50" h="50"/>
  <table name="ta" root="cols" w="200" h="100"/>
  <tree name="tr" w="100" h="100"/>
  <html name="hv" w="100" h="100"/>
  <checklist name="cl" items="a;b;c"/>
  <colortable name="ct" cols="4" rows="2"/>
  <pager name="pg"><page text="One"/><page text="Two"/></pager>
  <proplist name="pl"/>
  <settings name="st"/>
  <packedlist name="pk"/>
  <brevist name="ne" w="300" h="200"/>
</window>
)xml";

// Makes the pool; "got" keeps results of earlier calls, which later calls
// take as "this" and as arguments.
const char* const SETUP = R"kl(class H { constructor() {} }
var f = new Form();
f.handler = new H();
var w = f.loadWindow("t.all");
w.show();
var d = new Form();
d.handler = new H();
var dw = d.loadWindow("t.all");
var dbt = d->bt; var dta = d->ta; var dtr = d->tr; var dhv = d->hv; var dne = d->ne; var dpg = d->pg; var dsg = d->sg;
d.destroy();
var names = new Names();
f->ta.model = names;
f->tr.source = new Node("root").add(new Node("a").add(new Node("a0"))).add(new Node("b"));
var c = Test.canvas();
var pic = new Picture();
pic.W = 20;
pic.H = 10;
var pc = pic.canvas;
var font = new Font();
var meta = new MetaCanvas();
var mc = meta.canvas;
var sub = new SubCanvas(c, 3, 4);
var sc = sub.canvas;
var resize = new ResizeCanvas(c, 0.5, 2);
var rc = resize.canvas;
var tcanvas = new TextCanvas(c, 40);
var block = new TextCanvas(c, 40, 30);
var printer = new Printer();
var console = new Console();
var keyobj = new Key("Ctrl+A");
var timer = new Timer();
var opendlg = new OpenDialog();
var savedlg = new SaveDialog();
var panes = new PaneGrp();
var logpages = new LogPages();
var menu = new MenuItem();
var wait = new WaitWindow();
var midi = new MidiOut();
midi.open();
var score = new Notepart();
score.insertLine(0);
var nline = score[0];
var nnote = new NPNote();
nnote.len = 144;
nnote.tone = new Tone(60);
nline.addCopy(nnote);
var elem = nline.elems[0];
var pause = new NPPause();
var tone = new Tone(60);
var tact = new TactType("3/4");
var stream = new MidiStream();
score.saveMidi(stream);
var player = stream.play();
var shift = Application.shiftState;
var xml = new XMLNode();
var big = "x";
while (big.length < 100000) big = big & big;
var got = new Array();
for (var i = 0; i < 32; i++) got.push(null);
function keep(slot, v) { got[slot] = v; }
)kl";

class Generator {
 public:
  explicit Generator(unsigned seed) : rnd(seed) {
    for (const std::string& name : nativenames())
      if (!leftout().count(name)) natives.push_back(parse(name));
  }

  // One call as a statement of its own.
  std::string call() {
    const Native& n = natives[pick(natives.size())];
    std::vector<std::string> args;
    for (const std::string& t : n.types) args.push_back(argument(t));
    std::string list = join(args);
    std::string expr;
    const std::string slot = std::to_string(pick(32));
    if (n.method == "op_new") {
      expr = "keep(" + slot + ", new " + n.cls + "(" + list + "))";
    } else if (n.isstatic) {
      expr = "keep(" + slot + ", " + n.cls + "." + member(n.method, list) + ")";
    } else {
      const std::string self = target(n.cls, n.name);
      if (n.method == "op_get_index") {
        expr = "keep(" + slot + ", " + self + "[" + list + "])";
      } else if (n.method == "op_set_index") {
        std::string value = args.back();
        args.pop_back();
        expr = self + "[" + join(args) + "] = " + value;
      } else if (n.method == "op_add" || n.method == "op_sub" || n.method == "op_eq" || n.method == "op_neq") {
        const char* op = n.method == "op_add" ? " + " : n.method == "op_sub" ? " - " : n.method == "op_eq" ? " == " : " != ";
        expr = "keep(" + slot + ", " + self + op + list + ")";
      } else if (n.method == "op_inc" || n.method == "op_dec") {
        expr = "var t = " + self + "; t" + (n.method == "op_inc" ? "++" : "--") + "; keep(" + slot + ", t)";
      } else if (n.method == "op_get_prop") {
        static const char* const props[] = {"bt", "ta", "nosuch", "ne"};
        expr = "keep(" + slot + ", " + self + "->" + props[pick(4)] + ")";
      } else if (n.method.rfind("set_", 0) == 0) {
        expr = self + "." + n.method.substr(4) + " = " + list;
      } else {
        expr = "keep(" + slot + ", " + self + "." + member(n.method, list) + ")";
      }
    }
    return "try { " + expr + "; } catch (e) { }";
  }

 private:
  size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rnd); }

  static std::string join(const std::vector<std::string>& v) {
    std::string s;
    for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + v[i];
    return s;
  }

  static std::string member(const std::string& method, const std::string& list) {
    if (method.rfind("get_", 0) == 0) return method.substr(4);
    return method + "(" + list + ")";
  }

  // Mostly an object of the class, sometimes any object or an earlier
  // result.
  std::string target(const std::string& cls, const std::string& native = "") {
    std::vector<std::string> fit, any;
    for (const Pooled& p : pool()) {
      any.push_back(p.var);
      if (cls == p.cls || (cls == "Control" && iscontrol(p.cls)) || (cls == "NPElem" && std::string(p.cls) == "NPNote"))
        fit.push_back(p.var);
    }
    size_t roll = pick(10);
    if (!fit.empty() && roll < 7) return fit[pick(fit.size())];
    if (roll < 9 || native == "Control_get_font_0") return any[pick(any.size())];
    return "got[" + std::to_string(pick(32)) + "]";
  }

  std::string argument(const std::string& type) {
    static const char* const scalars[] = {"null", "0", "1", "-1", "2147483647", "-2147483648", "1e300", "-1e300",
                                          "big", "\"\"", "\"Red\"", "\"sunken\"", "3", "40"};
    size_t roll = pick(10);
    bool object = !type.empty() && type != "int" && type != "string" && type != "bool" && type != "float";
    if (object && roll < 6) return target(type == "Component" ? "Control" : type);
    if (roll < 7) return scalars[pick(sizeof scalars / sizeof *scalars)];
    if (roll < 9) return pool()[pick(pool().size())].var;
    return "got[" + std::to_string(pick(32)) + "]";
  }

  std::mt19937 rnd;
  std::vector<Native> natives;
};

// What left the calls: the errors a native passes to the virtual machine
// (which end the call's run, not the program), by text.
std::vector<std::string>& escapes() {
  static std::vector<std::string> all;
  return all;
}

// Test.drive(module, count): calls the module's functions c0 .. c<count-1>
// one by one, each in a run of its own, as the event bridge runs handlers;
// the loop turns after every 50.
bool drive(kelo::Interpreter* ip, int argc) {
  kelo::klObject** a = kelo::acceptnative<kelo::NoThis, kelo::AnyArg, kelo::AnyArg>(ip, argc);
  if (!a) return false;
  kelo::klObject* module = a[0];
  const int count = a[1]->toint();
  for (int i = 0; i < count; ++i) {
    const std::string name = "c" + std::to_string(i);
    try {
      module->callmethod(name.c_str(), nullptr, 0);
    } catch (mabo::MException& e) {
      escapes().push_back(name + ": " + e.getmessage().cstr());
    } catch (mabo::XError& e) {
      escapes().push_back(name + ": " + e.getname().cstr() + ": " + e.getmessage().cstr());
    }
    if (i % 50 == 49) {
      guiscript::hsys()->processmessages();
      guiscript::hsys()->deletequeued();
    }
  }
  return kelo::nativeresult::none(ip, argc);
}

unsigned envnumber(const char* name, unsigned fallback) {
  const char* v = std::getenv(name);
  return v && *v ? unsigned(std::strtoul(v, nullptr, 10)) : fallback;
}

}  // namespace

TEST(RandomNatives, EveryNativeNamesAClassAndACount) {
  // The generator reads the names as the prelude does; a name it misread
  // would make calls that test nothing.
  for (const std::string& name : nativenames()) {
    Native n = parse(name);
    EXPECT_FALSE(n.cls.empty()) << name;
    EXPECT_FALSE(n.method.empty()) << name;
  }
  Native n = parse("Canvas_centerText_6_int_int_int_int_string_Store");
  EXPECT_EQ(n.cls, "Canvas");
  EXPECT_EQ(n.method, "centerText");
  EXPECT_EQ(n.types, (std::vector<std::string>{"int", "int", "int", "int", "string", "Store"}));
  n = parse("static_Timer_timer_2_float_");
  EXPECT_TRUE(n.isstatic);
  EXPECT_EQ(n.method, "timer");
  EXPECT_EQ(n.types, (std::vector<std::string>{"float", ""}));
}

TEST(RandomNatives, ARunOnLiveObjectsEndsClean) {
  const unsigned seed =
      envnumber("MABO_RANDOM_SEED", unsigned(std::chrono::steady_clock::now().time_since_epoch().count()));
  const unsigned calls = envnumber("MABO_RANDOM_CALLS", 1500);
  std::printf("random natives: seed %u, %u calls\n", seed, calls);
  RecordProperty("seed", std::to_string(seed));
  Generator gen(seed);
  std::string body = mabotest::TABLE_MODEL_CLASSES + SETUP;
  for (unsigned i = 0; i < calls; ++i) body += "function c" + std::to_string(i) + "() { " + gen.call() + " }\n";
  body += "Test.drive(this, " + std::to_string(calls) + ");\nTest.note(\"done\");\n";
  if (const char* dump = std::getenv("MABO_RANDOM_DUMP")) {
    if (FILE* f = std::fopen(dump, "wb")) {
      std::fwrite(body.data(), 1, body.size(), f);
      std::fclose(f);
    }
  }
  escapes().clear();
  const std::filesystem::path before = std::filesystem::current_path();
  std::vector<std::string> got = guiscript::run("randomnatives", body, [](mabotest::AppHarness& h) {
    h.addnative("static_Test_drive_2_", drive);
    h.put("data/forms/all.xml", FORM);
    // Files the calls name ("0", "-1", ...) are made in a folder of the run.
    const std::filesystem::path work(mabo::nativepath(h.path("work").cstr()).cstr());
    std::filesystem::create_directories(work);
    std::filesystem::current_path(work);
  });
  std::filesystem::current_path(before);
  for (const std::string& e : escapes()) std::printf("escaped %s\n", e.c_str());
  ASSERT_FALSE(got.empty()) << "seed " << seed;
  EXPECT_EQ(got[0], "done") << "seed " << seed << "\n" << testing::PrintToString(got);
  for (const std::string& line : got) EXPECT_EQ(line.rfind("escaped:", 0), std::string::npos) << "seed " << seed << ": " << line;
}
