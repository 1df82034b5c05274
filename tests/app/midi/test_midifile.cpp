// The standard MIDI file writer: the bytes of whole files, the variable
// length quantities, tempo values, messages without a channel, delta times
// held in range, saving and its errors, and exported files read back by
// midicsv where it is installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/midi/midifile.h"
#include "mabo/com/utils.h"
#include "tests/app/miditest.h"

using namespace notes;
using miditest::hex;
using scoretest::addnote;

namespace {

const char* const ONENOTEHEADER = "4D 54 68 64 00 00 00 06 00 01 00 01 00 90";
const char* const ONENOTETRACK =
    "4D 54 72 6B 00 00 00 17 00 FF 51 03 07 A1 20 00 C0 01 00 90 3C 7F 81 10 80 3C 7F 00 FF 2F 00";

std::string trackof(MidiStream& s) {
  MidiChunk track;
  s.writetrack(track);
  return hex(track);
}

}  // namespace

TEST(MidiFile, OneNoteScore) {
  NotePart part;
  miditest::onenote(part);
  mabo::MEMORYSTREAM m;
  miditest::exportto(part, m);
  EXPECT_EQ(hex(m), std::string(ONENOTEHEADER) + " " + ONENOTETRACK);
}

TEST(MidiFile, StreamsAndEmptyTracks) {
  MidiFile f;
  mabo::MEMORYSTREAM m;
  f.write(m);
  EXPECT_EQ(hex(m), "4D 54 68 64 00 00 00 06 00 01 00 00 00 90");
  MidiStream s(nullptr);
  f.setstream(s);
  f.setstream(*f.streams[0]);  // its own stream: copied before the old ones go
  f.streams.add(new MidiStream(s));
  mabo::MEMORYSTREAM m2;
  f.write(m2);
  EXPECT_EQ(hex(m2),
            "4D 54 68 64 00 00 00 06 00 01 00 02 00 90 4D 54 72 6B 00 00 00 04 00 FF 2F 00 "
            "4D 54 72 6B 00 00 00 04 00 FF 2F 00");
}

TEST(MidiFile, VariableLengthQuantities) {
  const struct {
    int value;
    const char* bytes;
  } cases[] = {
      {0, "00"},          {127, "7F"},          {128, "81 00"},          {144, "81 10"},
      {16383, "FF 7F"},   {16384, "81 80 00"},  {0x1fffff, "FF FF 7F"},  {0x200000, "81 80 80 00"},
      {0x0fffffff, "FF FF FF 7F"},
      // Beyond four bytes and below zero: the nearest end.
      {0x10000000, "FF FF FF 7F"}, {2147483647, "FF FF FF 7F"}, {-1, "00"},
  };
  for (const auto& c : cases) {
    mabo::MEMORYSTREAM m;
    writevlq(m, c.value);
    EXPECT_EQ(hex(m), c.bytes) << c.value;
  }
}

TEST(MidiFile, TempoMicrosecondsPerQuarter) {
  const struct {
    int bpm;
    const char* bytes;
  } cases[] = {
      {120, "07 A1 20"}, {90, "0A 2C 2A"}, {4, "E4 E1 C0"},
      // Too slow for three bytes, or no tempo at all: the slowest that fits.
      {3, "FF FF FF"}, {0, "FF FF FF"}, {-20, "FF FF FF"},
      // Faster than a microsecond per quarter: 1.
      {60000000, "00 00 01"}, {2147483647, "00 00 01"},
  };
  for (const auto& c : cases) {
    mabo::MEMORYSTREAM m;
    writetempoevent(m, 0, c.bpm);
    EXPECT_EQ(hex(m), std::string("00 FF 51 03 ") + c.bytes) << c.bpm;
  }
}

TEST(MidiFile, WriteTrackSortsInPlaceAndCountsDeltas) {
  MidiStream s(nullptr);
  s.addnote(0, 300, 62, 16383, 80);
  s.addnote(0, 0, 60, 127, 80);
  s.addprogram(0, 0, 5);
  EXPECT_EQ(trackof(s), "00 C0 05 00 90 3C 50 7F 80 3C 50 81 2D 90 3E 50 FF 7F 80 3E 50");
  EXPECT_EQ(s.at(0).order, MIDIKEYPROGRAM);
  EXPECT_EQ(s.at(4).time, 16683);
}

TEST(MidiFile, NegativeTimesWriteZeroDeltas) {
  MidiStream s(nullptr);
  s.addprogram(0, -50, 1);
  s.addprogram(0, -10, 2);
  s.addprogram(0, 20, 3);
  EXPECT_EQ(trackof(s), "00 C0 01 00 C0 02 14 C0 03");
}

TEST(MidiFile, MessagesWithoutAChannelWriteNothingNotEvenTheirDelta) {
  MidiStream s(nullptr);
  s.messages.add(MidiMessage{100, 0, 0, 0xA0, 60, 90});  // status of a seventeenth line
  s.addnote(0, 200, 62, 10, 90);
  s.messages.add(MidiMessage{250, 0, 7, 0x90, 1, 1});  // unknown kind
  s.messages.add(MidiMessage{260, 0, 0, 0xB0, 1, 1});  // control change
  s.messages.add(MidiMessage{300, 0, 0, 0x7F, 1, 1});  // no status at all
  s.addprogram(15, 400, 4);
  EXPECT_EQ(trackof(s), "81 48 90 3E 5A 0A 80 3E 5A 81 3E CF 04");
}

TEST(MidiFile, SaveWritesTheFileAndRefusesAnUnopenablePath) {
  NotePart part;
  miditest::onenote(part);
  MidiStream s(nullptr);
  part.savemidi(s, 0, 144);
  MidiFile f;
  s.tofile(f);
  mabo::sFile dir = mabotest::freshfolder("midisave");
  mabo::sFile path = dir.join("one.mid");
  f.save(path.cstr());
  std::string bytes = mabotest::getfile(path);
  mabo::MEMORYSTREAM m;
  m.writedata(bytes.data(), int(bytes.size()));
  EXPECT_EQ(hex(m), std::string(ONENOTEHEADER) + " " + ONENOTETRACK);

  mabo::sFile bad = dir.join("missing").join("x.mid");
  try {
    f.save(bad.cstr());
    ADD_FAILURE() << "nothing raised";
  } catch (mabo::MError& e) {
    EXPECT_EQ(e.getmessage(), mabo::string("Cannot open file for write:") + bad.cstr());
  }
}

#ifndef _WIN32
namespace {

// The rows midicsv prints for the bytes of a file; empty when midicsv is not
// installed.
std::vector<std::string> midicsvrows(MidiFile& f, const char* name) {
  if (!miditest::hasmidicsv()) return {};
  mabo::sFile path = mabotest::freshfolder(name).join("f.mid");
  f.save(path.cstr());
  return miditest::midicsvrows(path);
}

}  // namespace

TEST(MidiFile, MidicsvReadsExportedScores) {
  NotePart part;
  part.settempo("90");
  NoteLine* a = part.appendline();
  addnote(a, 60, 144)->ligatura = true;
  addnote(a, 60, 144, 144);
  addnote(a, 64, 288, 288);
  NoteLine* b = part.appendline();
  b->setinstrument(41);
  b->setvelocity("70");
  addnote(b, 48, 144);
  addnote(b, 50, 144, 144);
  addnote(b, 52, 288, 288);
  MidiStream s(nullptr);
  part.savemidi(s, 144, 400);
  MidiFile f;
  s.tofile(f);
  std::vector<std::string> rows = midicsvrows(f, "midicsv");
  if (rows.empty()) GTEST_SKIP() << "midicsv is not installed";
  // The tie starts before the range and is not heard; the half notes are cut
  // at 400; at tick 144 the offs come before the ons, and the ons of one
  // tick in the order they were exported (line by line).
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "0, 0, Header, 1, 1, 144",
                      "1, 0, Start_track",
                      "1, 0, Tempo, 666666",
                      "1, 0, Program_c, 0, 1",
                      "1, 0, Program_c, 1, 41",
                      "1, 0, Note_on_c, 1, 50, 70",
                      "1, 144, Note_off_c, 1, 50, 70",
                      "1, 144, Note_on_c, 0, 64, 127",
                      "1, 144, Note_on_c, 1, 52, 70",
                      "1, 256, Note_off_c, 0, 64, 127",
                      "1, 256, Note_off_c, 1, 52, 70",
                      "1, 256, End_track",
                      "0, 0, End_of_file",
                  }));
}
#endif
