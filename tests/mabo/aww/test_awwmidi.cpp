// The MIDI output device: message packing, the silence sent before the
// device closes, and the system's factory with and without a device. The
// WINMM calls are stood in for: Wine has no MIDI device.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "mabo/aww/awwmidi.h"
#include "mabo/aww/awwsystem.h"

using aww::awwMidiOut;
using aww::MidiCalls;

namespace {

// A fixed non-null handle that open hands out and that shortmsg checks against.
HMIDIOUT const FAKEDEVICE = reinterpret_cast<HMIDIOUT>(0x4D4F);

// Records every call; open and the messages answer what the test sets.
class FakeMidi : public MidiCalls {
 public:
  // Installs itself on construction and removes itself on destruction, so a device must be opened
  // and closed while a fake is alive.
  FakeMidi() { MidiCalls::set(this); }
  ~FakeMidi() override { MidiCalls::set(nullptr); }
  MMRESULT open(HMIDIOUT* device) override {
    ++opens;
    *device = openresult == MMSYSERR_NOERROR ? FAKEDEVICE : nullptr;
    return openresult;
  }
  MMRESULT shortmsg(HMIDIOUT device, DWORD message) override {
    EXPECT_EQ(device, FAKEDEVICE);
    sent.push_back(message);
    return sendresult;
  }
  MMRESULT close(HMIDIOUT device) override {
    closed.push_back(device);
    return MMSYSERR_NOERROR;
  }

  MMRESULT openresult = MMSYSERR_NOERROR;
  MMRESULT sendresult = MMSYSERR_NOERROR;
  int opens = 0;
  std::vector<DWORD> sent;
  std::vector<HMIDIOUT> closed;
};

TEST(AwwMidiOut, PacksTheLowByteOfEachArgument) {
  struct Case {
    int status, data1, data2;
    DWORD packed;
  };
  // The low byte of each argument is packed status, data1, data2 from the low end. So 0x90, 60
  // (0x3C), 100 (0x64) packs to 0x00643C90, and 0x1C0, 0x105, 0x200 keep C0, 05 and 00.
  const Case cases[] = {
      {0x90, 60, 100, 0x00643C90},
      {0x1C0, 0x105, 0x200, 0x000005C0},
      {0xB5, 123, 0, 0x00007BB5},
      {-1, -1, -1, 0x00FFFFFF},
  };
  FakeMidi fake;
  for (const Case& c : cases) {
    EXPECT_EQ(awwMidiOut::pack(c.status, c.data1, c.data2), c.packed) << c.status;
    // Built while the fake is installed, so it opens through the fake.
    awwMidiOut device;
    fake.sent.clear();
    EXPECT_TRUE(device.message(c.status, c.data1, c.data2));
    ASSERT_FALSE(fake.sent.empty());
    EXPECT_EQ(fake.sent.front(), c.packed);
  }
}

TEST(AwwMidiOut, ARefusedMessageAnswersFalseAndKeepsTheResult) {
  FakeMidi fake;
  awwMidiOut device;
  fake.sendresult = MIDIERR_NOTREADY;
  EXPECT_FALSE(device.message(0x90, 60, 100));
  // The failing result stays in result until the next message replaces it.
  EXPECT_EQ(device.result, MMRESULT(MIDIERR_NOTREADY));
  fake.sendresult = MMSYSERR_NOERROR;
  EXPECT_TRUE(device.message(0x80, 60, 0));
  EXPECT_EQ(device.result, MMRESULT(MMSYSERR_NOERROR));
}

TEST(AwwMidiOut, ClosingSilencesEveryChannelFirst) {
  FakeMidi fake;
  {
    awwMidiOut device;
    ASSERT_TRUE(device.message(0x90, 60, 100));
    // Cleared so that only what closing sends is compared.
    fake.sent.clear();
  }
  std::vector<DWORD> expected;
  for (DWORD channel = 0; channel < 16; ++channel) {
    // For each of the 16 channels, control change 123 is sent and then 120, before the handle is
    // closed once.
    expected.push_back(0xB0 + channel + (123 << 8));
    expected.push_back(0xB0 + channel + (120 << 8));
  }
  EXPECT_EQ(fake.sent, expected);
  EXPECT_EQ(fake.closed, std::vector<HMIDIOUT>{FAKEDEVICE});
}

TEST(AwwMidiOut, WithoutADeviceNothingIsSentOrClosed) {
  FakeMidi fake;
  fake.openresult = MMSYSERR_NODRIVER;
  {
    awwMidiOut device;
    EXPECT_FALSE(device.isopen());
    EXPECT_FALSE(device.message(0x90, 60, 100));
    // A device that never opened refuses without calling the fake and keeps MMSYSERR_INVALHANDLE.
    EXPECT_EQ(device.result, MMRESULT(MMSYSERR_INVALHANDLE));
  }
  EXPECT_TRUE(fake.sent.empty());
  EXPECT_TRUE(fake.closed.empty());
}

TEST(AwwMidiOut, TheFactoryAnswersNullWhenTheMapperCannotOpen) {
  aww::awwSystem sys;
  {
    FakeMidi fake;
    fake.openresult = MMSYSERR_NODRIVER;
    EXPECT_EQ(sys.createmidiout(), nullptr);
    // One failed open, and nothing to close.
    EXPECT_EQ(fake.opens, 1);
    EXPECT_TRUE(fake.closed.empty());
  }
  {
    FakeMidi fake;
    std::unique_ptr<aws::MidiOut> device(sys.createmidiout());
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->message(0xC0, 5, 0));
    // Program change 5 on channel 0 packs to 0x05C0.
    EXPECT_EQ(fake.sent, std::vector<DWORD>{0x05C0});
  }
}

TEST(AwwMidiOut, TheSystemsMapperIsNullWhereThereIsNoDevice) {
  // Runs only against the real calls, on a machine with no output device.
  if (midiOutGetNumDevs() > 0) GTEST_SKIP() << "this machine has a MIDI output device";
  aww::awwSystem sys;
  EXPECT_EQ(sys.createmidiout(), nullptr);
}

}  // namespace
