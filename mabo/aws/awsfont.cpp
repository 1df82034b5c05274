// The XML form of a font.
#include <cctype>

#include "mabo/aws/awsgr.h"
#include "mabo/com/xml.h"

namespace aws {

using mabo::string;

void Font::save(mabo::XMLNode node) {
  node.setvar("name", getname());
  node.setvarint("size", getsize());
  node.setvarbool("bold", getbold());
  node.setvarbool("underline", getunderline());
  node.setvarbool("italic", getitalic());
  node.setvarbool("strikeout", getstrikeout());
  node.setvar("color", gr::colortostr(getcolor()));
}

// A colour attribute: a leading decimal number is the value itself, the
// empty text black, anything else a colour name or "#rrggbb".
static Color fontcolor(const string& text) {
  const char* s = text.cstr();
  if (std::isdigit((unsigned char)s[0])) {
    uint32_t v = 0;
    for (; std::isdigit((unsigned char)*s); ++s) v = v * 10u + uint32_t(*s - '0');
    return Color(v);
  }
  if (!*s) return 0;
  return gr::strtocolor(text);
}

// Sizes beyond this many points are cut to it: a huge size from a damaged
// options file would overflow the text width arithmetic.
static const int MAXFONTSIZE = 1000;

void Font::load(mabo::XMLNode node) {
  setname(node.getvarstring("name"));
  int size = node.getvarint("size");
  setsize(size > MAXFONTSIZE ? MAXFONTSIZE : size < -MAXFONTSIZE ? -MAXFONTSIZE : size);
  setbold(node.getvarint("bold") != 0);
  setunderline(node.getvarint("underline") != 0);
  setitalic(node.getvarint("italic") != 0);
  setstrikeout(node.getvarint("strikeout") != 0);
  setcolor(fontcolor(node.getvarstring("color")));
}

}  // namespace aws
