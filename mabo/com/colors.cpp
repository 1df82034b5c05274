/*
 * Translates colours to and from text. The table of named colours is searched first in both
 * directions, and any other colour uses "#RRGGBB", two hex digits per channel.
 */
#include "mabo/com/colors.h"

#include "mabo/com/strcom.h"

namespace gr {

const NamedColor colornames[COLORNAMECOUNT] = {
    {"Black", makergb(0, 0, 0)},         {"Maroon", makergb(128, 0, 0)},   {"Green", makergb(0, 128, 0)},
    {"Olive", makergb(128, 128, 0)},     {"Navy", makergb(0, 0, 128)},     {"Purple", makergb(128, 0, 128)},
    {"Teal", makergb(0, 128, 128)},      {"Gray", makergb(128, 128, 128)}, {"Silver", makergb(192, 192, 192)},
    {"Red", makergb(255, 0, 0)},         {"Lime", makergb(0, 255, 0)},     {"Yellow", makergb(255, 255, 0)},
    {"Blue", makergb(0, 0, 255)},        {"Fuchsia", makergb(255, 0, 255)}, {"Aqua", makergb(0, 255, 255)},
    {"White", makergb(255, 255, 255)},   {"Brown", makergb(128, 64, 0)},   {"Pond", makergb(64, 128, 0)},
};

namespace {

// A digit counts its value; any other character its upper-case code minus
// 55, so A-F and a-f give 10-15 and nothing is rejected.
int digitvalue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  return static_cast<unsigned char>(mabo::asciiupper(c)) - 55;
}

// The mask keeps invalid digits within a byte: "GG" gives (16*16+16) & 0xff = 16.
int pairvalue(const char* p) { return (digitvalue(p[0]) * 16 + digitvalue(p[1])) & 0xff; }

}  // namespace

Color strtocolor(const char* text) {
  if (!text) return NOCOLOR;
  for (const NamedColor& n : colornames)
    if (mabo::equalsnocase(n.name, text)) return n.color;
  if (text[0] != '#') return NOCOLOR;
  // All six digits are confirmed before any is read, so a short text is never read past its end.
  // Characters after the sixth are ignored.
  for (int i = 1; i <= 6; ++i)
    if (!text[i]) return NOCOLOR;
  return makergb(pairvalue(text + 1), pairvalue(text + 3), pairvalue(text + 5));
}

mabo::string colortostr(Color c) {
  for (const NamedColor& n : colornames)
    if (n.color == c) return mabo::string(n.name);
  if (c == NOCOLOR) return mabo::string(NOCOLORTEXT);
  char b[8] = {'#'};
  uint8_t parts[3] = {getred(c), getgreen(c), getblue(c)};
  for (int i = 0; i < 3; ++i) {
    // Example: makergb(18, 52, 86) gives the parts 0x12, 0x34 and 0x56, so the text is "#123456".
    b[1 + 2 * i] = mabo::HEXDIGITS[parts[i] >> 4];
    b[2 + 2 * i] = mabo::HEXDIGITS[parts[i] & 15];
  }
  b[7] = 0;
  return mabo::string(b);
}

}  // namespace gr
