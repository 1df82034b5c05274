// The editor's interactive goals, measured on the Windows program under
// Wine: each case is a bench program folder (the timing build's app.exe, a
// form and a script written here at run time) and the same case done by the
// Win32 peer with the system alone. Both append wall-clock timestamps to
// "timing.log" beside the program; a run's time is read from there:
//
//   start-up  launch -> end of the first paint of the glyph paint box    <= 1 s
//   table     PgDn dispatch -> end of its paint, 100,000 script rows      <= 16 ms
//   html      dispatch of the key handler that sets a 1 MB document ->
//             end of the paint that follows                              <= 100 ms
//   insertion button-down dispatch -> end of the paint that shows the
//             note, 16,000 notes                                         <= 16 ms
//
// Each run is one repetition; the first run of a program is left out. Wine
// runs pinned to one core (MABO_WINE_CPU), the driver itself elsewhere. Run
// through scripts/bench.sh, which builds both programs and sets
// MABO_WINE_PROGRAM (the timing build's program folder), MABO_WINE_PEER
// (winpeer.exe), DISPLAY and WINEPREFIX (a warm wineserver).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/score/notepart.h"
#include "bench/peertool.h"
#include "bench/scoregen.h"
#include "bench/timereporter.h"
#include "mabo/com/xml.h"

namespace fs = std::filesystem;

namespace {

const int REPEATS = 20;
const double TIMEOUT = 60;  // seconds for any one wait
const int DOUBLECLICK = 600;  // ms; the system's double-click time is 500

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Wall-clock time in the log's unit: 100 ns since 1601.
unsigned long long nowticks() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return (static_cast<unsigned long long>(ts.tv_sec) + 11644473600ULL) * 10000000ULL + ts.tv_nsec / 100;
}

struct Event {
  unsigned long long ticks;
  std::string kind;  // dispatch+ dispatch- paint+ paint- pass idle
  unsigned msg = 0;
  std::string cls;
};

// The lines of the log from an offset on; a line not yet ended is left for
// the next read.
class Log {
 public:
  explicit Log(std::string path) : path(std::move(path)) {}
  void skip() { offset = fs::exists(path) ? fs::file_size(path) : 0; }
  std::vector<Event> read() {
    std::vector<Event> out;
    std::ifstream in(path, std::ios::binary);
    if (!in) return out;
    in.seekg(std::streamoff(offset));
    std::string line;
    while (std::getline(in, line)) {
      if (in.eof()) break;
      offset += line.size() + 1;
      std::istringstream ls(line);
      Event e;
      std::string msg;
      ls >> e.ticks >> e.kind >> msg >> e.cls;
      if (!msg.empty()) e.msg = unsigned(std::strtoul(msg.c_str(), nullptr, 16));
      out.push_back(e);
    }
    return out;
  }

 private:
  std::string path;
  unsigned long long offset = 0;
};

// The rule that ends a run, in the events since its start.
struct Measure {
  unsigned trigger = 0;    // the message whose dispatch starts it; 0: the launch
  std::string paintclass;  // launch: the class whose first paint ends it
};

// From the trigger's dispatch to the end of the last paint before the loop
// next finds nothing to do; the launch to the end of the first paint of the
// class. Returns the time in seconds, or -1 while the run is not over.
double measured(const std::vector<Event>& ev, const Measure& m, unsigned long long launch) {
  if (!m.trigger) {
    for (const Event& e : ev)
      if (e.kind == "paint-" && e.cls == m.paintclass && e.ticks >= launch) return double(e.ticks - launch) / 1e7;
    return -1;
  }
  size_t i = 0;
  while (i < ev.size() && !(ev[i].kind == "dispatch+" && ev[i].msg == m.trigger)) ++i;
  if (i == ev.size()) return -1;
  unsigned long long end = 0;
  for (size_t k = i + 1; k < ev.size(); ++k) {
    if (ev[k].kind == "paint-") end = ev[k].ticks;
    if (ev[k].kind == "idle" && end) return double(end - ev[i].ticks) / 1e7;
  }
  return -1;
}

// Commands run bounded: xdotool can wait for ever on a window that went.
int run(const std::string& cmd) { return std::system(("timeout 20 " + cmd + " >/dev/null 2>&1").c_str()); }

std::string output(const std::string& cmd) {
  std::string out;
  FILE* p = popen(("timeout 20 " + cmd + " 2>/dev/null").c_str(), "r");
  if (!p) return out;
  char buf[256];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

// One side of a case: a program started in its folder under Wine, pinned
// to the benchmark core, with the X window of its title.
class Program {
 public:
  Program(std::string folder, std::vector<std::string> args, std::string title)
      : folder(std::move(folder)), args(std::move(args)), title(std::move(title)), log(this->folder + "/timing.log") {}
  ~Program() { stop(); }

  // Starts the program; false when it cannot.
  bool start() {
    log.skip();
    events.clear();
    launch = nowticks();
    pid = fork();
    if (pid == 0) {
      if (chdir(folder.c_str()) != 0) _exit(127);
      // The program writes a "stderr" file of its own; Wine's output goes here.
      if (!std::freopen("wine.log", "w", stderr) || !std::freopen("/dev/null", "w", stdout)) _exit(127);
      std::string cpu = env("MABO_WINE_CPU");
      std::vector<std::string> argv;
      if (!cpu.empty()) argv = {"taskset", "-c", cpu};
      argv.push_back("wine");
      for (const std::string& a : args) argv.push_back(a);
      std::vector<char*> p;
      for (std::string& a : argv) p.push_back(a.data());
      p.push_back(nullptr);
      execvp(p[0], p.data());
      _exit(127);
    }
    return pid > 0;
  }

  // Waits for the run that began with the launch or the last mark() to
  // end; its time in seconds, or -1 on a timeout or a program that ended.
  double wait(const Measure& m) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(TIMEOUT);
    while (std::chrono::steady_clock::now() < end) {
      for (Event& e : log.read()) events.push_back(std::move(e));
      double t = measured(events, m, launch);
      if (t >= 0) return t;
      if (!alive()) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return -1;
  }

  // Waits for the program's window to show; its X id, empty after the
  // timeout.
  std::string window() {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(TIMEOUT);
    while (wid.empty() && std::chrono::steady_clock::now() < end && alive()) {
      wid = output("xdotool search --onlyvisible --name '^" + title + "$' | head -1");
      if (wid.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return wid;
  }

  // Input to the window: the log from here on belongs to the next run.
  bool focus() { return !window().empty() && run("xdotool windowfocus --sync " + wid) == 0; }
  void mark() {
    for (Event& e : log.read()) (void)e;
    events.clear();
  }
  bool key(const std::string& name) { return run("xdotool key --clearmodifiers " + name) == 0; }
  // A click in the middle of the window. Two clicks at one place within
  // the double-click time make the second a double-click, which no control
  // takes as a press: a click comes at least that long after the last one
  // was done (on a busy machine xdotool may take a while to send it).
  bool clickmiddle() {
    std::this_thread::sleep_until(lastclick + std::chrono::milliseconds(DOUBLECLICK));
    std::string geo = output("xdotool getwindowgeometry --shell " + wid);
    size_t wat = geo.find("WIDTH="), hat = geo.find("HEIGHT=");
    int w = 0, h = 0;
    if (wat == std::string::npos || hat == std::string::npos || std::sscanf(geo.c_str() + wat, "WIDTH=%d", &w) != 1 ||
        std::sscanf(geo.c_str() + hat, "HEIGHT=%d", &h) != 1)
      return false;
    bool done = run("xdotool mousemove --window " + wid + " " + std::to_string(w / 2) + " " + std::to_string(h / 2) +
                    " click 1") == 0;
    lastclick = std::chrono::steady_clock::now();
    return done;
  }

  bool alive() {
    if (pid > 0 && waitpid(pid, nullptr, WNOHANG) != 0) pid = -1;
    return pid > 0;
  }
  void stop() {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
    wid.clear();
  }
  // A script error opens a modal box and writes "stderr" only once the box
  // is closed: the box is answered, so that the error's text can be read.
  void closeerrorbox() {
    if (!alive()) return;
    std::string box = output("xdotool search --onlyvisible --name '^Error$' | head -1");
    std::string path = folder + "/stderr";
    auto size = [&path] { return fs::exists(path) ? fs::file_size(path) : 0; };
    auto before = size();
    if (box.empty() || run("xdotool windowfocus --sync " + box + " key Return") != 0) return;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (size() == before && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::string errors() const {
    std::string s;
    for (const char* name : {"/stderr", "/wine.log"}) {
      std::ifstream in(folder + name);
      s.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return s.substr(0, 300);
  }

 private:
  std::string folder;
  std::vector<std::string> args;
  std::string title;
  Log log;
  std::vector<Event> events;
  unsigned long long launch = 0;
  pid_t pid = -1;
  std::string wid;
  std::chrono::steady_clock::time_point lastclick;
};

// ---- the cases' program folders -------------------------------------------------

PeerTool wine("wine", "mabo-winebench");

std::string casefolder(const std::string& name) {
  return (fs::temp_directory_path() / "mabo-winebench" / name).string();
}

void writeto(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A copy of the timing build's program folder without its script program:
// the compiled natives (.klc) stay, the case brings its main module and form.
std::string ownfolder(const std::string& name, const std::string& form, const std::string& script) {
  std::string dir = casefolder("own-" + name), program = env("MABO_WINE_PROGRAM");
  fs::remove_all(dir);
  fs::create_directories(dir + "/data/lib");
  fs::copy(program + "/app.exe", dir + "/app.exe");
  fs::copy(program + "/data/images", dir + "/data/images", fs::copy_options::recursive);
  for (const auto& f : fs::directory_iterator(program + "/data/lib"))
    if (f.path().extension() == ".klc") fs::copy(f.path(), dir + "/data/lib/" + f.path().filename().string());
  writeto(dir + "/data/forms/bench.xml", form);
  writeto(dir + "/data/lib/main.kl", script);
  writeto(dir + "/options.xml", "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<options/>\n");
  return dir;
}

std::string peerfolder(const std::string& name) {
  std::string dir = casefolder("peer-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy(env("MABO_WINE_PEER"), dir + "/winpeer.exe");
  fs::copy(env("MABO_WINE_PROGRAM") + "/data/images", dir + "/images", fs::copy_options::recursive);
  return dir;
}

std::string windowform(const std::string& title, const std::string& attrs, const std::string& inner) {
  return "<?xml version=\"1.0\"?>\n<window rep.name=\"form.bench\" text=\"" + title +
         "\" x=\"20\" y=\"20\" position=\"designed\" clientw=\"632\" clienth=\"480\"" + attrs + ">\n  " + inner +
         "\n</window>\n";
}

const char* const SHOW = R"(var f = new Form();
f.handler = handler;
var w = f.loadWindow("form.bench");
handler.shown(f);
w.show();
Application.run();
f.handler = null;
)";

// The glyph set drawn by a paint box, each picture loaded before the window
// shows.
std::string glyphscript() {
  std::string s = "program module Main;\nclass Glyphs {\n  var pics;\n  constructor() {\n    pics = new Array();\n";
  std::vector<std::string> names;
  for (const auto& f : fs::directory_iterator(env("MABO_WINE_PROGRAM") + "/data/images"))
    if (f.path().extension() == ".bmp") names.push_back(f.path().filename().string());
  std::sort(names.begin(), names.end());
  for (const std::string& n : names) s += "    pics.push(picture(\"data/images/" + n + "\"));\n";
  s += R"(  }
  function picture(path) {
    var p = new Picture();
    p.load(path);
    return p;
  }
  function shown(f) {}
  function paint(c) {
    var x = 4; var y = 4;
    for (var i = 0; i < pics.count; i = i + 1) {
      if (x > 540) { x = 4; y = y + 110; }
      pics[i].draw(x, y, c);
      x = x + 60;
    }
  }
}
var handler = new Glyphs();
)";
  return s + SHOW;
}

const char* const TABLESCRIPT = R"(program module Main;
class Rows extends TableModel {
  constructor() {}
  function getRowCount() { return 100000; }
  function getCellText(id, line) { return id + ":" + line; }
  function getCols(cols) {
    cols.add("number", "No.");
    cols.add("title", "Title");
    cols.add("done", "Done", "check");
    cols.add("note", "Note");
    return true;
  }
}
class Handler {
  constructor() {}
  function shown(f) { f->rows.model = new Rows(); }
}
var handler = new Handler();
)";

// The document's two versions swap on each key, so every key sets new text.
const char* const HTMLSCRIPT = R"(program module Main;
class Swap {
  var view; var one; var two; var first;
  constructor() { one = new File("bench.html").load(); two = one + " "; first = false; }
  function shown(f) { view = f->view; }
  function swap() {
    first = !first;
    if (first) view.text = one; else view.text = two;
  }
}
var handler = new Swap();
)";

// The engine benchmarks' score of 16,000 notes on four lines, loaded into
// the note editor before the window shows; a click inserts a quarter note.
// The click after it gives the editor a fresh copy of the score: a click on
// the new note would take it out, but not undo the re-timing and bar-line
// moves the insertion made in its line, and after a few rounds the same
// point lands where a note of another length starts and the insertion is
// refused (a third voice), with an error box.
const char* const NOTESCRIPT = R"(program module Main;
class Handler {
  var score; var ed; var inserted;
  constructor() { inserted = false; }
  function shown(f) {
    score = XMLNode.load("score.xml");
    ed = f->ed;
    fresh();
  }
  function fresh() {
    var p = new Notepart();
    p.load(score);
    ed.notepart = p;
  }
  function click(x, y) {
    if (inserted) fresh(); else ed.mouseInsertNote(x, y, 144);
    inserted = !inserted;
  }
}
var handler = new Handler();
)";

void writescore(const std::string& path) {
  notes::NotePart part;
  scoregen::makescore(part, 4, 16000);
  mabo::XMLNode node;
  part.save(node);
  node.save(path.c_str());
}

// About 1 MB of help text: headings, styled paragraphs, links and lists; the
// peer gets the same words without the markup.
void document(std::string& html, std::string& text) {
  for (int i = 0; html.size() < 1000000; ++i) {
    std::string n = std::to_string(i);
    std::string p1 =
        "The score holds staves, and each staff a clef, a key and an instrument; notes are placed by ticks "
        "and shown with bitmap glyphs of the set.";
    std::string p2 =
        "Printing lays the systems out across the page width; a long passage wraps onto further lines "
        "of the page before it is sent to the printer.";
    html += "<h2>Chapter " + n + "</h2>\n<p>" + p1 + " <b>Insert</b> a note with the <i>mouse</i>, see <a href='g" + n +
            ".html'>glyphs</a>.</p>\n<ul>\n<li>Select several notes with <tt>Shift</tt></li>\n</ul>\n<p>" + p2 +
            "</p>\n<center>note " + n + "</center><hr>\n";
    text += "Chapter " + n + "\n" + p1 +
            " Insert a note with the mouse, see glyphs.\nSelect several notes with Shift\n" + p2 + "\nnote " + n + "\n";
  }
}

// ---- the cases -------------------------------------------------------------------

struct Side {
  std::unique_ptr<Program> program;
  bool failed = false;
};
std::map<std::string, Side> sides;

const Measure STARTOWN{0, "awwWindow_nobrush"};
const Measure STARTPEER{0, "peerWindow"};

bool ready(benchmark::State& st) {
  if (env("MABO_WINE_PROGRAM").empty() || env("MABO_WINE_PEER").empty() || env("DISPLAY").empty()) {
    st.SkipWithError("run through scripts/bench.sh (MABO_WINE_PROGRAM, MABO_WINE_PEER, DISPLAY)");
    return false;
  }
  if (!fs::exists(env("MABO_WINE_PROGRAM") + "/app.exe") || !fs::exists(env("MABO_WINE_PEER"))) {
    st.SkipWithError("no app.exe in MABO_WINE_PROGRAM, or no MABO_WINE_PEER");
    return false;
  }
  if (!wine.installed()) {
    st.SkipWithError("wine is not installed");
    return false;
  }
  return true;
}

void fail(benchmark::State& st, Side& side, const std::string& why) {
  side.failed = true;
  if (side.program) side.program->closeerrorbox();
  std::string e = side.program ? side.program->errors() : "";
  st.SkipWithError((why + (e.empty() ? "" : ": " + e)).c_str());
  if (side.program) side.program->stop();
}

// Start-up: every run launches the program anew; the first launch is left out.
void startup(benchmark::State& st, const std::string& key, const std::function<Program*()>& make, const Measure& m) {
  if (!ready(st)) return;
  Side& side = sides[key];
  if (side.failed) return st.SkipWithError("failed in an earlier repetition");
  if (!side.program) {
    side.program.reset(make());
    if (!side.program->start() || side.program->wait(m) < 0) return fail(st, side, "no first paint");
    side.program->stop();
  }
  for (auto _ : st) {
    if (!side.program->start()) return fail(st, side, "cannot start wine");
    double t = side.program->wait(m);
    side.program->stop();
    if (t < 0) return fail(st, side, "no first paint");
    st.SetIterationTime(t);
  }
}

// The input of a run: a key, or without one a click in the middle of the
// window; a click first can give the control under it the focus. With undo
// a second, untimed click follows each run, which the case's script answers
// by putting back what the run changed, so every run edits the same score.
struct Input {
  std::string key;
  bool clickfirst = false;
  bool undo = false;
};
const unsigned KEYDOWN = 0x0100, BUTTONDOWN = 0x0201;

// A key or click case: the program keeps running between runs; the first
// run after the launch is left out.
void input(benchmark::State& st, const std::string& key, const std::function<Program*()>& make, const Input& in) {
  if (!ready(st)) return;
  Side& side = sides[key];
  if (side.failed) return st.SkipWithError("failed in an earlier repetition");
  Measure m{in.key.empty() ? BUTTONDOWN : KEYDOWN, ""};
  auto press = [&]() {
    side.program->mark();
    if (!(in.key.empty() ? side.program->clickmiddle() : side.program->key(in.key))) return -1.0;
    return side.program->wait(m);
  };
  auto once = [&]() {
    double t = press();
    return t >= 0 && in.undo && press() < 0 ? -1.0 : t;
  };
  if (!side.program) {
    side.program.reset(make());
    if (!side.program->start() || side.program->window().empty() || !side.program->focus())
      return fail(st, side, "no window");
    if (in.clickfirst && !side.program->clickmiddle()) return fail(st, side, "cannot click");
    if (once() < 0) return fail(st, side, "no paint after the input");
  }
  for (auto _ : st) {
    double t = once();
    if (t < 0) return fail(st, side, "no paint after the input");
    st.SetIterationTime(t);
  }
}

void BM_StartupOwn(benchmark::State& st) {
  startup(
      st, "startup/own",
      [] {
        std::string dir = ownfolder("startup",
                                    windowform("bench glyphs", "",
                                               "<paintbox name=\"glyphs\" x=\"0\" y=\"0\" "
                                               "w=\"632\" h=\"480\" onpaint=\"paint(canvas)\"/>"),
                                    glyphscript());
        return new Program(dir, {"./app.exe"}, "bench glyphs");
      },
      STARTOWN);
}

void BM_StartupPeer(benchmark::State& st) {
  startup(
      st, "startup/peer",
      [] {
        return new Program(peerfolder("startup"), {"./winpeer.exe", "glyphs", "images"}, "peer glyphs");
      },
      STARTPEER);
}

void BM_TableOwn(benchmark::State& st) {
  input(
      st, "table/own",
      [] {
        std::string dir = ownfolder("table",
                                    windowform("bench table", "",
                                               "<table name=\"rows\" x=\"0\" y=\"0\" w=\"632\" "
                                               "h=\"480\"/>"),
                                    std::string(TABLESCRIPT) + SHOW);
        return new Program(dir, {"./app.exe"}, "bench table");
      },
      Input{"Next", true});
}

void BM_TablePeer(benchmark::State& st) {
  input(
      st, "table/peer",
      [] {
        return new Program(peerfolder("table"), {"./winpeer.exe", "table"}, "peer table");
      },
      Input{"Next", true});
}

void BM_HtmlOwn(benchmark::State& st) {
  input(
      st, "html/own",
      [] {
        std::string html, text;
        document(html, text);
        std::string dir = ownfolder("html",
                                    windowform("bench html", " onkeydown=\"swap()\"",
                                               "<html name=\"view\" x=\"0\" y=\"0\" w=\"632\" h=\"480\"/>"),
                                    std::string(HTMLSCRIPT) + SHOW);
        writeto(dir + "/bench.html", html);
        return new Program(dir, {"./app.exe"}, "bench html");
      },
      Input{"space"});
}

void BM_HtmlPeer(benchmark::State& st) {
  input(
      st, "html/peer",
      [] {
        std::string html, text;
        document(html, text);
        std::string dir = peerfolder("html");
        writeto(dir + "/bench.txt", text);
        return new Program(dir, {"./winpeer.exe", "text", "bench.txt"}, "peer text");
      },
      Input{"space"});
}

void BM_InsertOwn(benchmark::State& st) {
  input(
      st, "insert/own",
      [] {
        std::string dir = ownfolder("insert",
                                    windowform("bench notes", "",
                                               "<brevist name=\"ed\" x=\"0\" y=\"0\" w=\"632\" h=\"480\" "
                                               "onmousedown=\"click(x, y)\"/>"),
                                    std::string(NOTESCRIPT) + SHOW);
        writescore(dir + "/score.xml");
        return new Program(dir, {"./app.exe"}, "bench notes");
      },
      Input{"", false, true});
}

void BM_InsertPeer(benchmark::State& st) {
  input(
      st, "insert/peer",
      [] {
        return new Program(peerfolder("insert"), {"./winpeer.exe", "notes", "images"}, "peer notes");
      },
      Input{});
}

double p95(const std::vector<double>& v) {
  std::vector<double> s(v);
  std::sort(s.begin(), s.end());
  return s.empty() ? 0 : s[size_t(std::ceil(0.95 * double(s.size()))) - 1];
}

#define WINE_CASE(f)                  \
  BENCHMARK(f)                        \
      ->UseManualTime()               \
      ->Iterations(1)                 \
      ->Repetitions(REPEATS)          \
      ->ComputeStatistics("p95", p95) \
      ->ReportAggregatesOnly(true)    \
      ->Unit(benchmark::kMillisecond)
WINE_CASE(BM_StartupOwn);
WINE_CASE(BM_StartupPeer);
WINE_CASE(BM_TableOwn);
WINE_CASE(BM_TablePeer);
WINE_CASE(BM_HtmlOwn);
WINE_CASE(BM_HtmlPeer);
WINE_CASE(BM_InsertOwn);
WINE_CASE(BM_InsertPeer);

// The closing lines: each case's median and p95 against its goal, the
// peer's median and the ratio.
class GoalReporter : public TimeReporter {
 public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    struct Goal {
      const char* name;
      const char* own;
      const char* peer;
      double goal;  // ms
    };
    for (const Goal& g : {Goal{"start-up", "BM_StartupOwn", "BM_StartupPeer", 1000},
                          Goal{"table, 100,000 script rows", "BM_TableOwn", "BM_TablePeer", 16},
                          Goal{"HTML, 1 MB document", "BM_HtmlOwn", "BM_HtmlPeer", 100},
                          Goal{"insertion at 16k notes", "BM_InsertOwn", "BM_InsertPeer", 16}}) {
      double med = stat(g.own, "median"), high = stat(g.own, "p95"), peer = stat(g.peer, "median");
      if (med <= 0) {
        std::printf("%s: not measured", g.name);
        if (peer > 0) std::printf("; peer median %.1f ms", peer * 1e3);
        std::printf("\n");
        continue;
      }
      std::printf("%s: median %.1f ms, p95 %.1f ms (goal <= %.0f ms: %s); ", g.name, med * 1e3, high * 1e3, g.goal,
                  med * 1e3 <= g.goal ? "met" : "MISSED");
      if (peer > 0)
        std::printf("peer median %.1f ms, ratio %.2f\n", peer * 1e3, med / peer);
      else
        std::printf("peer not measured\n");
    }
  }

 private:
  // In seconds; the runs report milliseconds.
  double stat(const std::string& name, const std::string& what) const {
    return find(name + "/iterations:1/repeats:" + std::to_string(REPEATS) + "/manual_time_" + what) / 1e3;
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  GoalReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  sides.clear();
  // MABO_WINE_KEEP keeps the folders, whose logs show where the time went.
  if (env("MABO_WINE_KEEP").empty()) wine.cleanup();
  benchmark::Shutdown();
  return 0;
}
