// The document of the HTML view: named styles, the node tree that the
// markup parser builds, and the render state the nodes lay themselves out
// into. The markup is a small HTML: closing tags are not matched against
// opening ones, an element's content simply ends at the first closing tag
// it meets, and every element name that is not a built-in tag is looked up
// as a style. Layout keeps what each line draws until the line ends and
// draws it then into the document's recording, so centring can move a
// finished line, a line far from the screen can be left out, and painting
// never measures text again.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "mabo/aws/awsgr.h"
#include "mabo/com/arrays.h"
#include "mabo/com/gram.h"
#include "mabo/com/mstring.h"
#include "mabo/com/pool.h"
#include "mabo/com/rcobject.h"
#include "mabo/com/varlist.h"
#include "mabo/com/xml.h"

namespace aws {

class System;
class HTMLCanvas;

// How an element changes the font, whether it stands on lines of its own
// and which of its attributes holds a link target. -1 (and an empty text)
// leaves the font as it is.
struct HTMLStyle {
  int bold = -1;
  int italic = -1;
  int underline = -1;
  int strikeout = -1;
  int size = -1;
  int hascolor = 0;
  Color color = 0xFFFFFFFF;
  mabo::string name;
  mabo::string fontname;
  mabo::string link;
  bool wrap = false;

  // A number changes only when its attribute is present (text that is no
  // number gives 0); the texts are always taken, empty when absent.
  void load(const mabo::XMLNode& element);
  // Every field that is set, so nested styles accumulate.
  void apply(Font* f) const;
};

// What the nodes ask of their document.
class HTMLData {
 public:
  // The first style of exactly that name, or null; never the base style.
  virtual HTMLStyle* findstyle(const mabo::string& name) = 0;
  // The picture registered for src, or null; may ask the user's handler.
  virtual Picture* findpicture(const mabo::string& src) = 0;
  virtual HTMLStyle* basestyle() = 0;

 protected:
  ~HTMLData() = default;
};

// The parser's reading position. Closing tags are not matched, so every
// unclosed element nests the following content one level deeper: depth
// bounds that nesting, which would otherwise run the parser, the layout
// and the destructors out of stack on a hostile text.
// The nodes and word texts of one parse are cut from the cursor's arena
// (null where arenas step aside): a long document makes hundreds of
// thousands of them, and they die together when the next text replaces
// it. Every object counts in the arena, so nodes that outlive the
// document (a reading that a handler cut short) stay valid; the memory
// goes back when the last of them has gone.
struct HTMLCursor : gram::TextCursor {
  explicit HTMLCursor(const char* text);
  ~HTMLCursor();
  HTMLCursor(const HTMLCursor&) = delete;
  HTMLCursor& operator=(const HTMLCursor&) = delete;
  int depth = 0;
  mabo::BlockArena* arena;
};

// Elements may nest this deep; one level more is the parse error
// "Markup nested too deeply".
enum { HTML_MAXDEPTH = 400 };

class HTMLNode {
 public:
  explicit HTMLNode(HTMLData* d) : data(d) {}
  virtual ~HTMLNode() = default;
  // Nodes are made only by a parse, in its cursor's arena.
  static void* operator new(size_t n, HTMLCursor& c) {
    if constexpr (mabo::BlockArena::active) return c.arena->alloc(n);
    return mabo::poolheapalloc(n);
  }
  static void operator delete(void* p, HTMLCursor&) noexcept { release(p); }
  static void operator delete(void* p) noexcept { release(p); }
  static void* operator new(size_t n) = delete;
  HTMLNode(const HTMLNode&) = delete;
  HTMLNode& operator=(const HTMLNode&) = delete;

  // Places the node at the state's cursor and leaves its area in rect.
  virtual void render(HTMLCanvas& cv) {}
  // The link target at (x, y), "" when none.
  virtual mabo::string getlinkat(int x, int y) { return mabo::string(); }

  HTMLData* data;
  Rect rect;  // inclusive corners; (0, 0, 0, 0) until rendered

 private:
  static void release(void* p) noexcept {
    if constexpr (mabo::BlockArena::active)
      mabo::BlockArena::dropobject(p);
    else
      mabo::poolheapfree(p);
  }
};

// A run of content: the document, a list item, an element's content.
class HTMLPoly : public HTMLNode {
 public:
  using HTMLNode::HTMLNode;

  void render(HTMLCanvas& cv) override;
  mabo::string getlinkat(int x, int y) override;

  // Appends n, which the poly owns from now on.
  void add(HTMLNode* n);
  void addspace(HTMLCursor& c);
  // Empties the poly and reads content until the end of the text or a
  // closing tag that ends it; returns that tag's name, or "". As the
  // document (document true) a stray closing tag is dropped and a stray
  // "li" or "td" is a line break, so no tag ends the document early.
  mabo::string parse(HTMLCursor& c, bool document = false);
  // The same without emptying the poly first.
  mabo::string parsemore(HTMLCursor& c, bool document = false);

  mabo::IObjArray<HTMLNode> children;
  bool nospace = false;
};

// An element that is no built-in tag: styled when a style has its name.
class HTMLFmt : public HTMLNode {
 public:
  HTMLFmt(HTMLData* d, const mabo::string& tag);

  void render(HTMLCanvas& cv) override;
  mabo::string getlinkat(int x, int y) override;
  // The rest of the element after its name: attributes, then content.
  void parse(HTMLCursor& c);

  mabo::VarList attributes;
  mabo::string tag;
  HTMLStyle* style;  // not owned
  HTMLPoly content;
};

// "ul": one poly per item.
class HTMLList : public HTMLNode {
 public:
  using HTMLNode::HTMLNode;

  void render(HTMLCanvas& cv) override;
  mabo::string getlinkat(int x, int y) override;
  void parse(HTMLCursor& c);

  mabo::IObjArray<HTMLPoly> items;
};

class HTMLWord : public HTMLNode {
 public:
  HTMLWord(HTMLData* d, const mabo::string& t) : HTMLNode(d), text(t) {}
  void render(HTMLCanvas& cv) override;
  mabo::string text;  // entities decoded
};

class HTMLSpace : public HTMLNode {
 public:
  using HTMLNode::HTMLNode;
  void render(HTMLCanvas& cv) override;
};

// "hr"
class HTMLLine : public HTMLNode {
 public:
  using HTMLNode::HTMLNode;
  void render(HTMLCanvas& cv) override;
};

// "img": without a picture it takes no room.
class HTMLImage : public HTMLNode {
 public:
  using HTMLNode::HTMLNode;
  void render(HTMLCanvas& cv) override;
  void parse(HTMLCursor& c);

  mabo::RefBase<Picture> picture;
};

// "br"
class HTMLWrap : public HTMLNode {
 public:
  using HTMLNode::HTMLNode;
  void render(HTMLCanvas& cv) override;
};

// "center" and its closing tag.
class HTMLCenterOn : public HTMLNode {
 public:
  using HTMLNode::HTMLNode;
  void render(HTMLCanvas& cv) override;
};

class HTMLCenterOff : public HTMLNode {
 public:
  using HTMLNode::HTMLNode;
  void render(HTMLCanvas& cv) override;
};

// Text sizes measured once per font and text: a layout asks the device only
// for texts it has not met in that font before, so laying out again (a new
// text of the same words, another width) measures nothing twice. A view
// keeps one across its layouts, all measured on the screen.
class HTMLMeasures {
 public:
  // The sizes of one font: an open hash of the texts, whose characters lie
  // in chunks of the table's own, so a lookup allocates nothing.
  class Table {
   public:
    Table() = default;
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;
    ~Table();
    // The size recorded for the n characters at text, or null.
    const Size* find(const char* text, int n, uint32_t hash) const;
    void add(const char* text, int n, uint32_t hash, Size size);
    static uint32_t hashof(const char* text, int n);

   private:
    struct Slot {
      const char* text = nullptr;  // null: empty
      int32_t length = 0;
      uint32_t hash = 0;
      Size size;
    };
    const char* keep(const char* text, int n);
    void rehash(size_t capacity);
    std::vector<Slot> slots;  // a power of two, at most half full
    size_t used = 0;
    std::vector<char*> chunks;
    char* fresh = nullptr;
    size_t room = 0;
  };

  HTMLMeasures() = default;
  HTMLMeasures(const HTMLMeasures&) = delete;
  HTMLMeasures& operator=(const HTMLMeasures&) = delete;
  // The table of a font: its name, size, styles and colour.
  Table* table(Font* f);
  void clear();
  int count() const { return entries; }
  void added() { ++entries; }

 private:
  struct Keyed {
    mabo::string name;
    int32_t numbers[6];
    std::unique_ptr<Table> table;
  };
  // A document uses a handful of fonts: a list is the quickest to search.
  std::vector<Keyed> tables;
  int entries = 0;
};

// A finished line (or rule) of a layout in the document's recording: the
// rows it draws on (inclusive) and its items, so a paint replays only the
// lines it shows.
struct HTMLBand {
  int top;
  int bottom;
  MetaCanvas::Mark from;
  int to;

  // Whether the line may draw inside clip: its rows, widened by its own
  // height for glyphs reaching past their cells, meet it.
  static bool meets(int top, int bottom, const Rect& clip) {
    int64_t reach = int64_t(bottom) - top + 2;
    return top - reach <= clip.bottom && bottom + reach >= clip.top;
  }
};

// The layout of one pass: a cursor that fills lines from the left margin up
// to width, the line being filled (x absolute, y from the line's bottom
// edge), and the font stack the styled elements push and pop.
class HTMLCanvas {
 public:
  // measure measures text, asked only for what sizes does not hold yet (a
  // table of the state's own without it); finished lines go to target.
  // Starts with a font of the system's factory with the base style applied.
  HTMLCanvas(SPCanvas measure, Canvas target, int width, System* system, HTMLData* data,
             HTMLMeasures* sizes = nullptr);
  ~HTMLCanvas();
  HTMLCanvas(const HTMLCanvas&) = delete;
  HTMLCanvas& operator=(const HTMLCanvas&) = delete;

  // f becomes current; the state owns it.
  void setfont(Font* f);
  void pushfont();
  void popfont();
  // pushfont, then a copy of the font with style applied becomes current.
  void pushstyle(const HTMLStyle& style);
  // A copy of the current font, owned by the caller.
  Font* clonefont() { return font->clone(); }

  Point getpos() const { return Point(x, y); }
  int getmargin() const { return margin; }
  void setmargin(int m) { margin = m; }

  // Ends the line: it is replayed at its place (centred while centring is
  // on) and the cursor goes to the margin of the next line.
  void newline();
  // Each places an item at the cursor, wrapping first when it would end
  // right of width, and answers the area it took.
  Rect addword(const mabo::string& text);
  // No room and no wrap at a line start.
  Rect addspace();
  Rect addimage(Picture* p);
  void drawbullet();
  void drawrule();
  void centeron();
  void centeroff();
  // Ends the last line; the height of the document.
  int finish();
  // Each finished line and rule drawn into recording, which target draws
  // into, is noted in out.
  void notebands(MetaCanvas* recording, std::vector<HTMLBand>* out);
  // Only the lines and rules that may draw inside window are drawn; of the
  // others only the drawing state they leave (font, pen colour) reaches
  // the target, so the lines drawn replay as in a whole drawing. The
  // layout itself (areas, height) is the whole one.
  void drawonly(const Rect& window) {
    windowed = true;
    shown = window;
  }
  // The state items drawn for lines left out: they lie outside the bands.
  int unbanded() const { return statesonly; }

 private:
  // What the line being filled draws, kept until it ends: its position
  // (and with it whether it shows) is known only then.
  struct LineOp {
    enum Kind : uint8_t { TEXT, FONT, FG, ELLIPSE, PICTURE } kind;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    mabo::string text;
    std::unique_ptr<Font> font;
    mabo::RefTo<Picture> picture;
    Color color = 0;
  };
  LineOp& op(LineOp::Kind k);
  void drawop(Canvas& at, const LineOp& o);
  bool shows(int top, int bottom) const { return !windowed || HTMLBand::meets(top, bottom, shown); }

  Rect additem(int w, int h);
  // The size of text in the current font, from the table when it is there.
  Size measured(const mabo::string& text);
  // The line being filled draws on rows top..bottom of its own (0 is its
  // bottom edge).
  void reach(int top, int bottom);
  void band(int top, int bottom, const MetaCanvas::Mark& from);

  mabo::IObjArray<Font> fonts;
  mabo::PtrTo<Font> font;
  std::vector<LineOp> line;
  int lineops = 0;  // of line, in use
  int lastfont = -1;  // the line's last font and colour, -1 for none
  int lastfg = -1;
  Canvas target;
  SPCanvas measure;
  HTMLMeasures ownsizes;
  HTMLMeasures* sizes;
  HTMLMeasures::Table* sized = nullptr;     // the current font's
  HTMLMeasures::Table* selected = nullptr;  // that of the font the measuring device has
  Size space;                               // of " " in the current font, once measured
  bool spaced = false;
  MetaCanvas* recording = nullptr;
  std::vector<HTMLBand>* bands = nullptr;
  int linetop = 0;
  int linebottom = 0;
  System* system;
  HTMLData* data;
  int x = 10;
  int y = 10;
  int margin = 10;
  int width;
  int lineheight = 0;
  int center = 0;
  bool linestart = true;
  bool windowed = false;
  Rect shown;
  int statesonly = 0;
};

// A copy of text with "&gt;", "&lt;", "&quot;", "&apos;" and "&amp;"
// replaced; any other '&' stays.
mabo::string decodeentities(const mabo::string& text);
// Reads a tag's attributes into attrs (a later duplicate wins) and stops at
// the tag's '>', which it leaves unread, or at the end of the text.
void readattributes(gram::TextCursor& c, mabo::VarList& attrs);
// Past the next '>', or to the end of the text.
void skiptag(gram::TextCursor& c);

}  // namespace aws
