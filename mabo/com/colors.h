// Colours: 32-bit values in the COLORREF layout (red in the low byte), and
// their text forms, a name of the table or "#" with six hex digits.
#pragma once

#include <cstdint>

#include "mabo/com/mstring.h"

typedef uint32_t Color;

// No colour: a null pen or brush, a transparent background.
inline constexpr Color NOCOLOR = 0x1fffffff;

constexpr Color makergb(int r, int g, int b) {
  return Color(r & 0xff) | (Color(g & 0xff) << 8) | (Color(b & 0xff) << 16);
}
constexpr uint8_t getred(Color c) { return uint8_t(c & 0xff); }
constexpr uint8_t getgreen(Color c) { return uint8_t((c >> 8) & 0xff); }
constexpr uint8_t getblue(Color c) { return uint8_t((c >> 16) & 0xff); }

namespace gr {

struct NamedColor {
  const char* name;
  Color color;
};

// The eighteen names in table order ("Black" ... "Pond").
inline constexpr int COLORNAMECOUNT = 18;
extern const NamedColor colornames[COLORNAMECOUNT];

// The text written for NOCOLOR; any text that is neither a name nor a "#"
// form reads as NOCOLOR, this one included.
inline constexpr const char* NOCOLORTEXT = "none";

// A name (letter case ignored, first match in table order), else "#" and six
// characters, else NOCOLOR. A "#" with fewer than six characters is NOCOLOR.
Color strtocolor(const char* text);
inline Color strtocolor(const mabo::string& text) { return strtocolor(text.cstr()); }
// The first name whose value is exactly the colour, else "#RRGGBB" in upper
// case; NOCOLOR is written as NOCOLORTEXT.
mabo::string colortostr(Color c);

}  // namespace gr
