// Scores and lines as scripts see them: a score built, saved, reloaded and
// compared; lines named by index (stale indexes raising the index error,
// remove and set_index); the elements of a line before and after a layout;
// the line values; the MIDI ranges; printing on the headless printer; and
// every edit told to the score's viewers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/midi/notplay.h"
#include "mabo/com/sfile.h"
#include "mabo/com/utils.h"
#include "mabo/com/xml.h"
#include "tests/app/miditest.h"
#include "tests/app/notobjs/notobjstest.h"
#include "tests/app/scoretest.h"
#include "support/apptest.h"
#include "tests/mabo/kelo/scripttest.h"

using notobjstest::Lines;

namespace {

notobjstest::MusicRun& run() { return notobjstest::sharedrun(); }

// A fresh score of two lines held by the run: line 0 holds a quarter note
// of 60 and a rest, line 1 is empty.
notes::NotePart& twolines() {
  notes::NotePart& p = *run().score;
  p.clear();
  scoretest::addnote(p.appendline(), 60, 144);
  scoretest::addpause(p.getline(0), 144, 144);
  p.appendline();
  p.getline(1)->pr = "1";
  return p;
}

}  // namespace

TEST(Scores, BuildSaveReloadAndCompare) {
  mabo::sFile dir = mabotest::freshfolder("klnotepart");
  std::string file = kelotest::scriptpath(dir.join("score.xml"));
  EXPECT_EQ(run()(R"(var p = new Notepart();
p.insertLine(0); p.insertLine(1);
p.tacttype = "3/4"; p.tempo = "90";
var l = p[1];
l.pr = "-2"; l.cleftype = "bas"; l.doctava = "1"; l.velocity = "100"; l.instrument = 41; l.pedal = "down";
var n = new NPNote(); n.len = 144; n.tone = Tone.fromString("D1"); n.ligatura = true;
l.addCopy(n);
n.start = 144; n.len = 288;
l.addCopy(n);
var r = new NPPause(); r.start = 432; r.len = 144;
p[0].addCopy(r);
var x = new XMLNode(); p.save(x); x.save()" + file + R"();
var q = new Notepart();
q.load(XMLNode.load()" + file + R"());
Print.line(q.count & " " & q.tacttype & " " & q.tempo);
var m = q[1];
Print.line(m.pr & " " & m.cleftype & " " & m.doctava & " " & m.velocity & " " & m.instrument & " [" & m.pedal & "]");
Print.line(m.activePr & " " & m.activeDOctava & " " & m.activeVelocity);
var e = m.elems;
Print.line(e.count);
Print.line(e[0].start & " " & e[0].len & " " & e[0].tone & " " & (e[0].ligatura ? "tied" : "free"));
Print.line(e[1].start & " " & e[1].len & " " & e[1].tone);
Print.line(q[0].elems.count & " " & (q[0][0] is NPPause ? "rest" : "?") & " " & q[0][0].start);
var y = new XMLNode(); q.save(y);
Print.line(y.name);
)"),
            (Lines{"2 3/4 90", "-2 bas 1 100 41 []", "-2 1 100", "2", "0 144 D1 tied", "144 288 D1", "1 rest 432",
                   "notepart"}));
  std::string text = mabotest::getfile(dir.join("score.xml"));
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"Windows-1250\"?>", 0), 0u) << text;
  mabo::XMLNode root;
  root.load(dir.join("score.xml").getpath());
  EXPECT_EQ(root.getname(), "notepart");
  mabo::XMLNode line = root["lines"][1];
  for (auto [name, value] : {std::pair{"pr", "-2"}, {"cleftype", "bas"}, {"doactava", "1"}, {"velocity", "100"},
                             {"instrument", "41"}})
    EXPECT_EQ(line.var(name), value) << name;
  EXPECT_EQ(text.find("down"), std::string::npos) << "the pedal stays out of the file";
}

TEST(Lines, AnyIndexIsNamedButOnlyLinesAreRead) {
  twolines();
  EXPECT_EQ(run()("var l = Test.score()[5]; Print.line(l.index); Print.line(l.notepart.count);"), (Lines{"5", "2"}));
  for (const char* read : {"pr", "elems", "instrument", "doctava", "cleftype", "velocity", "pedal", "activePr",
                           "activeVelocity", "activeDOctava", "pr = \"1\"", "velocity = \"1\"", "pedal = \"1\"",
                           "instrument = 2", "doctava = \"1\"", "cleftype = \"bas\"", "addCopy(new NPPause())"}) {
    for (const char* index : {"5", "-1", "2"})
      EXPECT_THROW(run()(std::string("Test.score()[") + index + "]." + read + ";"), mabo::XIndexError)
          << read << " " << index;
  }
  EXPECT_THROW(run()("Test.score()[0][2];"), mabo::XIndexError);
  EXPECT_THROW(run()("Test.score()[1][0];"), mabo::XIndexError);
  EXPECT_EQ(run().score->count(), 2);
  EXPECT_EQ(run().score->getline(1)->pr, "1");
}

TEST(Lines, RemoveGivesIndexMinusOneAndASecondRemoveDoesNothing) {
  notes::NotePart& p = twolines();
  notes::NoteLine* second = p.getline(1);
  EXPECT_EQ(run()(R"(var l = Test.score()[0];
l.remove();
Print.line(l.index);
Print.line(Test.score().count);
l.remove();
Print.line(Test.score().count);
var far = Test.score()[7];
far.remove();
Print.line(far.index & " " & Test.score().count);
)"),
            (Lines{"-1", "1", "1", "-1 1"}));
  EXPECT_EQ(p.getline(0), second);
}

TEST(Lines, SetIndexMovesOnlyOnSuccess) {
  notes::NotePart& p = twolines();
  notes::NoteLine* first = p.getline(0);
  EXPECT_EQ(run()(R"(var l = Test.score()[0];
l.index = 2;
Print.line(l.index & " " & l.elems.count);
l.index = -1;
Print.line(l.index & " " & l.elems.count);
l.index = 1;
Print.line(l.index & " " & l.elems.count & " " & Test.score()[0].pr);
)"),
            (Lines{"0 2", "0 2", "1 2 1"}));
  EXPECT_EQ(p.getline(1), first);
}

TEST(Lines, ElementsAreOnlyNotesAndRestsAlsoAfterALayout) {
  notes::NotePart& p = twolines();
  run().printer->loadproperties(mabo::XMLNode());
  auto* hp = dynamic_cast<awh::HPrinter*>(run().printer);
  hp->begindoc("elems", "");
  EXPECT_EQ(run()(R"(function show(l) { var e = l.elems; var t = e.count & ":";
  for (var i = 0; i < e.count; i++) t = t & " " & (e[i] is NPNote ? "note" : "") & (e[i] is NPPause ? "rest" : "") & "@" & e[i].start;
  Print.line(t); }
var p = Test.score();
show(p[0]); show(p[1]);
p.repair();
show(p[0]);
p.print(Test.printer(), 4);
show(p[0]); show(p[1]);
)"),
            (Lines{"2: note@0 rest@144", "0:", "2: note@0 rest@144",
                   "2: note@0 rest@144", "0:"}));
  hp->enddoc();
  EXPECT_GT(p.getline(0)->tempelems.count() + p.getline(0)->barcount, 0) << "the layout made bar lines";
}

TEST(Lines, VelocityAndOtherValues) {
  twolines();
  EXPECT_EQ(run()(R"(var l = Test.score()[0];
l.velocity = "";
Print.line(l.activeVelocity);
l.velocity = "64";
Print.line(l.activeVelocity);
Print.line(l.instrument);
l.doctava = "-1";
Print.line(l.activeDOctava);
l.pr = "3";
Print.line(l.activePr);
Print.line("[" & l.cleftype & "]");
)"),
            (Lines{"127", "64", "1", "-1", "3", "[]"}));
}

TEST(Lines, ValuesTheLayoutRefusesStayAsGivenAndRaiseWhenDrawn) {
  twolines();
  EXPECT_EQ(run()(R"(var l = Test.score()[1];
l.doctava = "99999999999";
Print.line(l.doctava & " " & l.activeDOctava);
)"),
            (Lines{"99999999999 2147483647"}));
  // The music error is no script exception: it leaves the script.
  const char* draw = "Test.score().draw(Test.canvas(), new Store());";
  scoretest::expectraise<notes::EMusic>([&] { run()(draw); }, "Octave shift out of range:2147483647", false);
  run()(R"(Test.score()[1].doctava = "-3"; Test.score()[1].pr = "9";)");
  scoretest::expectraise<notes::EMusic>([&] { run()(draw); }, "Key out of range:9", false);
  EXPECT_EQ(run()(std::string("Test.score()[1].pr = \"-6\";") + draw + "Print.line(\"drawn\");"), (Lines{"drawn"}));
}

TEST(Scores, InsertLineOnlyFromZeroToTheCount) {
  notes::NotePart& p = twolines();
  for (const char* bad : {"-1", "3", "100"}) {
    EXPECT_THROW(run()(std::string("Test.score().insertLine(") + bad + ");"), mabo::XError) << bad;
    EXPECT_EQ(p.count(), 2) << bad;
  }
  EXPECT_EQ(run()("var p = Test.score(); p.insertLine(2); p.insertLine(0); Print.line(p.count); Print.line(p[1].pr);"),
            (Lines{"4", ""}));
  EXPECT_EQ(p.getline(2)->pr, "1");
}

TEST(Scores, WrappersAreNewObjectsOfOneScore) {
  twolines();
  EXPECT_EQ(run()(R"(var p = Test.score();
var a = p[0]; var b = p[0];
Print.line(a === b);
a.pr = "2";
Print.line(b.pr);
Print.line(a.notepart === p);
a.notepart.clear();
Print.line(p.count);
)"),
            (Lines{"false", "2", "false", "0"}));
}

// Each range against the engine's export of the same ticks: 0 to the
// length, from to the length, from (in) to to (out).
TEST(Scores, SaveMidiRanges) {
  notes::NotePart& p = twolines();
  scoretest::addnote(p.getline(0), 62, 144, 288);
  p.settempo("60");
  struct Case {
    const char* call;
    int from, to;  // to -1: the score's length
  };
  const Case cases[] = {
      {"saveMidi(s)", 0, -1},           {"saveMidi(s, 288)", 288, -1}, {"saveMidi(s, 1, 288)", 1, 288},
      {"saveMidi(s, 0, 200)", 0, 200},  {"saveMidi(s, 1000)", 1000, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run()(std::string("var s = new MidiStream(); Test.score().") + c.call + "; Test.messages(s);"), Lines{});
    notes::MidiStream s(&run().sys);
    p.savemidi(s, c.from, c.to < 0 ? p.getlen() : c.to);
    EXPECT_EQ(miditest::messages(run().kept), miditest::messages(s)) << c.call;
  }
  run()("var s = new MidiStream(); Test.score().saveMidi(s); Test.score().saveMidi(s, 288); Test.messages(s);");
  run().kept.sort();
  EXPECT_EQ(miditest::messages(run().kept),
            (Lines{"0 20 1 60 0 0", "0 20 1 60 0 0", "0 10 0 C0 1 0", "0 10 0 C1 1 0", "0 10 0 C0 1 0",
                   "0 10 0 C1 1 0", "0 0 0 90 60 127", "0 0 0 90 62 127", "144 1 0 80 60 127", "144 1 0 80 62 127",
                   "288 0 0 90 62 127", "432 1 0 80 62 127"}));
}

// Every change through these objects reaches the score's viewers, so an
// editor lays the score out again: also the tempo, instrument, octave
// shift, velocity and pedal, and a load that replaced every line.
TEST(Scores, EditsAreToldToTheViewers) {
  const char* const edits[] = {
      "p.tempo = \"60\";",        "p.tacttype = \"3/4\";",      "p.clear();",
      "p.insertLine(1);",         "l.instrument = 5;",          "l.doctava = \"-1\";",
      "l.velocity = \"90\";",     "l.pedal = \"down\";",        "l.pr = \"2\";",
      "l.cleftype = \"bas\";",    "l.addCopy(l[0].clone());",   "l.remove();",
      "l.index = 1;",             "var x = new XMLNode(); new Notepart().save(x); p.load(x);",
  };
  for (const char* edit : edits) {
    twolines();
    run().score->setstate(5);
    scoretest::RecordingViewer v;
    run().score->addviewer(&v);
    run()(std::string("var p = Test.score(); var l = p[0];\n") + edit);
    EXPECT_GT(v.changes(), 0) << edit;
    EXPECT_EQ(run().score->state, 0) << edit;
  }
  // A load that only changed the tempo and time signature.
  run().score->clear();
  {
    scoretest::RecordingViewer v;
    run().score->addviewer(&v);
    run()("var x = new XMLNode(); var q = new Notepart(); q.tempo = \"60\"; q.save(x); Test.score().load(x);");
    EXPECT_EQ(v.changes(), 1);
    EXPECT_EQ(run().score->gettempo(), "60");
  }
  // Reading changes nothing.
  twolines();
  scoretest::RecordingViewer v;
  run().score->addviewer(&v);
  run()("var p = Test.score(); var l = p[0]; var t = p.tempo & l.pr & l.velocity & l.pedal & l.elems.count & l.index;");
  EXPECT_EQ(v.changes(), 0);
}

// The whole start-up: the program of data/lib builds a score, saves it,
// loads it into a second one and compares, and exports and plays it on the
// run's system object.
TEST(Scores, ThroughTheApplication) {
  mabotest::AppHarness h("notobjs");
  h.addnative("static_Test_note_1_", mabotest::notenative);
  mabotest::noted().clear();
  std::string file = kelotest::scriptpath(h.path("score.xml"));
  std::string midi = kelotest::scriptpath(h.path("score.mid"));
  h.put("data/lib/main.kl", R"(program module Main;
var p = new Notepart();
p.insertLine(0);
p.tempo = "60";
var l = p[0];
l.pr = "1"; l.cleftype = "bas"; l.doctava = "-1"; l.velocity = "80"; l.instrument = 3;
var n = new NPNote(); n.len = 144; n.tone = Tone.fromString("G0");
l.addCopy(n);
var x = new XMLNode(); p.save(x); x.save()" + file + R"();
var q = new Notepart(); q.load(XMLNode.load()" + file + R"());
var m = q[0];
Test.note(q.count & " " & q.tempo & " " & m.pr & " " & m.cleftype & " " & m.doctava & " " & m.velocity & " " & m.instrument);
Test.note(m.elems.count & " " & m[0].tone & " " & m[0].len);
var s = new MidiStream(); q.saveMidi(s); s.save()" + midi + R"();
var pl = s.play(); pl.play();
Test.note(pl.delay & " " & (pl.hasNext ? "next" : "end"));
pl.stop();
)");
  h.run();
  EXPECT_EQ(h.escaped, "");
  EXPECT_EQ(h.shown, std::vector<std::string>{});
  EXPECT_EQ(mabotest::noted(), (std::vector<std::string>{"1 60 1 bas -1 80 3", "1 G0 144", "1 next"}));
  std::string saved = h.get("score.xml");
  EXPECT_EQ(saved.rfind("<?xml version=\"1.0\" encoding=\"Windows-1250\"?>", 0), 0u);
  EXPECT_NE(saved.find("<notepart"), std::string::npos);
  EXPECT_NE(saved.find("doactava=\"-1\""), std::string::npos) << saved;
  EXPECT_EQ(h.get("score.mid").rfind("MThd", 0), 0u);
}

// Printing lays the score out for the page width and puts whole systems on
// pages it begins and ends; the document is the caller's.
TEST(Scores, PrintOnTheHeadlessPrinter) {
  notes::NotePart& p = *run().score;
  p.clear();
  for (int l = 0; l < 12; ++l) {
    notes::NoteLine* line = p.appendline();
    for (int i = 0; i < 40; ++i) scoretest::addnote(line, 60 + i % 12, 144, 144 * i);
  }
  auto* hp = dynamic_cast<awh::HPrinter*>(run().printer);
  hp->setpagesize(600, 900);
  hp->begindoc("print", "");
  EXPECT_EQ(run()("Test.score().print(Test.printer(), 2);"), Lines{});
  hp->enddoc();
  ASSERT_GT(hp->job.pagecount(), 1);
  for (int i = 0; i < hp->job.pagecount(); ++i) EXPECT_NE(hp->job.page(i)->logtext(), "") << i;
  EXPECT_GT(p.systems.count(), 1) << "wrapped to the page width";
  for (notes::LineSegment* s : p.systems) EXPECT_LE(s->width, 600);
  EXPECT_EQ(p.getstate(), 0);
}

// The size unit is the screen's (96 dpi): a staff on paper is as high as on
// the screen to the nearest whole unit, its line distance 2 units, at the
// printer's own resolution however fractional it is in pixels a millimetre
// (150 dpi is 5.9, 300 dpi 11.81); 300 dpi at unit 4 is 12.5, either way.
TEST(Scores, PrintedStaffIsAsHighAsOnTheScreen) {
  struct Case {
    int dpi;
    int size;
  };
  const Case cases[] = {{150, 4}, {300, 4}, {300, 8}, {600, 4}};
  notes::NotePart& p = *run().score;
  p.clear();
  notes::NoteLine* line = p.appendline();
  for (int i = 0; i < 8; ++i) scoretest::addnote(line, 71, 144, 144 * i);
  auto* hp = dynamic_cast<awh::HPrinter*>(run().printer);
  for (const Case& c : cases) {
    hp->loadproperties(mabo::XMLNode());
    hp->ppmm = c.dpi / 25.4;
    hp->setpagesize(aws::truncint(210 * hp->ppmm), aws::truncint(297 * hp->ppmm));
    hp->begindoc("staff", "");
    EXPECT_EQ(run()(mabo::fmtstr("Test.score().print(Test.printer(), %d);", c.size).cstr()), Lines{});
    hp->enddoc();
    ASSERT_GT(hp->job.pagecount(), 0) << c.dpi << " dpi";
    // The staff lines: the longest level lines, the first five of them.
    const mabo::Strings& log = hp->job.page(0)->log;
    std::vector<std::pair<int, int>> level;  // length, y
    for (int i = 0; i < log.count(); ++i) {
      int x1, y1, x2, y2;
      if (std::sscanf(log[i].cstr(), "line %d,%d,%d,%d", &x1, &y1, &x2, &y2) == 4 && y1 == y2)
        level.push_back({x2 - x1, y1});
    }
    int longest = level.empty() ? 0 : std::max_element(level.begin(), level.end())->first;
    std::vector<int> ys;
    for (auto& [len, y] : level)
      if (len == longest && ys.size() < 5) ys.push_back(y);
    ASSERT_EQ(ys.size(), 5u) << c.dpi << " dpi";
    // The line distance within a unit of its exact 2 × size × dpi / 96.
    EXPECT_NEAR((ys[4] - ys[0]) / 4.0, 2.0 * c.size * c.dpi / 96, 1.0) << c.dpi << " dpi, unit " << c.size;
  }
  hp->loadproperties(mabo::XMLNode());
}

// Drawing with the options of a Store: size unit "linehi2" (4), wrapped to
// "W" unless "wrap" is false, the laid-out size written back as Numbers,
// the score invalidated before and after.
TEST(Scores, DrawWithStoreOptions) {
  notes::NotePart& p = *run().score;
  p.clear();
  for (int l = 0; l < 2; ++l) {
    notes::NoteLine* line = p.appendline();
    for (int i = 0; i < 24; ++i) scoretest::addnote(line, 60 + i % 12, 144, 144 * i);
  }
  struct Case {
    const char* options;
    const char* name;
  };
  const Case cases[] = {
      {"", "plain"},
      {"s->linehi2 = 8;", "large"},
      {"s->W = 300;", "wrapped"},
      {"s->W = 300; s->wrap = null;", "unwrapped"},
      {"s->W = 300; s->wrap = 1;", "wrapped again"},
  };
  std::map<std::string, std::pair<int, int>> sizes;
  for (const Case& c : cases) {
    run().canvas.clearlog();
    scoretest::RecordingViewer v;
    p.addviewer(&v);
    Lines out = run()(std::string("var s = new Store();") + c.options +
                      "Test.score().draw(Test.canvas(), s);\n"
                      "Print.line(s->W is Number ? s->W : \"?\"); Print.line(s->H is Number ? s->H : \"?\");");
    ASSERT_EQ(out.size(), 2u) << c.name << ": " << out[0];
    sizes[c.name] = {std::stoi(out[0]), std::stoi(out[1])};
    EXPECT_NE(run().canvas.logtext(), "") << c.name;
    EXPECT_GE(v.changes(), 2) << c.name;  // and one per bar line the next layout clears
    EXPECT_EQ(p.getstate(), 0) << c.name;
  }
  EXPECT_GT(sizes["plain"].first, 300);
  EXPECT_EQ(sizes["unwrapped"], sizes["plain"]);
  EXPECT_EQ(sizes["wrapped again"], sizes["wrapped"]);
  EXPECT_LE(sizes["wrapped"].first, 300);
  EXPECT_GT(sizes["wrapped"].second, sizes["plain"].second) << "more systems, one under another";
  EXPECT_GT(sizes["large"].first, sizes["plain"].first * 3 / 2);
  EXPECT_GT(sizes["large"].second, sizes["plain"].second * 3 / 2);
  // A canvas and a Store are needed: anything else is no match.
  EXPECT_EQ(run()("try { Test.score().draw(Test.canvas(), null); } catch (e) { Print.line(\"no match\"); }\n"
                  "try { Test.score().draw(new Store(), new Store()); } catch (e) { Print.line(\"no match\"); }"),
            (Lines{"no match", "no match"}));
}
