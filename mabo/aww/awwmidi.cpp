/*
 * Sends MIDI short messages through a swappable table of the three WINMM calls; one file-wide
 * pointer selects it, starting at, and falling back to, the default table.
 */
#include "mabo/aww/awwmidi.h"

namespace aww {

namespace {

MidiCalls systemcalls;
MidiCalls* current = &systemcalls;

}  // namespace

MidiCalls* MidiCalls::get() { return current; }
void MidiCalls::set(MidiCalls* calls) { current = calls ? calls : &systemcalls; }

awwMidiOut::awwMidiOut() {
  // Each call looks up the table again, so a set between open and close changes which table closes
  // the device.
  result = MidiCalls::get()->open(&device);
  if (result != MMSYSERR_NOERROR) device = nullptr;
}

awwMidiOut::~awwMidiOut() {
  if (!device) return;
  silence();
  result = MidiCalls::get()->close(device);
  device = nullptr;
}

// For example, status 0x90, data1 60 and data2 100 pack to 0x643C90.
DWORD awwMidiOut::pack(int status, int data1, int data2) {
  return DWORD(status & 0xFF) | DWORD(data1 & 0xFF) << 8 | DWORD(data2 & 0xFF) << 16;
}

bool awwMidiOut::message(int status, int data1, int data2) {
  if (!device) {
    result = MMSYSERR_INVALHANDLE;
    return false;
  }
  result = MidiCalls::get()->shortmsg(device, pack(status, data1, data2));
  return result == MMSYSERR_NOERROR;
}

}  // namespace aww
