// klMidiStream, klMidiPlayer and their natives.
#include "app/notobjs/klmidi.h"

#include "app/midi/midifile.h"
#include "app/notobjs/notobjs.h"
#include "mabo/kelo/vm/klint.h"

namespace notes {

using namespace kelo;
using nativeresult::none;
using nativeresult::number;
using nativeresult::result;
using nativeresult::truth;

// The stream belongs to the application's system object.
klMidiStream::klMidiStream(Runtime* rt, const char* interfacename) : klObject(rt, interfacename), stream(appsystem) {}

const char* klMidiStream::classname() const { return "notes::klMidiStream"; }

void klMidiStream::save(const char* name) const {
  MidiFile file;
  // The file sorts its own copy, which leaves this stream untouched.
  stream.tofile(file);
  file.save(name);
}

klMidiPlayer::klMidiPlayer(const MidiStream& stream, Runtime* rt, const char* interfacename)
    : klObject(rt, interfacename), player(stream) {}

const char* klMidiPlayer::classname() const { return "notes::klMidiPlayer"; }

klMidiPlayer* makemidiplayer(const klMidiStream* stream, Runtime* rt) {
  klMidiPlayer* p = new klMidiPlayer(stream->stream, rt);
  // A player without a device would only pass notes silently, so it is refused. release drops its
  // one reference.
  if (p->player.device) return p;
  p->release();
  return nullptr;
}

namespace {

// The receiver has already been checked as a klMidiPlayer by acceptnative in every caller.
MidiPlayer& playerof(Interpreter* ip, int argc) { return static_cast<klMidiPlayer*>(ip->getthis(argc))->player; }

}  // namespace

namespace natives {

bool MidiStream_op_new_0(Interpreter* ip, int argc) {
  if (!acceptnative<NoThis>(ip, argc)) return false;
  return result(ip, argc, new klMidiStream(ip->runtime));
}

bool MidiStream_save_1_string(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klMidiStream, AnyArg>(ip, argc);
  if (!a) return false;
  // Any argument is taken, as its string form.
  static_cast<klMidiStream*>(ip->getthis(argc))->save(a[0]->tostring().cstr());
  return none(ip, argc);
}

bool MidiStream_play_0(Interpreter* ip, int argc) {
  if (!acceptnative<klMidiStream>(ip, argc)) return false;
  klMidiPlayer* p = makemidiplayer(static_cast<klMidiStream*>(ip->getthis(argc)), ip->runtime);
  if (!p) {
    // The error reaches the script through seterror, and the native still returns true.
    ip->seterror("Midi Device Error");
    return true;
  }
  return result(ip, argc, p);
}

// Playing on without a device would pass the notes silently: the script
// hears that its playback is over.
bool MidiPlayer_play_0(Interpreter* ip, int argc) {
  if (!acceptnative<klMidiPlayer>(ip, argc)) return false;
  MidiPlayer& p = playerof(ip, argc);
  // play can drop the device when a message is refused, so the device is checked again afterwards.
  // A refusal during this step therefore raises the error at once.
  if (p.device) p.play();
  if (!p.device) {
    ip->seterror("Midi error");
    return true;
  }
  return none(ip, argc);
}

bool MidiPlayer_get_hasNext_0(Interpreter* ip, int argc) {
  if (!acceptnative<klMidiPlayer>(ip, argc)) return false;
  MidiPlayer& p = playerof(ip, argc);
  // False once the device is gone after stop or a refused message, so a script loop on hasNext
  // ends.
  return truth(ip, argc, p.device && p.hasnext());
}

// 0 at the end: there is nothing to wait for.
bool MidiPlayer_get_delay_0(Interpreter* ip, int argc) {
  if (!acceptnative<klMidiPlayer>(ip, argc)) return false;
  // delay × 60 / tempo / 144 seconds: 144 ticks at 120 bpm gives 0.5.
  return number(ip, argc, double(playerof(ip, argc).pausetonext()));
}

bool MidiPlayer_stop_0(Interpreter* ip, int argc) {
  if (!acceptnative<klMidiPlayer>(ip, argc)) return false;
  // The position is kept, but with the device closed a later play raises "Midi error".
  playerof(ip, argc).stop();
  return none(ip, argc);
}

}  // namespace natives

}  // namespace notes
