// XML documents in memory: reference-counted element nodes, the one-word
// handle through which everything reaches them, slash-separated paths, and
// the text form (reader and writer).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "mabo/com/arrays.h"
#include "mabo/com/gram.h"
#include "mabo/com/mstring.h"
#include "mabo/com/pool.h"
#include "mabo/com/varlist.h"
#include "mabo/com/xerror.h"

namespace mabo {

class STROUT;
class XMLDataNode;

// A read document's child lists begin in its arena, like its attribute
// lists.
template <>
struct RCArrayBase<XMLDataNode> : RCItems<XMLDataNode>, ArenaBuffers {};

// Deepest element nesting the reader accepts (the root is level 1). The
// writer refuses deeper trees, so whatever it writes can be read back.
constexpr int XMLMAXDEPTH = 4096;

class XMLDataNode {
 public:
  XMLDataNode() = default;
  XMLDataNode(const XMLDataNode&) = delete;
  XMLDataNode& operator=(const XMLDataNode&) = delete;
  // Frees the subtree without recursion, however deep it is.
  virtual ~XMLDataNode();

  // A document has a node per element: they come from a pool of their own.
  static void* operator new(size_t n) { return FixedPool<sizeof(XMLDataNode)>::alloc(n); }
  static void operator delete(void* p, size_t n) noexcept { FixedPool<sizeof(XMLDataNode)>::free(p, n); }
  // From an arena when one is given (a document being read).
  static void* operator new(size_t n, BlockArena* arena) {
    return arena ? arena->alloc(n) : FixedPool<sizeof(XMLDataNode)>::alloc(n);
  }
  static void operator delete(void* p, BlockArena*) noexcept {
    FixedPool<sizeof(XMLDataNode)>::free(p, sizeof(XMLDataNode));
  }

  XMLDataNode* addref() {
    ++refcount;
    return this;
  }
  void release() {
    if (--refcount == 0) delete this;
  }

  int subcount() const { return subs.count(); }
  XMLDataNode* sub(int i) const { return subs.items[i]; }

  // New unnamed child before index, or appended for any index outside
  // 0..count-1; the array holds the only reference.
  XMLDataNode* newchild(int index);
  // Deep copy of other (built apart first, so other may be this node, one of
  // its ancestors or descendants); identity, parent, data and refcount stay.
  void assign(const XMLDataNode& other);
  // Takes over name, text, attributes and children of from, dropping the
  // own ones; from is left without attributes and children.
  void takecontent(XMLDataNode& from);
  // Drops every child, clearing its parent link.
  void clearsubs();

  void* data = nullptr;
  XMLDataNode* parent = nullptr;
  VarList vars;
  string text;
  string name;
  TRCArray<XMLDataNode> subs;
  int32_t refcount = 0;
};

// The stand-in for a missing child. One instance is shared while handles
// hold it; the first write through a handle stops the sharing, so data
// written there never shows under another missing name.
class EmptyXMLNode : public XMLDataNode {
 public:
  ~EmptyXMLNode() override;
  static XMLDataNode* instance();
  static bool isshared(const XMLDataNode* n) { return n && n == shared; }
  static void unshare(const XMLDataNode* n) {
    if (isshared(n)) shared = nullptr;
  }

 private:
  EmptyXMLNode() = default;
  static EmptyXMLNode* shared;
};

class XMLPath {
 public:
  XMLPath(const string& text) : path(text) {}  // NOLINT: paths convert from texts
  XMLPath(const char* text) : path(text) {}    // NOLINT
  ~XMLPath() = default;

  string getstring() const { return path; }
  bool haselement() const;
  string firststep() const;
  XMLPath rest() const;
  bool istext() const;
  bool isattr() const;
  bool isvalue() const { return isattr() || istext(); }
  string attrname() const;
  XMLPath append(const string& name) const;

 private:
  string path;
};

class XMLNode {
 public:
  struct Empty {};
  static constexpr Empty empty{};

  XMLNode();
  XMLNode(XMLDataNode* n) : node(n) {  // NOLINT: a handle converts from its node
    if (node) node->addref();
  }
  XMLNode(Empty) : node(nullptr) {}  // NOLINT
  XMLNode(const XMLNode& o) : node(o.node) {
    if (node) node->addref();
  }
  XMLNode(XMLNode&& o) noexcept : node(o.node) { o.node = nullptr; }
  XMLNode& operator=(const XMLNode& o);
  XMLNode& operator=(XMLNode&& o) noexcept;
  ~XMLNode() {
    if (node) node->release();
  }

  XMLDataNode* getnode() const { return node; }
  XMLDataNode* getdata() const { return node; }
  bool isnull() const { return node == nullptr; }
  XMLNode getparent() const;

  // Name, text and attributes.
  // Texts leave a node as copies of their own where they lie in a read
  // document's arena.
  string getname() const { return rd()->name.outofarena(); }
  void setname(const string& name);
  bool hasname(const string& name) const { return rd()->name == name; }
  string gettext() const { return rd()->text.outofarena(); }
  void settext(const string& text);
  bool hastext() const { return !rd()->text.isempty(); }
  string getvarstring(const string& name) const;
  string var(const string& name) const { return getvarstring(name); }
  const char* getvarptr(const string& name) const;
  // The attribute's leading number as strtoint reads it; 0 when absent.
  int getvarint(const string& name) const;
  void setvar(const string& name, const string& value);
  void setvarint(const string& name, int value);
  void setvarbool(const string& name, bool value);
  int varcount() const;
  string varname(int i) const;
  string varvalue(int i) const;
  bool isvar(const string& name) const { return rd()->vars.find(name) != nullptr; }
  void erasevar(const string& name);
  void clearvars();
  void savevars(VarList& list) const;
  void loadvars(const VarList& list);

  // Children.
  int getcount() const { return rd()->subcount(); }
  XMLNode child(int i) const;
  XMLNode operator[](int i) const { return child(i); }
  int findsub(const string& name) const;
  XMLNode getsubnode(const string& name) const;
  XMLNode operator[](const string& name) const { return getsubnode(name); }
  XMLNode operator[](const char* name) const { return getsubnode(string(name)); }
  XMLNode forcesub(const string& name);
  XMLNode add();
  XMLNode add(const string& name);
  XMLNode insert(int i);
  void eraseat(int i);
  bool erasesub(const string& name);
  void clearsubs();
  void clear();

  // Whole nodes.
  void assign(const XMLNode& other);
  bool equalto(const XMLNode& other) const;
  bool weekequalto(const XMLNode& other) const;

  // Paths.
  bool exists(const XMLPath& p) const;
  string getvalue(const XMLPath& p) const;
  void setvalue(const XMLPath& p, const string& value);
  XMLNode forcepath(const XMLPath& p);
  XMLNode childbystep(const string& step) const;
  XMLNode forcestep(const string& step);

  // Text form. load and parse replace the node's content with the
  // document's; on any error the node keeps what it had.
  void load(const char* filename);
  void load(const string& filename) { load(filename.cstr()); }
  void parse(const string& text);
  // Written beside the target and renamed over it: on failure the old file
  // is untouched and MError is thrown.
  void save(const char* filename) const;
  void save(const string& filename) const { save(filename.cstr()); }
  void writedoc(STROUT& out) const;
  void write(STROUT& out) const;

 private:
  // The node to read: an empty handle reads as a blank element.
  const XMLDataNode* rd() const;
  // The node to change, null for an empty handle (writes are ignored); a
  // shared empty node stops being shared first.
  XMLDataNode* wr() const;

  XMLDataNode* node;
};

// The reader's state: the whole text and a cursor into it.
class XMLLoader {
 public:
  explicit XMLLoader(const string& atext);
  ~XMLLoader();
  XMLLoader(const XMLLoader&) = delete;
  XMLLoader& operator=(const XMLLoader&) = delete;
  // Reads the document into node (appending to what it holds); syntax
  // errors raise XMLLoadError.
  void load(XMLDataNode* node);

 private:
  void readprolog();
  void skipcomments();
  void readelement(XMLDataNode* node);
  void readelements(XMLDataNode* node);
  // A child of parent, kept on the pending stack until parent is complete.
  XMLDataNode* newchild(XMLDataNode* parent);
  // Moves the pending children from first on into node's list.
  void attach(XMLDataNode* node, size_t first);
  bool readstarttag(XMLDataNode* node);
  void readattributes(XMLDataNode* node);
  void putattributes(XMLDataNode* node);
  // The name at the cursor, moved past; "Identifier expected" when none.
  const char* scanname();
  string readname();
  string readvalue();
  void readentity(std::string& out);
  void flushtext(XMLDataNode* node, bool last, bool haschild);
  // Short texts (names, small values) repeat all over a document: equal
  // ones read recently share one string.
  string shared(const char* s, int n);

  string text;
  gram::TextCursor cur;
  // A large document's nodes, attributes, lists and short texts come from
  // an arena of its own: they are made in one sweep and mostly die
  // together. Null for a small document (the shared pools serve it).
  BlockArena* arena = nullptr;
  // The text piece being collected, and whether it has begun (leading
  // white space is never part of it).
  std::string piece;
  bool piecestarted = false;
  std::string valuebuf;  // a value with entities
  std::vector<XMLDataNode*> pending;  // one reference each
  // The attributes of the start tag being read: set together, so that the
  // node's list is allocated once at its final size.
  std::vector<std::pair<string, string>> attrs;
  static constexpr int CACHESIZE = 1024;
  static constexpr int CACHEDLEN = 32;
  string cache[CACHESIZE];
  // Each cached text's bytes as two words (see shared) and its length: a
  // text read is compared with these, not with the cached characters.
  struct CacheKey {
    uint64_t a = 0, b = 0;
    int32_t n = -1;  // none
  };
  CacheKey cachekeys[CACHESIZE];
};

string xmlescape(const string& text);
string xmlescapenoapos(const string& text);
void xmlputescaped(STROUT& out, const string& text);
void xmlputescapednoapos(STROUT& out, const string& text);
void xmlputentity(STROUT& out, char c);
void xmlwritenode(STROUT& out, const XMLDataNode* node);
void xmlparse(XMLDataNode* node, const string& text);

}  // namespace mabo
