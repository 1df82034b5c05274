// The standard MIDI file writer: format 1, one track per stream, 144 ticks
// per quarter note so that score ticks are written unchanged as delta
// times. Each track is assembled in memory (a MidiChunk) so that its length
// can precede its events.
#pragma once

#include "app/midi/notplay.h"
#include "mabo/com/arrays.h"
#include "mabo/com/bms.h"

namespace notes {

// The bytes of one track before its length is known.
typedef mabo::MEMORYSTREAM MidiChunk;

// Delta times are held in 0..MIDIMAXDELTA: at most four bytes.
inline constexpr int MIDIMAXDELTA = 0x0fffffff;

// A variable-length quantity, most significant group first; a value
// outside 0..MIDIMAXDELTA is written as the nearest end.
void writevlq(mabo::BINWRITE& w, int value);
// False, with nothing written (not even the delta), for a status that
// encodes to nothing.
bool writechannelevent(mabo::BINWRITE& w, int delta, int status, int data1, int data2);
// Microseconds per quarter note = 60000000 / bpm, a bpm below 1 counting as
// 1, held in 1..0xFFFFFF.
void writetempoevent(mabo::BINWRITE& w, int delta, int bpm);
int tempomicroseconds(int bpm);
// Appends 00 FF 2F 00 to the track, then writes "MTrk", the length and the
// track's bytes to the file.
void writeendoftrack(MidiChunk& track, mabo::BINWRITE& file);

class MidiFile {
 public:
  MidiFile() = default;
  MidiFile(const MidiFile&) = delete;
  MidiFile& operator=(const MidiFile&) = delete;

  // Through a temporary file: the target changes only when all was written.
  // A path that cannot be opened raises MError "Cannot open file for
  // write:" + path.
  void save(const char* path);
  // Sorts every stream in place.
  void write(mabo::BINWRITE& file);
  // Deletes the streams and keeps a copy of the given one.
  void setstream(const MidiStream& stream);

  mabo::IObjArray<MidiStream> streams;
};

}  // namespace notes
