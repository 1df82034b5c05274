// The MIDI output device on Win32: short messages to the MIDI mapper, the
// system's default output. The three WINMM calls go through MidiCalls, so a
// test can stand in for a device that Wine does not have. (windows.h brings
// the multimedia declarations.)
#pragma once

#include "mabo/aws/system.h"
#include "mabo/aww/winapi.h"

namespace aww {

class MidiCalls {
 public:
  virtual ~MidiCalls() = default;
  virtual MMRESULT open(HMIDIOUT* device) { return midiOutOpen(device, MIDI_MAPPER, 0, 0, CALLBACK_NULL); }
  virtual MMRESULT shortmsg(HMIDIOUT device, DWORD message) { return midiOutShortMsg(device, message); }
  virtual MMRESULT close(HMIDIOUT device) { return midiOutClose(device); }
  // The calls every device uses; a null one puts the system's back.
  static MidiCalls* get();
  static void set(MidiCalls* calls);
};

class awwMidiOut : public aws::MidiOut {
 public:
  // Opens the mapper; isopen tells whether that worked.
  awwMidiOut();
  // Notes still sounding are silenced before the device closes: a player
  // stopped in the middle of a chord must not leave it ringing.
  ~awwMidiOut() override;

  // With no device: false, and the result is MMSYSERR_INVALHANDLE.
  bool message(int status, int data1, int data2) override;
  bool isopen() const { return device != nullptr; }

  // Status, data1 and data2 from the lowest byte up; only the low byte of
  // each counts.
  static DWORD pack(int status, int data1, int data2);

  HMIDIOUT device = nullptr;
  // The last device call's result, 0 for success.
  MMRESULT result = 0;
};

}  // namespace aww
