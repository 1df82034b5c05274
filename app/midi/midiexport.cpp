// MIDI export of a score: one channel per line, the tempo at tick 0.
#include "app/midi/notplay.h"
#include "app/score/notepart.h"

namespace notes {

// Runs repair first, then returns the largest end tick over all lines; a part with no lines gives
// 0.
int NotePart::getlen() {
  repair();
  int len = 0;
  for (NoteLine* l : lines) {
    int n = l->getlen();
    if (n > len) len = n;
  }
  return len;
}

int NoteLine::getlen() const {
  int len = 0;
  for (NPElem* e : elems) {
    // Summed in 64 bits so a start near the int limit cannot wrap; such an end is held at
    // INT32_MAX, e.g. start 2147483000 with len 1000.
    int64_t end = int64_t(e->start) + e->len;
    int n = end > INT32_MAX ? INT32_MAX : int(end);
    if (n > len) len = n;
  }
  return len;
}

void NotePart::savemidi(MidiStream& stream, int from, int to) {
  repair();
  // Written at time 0 whatever from is, because note times are counted from from.
  stream.addtempo(0, getactivetempo(0));
  for (NoteLine* l : lines) l->savemidi(stream, from, to);
}

void NoteLine::savemidi(MidiStream& stream, int from, int to) {
  // Lines from the seventeenth on have no channel.
  if (index < 0 || index >= MIDICHANNELS) return;
  stream.addprogram(index, 0, instrument);
  for (NPElem* e : elems)
    if (NPNote* n = e->asnote()) n->savemidi(stream, from, to);
}

void NPNote::savemidi(MidiStream& stream, int from, int to) {
  // A note that starts before from is dropped whole, not shortened.
  if (soundlen == 0 || start < from || start >= to) return;
  int64_t rest = int64_t(to) - start;
  // Cut at to: from 0, to 288, start 240, soundlen 144 gives rest 48, so length 48.
  int length = soundlen < rest ? soundlen : int(rest);
  int64_t time = int64_t(start) - from;
  // The line's index is its channel.
  stream.addnote(line->index, time > INT32_MAX ? INT32_MAX : int(time), tone, length, getactivevelocity());
}

}  // namespace notes
