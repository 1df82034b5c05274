// The standard MIDI file writer.
#include "app/midi/midifile.h"

namespace notes {

void writevlq(mabo::BINWRITE& w, int value) {
  if (value < 0) value = 0;
  if (value > MIDIMAXDELTA) value = MIDIMAXDELTA;
  uint32_t v = uint32_t(value);
  // Builds the groups in reverse: the lowest group sits in the lowest byte without 0x80, and each
  // higher group is shifted in below it with 0x80 set. Emitting from the low byte then gives the
  // most significant group first. For 200 the buffer is 0x4881, written as 81 48.
  uint32_t buffer = v & 0x7f;
  while (v >= 128) {
    v >>= 7;
    buffer = (buffer << 8) | 0x80 | (v & 0x7f);
  }
  for (;;) {
    w.writebyte(int(buffer & 0xff));
    if (!(buffer & 0x80)) break;
    buffer >>= 8;
  }
}

bool writechannelevent(mabo::BINWRITE& w, int delta, int status, int data1, int data2) {
  int n = channelbytes(status);
  if (n == 0) return false;
  // The delta is written only after the status has been accepted, so a refused event leaves no
  // bytes.
  writevlq(w, delta);
  w.writebyte(status);
  w.writebyte(data1);
  if (n == 3) w.writebyte(data2);
  return true;
}

int tempomicroseconds(int bpm) {
  if (bpm < 1) bpm = 1;
  // For example, 120 bpm gives 500000. 1 bpm gives 60000000, which is held at 0xFFFFFF so it fits
  // the three bytes.
  int us = 60000000 / bpm;
  return us < 1 ? 1 : us > 0xffffff ? 0xffffff : us;
}

void writetempoevent(mabo::BINWRITE& w, int delta, int bpm) {
  int us = tempomicroseconds(bpm);
  writevlq(w, delta);
  w.writebyte(0xff);
  w.writebyte(0x51);
  w.writebyte(0x03);
  // Big-endian over the three bytes announced by the 03 before them.
  w.writebyte(us >> 16);
  w.writebyte(us >> 8);
  w.writebyte(us);
}

void writeendoftrack(MidiChunk& track, mabo::BINWRITE& file) {
  // Appended before getsize is read, so the length written includes the end of track.
  track.writebyte(0x00);
  track.writebyte(0xff);
  track.writebyte(0x2f);
  track.writebyte(0x00);
  file.writedata("MTrk", 4);
  file.writebedword(uint32_t(track.getsize()));
  track.writeto(file);
}

// A message that encodes to nothing writes no delta either, so the next
// delta counts from the last event written.
void MidiStream::writetrack(mabo::BINWRITE& track) {
  sort();
  int previous = 0;
  for (const MidiMessage& m : messages) {
    // Counted from the last written event. Events at 0, 144 and 288 give deltas 0, 144 and 144.
    int64_t d = int64_t(m.time) - previous;
    int delta = d < 0 ? 0 : d > MIDIMAXDELTA ? MIDIMAXDELTA : int(d);
    bool written = false;
    if (m.kind == MIDICHANNEL) {
      written = writechannelevent(track, delta, m.data1, m.data2, m.data3);
    } else if (m.kind == MIDITEMPO) {
      writetempoevent(track, delta, m.data1);
      written = true;
    }
    // A negative time counts as 0 here, matching the delta clamped at 0.
    if (written) previous = m.time < 0 ? 0 : m.time;
  }
}

void MidiFile::save(const char* path) {
  mabo::BINWFILE f(path);
  write(f);
  f.close();
}

void MidiFile::write(mabo::BINWRITE& file) {
  file.writedata("MThd", 4);
  file.writebedword(6);
  // Format 1, then the track count in 16 bits.
  file.writebeword(1);
  file.writebeword(streams.count() & 0xffff);
  // Division 0x0090, which is 144 ticks per quarter note.
  file.writebyte(0x00);
  file.writebyte(0x90);
  for (MidiStream* s : streams) {
    s->sort();
    // A fresh chunk for each stream, so each length covers one track only.
    MidiChunk track;
    s->writetrack(track);
    writeendoftrack(track, file);
  }
}

void MidiFile::setstream(const MidiStream& stream) {
  // Copied first: the given stream may be one of the file's own.
  mabo::PtrTo<MidiStream> copy(new MidiStream(stream));
  streams.clear();
  streams.add(copy.get());
  // The array takes ownership only once add has returned.
  copy.detach();
}

}  // namespace notes
