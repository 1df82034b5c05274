// The markup parser of the HTML view. Every loop either consumes text or
// ends, so no markup can hang it.
#include <algorithm>
#include <cstring>
#include <memory>

#include "mabo/aws/awshtmldoc.h"

namespace aws {

using gram::TextCursor;
using mabo::string;

namespace {

constexpr gram::CharClass attrname{"-.:_a-zA-Z0-9"};

const struct {
  const char* text;
  int length;
  char ch;
} entities[] = {{"&gt;", 4, '>'}, {"&lt;", 4, '<'}, {"&quot;", 6, '"'}, {"&apos;", 6, '\''}, {"&amp;", 5, '&'}};

// To the next '>' (left unread) or the end of the text.
void totagend(TextCursor& c) {
  const char* e = std::strchr(c.cur, '>');
  c.cur = e ? e : c.cur + std::strlen(c.cur);
}

// At "<!": a comment "<!-- ... -->" or a declaration such as a DOCTYPE is
// passed over whole.
bool skipdeclaration(TextCursor& c) {
  if (c.cur[0] != '<' || c.cur[1] != '!') return false;
  if (std::strncmp(c.cur, "<!--", 4) == 0) {
    const char* e = std::strstr(c.cur + 4, "-->");
    c.cur = e ? e + 3 : c.cur + std::strlen(c.cur);
  } else {
    skiptag(c);
  }
  return true;
}

// One level deeper for the element being read, undone when it ends.
struct Nesting {
  explicit Nesting(HTMLCursor& cur) : c(cur) {
    if (c.depth >= HTML_MAXDEPTH) c.error("Markup nested too deeply");
    ++c.depth;
  }
  ~Nesting() { --c.depth; }
  Nesting(const Nesting&) = delete;
  Nesting& operator=(const Nesting&) = delete;
  HTMLCursor& c;
};

bool startsitem(const char* p) { return std::strncmp(p, "<li", 3) == 0 || std::strncmp(p, "<td", 3) == 0; }

// A tag's name read in place, compared without making a text of it.
struct Name {
  const char* at;
  int length;
  bool operator==(const char* s) const { return std::strncmp(at, s, size_t(length)) == 0 && !s[length]; }
};

// The identifier at the cursor, as getident reads it.
Name readname(HTMLCursor& c) {
  if (!gram::identstart(*c.cur)) c.error("Identifier expected");
  const char* start = c.cur;
  while (gram::identchars(*c.cur)) ++c.cur;
  return Name{start, int(c.cur - start)};
}

string intext(HTMLCursor& c, Name n) { return string::inarena(c.arena, n.at, n.length); }

// The n characters at s with entities decoded, in the parse's arena.
string decodedin(HTMLCursor& c, const char* s, int n) {
  if (!std::memchr(s, '&', size_t(n))) return string::inarena(c.arena, s, n);
  string decoded = decodeentities(string(s, n));
  return string::inarena(c.arena, decoded.cstr(), decoded.length());
}

}  // namespace

HTMLCursor::HTMLCursor(const char* text)
    : TextCursor(text),
      // Chunks in step with the text: a note needs few blocks, a long
      // document many.
      arena(mabo::BlockArena::make(std::min(std::strlen(cur) * 4, size_t(1) << 20))) {}

HTMLCursor::~HTMLCursor() {
  if (arena) arena->drop();  // the nodes keep it while they live
}

string decodeentities(const string& text) {
  const char* p = text.cstr();
  if (!std::strchr(p, '&')) return text;
  mabo::TBufStringWriter<128> w;
  while (*p) {
    if (*p == '&') {
      bool found = false;
      for (const auto& e : entities)
        if (std::strncmp(p, e.text, size_t(e.length)) == 0) {
          w << e.ch;
          p += e.length;
          found = true;
          break;
        }
      if (found) continue;
    }
    w << *p++;
  }
  return w.getstring();
}

void skiptag(TextCursor& c) {
  totagend(c);
  if (*c.cur) ++c.cur;
}

void readattributes(TextCursor& c, mabo::VarList& attrs) {
  for (;;) {
    // Tabs and line breaks between attributes count as spaces.
    c.skipblanks();
    if (!*c.cur || *c.cur == '>') return;
    const char* start = c.cur;
    while (attrname(*c.cur)) ++c.cur;
    string name(start, int(c.cur - start));
    if (name.isempty()) {
      // A character that starts no name (the '/' of "<br/>"): the list
      // ends at the tag's '>'.
      totagend(c);
      return;
    }
    c.skipchar(' ');
    string value("1");
    if (*c.cur == '=') {
      ++c.cur;
      c.skipchar(' ');
      char q = *c.cur;
      if (q == '"' || q == '\'') {
        ++c.cur;
        value = c.getquoted(q);
      } else if (gram::blanks(q)) {
        // A tab or line break after '=' ends the list; the '>' is left to
        // the caller like every other end of the list.
        totagend(c);
        return;
      } else {
        start = c.cur;
        while (*c.cur && *c.cur != '>' && !gram::blanks(*c.cur)) ++c.cur;
        value = string(start, int(c.cur - start));
      }
    }
    attrs.set(name, decodeentities(value));
  }
}

string HTMLPoly::parse(HTMLCursor& c, bool document) {
  children.clear();
  return parsemore(c, document);
}

string HTMLPoly::parsemore(HTMLCursor& c, bool document) {
  for (;;) {
    char ch = *c.cur;
    if (!ch) return string();
    if (gram::blanks(ch)) {
      c.skipblanks();
      addspace(c);
    } else if (ch == '<' && c.cur[1] == '/') {
      c.cur += 2;
      Name name = readname(c);
      skiptag(c);
      if (name == "li" || name == "td" || name == "tr") continue;
      if (name == "center") {
        add(new (c) HTMLCenterOff(data));
        continue;
      }
      // In the document a closing tag that closes nothing is dropped.
      if (!document) return intext(c, name);
    } else if (ch == '<') {
      if (skipdeclaration(c)) continue;
      const char* tagstart = c.cur;
      ++c.cur;
      Name name = readname(c);
      if (name == "br") {
        add(new (c) HTMLWrap(data));
        skiptag(c);
      } else if (name == "center") {
        add(new (c) HTMLCenterOn(data));
        skiptag(c);
      } else if (name == "img") {
        std::unique_ptr<HTMLImage> img(new (c) HTMLImage(data));
        img->parse(c);
        add(img.release());
      } else if (name == "hr") {
        add(new (c) HTMLLine(data));
        skiptag(c);
      } else if (name == "ul") {
        std::unique_ptr<HTMLList> list(new (c) HTMLList(data));
        list->parse(c);
        add(list.release());
      } else if (name == "li" || name == "td") {
        if (document) {
          // Outside a list an item is a line break.
          add(new (c) HTMLWrap(data));
          skiptag(c);
        } else {
          c.cur = tagstart;  // left for the enclosing list
          return string();
        }
      } else {
        std::unique_ptr<HTMLFmt> fmt(new (c) HTMLFmt(data, intext(c, name)));
        fmt->parse(c);
        add(fmt.release());
      }
    } else {
      const char* start = c.cur;
      while (*c.cur && *c.cur != '<' && !gram::blanks(*c.cur)) ++c.cur;
      add(new (c) HTMLWord(data, decodedin(c, start, int(c.cur - start))));
    }
  }
}

void HTMLFmt::parse(HTMLCursor& c) {
  Nesting level(c);
  readattributes(c, attributes);
  if (*c.cur == '>') ++c.cur;
  content.parse(c);
}

void HTMLImage::parse(HTMLCursor& c) {
  mabo::VarList attrs;
  readattributes(c, attrs);
  string src = attrs.get("src");
  if (!src.isempty()) picture = data->findpicture(src);
  skiptag(c);
}

void HTMLList::parse(HTMLCursor& c) {
  Nesting level(c);
  skiptag(c);
  std::unique_ptr<HTMLPoly> item;
  // The item made for text before the first "li" is dropped when it stays
  // empty, so "<ul></ul>" draws no bullet.
  bool implicit = false;
  string last;
  for (;;) {
    // Blanks and comments before an item make no item of their own.
    if (!item) {
      c.skipblanks();
      while (skipdeclaration(c)) c.skipblanks();
    }
    if (!*c.cur) break;
    const char* before = c.cur;
    // The list's own end first: an item that follows it belongs to the
    // enclosing list.
    if (last == "ul") {
      break;
    } else if (startsitem(c.cur)) {
      // "td" too: an item's content ends before either, and both start
      // the next item.
      if (item && (!implicit || item->children.count())) items.add(item.release());
      item.reset(new (c) HTMLPoly(data));
      implicit = false;
      ++c.cur;
      skiptag(c);
    } else {
      if (!item) {
        item.reset(new (c) HTMLPoly(data));
        implicit = true;
      }
      // A stray closing tag inside an item is passed over; the item goes
      // on with the text after it.
      last = item->parsemore(c);
    }
    if (c.cur == before) break;
  }
  if (item && (!implicit || item->children.count())) items.add(item.release());
}

}  // namespace aws
