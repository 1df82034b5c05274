// MIDI output for scripts on the headless MIDI log: the messages each
// native sends, a closed object, an open with no device, and that no note
// is left sounding when a device closes, is replaced or is released.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mabo/aws/headless/hsystem.h"
#include "tests/mabo/kelo/gui/guiscript.h"

using namespace kelo;
using Lines = std::vector<std::string>;

namespace {

// Test.midi(): the MIDI log since the last call, joined with ";", and the
// number of devices open, after "|".
bool midi(Interpreter* ip, int argc) {
  if (!acceptnative<NoThis>(ip, argc)) return false;
  awh::HSystem* sys = guiscript::hsys();
  mabo::string t;
  for (int i = 0; i < sys->midilog.count(); ++i) t << sys->midilog[i] << ";";
  sys->midilog.clear();
  t << mabo::fmtstr("|%d", sys->midiopen);
  return nativeresult::text(ip, argc, t);
}

// Test.mididevices(on): whether the system gives devices.
bool mididevices(Interpreter* ip, int argc) {
  klObject** a = acceptnative<NoThis, AnyArg>(ip, argc);
  if (!a) return false;
  guiscript::hsys()->midiavailable = a[0]->tobool();
  return nativeresult::none(ip, argc);
}

// Test.midirefuses(): the device refuses every message from now on.
bool midirefuses(Interpreter* ip, int argc) {
  if (!acceptnative<NoThis>(ip, argc)) return false;
  guiscript::hsys()->midiaccepts = false;
  return nativeresult::none(ip, argc);
}

Lines runmidi(const char* name, const std::string& body) {
  return guiscript::run(name, body, [](mabotest::AppHarness& h) {
    h.addnative("static_Test_midi_0", midi);
    h.addnative("static_Test_mididevices_1_", mididevices);
    h.addnative("static_Test_midirefuses_0", midirefuses);
  });
}

// All Notes Off and All Sound Off on the sixteen channels, as logged.
std::string silence() {
  std::string t;
  char line[16];
  for (int c = 0; c < 16; ++c) {
    snprintf(line, sizeof line, "%02x 7b 00;", 0xb0 + c);
    t += line;
    snprintf(line, sizeof line, "%02x 78 00;", 0xb0 + c);
    t += line;
  }
  return t;
}

}  // namespace

TEST(ScriptMidiOut, EachNativeSendsItsMessage) {
  struct Case {
    const char* call;
    const char* logged;
  };
  const Case cases[] = {
      {"m.noteOn(0, 60, 100)", "90 3c 64;"},
      {"m.noteOff(9, 60, 0)", "89 3c 00;"},
      {"m.setInstrument(2, 41)", "c2 29 00;"},
      {"m.message(176, 7, 127)", "b0 07 7f;"},
      {"m.noteOn(16, 60, 100)", "a0 3c 64;"},  // the channel is not bounded
      // Near the int limit the status is still the low byte of the sum.
      {"m.noteOn(2147483647, 60, 100)", "8f 3c 64;"},
      {"m.noteOff(-2147483648, 60, 0)", "80 3c 00;"},
      {"m.setInstrument(2147483647, 41)", "bf 29 00;"},
  };
  for (const Case& c : cases) {
    Lines got = runmidi("midisend", std::string("var m = new MidiOut();\nm.open();\nTest.midi();\n") + c.call +
                                        ";\nTest.note(Test.midi());\n");
    ASSERT_EQ(got.size(), 1u) << c.call << testing::PrintToString(got);
    EXPECT_EQ(got[0], std::string(c.logged) + "|1") << c.call;
  }
}

TEST(ScriptMidiOut, ClosedObjectsAndMissingDevices) {
  Lines got = runmidi("midiclosed", R"kl(var m = new MidiOut();
Test.note(Test.midi());
m.close();
Test.note(Test.midi());
try { m.noteOn(0, 60, 100); Test.note("taken"); } catch (e) { Test.note("refused"); }
Test.mididevices(null);
try { m.open(); Test.note("opened"); } catch (e) { Test.note(e); }
Test.mididevices(1);
m.open();
Test.midirefuses();
m.noteOn(0, 60, 100);
Test.note("refused message ignored");
)kl");
  EXPECT_EQ(got, (Lines{"|0", "|0", "refused", "Midi device cannot be opened", "refused message ignored"}));
}

TEST(ScriptMidiOut, AFailedReopenKeepsTheOpenDevice) {
  Lines got = runmidi("midireopen", R"kl(var m = new MidiOut();
m.open();
Test.mididevices(null);
try { m.open(); Test.note("opened"); } catch (e) { Test.note(e); }
Test.note(Test.midi());
m.noteOn(1, 64, 90);
Test.note(Test.midi());
)kl");
  EXPECT_EQ(got, (Lines{"Midi device cannot be opened", "|1", "91 40 5a;|1"}));
}

TEST(ScriptMidiOut, NoNoteKeepsSoundingWhenADeviceGoes) {
  // Closed by the script, replaced by a new open, or released with the
  // object: each device hears the silence before it closes.
  Lines got = runmidi("midisilence", R"kl(var m = new MidiOut();
m.open();
m.noteOn(0, 60, 100);
Test.midi();
m.close();
Test.note(Test.midi());
m.open();
m.open();
Test.note(Test.midi());
m.noteOn(0, 62, 100);
Test.midi();
m = null;
Test.note(Test.midi());
)kl");
  ASSERT_EQ(got.size(), 3u) << testing::PrintToString(got);
  EXPECT_EQ(got[0], silence() + "|0");
  EXPECT_EQ(got[1], silence() + "|1");
  EXPECT_EQ(got[2], silence() + "|0");
}
