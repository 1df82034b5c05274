// The step player: no thread and no timer of its own. Each play sends the
// events of the current instant and stops before the first later one;
// pausetonext says how many seconds the caller waits before the next play.
#pragma once

#include "app/midi/notplay.h"
#include "mabo/aws/system.h"
#include "mabo/com/rcobject.h"

namespace notes {

class MidiPlayer {
 public:
  // Plays a sorted copy of the stream on a device of the stream's system
  // object; without a device it plays silently.
  explicit MidiPlayer(const MidiStream& stream);
  MidiPlayer(const MidiPlayer&) = delete;
  MidiPlayer& operator=(const MidiPlayer&) = delete;
  // Silences an open device before it closes, as stop does.
  ~MidiPlayer();

  // Nothing at the end.
  void play();
  bool hasnext() const { return position < messages.count(); }
  // Seconds until the next instant; 0 at the end.
  long double pausetonext() const;
  // Silences the device (notes on at this step would sound on) and closes
  // it for good; the position is kept and further plays advance silently.
  void stop();
  static bool send(const MidiMessage& m, aws::MidiOut* device);

  MidiStream messages;
  mabo::PtrTo<aws::MidiOut> device;
  int tempo = 120;     // beats per minute, from the last tempo event
  int delay = 0;       // ticks from the instant just played to the next
  int position = 0;    // index of the next message
};

}  // namespace notes
