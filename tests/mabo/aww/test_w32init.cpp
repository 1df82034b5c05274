/*
 * Checks the Win32 layer's key translation and its start-up and shut-down. Each key case first
 * sets the thread keyboard state with holdkeys, then passes a virtual key and its message data to
 * w32getkey and compares the returned code, character, modifier bits and side bits. The fixture
 * clears the held keys after each test. The init test calls w32init, reads the shared graphic
 * objects it creates, and checks that w32exit removes them.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "mabo/aww/w32init.h"

namespace {

// Sets the thread's keyboard state to exactly the keys given as down.
void holdkeys(std::initializer_list<int> keys) {
  // Each of the 256 virtual keys gets a byte whose high bit 0x80 marks it down, so holdkeys({})
  // leaves every key up.
  BYTE state[256] = {};
  for (int vk : keys) state[vk] = 0x80;
  SetKeyboardState(state);
}

// Bit 29 of a key message's data is the context code, which Windows sets when Alt is down during
// the key.
const LPARAM ALTDATA = LPARAM(1) << 29;

// One row: a key and its message data go in; the expected code, character, modifier bits in shift
// and left or right side bits in sides come out.
struct KeyCase {
  const char* what;
  WPARAM vk;
  std::initializer_list<int> held;
  LPARAM data;
  aws::KeyCode code;
  char ch;
  int shift;
  int sides;
};

class W32Key : public testing::Test {
 protected:
  // The keyboard state belongs to the thread, so keys held by one test are released here before
  // they can reach the next.
  void TearDown() override { holdkeys({}); }
};

TEST_F(W32Key, TranslatesNamedKeysCharactersAndShiftBits) {
  const KeyCase cases[] = {
      {"Enter", VK_RETURN, {}, 0, aws::KC_ENTER, 0, 0, 0},
      {"Esc", VK_ESCAPE, {}, 0, aws::KC_ESC, 0, 0, 0},
      {"Space", VK_SPACE, {}, 0, aws::KC_SPACE, 0, 0, 0},
      {"F1", VK_F1, {}, 0, aws::KC_F1, 0, 0, 0},
      {"F12", VK_F12, {}, 0, aws::KC_F12, 0, 0, 0},
      {"Up", VK_UP, {}, 0, aws::KC_UP, 0, 0, 0},
      {"Left", VK_LEFT, {}, 0, aws::KC_LEFT, 0, 0, 0},
      {"Down", VK_DOWN, {}, 0, aws::KC_DOWN, 0, 0, 0},
      {"Right", VK_RIGHT, {}, 0, aws::KC_RIGHT, 0, 0, 0},
      {"Home", VK_HOME, {}, 0, aws::KC_HOME, 0, 0, 0},
      {"End", VK_END, {}, 0, aws::KC_END, 0, 0, 0},
      {"PgUp", VK_PRIOR, {}, 0, aws::KC_PGUP, 0, 0, 0},
      {"PgDn", VK_NEXT, {}, 0, aws::KC_PGDN, 0, 0, 0},
      {"Back", VK_BACK, {}, 0, aws::KC_BACK, 0, 0, 0},
      {"Delete", VK_DELETE, {}, 0, aws::KC_DELETE, 0, 0, 0},
      {"Insert", VK_INSERT, {}, 0, aws::KC_INSERT, 0, 0, 0},
      {"Tab", VK_TAB, {}, 0, aws::KC_TAB, 0, 0, 0},
      {"Shift+Tab", VK_TAB, {VK_SHIFT, VK_LSHIFT}, 0, aws::KC_TAB, 0, aws::SS_SHIFT, aws::SS_LSHIFT},
      {"right Shift+Tab", VK_TAB, {VK_SHIFT, VK_RSHIFT}, 0, aws::KC_TAB, 0, aws::SS_SHIFT, aws::SS_RSHIFT},
      // Alt comes from the key data alone: the held Alt key is not asked.
      {"Alt+F4", VK_F4, {}, ALTDATA, aws::KeyCode(8), 0, aws::SS_ALT, 0},
      {"Alt held, no context bit", VK_F4, {VK_MENU}, 0, aws::KeyCode(8), 0, 0, 0},
      {"Ctrl+right Ctrl+A", 'A', {VK_CONTROL, VK_RCONTROL}, 0, aws::KC_CHAR, 'A', aws::SS_CTRL, aws::SS_RCTRL},
      {"A", 'A', {}, 0, aws::KC_CHAR, 'A', 0, 0},
      {"Z", 'Z', {}, 0, aws::KC_CHAR, 'Z', 0, 0},
      {"main 1", '1', {}, 0, aws::KC_CHAR, '1', 0, 0},
      {"numpad 0", VK_NUMPAD0, {}, 0, aws::KC_CHAR, '0', 0, 0},
      {"numpad 7", VK_NUMPAD7, {}, 0, aws::KC_CHAR, '7', 0, 0},
      {"numpad plus", VK_ADD, {}, 0, aws::KC_CHAR, '+', 0, 0},
      {"numpad times", VK_MULTIPLY, {}, 0, aws::KC_CHAR, '*', 0, 0},
      {"comma", VK_OEM_COMMA, {}, 0, aws::KC_CHAR, ',', 0, 0},
      {"minus", VK_OEM_MINUS, {}, 0, aws::KC_CHAR, '-', 0, 0},
      {"full stop with Shift",
       VK_OEM_PERIOD,
       {VK_SHIFT, VK_LSHIFT},
       0,
       aws::KC_CHAR,
       '.',
       aws::SS_SHIFT,
       aws::SS_LSHIFT},
      {"Shift alone", VK_SHIFT, {VK_SHIFT, VK_LSHIFT}, 0, aws::KC_NONE, 0, aws::SS_SHIFT, aws::SS_LSHIFT},
      {"Ctrl alone", VK_CONTROL, {VK_CONTROL, VK_LCONTROL}, 0, aws::KC_NONE, 0, aws::SS_CTRL, aws::SS_LCTRL},
      {"Alt alone", VK_MENU, {}, ALTDATA, aws::KC_NONE, 0, aws::SS_ALT, 0},
      {"Caps Lock", VK_CAPITAL, {}, 0, aws::KC_NONE, 0, 0, 0},
  };
  for (const KeyCase& c : cases) {
    // Set before each call because w32getkey reads Shift and Ctrl, and which side of each, from
    // the keyboard state set here.
    holdkeys(c.held);
    aws::awsKey k = wlib::w32getkey(c.vk, c.data);
    EXPECT_EQ(k.code, c.code) << c.what;
    EXPECT_EQ(k.ch, c.ch) << c.what;
    // ch and upch are expected to match because every expected character is either upper case or
    // not a letter.
    EXPECT_EQ(k.upch, c.ch) << c.what;
    EXPECT_EQ(k.shift.keys, c.shift) << c.what;
    EXPECT_EQ(k.shift.sides, c.sides) << c.what;
    // A modifier alone keeps its bits but has no key text.
    if (c.code == aws::KC_NONE) EXPECT_EQ(k.tostring(), mabo::string("")) << c.what;
  }
}

TEST_F(W32Key, BackspaceReadsAsBackSpace) {
  EXPECT_EQ(wlib::w32getkey(VK_BACK, 0).tostring(), mabo::string("BackSpace"));
}

TEST(W32Init, MakesAndDeletesTheNullBrush) {
  HINSTANCE self = GetModuleHandleW(nullptr);
  // The module handle must come back unchanged from w32instance; the two null handles and SW_SHOW
  // fill the remaining arguments.
  wlib::w32init(self, nullptr, nullptr, SW_SHOW);
  EXPECT_EQ(wlib::w32instance(), self);
  ASSERT_NE(wlib::WStdGrObjs::instance, nullptr);
  HBRUSH b = wlib::WStdGrObjs::instance->nullbrush;
  LOGBRUSH lb = {};
  // GetObjectW returns the number of bytes it wrote, so a full LOGBRUSH shows that b is a live
  // brush handle.
  ASSERT_EQ(GetObjectW(b, sizeof lb, &lb), int(sizeof lb));
  EXPECT_EQ(lb.lbStyle, UINT(BS_NULL));
  wlib::w32exit();
  // w32exit deletes the shared objects and resets the pointer to null.
  EXPECT_EQ(wlib::WStdGrObjs::instance, nullptr);
}

}  // namespace
