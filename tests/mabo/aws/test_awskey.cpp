/*
 * Exercises the key-shortcut value type: its setters and clearing, parsing shortcut text into a
 * code, modifier bits and character, formatting back to canonical text, equality, plain-key and
 * modifier-state queries, and the table of code names. Two helpers build keys, one by parsing text
 * and one by setting a code and adding modifier bits, and most checks compare one against the
 * other. Parsing and formatting are also checked to round-trip over every named code and modifier
 * combination.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "mabo/aws/awsdefs.h"
#include "support/testsupport.h"

using aws::awsKey;
using aws::ShiftState;

namespace {
awsKey parsed(const char* text) { return awsKey::parse(text); }

// Builds the expected key from a code and modifier bits only, for comparison with parsed keys.
awsKey key(aws::KeyCode code, int shift = 0) {
  awsKey k;
  k.setcode(code);
  k.addshift(shift);
  return k;
}
}  // namespace

TEST(AwsKey, EmptyKeyAndSetters) {
  awsKey k;
  EXPECT_EQ(k.code, 0);
  EXPECT_EQ(k.shift.keys, 0);
  EXPECT_EQ(k.shift.sides, 0);
  EXPECT_EQ(k.ch, 0);
  EXPECT_EQ(k.upch, 0);
  EXPECT_FALSE(k.isvalid());
  k.setchar('q');
  EXPECT_EQ(k.code, aws::KC_CHAR);
  EXPECT_EQ(k.ch, 'q');
  EXPECT_EQ(k.upch, 'Q');
  // Windows-1250 letters above 127 are left as they are.
  k.setchar('\xe8');
  EXPECT_EQ(k.upch, '\xe8');
  k.addshift(aws::SS_CTRL);
  k.shift.sides = aws::SS_LCTRL;
  k.clear();
  // Equality ignores sides, so the next check confirms that clear() resets them too.
  EXPECT_EQ(k, awsKey());
  EXPECT_EQ(k.shift.sides, 0);
}

TEST(AwsKey, ParseNamesAndCharacters) {
  struct Case {
    const char* text;
    aws::KeyCode code;
    int shift;
    char ch;
  } cases[] = {
      {"", 0, 0, 0},
      {"Ctrl+", 0, 0, 0},
      {"Ctrl+Nonsense", 0, 0, 0},
      {"+", 0, 0, 0},
      {"Ctrl++", 0, 0, 0},
      {" ", aws::KC_SPACE, 0, 0},
      {"ENTER", aws::KC_ENTER, 0, 0},
      {"enter", aws::KC_ENTER, 0, 0},
      {"Esc", aws::KC_ESC, 0, 0},
      {"F1", aws::KC_F1, 0, 0},
      {"f12", aws::KC_F12, 0, 0},
      {"F13", 0, 0, 0},
      {"1", aws::KC_CHAR, 0, '1'},
      {"x", aws::KC_CHAR, 0, 'x'},
      {"BackSpace", aws::KC_BACK, 0, 0},
      {"Back", 0, 0, 0},
      {"Alt+Ctrl+Alt+F12", aws::KC_F12, aws::SS_ALT | aws::SS_CTRL, 0},
      {"ctrl+shift+a", aws::KC_CHAR, aws::SS_CTRL | aws::SS_SHIFT, 'a'},
      {"SHIFT+pgdn", aws::KC_PGDN, aws::SS_SHIFT, 0},
      {"Shift+ ", aws::KC_SPACE, aws::SS_SHIFT, 0},
      {"Ctrl+Shift", 0, 0, 0},
  };
  // A failed parse leaves every field zero, upch included, since asciiupper of zero is expected. A
  // name must match whole ("Back" fails), modifiers alone or a trailing plus give nothing, and
  // repeated modifiers merge.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    awsKey k = parsed(c.text);
    EXPECT_EQ(k.code, c.code);
    EXPECT_EQ(k.shift.keys, c.shift);
    EXPECT_EQ(k.ch, c.ch);
    EXPECT_EQ(k.upch, mabo::asciiupper(c.ch));
  }
  awsKey f;
  // fromstring fills an existing key from text, with the same result as parse.
  f.fromstring("Ctrl+Tab");
  EXPECT_EQ(f, key(aws::KC_TAB, aws::SS_CTRL));
}

TEST(AwsKey, ParseNameKeepsModifiersUnlessItFails) {
  awsKey k = key(aws::KC_NONE, aws::SS_ALT);
  // A known name replaces only the code and keeps Alt; an unknown one clears the whole key,
  // modifiers included.
  awsKey::parsename("Home", k);
  EXPECT_EQ(k, key(aws::KC_HOME, aws::SS_ALT));
  awsKey::parsename("Nowhere", k);
  EXPECT_EQ(k, awsKey());
}

TEST(AwsKey, FormatOrdersModifiers) {
  // Modifiers are written in the fixed order Shift, Ctrl, Alt whatever the input order, with
  // duplicates merged.
  EXPECT_EQ(parsed("Alt+Ctrl+Alt+F12").tostring(), "Ctrl+Alt+F12");
  EXPECT_EQ(parsed("alt+shift+ctrl+backspace").tostring(), "Shift+Ctrl+Alt+BackSpace");
  // format writes into a buffer of FORMATSIZE, so that buffer needs room for this 24-character
  // text plus its terminator.
  EXPECT_EQ(parsed("Shift+Ctrl+Alt+BackSpace").tostring().length(), 24);
  EXPECT_EQ(parsed("ctrl+shift+a").tostring(), "Shift+Ctrl+A");
  // A modifier alone has no text, whichever it is.
  for (int bits : {int(aws::SS_SHIFT), int(aws::SS_CTRL), int(aws::SS_ALT), aws::SS_SHIFT | aws::SS_CTRL})
    EXPECT_EQ(key(aws::KC_NONE, bits).tostring(), "") << bits;
  // Code 99 has no name, so it formats as empty, like a modifier with no key.
  EXPECT_EQ(key(99).tostring(), "");
  EXPECT_EQ(awsKey().tostring(), "");
  char buf[awsKey::FORMATSIZE];
  key(aws::KC_PGUP, aws::SS_SHIFT).format(buf);
  EXPECT_STREQ(buf, "Shift+PgUp");
}

TEST(AwsKey, EqualityComparesRawCharacters) {
  awsKey lower = parsed("Ctrl+a");
  awsKey upper = parsed("Ctrl+A");
  // Keys compare by raw ch, so 'a' and 'A' differ even though both format as "A".
  EXPECT_NE(lower, upper);
  EXPECT_EQ(lower.tostring(), upper.tostring());
  // Normalising: the formatted text reads back with the upper-case character.
  awsKey again = parsed(parsed("ctrl+shift+a").tostring().cstr());
  EXPECT_EQ(again.ch, 'A');
  // After the round trip ch has become 'A', so the key read back is unequal to the original.
  EXPECT_NE(again, parsed("ctrl+shift+a"));
  // Only the modifier bits count, not the sides.
  awsKey l = key(aws::KC_UP, aws::SS_SHIFT), r = l;
  l.shift.sides = aws::SS_LSHIFT;
  r.shift.sides = aws::SS_RSHIFT;
  EXPECT_EQ(l, r);
  EXPECT_TRUE(l.shift.samekeys(r.shift));
}

TEST(AwsKey, PlainKeysAndShiftStates) {
  EXPECT_TRUE(key(aws::KC_ESC).isplain(aws::KC_ESC));
  EXPECT_FALSE(key(aws::KC_ESC, aws::SS_SHIFT).isplain(aws::KC_ESC));
  EXPECT_FALSE(key(aws::KC_ENTER).isplain(aws::KC_ESC));
  awsKey sided = key(aws::KC_ENTER);
  sided.shift.sides = aws::SS_RCTRL;
  // isplain ignores sides; only the code and the modifier bits matter.
  EXPECT_TRUE(sided.isplain(aws::KC_ENTER));

  ShiftState s(aws::SS_SHIFT | aws::SS_CTRL, aws::SS_LSHIFT);
  // contains is true when any of the given bits is set, not only when all are.
  EXPECT_TRUE(s.contains(aws::SS_CTRL | aws::SS_ALT));
  EXPECT_FALSE(s.contains(aws::SS_ALT));
  // remove clears only bits in keys and leaves sides alone; removing a bit that is not set has no
  // effect.
  s.remove(aws::SS_SHIFT | aws::SS_ALT);
  EXPECT_EQ(s.keys, aws::SS_CTRL);
  EXPECT_FALSE(s.isempty());
  s.remove(aws::SS_CTRL);
  EXPECT_TRUE(s.isempty());
  EXPECT_EQ(s.sides, aws::SS_LSHIFT);
  EXPECT_FALSE(ShiftState(aws::SS_ALT).samekeys(ShiftState(aws::SS_CTRL)));
  EXPECT_TRUE(ShiftState(8).samekeys(ShiftState()));  // bits above Ctrl are no modifier
}

// Every named code and a range of character keys, under every modifier
// combination: formatting, parsing and formatting again gives the same text,
// and the key read back is the key formatted.
TEST(AwsKey, ShortcutTextsRoundTrip) {
  const char chars[] = "09AZaz5m";
  // mods from 0 to 7 covers every combination of the low three bits.
  for (int mods = 0; mods < 8; ++mods) {
    for (aws::KeyCode code = aws::KC_CHAR; code <= aws::KC_LAST; ++code) {
      for (const char* c = chars; *c; ++c) {
        awsKey k;
        if (code == aws::KC_CHAR)
          k.setchar(*c);
        else
          k.setcode(code);
        k.addshift(mods);
        mabo::string text = k.tostring();
        SCOPED_TRACE(text.cstr());
        awsKey back = parsed(text.cstr());
        EXPECT_EQ(back.tostring(), text);
        EXPECT_EQ(back.code, code);
        EXPECT_EQ(back.shift.keys, mods);
        // For a character key only upch must survive, because formatting upper-cases and may
        // change the raw ch.
        if (code == aws::KC_CHAR)
          EXPECT_EQ(back.upch, mabo::asciiupper(*c));
        else
          EXPECT_EQ(back, k);
        // Only the character code is tried with every sample character; named codes stop after the
        // first.
        if (code != aws::KC_CHAR) break;
      }
    }
  }
}

TEST(AwsKey, CodeNames) {
  const char* names[] = {"Enter", "Esc",  "Space", "F1",   "F2",   "F3",        "F4",     "F5",     "F6",  "F7",
                         "F8",    "F9",   "F10",   "F11",  "F12",  "Up",        "Left",   "Down",   "Right",
                         "Home",  "End",  "PgUp",  "PgDn", "BackSpace", "Delete", "Insert", "Tab"};
  // The table starts at Enter, so subtracting 2 maps KC_ENTER to index 0 as the loop uses it.
  for (int c = aws::KC_ENTER; c <= aws::KC_LAST; ++c) EXPECT_STREQ(awsKey::codename(c), names[c - 2]);
  // Codes 0, 1, 29 and -1 have no name and give the empty string.
  EXPECT_STREQ(awsKey::codename(0), "");
  EXPECT_STREQ(awsKey::codename(1), "");
  EXPECT_STREQ(awsKey::codename(29), "");
  EXPECT_STREQ(awsKey::codename(-1), "");
}
