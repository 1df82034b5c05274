// MIDI streams and players as scripts see them: a saved file byte-checked
// (and read by midicsv where installed), saving leaving the stream as it
// was, a path that cannot be written; the one-note score played step by
// step with its delays; an empty stream; stop silencing the device; no
// device and a refused send.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "mabo/com/sfile.h"
#include "tests/app/miditest.h"
#include "tests/app/notobjs/notobjstest.h"
#include "tests/mabo/kelo/scripttest.h"

using notobjstest::Lines;

namespace {

// Every test here shares one run, so it shares one score, one system object and one kept stream;
// onenote resets the parts a test relies on.
notobjstest::MusicRun& run() { return notobjstest::sharedrun(); }

// The run's score: tempo 60, one line holding a quarter note of 60 at 0.
void onenote() {
  notes::NotePart& p = *run().score;
  p.clear();
  p.settempo("60");
  miditest::onenote(p);
  // With the device present and accepting sends and the log emptied, a test that turned either
  // switch off or logged messages cannot affect the next one.
  run().sys.midiavailable = true;
  run().sys.midiaccepts = true;
  run().sys.midilog.clear();
}

// Gives uppercase two-digit hex bytes joined by single spaces, with none leading, so "MT" gives
// "4D 54" and no bytes give "". buf holds two digits and the terminator.
std::string hexbytes(const std::string& bytes) {
  std::string out;
  char buf[4];
  for (unsigned char c : bytes) {
    std::snprintf(buf, sizeof buf, "%02X", c);
    out += (out.empty() ? "" : " ") + std::string(buf);
  }
  return out;
}

}  // namespace

TEST(MidiStreams, SavedTwiceIdenticallyAndLeftAsTheyWere) {
  onenote();
  mabo::sFile dir = mabotest::freshfolder("klmidi");
  std::string a = kelotest::scriptpath(dir.join("a.mid")), b = kelotest::scriptpath(dir.join("b.mid")),
              c = kelotest::scriptpath(dir.join("c.mid"));
  // The script saves the same stream twice, then appends the range 0 to 100 to it and saves a
  // third file.
  EXPECT_EQ(run()("var s = new MidiStream(); Test.score().saveMidi(s);\n"
                  "s.save(" + a + "); s.save(" + b + "); Test.messages(s);\n"
                  "Test.score().saveMidi(s, 0, 100); s.save(" + c + ");"),
            Lines{});
  // The stream was not sorted or emptied by saving.
  notes::MidiStream s(&run().sys);
  // A fresh stream of the whole one-note score, from 0 to 144 ticks, must match the stream as
  // Test.messages kept it after the two saves.
  run().score->savemidi(s, 0, 144);
  EXPECT_EQ(miditest::messages(run().kept), miditest::messages(s));

  std::string bytes = mabotest::getfile(dir.join("a.mid"));
  // The file must match these bytes exactly; the midicsv rows below give the same content in
  // readable form.
  EXPECT_EQ(hexbytes(bytes),
            "4D 54 68 64 00 00 00 06 00 01 00 01 00 90 "
            "4D 54 72 6B 00 00 00 17 "
            "00 FF 51 03 0F 42 40 00 C0 01 00 90 3C 7F 81 10 80 3C 7F 00 FF 2F 00");
  EXPECT_EQ(mabotest::getfile(dir.join("b.mid")), bytes);
  // Saving again after more saveMidi calls holds what they added.
  EXPECT_GT(mabotest::getfile(dir.join("c.mid")).size(), bytes.size());
#ifndef _WIN32
  // Without the midicsv tool, or on Windows, this check is skipped and the test still passes.
  if (miditest::hasmidicsv()) {
    EXPECT_EQ(miditest::midicsvrows(dir.join("a.mid")),
              (Lines{"0, 0, Header, 1, 1, 144", "1, 0, Start_track", "1, 0, Tempo, 1000000",
                     "1, 0, Program_c, 0, 1", "1, 0, Note_on_c, 0, 60, 127", "1, 144, Note_off_c, 0, 60, 127",
                     "1, 144, End_track", "0, 0, End_of_file"}));
  }
#endif
}

TEST(MidiStreams, APathThatCannotBeWrittenPassesTheError) {
  onenote();
  mabo::sFile dir = mabotest::freshfolder("klmidinot");
  // The folder "missing" is never created, so opening the file for writing fails.
  std::string bad = kelotest::scriptpath(dir.join("missing").join("x.mid"));
  Lines out = run()("var s = new MidiStream(); Test.score().saveMidi(s); s.save(" + bad + ");");
  ASSERT_EQ(out.size(), 1u);
  // rfind with position 0 only tests that the line begins with the message, because the path after
  // it varies.
  EXPECT_EQ(out[0].rfind("!Cannot open file for write:", 0), 0u) << out[0];
}

TEST(MidiPlayers, TheOneNoteScoreStepByStep) {
  onenote();
  // The first play sends the program change and the note on and leaves a delay of 1 before the
  // note off. The second play sends the note off, and nothing follows.
  EXPECT_EQ(run()(R"(var s = new MidiStream(); Test.score().saveMidi(s);
var p = s.play();
Print.line(p.hasNext ? "next" : "end");
p.play();
Print.line(p.delay & " " & (p.hasNext ? "next" : "end"));
p.play();
Print.line(p.delay & " " & (p.hasNext ? "next" : "end"));
)"),
            (Lines{"next", "1 next", "0 end"}));
  // A finished player holds its device until it goes, and silences it then.
  Lines expected{"c0 01 00", "90 3c 7f", "80 3c 7f"};
  // The silencing comes last because the finished player sends it only when it is released after
  // the script.
  for (const std::string& l : miditest::silencing()) expected.push_back(l);
  EXPECT_EQ(miditest::logged(run().sys), expected);
  EXPECT_EQ(run().sys.midiopen, 0);
}

TEST(MidiPlayers, AnEmptyStreamHasNothingNext) {
  onenote();
  // Playing an empty stream sends nothing and leaves a delay of 0.
  EXPECT_EQ(run()(R"(var p = new MidiStream().play();
Print.line(p.hasNext ? "next" : "end");
p.play();
Print.line(p.delay);
)"),
            (Lines{"end", "0"}));
  EXPECT_EQ(miditest::logged(run().sys), miditest::silencing()) << "only the silencing at the release";
}

TEST(MidiPlayers, StopSilencesAndEndsThePlayback) {
  onenote();
  // Stop ends the player, so a play after it raises "Midi error", and the second stop prints
  // nothing.
  EXPECT_EQ(run()(R"(var s = new MidiStream(); Test.score().saveMidi(s);
var p = s.play();
p.play();
Test.messages(s);
p.stop();
Print.line(p.hasNext ? "next" : "end");
try { p.play(); } catch (e) { Print.line(e); }
p.stop();
)"),
            (Lines{"end", "Midi error"}));
  // The note off never goes out; the silencing from stop takes its place.
  Lines expected{"c0 01 00", "90 3c 7f"};
  for (const std::string& l : miditest::silencing()) expected.push_back(l);
  EXPECT_EQ(miditest::logged(run().sys), expected);
  EXPECT_EQ(run().sys.midiopen, 0);
}

TEST(MidiPlayers, ReleasedWithItsDeviceOpenItSilencesIt) {
  onenote();
  // Dropping the player while its device is open releases it, and the release logs the silencing.
  run()("var s = new MidiStream(); Test.score().saveMidi(s); var p = s.play(); p.play(); p = null;"
        "Test.messages(s);");
  Lines expected{"c0 01 00", "90 3c 7f"};
  for (const std::string& l : miditest::silencing()) expected.push_back(l);
  EXPECT_EQ(miditest::logged(run().sys), expected);
  EXPECT_EQ(run().sys.midiopen, 0);
}

TEST(MidiPlayers, NoDeviceAndARefusedSend) {
  onenote();
  // With no device, s.play() raises before any player exists.
  run().sys.midiavailable = false;
  EXPECT_EQ(run()(R"(var s = new MidiStream(); Test.score().saveMidi(s);
try { var p = s.play(); Print.line("played"); } catch (e) { Print.line(e); }
)"),
            (Lines{"Midi Device Error"}));
  run().sys.midiavailable = true;
  // A refused send raises and ends the player, so the next play raises as well.
  run().sys.midiaccepts = false;
  EXPECT_EQ(run()(R"(var s = new MidiStream(); Test.score().saveMidi(s);
var p = s.play();
try { p.play(); Print.line("played"); } catch (e) { Print.line(e); }
Print.line(p.hasNext ? "next" : "end");
try { p.play(); Print.line("played"); } catch (e) { Print.line(e); }
)"),
            (Lines{"Midi error", "end", "Midi error"}));
  // Only the program change reaches the log, and no silencing follows it.
  EXPECT_EQ(miditest::logged(run().sys), Lines{"c0 01 00"});
  EXPECT_EQ(run().sys.midiopen, 0);
  // Later tests on the shared run expect sends to be accepted again.
  run().sys.midiaccepts = true;
}
