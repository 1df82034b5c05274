// MIDI event streams and their ordering.
#include "app/midi/notplay.h"

#include "app/midi/midifile.h"
#include "mabo/com/sorting.h"

namespace notes {

namespace {

bool ischannel(int channel) { return channel >= 0 && channel < MIDICHANNELS; }

int databyte(int v) { return v < 0 ? 0 : v > 127 ? 127 : v; }

// Ticks beyond the int range stay at its end instead of wrapping.
int32_t addticks(int a, int b) {
  int64_t v = int64_t(a) + b;
  return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v);
}

}  // namespace

int comparemidimessages(const MidiMessage& a, const MidiMessage& b) {
  if (a.time != b.time) return a.time < b.time ? -1 : 1;
  if (a.order != b.order) return a.order > b.order ? -1 : 1;
  return 0;
}

void sortmessages(MidiMessage* items, int count) { mabo::heapsort(items, count, comparemidimessages); }

int channelbytes(int status) {
  if (status >= 0x80 && status <= 0x9f) return 3;
  if (status >= 0xc0 && status <= 0xcf) return 2;
  return 0;
}

void MidiStream::addprogram(int channel, int time, int program) {
  if (!ischannel(channel)) return;
  messages.add(MidiMessage{time, MIDIKEYPROGRAM, MIDICHANNEL, 0xc0 + channel, databyte(program), 0});
}

void MidiStream::addtempo(int time, int bpm) { messages.add(MidiMessage{time, MIDIKEYTEMPO, MIDITEMPO, bpm, 0, 0}); }

void MidiStream::addnote(int channel, int time, int key, int length, int velocity) {
  if (!ischannel(channel)) return;
  key = databyte(key);
  velocity = databyte(velocity);
  messages.add(MidiMessage{time, MIDIKEYNOTEON, MIDICHANNEL, 0x90 + channel, key, velocity});
  messages.add(MidiMessage{addticks(time, length), MIDIKEYNOTEOFF, MIDICHANNEL, 0x80 + channel, key, velocity});
}

void MidiStream::tofile(MidiFile& file) const { file.setstream(*this); }

}  // namespace notes
