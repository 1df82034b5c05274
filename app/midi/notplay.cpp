// MIDI event streams and their ordering.
#include "app/midi/notplay.h"

#include <algorithm>
#include <array>
#include <vector>

#include "app/midi/midifile.h"
#include "app/score/laysort.h"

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

namespace {

// The ordering as one unsigned key: time ascending, then order key
// descending.
uint64_t sortkey(const MidiMessage& m) {
  uint64_t time = uint32_t(m.time) ^ 0x80000000u;
  uint64_t order = ~(uint32_t(m.order) ^ 0x80000000u) & 0xffffffffu;
  return (time << 32) | order;
}

}  // namespace

// A least-significant-digit radix sort over the key, a byte at a time,
// skipping the bytes every message shares: a few sequential passes whatever
// the size of the stream, where a comparison sort's passes grow with it and
// jump across memory. Being stable, it keeps equal messages in the order
// they were added.
void sortmessages(MidiMessage* items, int count) {
  if (count < 64) {
    layoutsort(items, count, comparemidimessages, false);
    return;
  }
  // A stream sorted already (the file writer sorts before it writes) is
  // left after one look.
  bool sorted = true;
  for (int i = 1; i < count && sorted; ++i) sorted = comparemidimessages(items[i - 1], items[i]) <= 0;
  if (sorted) return;
  // The buffers stay with the thread, as in layoutsort: fresh pages for
  // every export would cost more than the passes. They keep the size of the
  // largest stream so far, so only their first count entries are this
  // stream's.
  static thread_local std::vector<uint64_t> keys, keys2;
  static thread_local std::vector<MidiMessage> buffer;
  if (keys.size() < size_t(count)) {
    keys.resize(size_t(count));
    keys2.resize(size_t(count));
    buffer.resize(size_t(count));
  }
  for (int i = 0; i < count; ++i) keys[size_t(i)] = sortkey(items[i]);
  std::vector<std::array<int, 256>> counts(8);
  for (auto& c : counts) c.fill(0);
  for (int i = 0; i < count; ++i)
    for (int d = 0; d < 8; ++d) ++counts[size_t(d)][(keys[size_t(i)] >> (8 * d)) & 0xff];
  MidiMessage* from = items;
  MidiMessage* to = buffer.data();
  uint64_t* kfrom = keys.data();
  uint64_t* kto = keys2.data();
  for (int d = 0; d < 8; ++d) {
    std::array<int, 256>& c = counts[size_t(d)];
    if (c[(kfrom[0] >> (8 * d)) & 0xff] == count) continue;  // one value: nothing moves
    int pos = 0;
    for (int& v : c) {
      int n = v;
      v = pos;
      pos += n;
    }
    for (int i = 0; i < count; ++i) {
      int at = c[(kfrom[i] >> (8 * d)) & 0xff]++;
      to[at] = from[i];
      kto[at] = kfrom[i];
    }
    std::swap(from, to);
    std::swap(kfrom, kto);
  }
  if (from != items) std::copy(from, from + count, items);
}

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
  // A note-on of velocity 0 is a note-off to every player: a note that
  // must sound is held to the quietest that does.
  velocity = std::max(1, databyte(velocity));
  messages.add(MidiMessage{time, MIDIKEYNOTEON, MIDICHANNEL, 0x90 + channel, key, velocity});
  messages.add(MidiMessage{addticks(time, length), MIDIKEYNOTEOFF, MIDICHANNEL, 0x80 + channel, key, velocity});
}

void MidiStream::tofile(MidiFile& file) const { file.setstream(*this); }

}  // namespace notes
