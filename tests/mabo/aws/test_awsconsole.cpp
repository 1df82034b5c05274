// The console window on the headless back end: printing, a wait ended by a
// key that is not typed, lines read through injected keys, the keys that do
// and do not end a line, quitting while reading, a console without window.
#include <gtest/gtest.h>

#include "mabo/aws/awsconsole.h"
#include "stdsupport.h"

using namespace aws;
using mabo::string;

namespace {

struct Message : awsEvent {
  void sethandled() override { handled = true; }
  bool handled = false;
};

awsKey key(KeyCode code, int shift = 0) {
  awsKey k;
  k.code = code;
  k.shift = ShiftState(shift);
  return k;
}

struct ConsoleTest : ::testing::Test {
  stdtest::StdSystem sys;
  awsConsole* console = new awsConsole(&sys, &sys);
  Memo* memo() { return console->window->memo; }
  // A key reaching the memo from the message loop, with a message object
  // that records whether it was marked handled (not typed).
  void press(awsKey k, Message* m = nullptr) {
    Memo* target = memo();
    sys.postcall([target, k, m] { target->onkeydown(k, m); }, target);
  }
};

TEST_F(ConsoleTest, PrintAppendsWithoutBreaks) {
  console->print("a");
  console->print("b");
  EXPECT_EQ(memo()->gettext(), "ab");
  EXPECT_TRUE(console->window->getvisible());
}

TEST_F(ConsoleTest, WaitEndsOnAKeyThatIsNotTyped) {
  Message x;
  press(key(KC_NONE), &x);
  console->wait();
  EXPECT_FALSE(console->window->waiting);
  EXPECT_TRUE(x.handled);
}

TEST_F(ConsoleTest, ReadlnReturnsThePromptAndTheTypedLine) {
  console->print("first\nName? ");
  awh::posttype(sys, memo(), "first\nName? Ann");
  Message shiftenter, up, ctrlup, enter;
  press(key(KC_ENTER, SS_SHIFT), &shiftenter);
  press(key(KC_UP), &up);
  press(key(KC_UP, SS_CTRL), &ctrlup);
  awh::posttype(sys, memo(), "first\nName? Ann\n");
  press(key(KC_ENTER), &enter);
  EXPECT_EQ(console->readln(), "Name? Ann");
  EXPECT_TRUE(up.handled);
  EXPECT_FALSE(ctrlup.handled);
  EXPECT_FALSE(enter.handled);
  EXPECT_FALSE(shiftenter.handled);
  // Shift+Enter did not end the read: every key was consumed.
  EXPECT_EQ(sys.pending(), 0);
}

TEST_F(ConsoleTest, QuittingEndsARead) {
  console->print("partial");
  sys.quit();
  EXPECT_EQ(console->readln(), "partial");
}

// What the loop runs may delete the console itself: the wait or read ends
// without touching it again (a read gives "").
TEST_F(ConsoleTest, AConsoleDeletedWhileItWaitsOrReadsEndsTheLoop) {
  for (bool reading : {false, true}) {
    awsConsole* c = new awsConsole(&sys, &sys);
    sys.postcall([this, c] { sys.deletelater(c); }, c->window->memo);
    if (reading) {
      EXPECT_EQ(c->readln(), "");
    } else {
      c->wait();
    }
    EXPECT_EQ(sys.pending(), 0);
  }
}

TEST_F(ConsoleTest, AConsoleWithoutWindowDoesNothing) {
  console->close();
  delete console->window;
  EXPECT_EQ(console->window, nullptr);
  console->print("x");
  console->wait();
  console->close();
  EXPECT_EQ(console->readln(), "");
}

}  // namespace
