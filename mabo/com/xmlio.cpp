// The text form of XML nodes: a small strict reader (one prolog, elements,
// attributes, text, comments, the five named entities) and the writer.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "mabo/com/bms.h"
#include "mabo/com/gram.h"
#include "mabo/com/strms.h"
#include "mabo/com/utils.h"
#include "mabo/com/xml.h"

namespace mabo {

// ---------------------------------------------------------------- reader

namespace {

// Documents from this size on get an arena; its chunks grow with the text
// (a node with its attributes takes a few times the bytes of its tag).
constexpr int ARENAFROM = 64 << 10;

}  // namespace

XMLLoader::XMLLoader(const string& atext) : text(atext), cur(text.cstr()) {
  if (text.length() >= ARENAFROM) arena = BlockArena::make(std::min(size_t(text.length()) * 2, size_t(1) << 20));
}

XMLLoader::~XMLLoader() {
  // Cached and pending texts may lie in the arena: they go before the
  // loader's hold, which may be the arena's last.
  for (string& s : cache) s = string();
  attrs.clear();
  if (arena) arena->drop();  // the nodes keep it while they live
}

void XMLLoader::load(XMLDataNode* node) {
  try {
    readprolog();
    skipcomments();
    readelement(node);
  } catch (const gram::AnalError& e) {
    XMLLoadError x;
    x.set(text, e.message, int(e.position - text.cstr()), string(""));
    throw x;
  }
}

namespace {

bool isblank(char c) { return gram::blanks.contains(c); }

bool isnamechar(char c) { return gram::xmlname.contains(c); }

// std::isspace of the C locale, the only one the program uses.
bool isspacechar(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool at(const gram::TextCursor& c, const char* pat) { return std::strncmp(c.cur, pat, std::strlen(pat)) == 0; }

// TextCursor::skipblanks, inline: attributes call it three times each.
void skipblanks(gram::TextCursor& c) {
  const char* p = c.cur;
  while (isblank(*p)) ++p;
  c.cur = p;
}

// Requires the character ch at the cursor and moves past it.
void require(gram::TextCursor& c, char ch) {
  if (*c != ch) gram::raiseexpected(ch, c.cur);
  ++c.cur;
}

}  // namespace

void XMLLoader::readprolog() {
  cur.skipchar(' ');
  require(cur, '<');
  require(cur, '?');
  cur.skippast("?>");
}

void XMLLoader::skipcomments() {
  for (;;) {
    cur.skipblanks();
    if (!at(cur, "<!--")) return;
    cur.cur += 4;
    cur.skippast("-->");
  }
}

namespace {

uint64_t load64(const char* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

uint32_t load32(const char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// The bytes of a short text (at most 16) as two words, from overlapping
// loads instead of a loop over the characters.
std::pair<uint64_t, uint64_t> shortwords(const char* s, int n) {
  if (n >= 8) return {load64(s), load64(s + n - 8)};
  if (n >= 4) return {load32(s), load32(s + n - 4)};
  if (n == 0) return {0, 0};
  // First, middle and last byte: with the length, the whole text.
  auto byte = [&](int i) { return uint64_t((unsigned char)s[i]); };
  return {byte(0) | byte(n / 2) << 8 | byte(n - 1) << 16, 0};
}

}  // namespace

// Inline in the reader's few callers: it runs for every name and value.
__attribute__((always_inline)) inline string XMLLoader::shared(const char* s, int n) {
  if (n > CACHEDLEN) return string::inarena(arena, s, n);
  // Names and values of a document differ mostly in their first and last
  // bytes; a few words of them are hashed, never each character. Up to 16
  // bytes the two words hold the whole text, so equal words and lengths
  // are equal texts.
  uint64_t a, b;
  if (n <= 16) {
    std::tie(a, b) = shortwords(s, n);
  } else {
    a = load64(s) ^ load64(s + 8);
    b = load64(s + n - 16) ^ load64(s + n - 8);
  }
  uint64_t h = (a * 0x9E3779B97F4A7C15ull) ^ ((b + uint64_t(n)) * 0xC2B2AE3D27D4EB4Full);
  h ^= h >> 29;
  // Two ways per set, the one used last in front: two texts that often
  // meet in one set do not drive each other out.
  int at = int(h % (CACHESIZE / 2)) * 2;
  string* set = cache + at;
  CacheKey* keys = cachekeys + at;
  if (keys[0].a == a && keys[0].b == b && keys[0].n == n &&
      (n <= 16 || std::memcmp(set[0].cstr(), s, size_t(n)) == 0))
    return set[0];
  // Out of line: the first way answers most reads.
  [](string* set, CacheKey* keys, CacheKey key, const char* s, BlockArena* arena) __attribute__((noinline)) {
    int n = key.n;
    if (keys[1].a == key.a && keys[1].b == key.b && keys[1].n == n &&
        (n <= 16 || std::memcmp(set[1].cstr(), s, size_t(n)) == 0)) {
      std::swap(set[0], set[1]);
    } else {
      set[1] = std::move(set[0]);
      set[0] = string::inarena(arena, s, n);
    }
    keys[1] = keys[0];
    keys[0] = key;
  }(set, keys, CacheKey{a, b, n}, s, arena);
  return set[0];
}

const char* XMLLoader::scanname() {
  const char* start = cur.cur;
  const char* p = start;
  while (isnamechar(*p)) ++p;
  if (p == start) cur.error(string("Identifier expected"));
  cur.cur = p;
  return start;
}

string XMLLoader::readname() {
  const char* start = scanname();
  return shared(start, int(cur.cur - start));
}

void XMLLoader::readentity(std::string& out) {
  static const struct {
    const char* name;
    char c;
  } entities[] = {{"&gt;", '>'}, {"&lt;", '<'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&amp;", '&'}};
  for (const auto& e : entities) {
    if (at(cur, e.name)) {
      out += e.c;
      cur.cur += std::strlen(e.name);
      return;
    }
  }
  cur.error(string("Unknown entity"));
}

namespace {

// The characters that end a run of an attribute value in quotes q: the
// quote, '&' and the end of the text; one table lookup per character.
constexpr std::array<uint8_t, 256> valuestops(char q) {
  std::array<uint8_t, 256> t{};
  t[0] = t[(unsigned char)'&'] = t[(unsigned char)q] = 1;
  return t;
}
constexpr std::array<uint8_t, 256> doublequotestops = valuestops('"'), singlequotestops = valuestops('\'');

}  // namespace

string XMLLoader::readvalue() {
  char q = *cur;
  if (q != '"' && q != '\'') cur.error(string("Attribute value in quotes expected"));
  const uint8_t* stops = (q == '"' ? doublequotestops : singlequotestops).data();
  // Values without entities are taken in one piece.
  const char* start = ++cur.cur;
  const char* p = start;
  while (!stops[(unsigned char)*p]) ++p;
  if (*p == q) {
    cur.cur = p + 1;
    return shared(start, int(p - start));
  }
  valuebuf.assign(start, p);
  cur.cur = p;
  for (;;) {
    char c = *cur;
    if (c == q) break;
    if (!c) gram::raiseexpected(q, cur.cur);
    if (c == '&') {
      readentity(valuebuf);
    } else {
      p = cur.cur;
      while (!stops[(unsigned char)*p]) ++p;
      valuebuf.append(cur.cur, p);
      cur.cur = p;
    }
  }
  ++cur.cur;
  return shared(valuebuf.data(), int(valuebuf.size()));
}

// Reads "<name attrs" and the end of the start tag; false for an empty
// element ("/>"), true when content follows.
bool XMLLoader::readstarttag(XMLDataNode* node) {
  require(cur, '<');
  node->name = readname();
  readattributes(node);
  if (*cur == '/') {
    ++cur.cur;
    require(cur, '>');
    return false;
  }
  require(cur, '>');
  return true;
}

void XMLLoader::readattributes(XMLDataNode* node) {
  attrs.clear();
  try {
    for (;;) {
      skipblanks(cur);
      char c = *cur;
      if (!c || c == '>' || c == '/') break;
      string aname = readname();
      skipblanks(cur);
      require(cur, '=');
      skipblanks(cur);
      string value = readvalue();
      attrs.emplace_back(std::move(aname), std::move(value));
    }
  } catch (...) {
    putattributes(node);  // the node keeps what was read before the fault
    throw;
  }
  putattributes(node);
}

// Set one by one (an attribute named twice keeps the last value in the
// place of the first), after making room for all of them at once. Beyond a
// few attributes the names taken are hashed: VarList::set scans every
// earlier record, which made a tag with many attributes quadratic.
void XMLLoader::putattributes(XMLDataNode* node) {
  if (attrs.empty()) return;
  VarList& vars = node->vars;
  int need = vars.count() + int(attrs.size());
  if (!vars.items)
    vars.reservein(arena, need);
  else if (need > vars.getcapa())
    vars.setcapa(need);
  // Room is there: adding a record cannot throw.
  auto add = [&](string& aname, string& value) { vars.add(new (arena) VarRecord(std::move(aname), std::move(value))); };
  if (vars.count() > 0) {
    for (const auto& [aname, value] : attrs) vars.set(aname, value);
  } else if (attrs.size() <= 16) {
    // Equal names read recently share one string; others differ in length
    // or bytes (a name holds no NUL).
    for (auto& [aname, value] : attrs) {
      int i = 0, n = vars.count();
      for (; i < n; ++i) {
        const string& have = vars.items[i]->name;
        if (have.getbuf() == aname.getbuf() ||
            (have.length() == aname.length() && std::memcmp(have.cstr(), aname.cstr(), size_t(have.length())) == 0))
          break;
      }
      if (i < n)
        vars.items[i]->value = value;
      else
        add(aname, value);
    }
  } else {
    std::unordered_map<std::string_view, int> taken;
    taken.reserve(attrs.size());
    for (auto& [aname, value] : attrs) {
      auto [it, fresh] = taken.try_emplace(std::string_view(aname.cstr(), size_t(aname.length())), vars.count());
      if (fresh)
        add(aname, value);
      else
        vars.items[it->second]->value = value;
    }
  }
  attrs.clear();
}

// The piece is trimmed like string::trimright; one of blanks only is dropped.
void XMLLoader::flushtext(XMLDataNode* node, bool last, bool haschild) {
  if (!piecestarted) return;
  piecestarted = false;
  size_t n = piece.size();
  while (n > 0 && isblank(piece[n - 1])) --n;
  if (n == 0) {
    piece.clear();
    return;
  }
  string s = shared(piece.data(), int(n));
  piece.clear();
  if (last && !haschild)
    node->text = s;
  else
    newchild(node)->text = s;
}

XMLDataNode* XMLLoader::newchild(XMLDataNode* parent) {
  pending.push_back(nullptr);
  XMLDataNode* c = new (arena) XMLDataNode;
  c->parent = parent;
  pending.back() = c->addref();
  return c;
}

void XMLLoader::attach(XMLDataNode* node, size_t first) {
  size_t n = pending.size() - first;
  if (n == 0) return;
  int need = node->subcount() + int(n);
  void* own = node->subs.items ? nullptr : ArenaBuffers::make(arena, size_t(need) * sizeof(XMLDataNode*));
  if (own)
    node->subs.adoptbuffer(static_cast<XMLDataNode**>(own), need);
  else
    node->subs.setcapa(need);
  for (size_t i = first; i < pending.size(); ++i) node->subs.add(pending[i]);  // room is there: no throw
  for (size_t i = first; i < pending.size(); ++i) pending[i]->release();
  pending.resize(first);
}

// Iterative, with the open elements on a stack of their own: the depth of a
// document costs heap, not machine stack, and is capped at XMLMAXDEPTH.
// The children of the open elements wait on one stack and join their parent
// at its end tag, in an array of the exact size.
void XMLLoader::readelement(XMLDataNode* root) {
  try {
    readelements(root);
  } catch (...) {
    for (XMLDataNode* c : pending) c->release();
    pending.clear();
    throw;
  }
}

void XMLLoader::readelements(XMLDataNode* root) {
  struct Level {
    XMLDataNode* node;
    bool haschild;
    size_t first;  // its children on the pending stack
  };
  if (!readstarttag(root)) return;
  std::vector<Level> open{{root, false, pending.size()}};
  while (!open.empty()) {
    Level& top = open.back();
    const char* p = cur.cur;
    char c = *p;
    if (!gram::xmltextstop.contains(c)) {
      // A run of text at once; white space never begins a piece.
      if (!piecestarted)
        while (isspacechar(*p)) ++p;
      const char* run = p;
      while (!gram::xmltextstop.contains(*p)) ++p;
      if (p != run) {
        piecestarted = true;
        piece.append(run, p);
      }
      cur.cur = p;
    } else if (c == '&') {
      piecestarted = true;
      readentity(piece);
    } else if (c == '<') {
      if (p[1] == '!' && p[2] == '-' && p[3] == '-') {
        cur.cur += 4;
        cur.skippast("-->");
      } else if (p[1] == '/') {
        flushtext(top.node, true, top.haschild);
        cur.cur += 2;
        const char* aname = scanname();
        const string& want = top.node->name;
        if (cur.cur - aname != want.length() || std::memcmp(aname, want.cstr(), size_t(want.length())) != 0)
          cur.error(fmtstr("</%s> expected", want.cstr()));
        cur.skipblanks();
        require(cur, '>');
        attach(top.node, top.first);
        open.pop_back();
      } else {
        flushtext(top.node, false, top.haschild);
        if (int(open.size()) >= XMLMAXDEPTH) cur.error(fmtstr("Elements nested deeper than %d levels", XMLMAXDEPTH));
        top.haschild = true;
        XMLDataNode* child = newchild(top.node);
        if (readstarttag(child)) open.push_back({child, false, pending.size()});
      }
    } else if (c == '>') {
      cur.error(string("Unexpected '>'"));
    } else {
      cur.error(fmtstr("</%s> expected", top.node->name.cstr()));
    }
  }
}

void xmlparse(XMLDataNode* node, const string& text) {
  XMLLoader loader(text);
  loader.load(node);
}

void XMLNode::parse(const string& atext) {
  XMLDataNode* target = wr();
  if (!target) return;
  XMLNode fresh;
  xmlparse(fresh.node, atext);
  target->takecontent(*fresh.node);
}

void XMLNode::load(const char* filename) {
  if (!filename) filename = "";
  FILE* f = mfopen(filename, "rb");
  if (!f) throw MError(string("XML load error:file not found:") + filename);
  std::fclose(f);
  parse(readfile(filename, "r"));
}

// ---------------------------------------------------------------- writer

namespace {

const char* entityof(char c) {
  switch (c) {
    case '"':
      return "&quot;";
    case '&':
      return "&amp;";
    case '\'':
      return "&apos;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    default:
      return nullptr;
  }
}

// Runs without special characters go out as one piece. Every piece goes
// through the stream's buffer (puttext): a write of its own per name and
// value made saving a third slower than it needs to be.
void putescaped(STROUT& out, const string& text, bool apos) {
  const char* p = text.cstr();
  const char* run = p;
  for (; *p; ++p) {
    if (!gram::xmlspecial.contains(*p) || (*p == '\'' && !apos)) continue;
    if (p > run) out.puttext(run, int(p - run));
    out.puttext(entityof(*p));
    run = p + 1;
  }
  if (run == text.cstr())
    out.puttext(text);
  else if (p > run)
    out.puttext(run);
}

void putstart(STROUT& out, const XMLDataNode* n) {
  out.putchar('<');
  out.puttext(n->name);
  for (int i = 0; i < n->vars.count(); ++i) {
    const VarRecord* r = n->vars.items[i];
    out.putchar(' ');
    out.puttext(r->name);
    out.putchar('=');
    out.putchar('"');
    putescaped(out, r->value, true);
    out.putchar('"');
  }
}

}  // namespace

void xmlputentity(STROUT& out, char c) {
  if (const char* e = entityof(c)) out.puttext(e);
}

void xmlputescaped(STROUT& out, const string& text) { putescaped(out, text, true); }

void xmlputescapednoapos(STROUT& out, const string& text) { putescaped(out, text, false); }

string xmlescape(const string& text) {
  MEMSTROUT out;
  putescaped(out, text, true);
  return out.getstring();
}

string xmlescapenoapos(const string& text) {
  MEMSTROUT out;
  putescaped(out, text, false);
  return out.getstring();
}

void xmlwritenode(STROUT& out, const XMLDataNode* root) {
  struct Level {
    const XMLDataNode* node;
    int next;
  };
  std::vector<Level> open;
  // Writes one node's start; true when its content and end tag follow.
  auto start = [&](const XMLDataNode* n) {
    if (n->name.isempty()) {
      putescaped(out, n->text, true);
      out.putchar('\n');
      return false;
    }
    if (int(open.size()) >= XMLMAXDEPTH)
      throw MError(fmtstr("XML write error:elements nested deeper than %d levels", XMLMAXDEPTH));
    putstart(out, n);
    if (n->subcount() == 0 && n->text.isempty()) {
      out.puttext("/>\n");
      return false;
    }
    out.puttext(">\n");
    return true;
  };
  if (!start(root)) return;
  open.push_back({root, 0});
  ArenaReadahead ahead;
  while (!open.empty()) {
    Level& top = open.back();
    if (top.next < top.node->subcount()) {
      const XMLDataNode* c = top.node->sub(top.next++);
      ahead.at(c);
      if (start(c)) open.push_back({c, 0});
      continue;
    }
    if (!top.node->text.isempty()) {
      putescaped(out, top.node->text, true);
      out.putchar('\n');
    }
    out.puttext("</");
    out.puttext(top.node->name);
    out.puttext(">\n");
    open.pop_back();
  }
}

void XMLNode::write(STROUT& out) const {
  if (node) xmlwritenode(out, node);
}

void XMLNode::writedoc(STROUT& out) const {
  out.putstr("<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\n");
  write(out);
}

namespace {

// The text stream hands every name and value to its target as a write of
// its own; gathering them here keeps the file calls few.
class GatherWriter : public BINWRITE {
 public:
  explicit GatherWriter(BINWRITE& ato) : to(ato) {}
  int writedata(const void* data, int size) override {
    if (size <= 0) return 0;
    if (fill + size > int(sizeof buf)) flush();
    if (size >= int(sizeof buf)) return to.writedata(data, size);
    std::memcpy(buf + fill, data, size_t(size));
    fill += size;
    return size;
  }
  void flush() {
    if (fill) to.writedata(buf, fill);
    fill = 0;
  }

 private:
  BINWRITE& to;
  char buf[65536];
  int fill = 0;
};

}  // namespace

void XMLNode::save(const char* filename) const {
  // The file is written beside the target and renamed on close; a failed
  // write, or an exception on the way, leaves the old file as it was.
  BINWFILE file(filename ? filename : "");
  {
    auto gather = std::make_unique<GatherWriter>(file);
    STROUT out(gather.get());
    writedoc(out);
    out.flush();
    gather->flush();
  }
  file.close();
}

}  // namespace mabo
