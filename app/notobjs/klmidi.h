// MIDI for scripts: a stream that scores export into and that is saved as a
// standard MIDI file or played, and the step player. The player has no
// thread and no timer: each play sends what is due at the current time,
// and the script waits the delay before the next one.
#pragma once

#include "app/midi/midiplayer.h"
#include "app/midi/notplay.h"
#include "mabo/kelo/vm/klobj.h"

namespace notes {

class klMidiStream : public kelo::klObject {
 public:
  // An empty stream for the run's system object.
  explicit klMidiStream(kelo::Runtime* rt, const char* interfacename = "MidiStream.instance");
  const char* classname() const override;

  // Writes the stream as a standard MIDI file through a file of its own, so
  // the stream stays as it was; a path that cannot be written raises MError
  // "Cannot open file for write:" and the path.
  void save(const char* name) const;

  MidiStream stream;
};

class klMidiPlayer : public kelo::klObject {
 public:
  // Plays a sorted copy of the stream on a device of its system object.
  klMidiPlayer(const MidiStream& stream, kelo::Runtime* rt, const char* interfacename = "MidiPlayer.instance");
  const char* classname() const override;

  MidiPlayer player;
};

// A new player of the stream with one reference, or null (nothing left)
// when no output device could be opened.
klMidiPlayer* makemidiplayer(const klMidiStream* stream, kelo::Runtime* rt);

}  // namespace notes
