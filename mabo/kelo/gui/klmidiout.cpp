// The MidiOut natives: a script object owning one output device of the
// system object, closed after op_new. A device is never closed, replaced
// or released with notes still sounding: it hears All Notes Off and All
// Sound Off first.
#include <cstdint>

#include "mabo/kelo/gui/kldialogs.h"
#include "mabo/kelo/gui/klcreate.h"
#include "mabo/kelo/gui/klgui.h"
#include "mabo/kelo/gui/klnative.h"
#include "mabo/kelo/vm/klrt.h"

namespace kelo {

klMidiOut::klMidiOut(Runtime* rt) : klObject(rt, "MidiOut.instance") {}

klMidiOut::~klMidiOut() { close(); }

const char* klMidiOut::classname() const { return "kelo::klMidiOut"; }

bool klMidiOut::open() {
  // Asked while the old device is still open, as a platform may allow one
  // device only: a refusal then keeps the old one.
  aws::MidiOut* d = guisystem()->createmidiout();
  if (!d) return false;
  close();
  device = d;
  return true;
}

void klMidiOut::close() {
  aws::MidiOut* d = device;
  device = nullptr;
  if (!d) return;
  d->silence();
  delete d;
}

namespace natives {

namespace {

using nativeresult::none;

// The open device of "this", or null when the call is not taken.
template <class... Args>
aws::MidiOut* acceptopen(Interpreter* ip, int argc, klObject**& a) {
  a = acceptnative<klMidiOut, Args...>(ip, argc);
  return a ? thisas<klMidiOut>(ip, argc)->device : nullptr;
}

// The status byte and two data bytes as given: a message the device
// refuses is ignored.
bool send(Interpreter* ip, int argc, int status, int data1, int data2) {
  thisas<klMidiOut>(ip, argc)->device->message(status, data1, data2);
  return none(ip, argc);
}

// A channel message's status: the kind plus the channel, unbounded as the
// channel is given. Added modulo 2^32, so that the low byte the device
// sends is exactly that of the sum even for a channel near the int limit.
int channelstatus(int kind, int channel) { return int(uint32_t(kind) + uint32_t(channel)); }

}  // namespace

bool MidiOut_op_new(Interpreter* ip, int argc) {
  if (!acceptnative<NoThis>(ip, argc)) return false;
  return nativeresult::result(ip, argc, newmidiout(ip->runtime));
}

bool MidiOut_open(Interpreter* ip, int argc) {
  if (!acceptnative<klMidiOut>(ip, argc)) return false;
  if (!thisas<klMidiOut>(ip, argc)->open()) ip->seterror("Midi device cannot be opened");
  return nativeresult::unlesserror(ip, argc, makenull(ip->runtime));
}

bool MidiOut_message(Interpreter* ip, int argc) {
  klObject** a;
  if (!acceptopen<AnyArg, AnyArg, AnyArg>(ip, argc, a)) return false;
  return send(ip, argc, a[0]->toint(), a[1]->toint(), a[2]->toint());
}

bool MidiOut_close(Interpreter* ip, int argc) {
  if (!acceptnative<klMidiOut>(ip, argc)) return false;
  thisas<klMidiOut>(ip, argc)->close();
  return none(ip, argc);
}

bool MidiOut_noteOn(Interpreter* ip, int argc) {
  klObject** a;
  if (!acceptopen<AnyArg, AnyArg, AnyArg>(ip, argc, a)) return false;
  return send(ip, argc, channelstatus(144, a[0]->toint()), a[1]->toint(), a[2]->toint());
}

bool MidiOut_noteOff(Interpreter* ip, int argc) {
  klObject** a;
  if (!acceptopen<AnyArg, AnyArg, AnyArg>(ip, argc, a)) return false;
  return send(ip, argc, channelstatus(128, a[0]->toint()), a[1]->toint(), a[2]->toint());
}

bool MidiOut_setInstrument(Interpreter* ip, int argc) {
  klObject** a;
  if (!acceptopen<AnyArg, AnyArg>(ip, argc, a)) return false;
  return send(ip, argc, channelstatus(192, a[0]->toint()), a[1]->toint(), 0);
}

}  // namespace natives

}  // namespace kelo
