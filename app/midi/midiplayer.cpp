// The step player.
#include "app/midi/midiplayer.h"

namespace notes {

MidiPlayer::MidiPlayer(const MidiStream& stream) : messages(stream) {
  messages.sort();
  if (messages.system) device = messages.system->createmidiout();
}

MidiPlayer::~MidiPlayer() { stop(); }

void MidiPlayer::stop() {
  if (device) device->silence();
  device = nullptr;
}

bool MidiPlayer::send(const MidiMessage& m, aws::MidiOut* device) {
  return device->message(m.data1, m.data2, m.data3);
}

// A message that encodes to nothing (a channel beyond the sixteenth) is
// passed over without reaching the device; a refused one closes the device
// and the rest plays silently.
//
// The first play starts at tick 0, so a first event later than that only
// sets the delay; once a delay is pending at position 0 the next play is at
// the first event's time (from tick 0 alone it would never be reached).
void MidiPlayer::play() {
  if (!hasnext()) return;
  int now = position == 0 && delay <= 0 ? 0 : messages.at(position).time;
  while (position < messages.count()) {
    const MidiMessage& m = messages.at(position);
    int64_t d = int64_t(m.time) - now;
    delay = d > INT32_MAX ? INT32_MAX : d < INT32_MIN ? INT32_MIN : int(d);
    if (delay > 0) return;
    if (m.kind == MIDICHANNEL) {
      if (device && channelbytes(m.data1) && !send(m, device)) device = nullptr;
    } else if (m.kind == MIDITEMPO) {
      tempo = m.data1 < 1 ? 1 : m.data1;
    }
    ++position;
  }
  delay = 0;
}

long double MidiPlayer::pausetonext() const {
  if (!hasnext()) return 0;
  return (long double)delay * 60.0L / tempo * (1.0L / 144);
}

}  // namespace notes
