// Notes and rests as scripts see them: objects that find their element by
// id at every call (two on one element, no match once it is gone), remove
// turning an object into a detached copy, detached elements inserted many
// times, tones from Tones and Numbers, the note natives refusing rests, and
// every edit of an element in a score told to the score's viewers.
#include <gtest/gtest.h>

#include <string>

#include "app/notobjs/klnpelem.h"
#include "tests/app/notobjs/notobjstest.h"
#include "tests/app/scoretest.h"

using notobjstest::Lines;

namespace {

notobjstest::MusicRun& run() { return notobjstest::sharedrun(); }

// The run's score: one line with a quarter note of 60 and a quarter rest.
notes::NotePart& oneline() {
  notes::NotePart& p = *run().score;
  p.clear();
  scoretest::addnote(p.appendline(), 60, 144);
  scoretest::addpause(p.getline(0), 144, 144);
  return p;
}

// A script statement printing the value, or "no match" when the call is
// refused.
std::string attempt(const std::string& value) {
  return "try { Print.line(" + value + "); } catch (e) { Print.line(\"no match\"); }\n";
}

}  // namespace

TEST(Elements, TwoObjectsOnOneElement) {
  oneline();
  EXPECT_EQ(run()(R"(var l = Test.score()[0];
var a = l[0]; var b = l[0];
Print.line(a === b);
Print.line(a.start & " " & b.start);
a.start = 72;
Print.line(b.start);
b.len = 72;
Print.line(a.len);
Print.line(a.line.index & " " & a.line.elems.count);
)"),
            (Lines{"false", "0 0", "72", "72", "0 2"}));
  EXPECT_EQ(run().score->getline(0)->elems[0]->start, 72);
}

TEST(Elements, RemoveKeepsADetachedCopyAndASecondRemoveRaises) {
  notes::NotePart& p = oneline();
  p.getline(0)->elems[0]->asnote()->ligatura = true;
  EXPECT_EQ(run()(R"(var l = Test.score()[0];
var n = l[0]; var r = l[1];
n.remove();
Print.line(l.elems.count);
Print.line(n.start & " " & n.len & " " & n.tone & " " & (n.ligatura ? "tied" : "free"));
Print.line(n.line === null ? "none" : "?");
try { n.remove(); Print.line("removed again"); } catch (e) { Print.line(e); }
n.start = 10;
Print.line(n.start);
r.remove();
Print.line(l.elems.count & " " & (r is NPPause ? "rest" : "?") & " " & r.start);
l.addCopy(n);
Print.line(l.elems.count & " " & l[0].start & " " & l[0].tone);
)"),
            (Lines{"1", "0 144 C1 tied", "none", "Cannot remove NotePart element from notepart", "10",
                   "0 rest 144", "1 10 C1"}));
  EXPECT_EQ(p.byid.size(), 1u);
}

TEST(Elements, NoMatchOnceTheElementIsGone) {
  oneline();
  EXPECT_EQ(run()("var p = Test.score(); var n = p[0][0]; var other = p[0][1];\n"
                  "p[0][1].remove();\n" +
                  attempt("other.start") + attempt("n.start") + "p.clear();\n" + attempt("n.start") +
                  attempt("n.tone") + attempt("\"\" & (n.len = 5) & \"set\"") + attempt("n.clone()")),
            (Lines{"no match", "0", "no match", "no match", "no match", "no match"}));
}

TEST(Elements, TonesFromATonesAndNumbers) {
  oneline();
  EXPECT_EQ(run()(R"(var n = Test.score()[0][0];
n.tone = Tone.fromString("C#1");
Print.line(n.tone & " " & n.tone.noteIndex);
n.tone = 60.4;
Print.line(n.tone);
n.tone = new Tone(59);
Print.line(n.tone);
var t = n.tone; t++;
Print.line(n.tone);
)"),
            (Lines{"C#1 1", "C1", "H0", "H0"}));
  EXPECT_EQ(run().score->getline(0)->elems[0]->asnote()->tone, 59);
}

TEST(Elements, ANewNoteInsertedTwiceStaysDetached) {
  notes::NotePart& p = oneline();
  EXPECT_EQ(run()(R"(var l = Test.score()[0];
var n = new NPNote();
Print.line(n.start & " " & n.len & " " & n.tone & " " & (n.ligatura ? "tied" : "free"));
n.len = 144; n.start = 288; n.tone = 64;
l.addCopy(n);
l.addCopy(n);
Print.line(l.elems.count & " " & n.start & " " & (n.line === null ? "none" : "?"));
l[2].start = 432;
Print.line(n.start & " " & l[3].start);
var c = l[3].clone();
Print.line((c is NPNote ? "note" : "?") & " " & c.start & " " & (c.line === null ? "none" : "?") & " " & l.elems.count);
var r = new NPPause();
Print.line(r.start & " " & r.len & " " & (r.clone() is NPPause ? "rest" : "?"));
)"),
            (Lines{"0 0 C-4 free", "4 288 none", "288 288", "note 288 none 4", "0 0 rest"}));
  EXPECT_EQ(p.getline(0)->elems.count(), 4);
}

// The engine refuses a copy it cannot show: a new note has length 0.
TEST(Elements, ANewNoteNeedsALengthBeforeItIsCopied) {
  notes::NotePart& p = oneline();
  EXPECT_THROW(run()("Test.score()[0].addCopy(new NPNote());"), notes::EMusic);
  EXPECT_THROW(run()("Test.score()[0].addCopy(new NPPause());"), notes::EMusic);
  EXPECT_EQ(p.getline(0)->elems.count(), 2);
}

TEST(Elements, NoteNativesRefuseRests) {
  oneline();
  EXPECT_EQ(run()("var r = Test.score()[0][1];\n" + attempt("r.ligatura") + attempt("r.tone") +
                  attempt("\"\" & (r.tone = 3) & \"set\"") + attempt("\"\" & r.changepr() & \"changed\"") +
                  "Print.line(r.len & \" \" & Test.score()[0][0].len);\nPrint.line(Test.score()[0][0].tone);"),
            (Lines{"no match", "no match", "no match", "no match", "144 144", "C1"}));
}

TEST(Elements, CreateTakesOnlyDetachedElements) {
  notes::NotePart& p = oneline();
  kelo::Runtime rt;
  notes::NPElem* e = p.getline(0)->elems[0];
  try {
    notes::createNPElem(e, &rt);
    ADD_FAILURE() << "an element of a score was taken";
  } catch (mabo::XAssertionFailed& x) {
    EXPECT_NE(std::string(x.getmessage().cstr()).find("elem->notepart==0"), std::string::npos);
  }
  EXPECT_EQ(p.getline(0)->elems.count(), 2);
  EXPECT_EQ(notes::createNPElem(nullptr, &rt), rt.getnull());
  rt.getnull()->release();
  kelo::klObject* clef = notes::createNPElem(new notes::NPClef(nullptr), &rt);
  EXPECT_EQ(clef, rt.getnull());
  clef->release();
}

// Every change of an element in a score reaches the viewers; a detached
// element changes alone.
TEST(Elements, EditsAreToldToTheViewers) {
  const char* const edits[] = {"n.start = 72;",   "n.len = 72;",         "n.ligatura = true;", "n.tone = 61;",
                               "n.changepr();",   "n.remove();",         "r.remove();",        "l.addCopy(r.clone());"};
  for (const char* edit : edits) {
    oneline();
    scoretest::RecordingViewer v;
    run().score->addviewer(&v);
    run()(std::string("var l = Test.score()[0]; var n = l[0]; var r = l[1];\n") + edit);
    EXPECT_GT(v.changes(), 0) << edit;
    EXPECT_EQ(run().score->state, 0) << edit;
  }
  oneline();
  scoretest::RecordingViewer v;
  run().score->addviewer(&v);
  run()("var n = Test.score()[0][0].clone(); n.start = 5; n.len = 5; n.tone = 3; n.changepr();\n"
        "var m = new NPNote(); m.ligatura = true;");
  EXPECT_EQ(v.changes(), 0);
}
