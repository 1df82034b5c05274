// Timed MIDI events in score ticks: the record of one event, the stream a
// score exports into, and the one ordering every consumer sorts by. A
// stream is filled in any order; the file writer (midifile.h) and the
// player (midiplayer.h) sort it before use.
#pragma once

#include <cstdint>

#include "mabo/com/arrays.h"
#include "mabo/com/bms.h"

namespace aws {
class System;
}

namespace notes {

class MidiFile;

// Order keys: at one tick the tempo comes first, then program changes,
// note offs and note ons.
inline constexpr int MIDIKEYNOTEON = 0;
inline constexpr int MIDIKEYNOTEOFF = 1;
inline constexpr int MIDIKEYPROGRAM = 10;
inline constexpr int MIDIKEYTEMPO = 20;
inline constexpr int MIDICHANNELS = 16;
// Kinds.
inline constexpr int MIDICHANNEL = 0;
inline constexpr int MIDITEMPO = 1;

// Six plain ints so that sorting and copying move bytes only.
struct MidiMessage {
  int32_t time;     // ticks from the start of the exported range
  int32_t order;    // order key at equal time: the greater first
  int32_t kind;     // MIDICHANNEL or MIDITEMPO
  int32_t data1;    // status byte, or beats per minute of a tempo
  int32_t data2;    // key or program
  int32_t data3;    // velocity
};

// a before b: negative; equal: 0.
int comparemidimessages(const MidiMessage& a, const MidiMessage& b);
// In place; equal messages keep their order.
void sortmessages(MidiMessage* items, int count);

// The bytes a channel message takes after its delta time: 3 for note off
// and note on, 2 for a program change, 0 for a status that encodes to
// nothing (a channel beyond the sixteenth).
int channelbytes(int status);

class MidiStream {
 public:
  explicit MidiStream(aws::System* system) : system(system) {}

  // Key, velocity and program are held in 0..127 here, so the file and
  // the device get the same valid bytes. A channel outside 0..15 records
  // nothing: its note off would read as a note on of another channel.
  void addprogram(int channel, int time, int program);
  void addtempo(int time, int bpm);
  // The note on, then the note off at time + length with the same velocity,
  // which is 1 at least: a note on of velocity 0 is a note off.
  void addnote(int channel, int time, int key, int length, int velocity);
  void sort() { sortmessages(messages.begin(), messages.count()); }
  // The file holds a copy of this stream as its only track.
  void tofile(MidiFile& file) const;
  // Sorts this stream in place and writes its events without the end of
  // track (midifile.cpp).
  void writetrack(mabo::BINWRITE& track);

  int count() const { return messages.count(); }
  const MidiMessage& at(int i) const { return messages[i]; }

  aws::System* system;
  mabo::TCntVec<MidiMessage> messages;
};

}  // namespace notes
