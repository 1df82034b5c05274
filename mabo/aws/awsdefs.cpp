/*
 * Converts keys to and from shortcut texts. Reading first tries the whole text as one key name,
 * then strips the modifier prefixes and reads the rest. Writing puts the modifiers in a fixed
 * order, so a text read with any prefix order is written back the same way.
 */
#include "mabo/aws/awsdefs.h"

#include <cstring>

#include "mabo/com/xerror.h"

namespace aws {

namespace {
const char* const UNIT = "awsdefs";

const char* const CODENAMES[KC_LAST + 1] = {
    "",     "",      "Enter", "Esc",  "Space", "F1",    "F2",   "F3",  "F4",   "F5",
    "F6",   "F7",    "F8",    "F9",   "F10",   "F11",   "F12",  "Up",  "Left", "Down",
    "Right", "Home", "End",   "PgUp", "PgDn",  "BackSpace", "Delete", "Insert", "Tab"};

// The order in which names are tried when a text is read.
const KeyCode PARSEORDER[] = {KC_ENTER, KC_ESC,   KC_SPACE, 5,         6,         7,       8,
                              9,        10,       11,       12,        13,        14,      15,
                              KC_F12,   KC_UP,    KC_DOWN,  KC_LEFT,   KC_RIGHT,  KC_PGUP, KC_PGDN,
                              KC_HOME,  KC_END,   KC_BACK,  KC_DELETE, KC_INSERT, KC_TAB};

// Only ASCII letters and digits make single-character keys, whatever the locale.
bool isasciialnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Strips one modifier prefix at *p, adding its bit; false when none is there.
bool stripmodifier(const char*& p, awsKey& key) {
  static const struct {
    const char* text;
    int len;
    int bit;
  } prefixes[] = {{"Ctrl+", 5, SS_CTRL}, {"Alt+", 4, SS_ALT}, {"Shift+", 6, SS_SHIFT}};
  bool stripped = false;
  // All three prefixes are tried in one pass, so "Ctrl+Shift+" is taken in one call; the caller's
  // loop handles prefixes that come in another order.
  for (const auto& pr : prefixes) {
    if (mabo::beginswithnocase(pr.text, p)) {
      key.addshift(pr.bit);
      p += pr.len;
      stripped = true;
    }
  }
  return stripped;
}
}  // namespace

const char* awsKey::codename(KeyCode c) { return (c >= KC_ENTER && c <= KC_LAST) ? CODENAMES[c] : ""; }

void awsKey::parsename(const char* text, awsKey& out) {
  if (!text || !*text) {
    out.clear();
    return;
  }
  if (!text[1]) {
    if (isasciialnum(text[0]))
      out.setchar(text[0]);
    else if (text[0] == ' ')
      out.setcode(KC_SPACE);
    else
      out.clear();
    return;
  }
  for (KeyCode c : PARSEORDER) {
    // The comparison covers the whole text and ignores case, so "f5" and "F5" both give code 9.
    if (mabo::equalsnocase(text, CODENAMES[c])) {
      out.setcode(c);
      return;
    }
  }
  out.clear();
}

awsKey awsKey::parse(const char* text) {
  awsKey key;
  parsename(text, key);
  if (key.isvalid() || !text) return key;
  const char* p = text;
  // Example: "Ctrl+Shift+F5" fails as a name and loses both prefixes in one call. "F5" then sets
  // the code while the bits stay; an unknown rest clears the bits too.
  while (stripmodifier(p, key)) {
  }
  parsename(p, key);
  return key;
}

// A modifier pressed alone is no key: its text is empty, whatever bits it
// carries, as the text of a key that parses to nothing.
void awsKey::format(char* out) const {
  char* p = out;
  if (code == KC_NONE) {
    *p = 0;
    return;
  }
  auto put = [&p](const char* s) {
    while (*s) *p++ = *s++;
  };
  if (shift.contains(SS_SHIFT)) put("Shift+");
  if (shift.contains(SS_CTRL)) put("Ctrl+");
  if (shift.contains(SS_ALT)) put("Alt+");
  if (code == KC_CHAR) {
    // A character key writes its upper-cased form, so "a" is read back and written as "A".
    if (upch) *p++ = upch;
  } else {
    put(codename(code));
  }
  *p = 0;
}

mabo::string awsKey::tostring() const {
  char buf[FORMATSIZE + 32];
  format(buf);
  // buf has 32 characters beyond FORMATSIZE, so a text that is too long lands there before this
  // check reports it.
  if (std::strlen(buf) >= FORMATSIZE)
    mabo::throwreported(mabo::XMemoryOverwrited(
        mabo::assertmessage("strlen(buf)<32", mabo::locationtext(UNIT, "awsKey::tostring", 107), false)));
  return mabo::string(buf);
}

}  // namespace aws
