// MIDI event streams: the records the add operations make, the data bytes
// held in range, the ordering, and the export of scores (ties, a range,
// tempo, channels, lengths).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/midi/midifile.h"
#include "tests/app/miditest.h"

using namespace notes;
using miditest::messages;
using scoretest::addnote;
using scoretest::addpause;
using V = std::vector<std::string>;

namespace {

// The MIDI file of a score of lines lines of notes notes each, random tones
// and lengths drawn from the seed: the lines' messages come one line after
// the other, so the stream needs its sort.
std::string exportfile(int lines, int notes, unsigned seed) {
  NotePart part;
  std::mt19937 rng(seed);
  for (int l = 0; l < lines; ++l) {
    NoteLine* line = part.appendline();
    int t = 0;
    for (int i = 0; i < notes; ++i) {
      int len = 36 << (rng() % 4);
      addnote(line, 40 + int(rng() % 40), len, t);
      t += len;
    }
  }
  mabo::MEMORYSTREAM m;
  miditest::exportto(part, m);
  return std::string(m.getdata(), size_t(m.getsize()));
}

// f's result, computed on a thread of its own: nothing a sort keeps for its
// thread is left from earlier work.
template <class F>
std::string onfreshthread(F f) {
  std::string r;
  std::thread t([&] { r = f(); });
  t.join();
  return r;
}

}  // namespace

TEST(MidiStream, AddOperationsRecordSixFields) {
  MidiStream s(nullptr);
  s.addtempo(0, 90);
  s.addprogram(2, 5, 41);
  s.addnote(3, 10, 64, 72, 100);
  EXPECT_EQ(messages(s), (V{"0 20 1 90 0 0", "5 10 0 C2 41 0", "10 0 0 93 64 100", "82 1 0 83 64 100"}));
}

TEST(MidiStream, DataBytesAreHeldInRange) {
  MidiStream s(nullptr);
  s.addprogram(0, 0, 300);
  s.addprogram(0, 0, -4);
  s.addnote(0, 0, 200, 10, 999);
  s.addnote(0, 0, -1, 10, -7);
  s.addnote(0, 0, 60, 10, 0);
  // A note-on of velocity 0 would be a note-off: a note sounds at 1 at least.
  EXPECT_EQ(messages(s), (V{"0 10 0 C0 127 0", "0 10 0 C0 0 0", "0 0 0 90 127 127", "10 1 0 80 127 127",
                            "0 0 0 90 0 1", "10 1 0 80 0 1", "0 0 0 90 60 1", "10 1 0 80 60 1"}));
}

TEST(MidiStream, ChannelsBeyondSixteenRecordNothing) {
  MidiStream s(nullptr);
  s.addnote(16, 0, 60, 10, 1);  // its note off would be a note on of channel 0
  s.addnote(-1, 0, 60, 10, 1);
  s.addprogram(16, 0, 1);
  s.addprogram(-1, 0, 1);
  EXPECT_EQ(s.count(), 0);
}

TEST(MidiStream, NoteOffAtTheEndOfTheTickRangeDoesNotWrap) {
  MidiStream s(nullptr);
  s.addnote(0, 2147483600, 60, 1000, 1);
  EXPECT_EQ(s.at(1).time, 2147483647);
}

TEST(MidiStream, SortByTimeThenGreaterKeyFirst) {
  MidiStream s(nullptr);
  s.addnote(0, 144, 62, 144, 90);  // on 144, off 288
  s.addnote(0, 0, 60, 144, 90);    // on 0, off 144
  s.addprogram(1, 0, 5);
  s.addtempo(0, 120);
  s.addprogram(0, 144, 7);
  s.sort();
  EXPECT_EQ(messages(s), (V{"0 20 1 120 0 0", "0 10 0 C1 5 0", "0 0 0 90 60 90", "144 10 0 C0 7 0",
                            "144 1 0 80 60 90", "144 0 0 90 62 90", "288 1 0 80 62 90"}));
}

TEST(MidiStream, SortOrdersShuffledDistinctRecords) {
  std::vector<MidiMessage> base;
  for (int t : {-3, 0, 5, 9, 144})
    for (int k : {20, 10, 1, 0}) base.push_back(MidiMessage{t, k, 0, 0, 0, 0});
  std::mt19937 rng(7);
  for (int round = 0; round < 100; ++round) {
    std::vector<MidiMessage> w = base;
    std::shuffle(w.begin(), w.end(), rng);
    sortmessages(w.data(), int(w.size()));
    for (size_t i = 0; i < w.size(); ++i) {
      ASSERT_EQ(w[i].time, base[i].time) << round;
      ASSERT_EQ(w[i].order, base[i].order) << round;
    }
  }
}

// A long stream, with times across the whole int range and many equal
// keys: ordered as the comparison orders it, equal messages in the order
// they came.
TEST(MidiStream, SortOrdersLongStreamsKeepingEqualMessagesInOrder) {
  std::mt19937 rng(11);
  const int TIMES[] = {INT_MIN, -70000, -1, 0, 1, 255, 256, 65536, 1 << 24, INT_MAX};
  const int ORDERS[] = {0, 1, 10, 20, -5};
  std::vector<MidiMessage> w;
  for (int i = 0; i < 3000; ++i)
    w.push_back(MidiMessage{TIMES[rng() % 10], ORDERS[rng() % 5], 0, i, 0, 0});  // data1: arrival
  std::vector<MidiMessage> want = w;
  std::stable_sort(want.begin(), want.end(),
                   [](const MidiMessage& a, const MidiMessage& b) { return comparemidimessages(a, b) < 0; });
  sortmessages(w.data(), int(w.size()));
  for (size_t i = 0; i < w.size(); ++i) ASSERT_EQ(w[i].data1, want[i].data1) << i;
}

// The sort keeps its buffers for the thread; a smaller stream after a larger
// one must be sorted as if it came first.
TEST(MidiExport, AnExportAfterALargerOneIsTheExportAlone) {
  std::string alone = onfreshthread([] { return exportfile(2, 100, 5); });
  std::string after = onfreshthread([] {
    exportfile(4, 2000, 3);
    return exportfile(2, 100, 5);
  });
  ASSERT_GT(alone.size(), 400u * 4);  // long enough for the radix sort
  EXPECT_TRUE(after == alone);
}

TEST(MidiStream, CopiesShareTheSystemAndCopyTheMessages) {
  MidiStream s(reinterpret_cast<aws::System*>(&s));
  s.addtempo(0, 60);
  MidiStream c(s);
  s.addtempo(1, 70);
  EXPECT_EQ(c.system, s.system);
  EXPECT_EQ(messages(c), (V{"0 20 1 60 0 0"}));
}

TEST(MidiExport, OneNoteScore) {
  NotePart part;
  miditest::onenote(part);
  MidiStream s(nullptr);
  part.savemidi(s, 0, part.getlen());
  V expected{"0 20 1 120 0 0", "0 10 0 C0 1 0", "0 0 0 90 60 127", "144 1 0 80 60 127"};
  EXPECT_EQ(messages(s), expected);
  s.sort();
  EXPECT_EQ(messages(s), expected);
}

TEST(MidiExport, EmptyScoreGivesTheTempoAlone) {
  NotePart part;
  part.settempo("90");
  MidiStream s(nullptr);
  EXPECT_EQ(part.getlen(), 0);
  part.savemidi(s, 0, 0);
  EXPECT_EQ(messages(s), (V{"0 20 1 90 0 0"}));
  part.settempo("-3");
  MidiStream t(nullptr);
  part.savemidi(t, 0, 100);
  EXPECT_EQ(messages(t), (V{"0 20 1 120 0 0"}));
}

TEST(MidiExport, TiedNotesSoundOnce) {
  NotePart part;
  NoteLine* l = part.appendline();
  addnote(l, 67, 144)->ligatura = true;
  addnote(l, 67, 144, 144);
  addnote(l, 69, 144, 288);
  MidiStream s(nullptr);
  part.savemidi(s, 0, part.getlen());
  EXPECT_EQ(messages(s), (V{"0 20 1 120 0 0", "0 10 0 C0 1 0", "0 0 0 90 67 127", "288 1 0 80 67 127",
                            "288 0 0 90 69 127", "432 1 0 80 69 127"}));
  // getlen counts written lengths.
  EXPECT_EQ(part.getlen(), 432);
}

TEST(MidiExport, RangeLeavesOutEarlierNotesAndCutsAtTheEnd) {
  NotePart part;
  NoteLine* l = part.appendline();
  addnote(l, 60, 144);
  addnote(l, 62, 288, 144);
  addpause(l, 144, 432);
  addnote(l, 64, 144, 576);
  struct Case {
    int from, to;
    V notes;
  };
  const Case cases[] = {
      {144, 2000, {"0 0 0 90 62 127", "288 1 0 80 62 127", "432 0 0 90 64 127", "576 1 0 80 64 127"}},
      {0, 200, {"0 0 0 90 60 127", "144 1 0 80 60 127", "144 0 0 90 62 127", "200 1 0 80 62 127"}},
      {144, 200, {"0 0 0 90 62 127", "56 1 0 80 62 127"}},
      {100, 144, {}},
      {500, 100, {}},
  };
  for (const Case& c : cases) {
    MidiStream s(nullptr);
    part.savemidi(s, c.from, c.to);
    V expected{"0 20 1 120 0 0", "0 10 0 C0 1 0"};
    expected.insert(expected.end(), c.notes.begin(), c.notes.end());
    EXPECT_EQ(messages(s), expected) << c.from << ".." << c.to;
  }
}

TEST(MidiExport, ChannelsInstrumentVelocityAndOctaveShift) {
  NotePart part;
  for (int i = 0; i < 18; ++i) {
    NoteLine* l = part.appendline();
    l->setinstrument(i + 1);
    addnote(l, 40 + i, 144);
  }
  part.getline(1)->setvelocity("64");
  part.getline(1)->setdoctava("1");
  part.getline(2)->setvelocity("300");
  part.getline(3)->setvelocity("-3");
  MidiStream s(nullptr);
  part.savemidi(s, 0, 144);
  V m = messages(s);
  ASSERT_EQ(m.size(), 1u + 16 * 3);
  EXPECT_EQ(m[1], "0 10 0 C0 1 0");
  // The octave shift changes the drawing, not the key.
  EXPECT_EQ(m[5], "0 0 0 91 41 64");
  EXPECT_EQ(m[8], "0 0 0 92 42 127");
  // A file's negative velocity still sounds.
  EXPECT_EQ(m[11], "0 0 0 93 43 1");
  // Line index 9 is channel 10.
  EXPECT_EQ(m[28], "0 10 0 C9 10 0");
  EXPECT_EQ(m[29], "0 0 0 99 49 127");
  // The sixteenth line is the last with a channel: lines 17 and 18 add nothing.
  EXPECT_EQ(m[46], "0 10 0 CF 16 0");
  EXPECT_EQ(m[48], "144 1 0 8F 55 127");
}

TEST(MidiExport, ExportRepairsTheLayoutFirst) {
  NotePart part;
  NoteLine* l = part.appendline();
  addnote(l, 60, 144, 999);  // re-timing puts it after the other one
  addnote(l, 62, 144, 5);
  part.setstate(0);
  EXPECT_EQ(part.getlen(), 288);
  EXPECT_EQ(part.getstate(), 5);
  MidiStream s(nullptr);
  part.savemidi(s, 0, 288);
  EXPECT_EQ(messages(s), (V{"0 20 1 120 0 0", "0 10 0 C0 1 0", "144 0 0 90 60 127", "288 1 0 80 60 127",
                            "0 0 0 90 62 127", "144 1 0 80 62 127"}));
}
