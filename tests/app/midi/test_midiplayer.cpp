// The step player on the headless back end's logged MIDI output: steps and
// pauses, a first event after tick 0, no device, a refused send, stop, a
// tempo change in the middle, the end of the stream and messages without a
// channel; stopping and releasing a player silence its open device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/midi/midiplayer.h"
#include "mabo/aws/headless/hsystem.h"
#include "tests/app/miditest.h"

using namespace notes;
using V = std::vector<std::string>;

namespace {

using miditest::logged;
using miditest::silencing;

// The four events of the one-note score.
MidiStream onenote(aws::System* sys) {
  MidiStream s(sys);
  NotePart part;
  miditest::onenote(part);
  part.savemidi(s, 0, 144);
  return s;
}

}  // namespace

TEST(MidiPlayer, StepsThroughTheOneNoteScore) {
  awh::HSystem sys;
  MidiStream s = onenote(&sys);
  MidiPlayer p(s);
  EXPECT_EQ(sys.midiopen, 1);
  EXPECT_TRUE(p.hasnext());
  p.play();
  EXPECT_EQ(logged(sys), (V{"c0 01 00", "90 3c 7f"}));
  EXPECT_EQ(p.tempo, 120);
  EXPECT_EQ(p.delay, 144);
  EXPECT_EQ(p.pausetonext(), 0.5L);
  p.play();
  EXPECT_EQ(logged(sys), (V{"80 3c 7f"}));
  EXPECT_FALSE(p.hasnext());
  EXPECT_EQ(p.delay, 0);
  // The end: play does nothing and the pause is 0.
  p.play();
  EXPECT_EQ(logged(sys), V{});
  EXPECT_EQ(p.pausetonext(), 0.0L);
}

TEST(MidiPlayer, FirstEventAfterTickZeroOnlySetsTheDelay) {
  awh::HSystem sys;
  MidiStream s(&sys);
  s.addnote(0, 72, 60, 72, 100);
  MidiPlayer p(s);
  p.play();
  EXPECT_EQ(logged(sys), V{});
  EXPECT_EQ(p.delay, 72);
  EXPECT_EQ(p.pausetonext(), 0.25L);
  p.play();
  EXPECT_EQ(logged(sys), (V{"90 3c 64"}));
}

TEST(MidiPlayer, EmptyStream) {
  awh::HSystem sys;
  MidiPlayer p{MidiStream(&sys)};
  EXPECT_FALSE(p.hasnext());
  p.play();
  EXPECT_EQ(p.position, 0);
  EXPECT_EQ(p.pausetonext(), 0.0L);
  EXPECT_EQ(logged(sys), V{});
}

TEST(MidiPlayer, PlaysACopySortedAtConstruction) {
  awh::HSystem sys;
  MidiStream s(&sys);
  s.addnote(0, 0, 60, 10, 1);
  s.addprogram(0, 0, 3);
  MidiPlayer p(s);
  s.addprogram(0, 0, 9);
  p.play();
  EXPECT_EQ(logged(sys), (V{"c0 03 00", "90 3c 01"}));
}

TEST(MidiPlayer, WithoutADeviceThePositionAndTempoStillMove) {
  awh::HSystem sys;
  sys.midiavailable = false;
  MidiStream s(&sys);
  s.addtempo(0, 60);
  s.addnote(0, 0, 60, 144, 1);
  MidiPlayer p(s);
  EXPECT_EQ(p.device.get(), nullptr);
  p.play();
  EXPECT_EQ(p.position, 2);
  EXPECT_EQ(p.pausetonext(), 1.0L);
  p.play();
  EXPECT_FALSE(p.hasnext());
  EXPECT_EQ(logged(sys), V{});
}

TEST(MidiPlayer, ARefusedSendClosesTheDeviceAndTheRestIsSilent) {
  awh::HSystem sys;
  sys.midiaccepts = false;
  MidiPlayer p(onenote(&sys));
  p.play();
  // The program change was tried and refused; the note on is not sent.
  EXPECT_EQ(logged(sys), (V{"c0 01 00"}));
  EXPECT_EQ(sys.midiopen, 0);
  EXPECT_EQ(p.position, 3);
  sys.midiaccepts = true;
  p.play();
  EXPECT_EQ(logged(sys), V{});
  EXPECT_FALSE(p.hasnext());
}

TEST(MidiPlayer, StopClosesTheDeviceAndKeepsThePosition) {
  awh::HSystem sys;
  MidiPlayer p(onenote(&sys));
  p.play();
  logged(sys);
  p.stop();
  // The note on just sent must not hang.
  EXPECT_EQ(logged(sys), silencing());
  EXPECT_EQ(sys.midiopen, 0);
  EXPECT_EQ(p.position, 3);
  EXPECT_TRUE(p.hasnext());
  EXPECT_EQ(p.pausetonext(), 0.5L);
  p.play();
  EXPECT_EQ(logged(sys), V{});
  EXPECT_FALSE(p.hasnext());
}

TEST(MidiPlayer, SilencesAnOpenDeviceOnlyOnceItGoes) {
  awh::HSystem sys;
  {
    MidiPlayer p(onenote(&sys));
    p.play();
    logged(sys);
  }
  EXPECT_EQ(logged(sys), silencing());
  EXPECT_EQ(sys.midiopen, 0);

  // A second stop, a release after stop and a device closed by a refused
  // send send nothing more.
  {
    MidiPlayer p(onenote(&sys));
    p.stop();
    logged(sys);
    p.stop();
  }
  EXPECT_EQ(logged(sys), V{});
  sys.midiaccepts = false;
  {
    MidiPlayer p(onenote(&sys));
    p.play();
    logged(sys);
  }
  EXPECT_EQ(logged(sys), V{});
}

TEST(MidiPlayer, TempoChangeInTheMiddle) {
  awh::HSystem sys;
  MidiStream s(&sys);
  s.addnote(0, 0, 60, 144, 1);
  s.addtempo(144, 60);
  s.addnote(0, 144, 62, 144, 1);
  s.addtempo(288, 0);  // no tempo: counts as 1
  s.addnote(0, 288, 64, 1, 1);
  MidiPlayer p(s);
  p.play();
  EXPECT_EQ(p.pausetonext(), 0.5L);
  p.play();
  EXPECT_EQ(logged(sys), (V{"90 3c 01", "80 3c 01", "90 3e 01"}));
  EXPECT_EQ(p.tempo, 60);
  EXPECT_EQ(p.pausetonext(), 1.0L);
  p.play();
  EXPECT_EQ(p.tempo, 1);
  EXPECT_EQ(p.pausetonext(), (long double)1 * 60.0L / 1 * (1.0L / 144));
}

TEST(MidiPlayer, MessagesWithoutAChannelAreNotSent) {
  awh::HSystem sys;
  MidiStream s(&sys);
  s.messages.add(MidiMessage{0, 0, 0, 0xA0, 60, 90});
  s.messages.add(MidiMessage{0, 0, 5, 0x90, 60, 90});
  s.addnote(0, 0, 61, 10, 2);
  MidiPlayer p(s);
  p.play();
  EXPECT_EQ(logged(sys), (V{"90 3d 02"}));
  EXPECT_NE(p.device.get(), nullptr);
  EXPECT_EQ(p.position, 3);
}
