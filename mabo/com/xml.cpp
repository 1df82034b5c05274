#include "mabo/com/xml.h"

#include <typeinfo>
#include <utility>
#include <vector>

#include "mabo/com/gram.h"

namespace mabo {

// ---------------------------------------------------------------- nodes

namespace {

// Frees a node held by nothing whose children are gone (its list only
// keeps a buffer). A node of an arena (always a plain XMLDataNode, as the
// reader makes them) is taken apart here: what it holds in the same arena
// (records, texts whose last reference goes, the two lists) goes back in
// one count with the node, the rest the usual way; the destructors'
// remaining work (emptying lists that die) is skipped.
void dropchildless(XMLDataNode* c) {
  // A subclass never comes from an arena (and a larger one not even from
  // a pool, so its block has no owner to read).
  if (!BlockArena::active || typeid(*c) != typeid(XMLDataNode) || !BlockArena::owns(c)) {
    delete c;
    return;
  }
  uintptr_t home = BlockArena::ownerof(c);
  int64_t n = 1;
  VarList& vars = c->vars;
  for (VarRecord* r : vars) {
    if (BlockArena::ownerof(r) == home)
      n += 1 + r->name.releasein(home) + r->value.releasein(home);
    else
      delete r;
  }
  if (VarRecord** items = vars.items) {
    if (ArenaBuffers::isin(items, home))
      ++n;
    else
      ArenaBuffers::freebuffer(items);
  }
  n += c->name.releasein(home) + c->text.releasein(home);
  if (XMLDataNode** items = c->subs.items) {
    if (ArenaBuffers::isin(items, home))
      ++n;
    else
      ArenaBuffers::freebuffer(items);
  }
  BlockArena::dropobjects(home, n);
}

// A copy of from's records whose texts lie on the heap; made before the
// old records go, as VarList::assign does.
void copyvars(VarList& to, const VarList& from) {
  if (&to == &from) return;
  VarList copy;
  copy.setcapa(from.count());
  for (const VarRecord* r : from) copy.add(r->name.outofarena(), r->value.outofarena());
  to.swap(copy);
}

}  // namespace

XMLDataNode::~XMLDataNode() {
  if (subs.isempty()) return;
  // The children that die with this node are freed depth first in document
  // order, which is the order in which a read document lies in memory;
  // without recursion, going back up through the parent links. A dying
  // node's count is free for the index of its next child. Nothing is
  // written into a node that dies without children: its memory is only
  // read on the way out.
  XMLDataNode* n = this;
  refcount = 0;
  ArenaReadahead ahead;
  for (;;) {
    if (n->refcount < n->subcount()) {
      XMLDataNode* c = n->sub(n->refcount++);
      ahead.at(c);
      if (c->refcount != 1) {
        c->parent = nullptr;
        --c->refcount;
      } else if (c->subs.isempty()) {
        dropchildless(c);
      } else {
        c->refcount = 0;
        if (c->parent != n) c->parent = n;
        n = c;
      }
      continue;
    }
    // The references are gone already; the buffer goes with the node.
    n->subs.Array<XMLDataNode*>::count = 0;
    if (n == this) return;
    XMLDataNode* up = n->parent;
    dropchildless(n);
    n = up;
  }
}


XMLDataNode* XMLDataNode::newchild(int index) {
  XMLDataNode* c = new XMLDataNode;
  c->parent = this;
  if (index >= 0 && index < subcount())
    subs._insert(index, c);
  else
    subs.add(c);
  return c;
}

void XMLDataNode::clearsubs() {
  for (int i = 0; i < subcount(); ++i) sub(i)->parent = nullptr;
  subs.clear();
}

void XMLDataNode::takecontent(XMLDataNode& from) {
  if (&from == this) return;
  clearsubs();
  name = from.name;
  text = from.text;
  vars.clear();
  vars.swap(from.vars);  // the records move as they are, like the children
  subs.swap(from.subs);  // own list is empty: the references move as they are
  for (XMLDataNode* c : subs) c->parent = this;
}

namespace {

void copyfields(XMLDataNode& to, const XMLDataNode& from) {
  to.name = from.name.outofarena();
  to.text = from.text.outofarena();
  copyvars(to.vars, from.vars);
}

}  // namespace

void XMLDataNode::assign(const XMLDataNode& other) {
  XMLDataNode* copy = new XMLDataNode;
  copy->addref();
  try {
    copyfields(*copy, other);
    std::vector<std::pair<const XMLDataNode*, XMLDataNode*>> work{{&other, copy}};
    while (!work.empty()) {
      auto [from, to] = work.back();
      work.pop_back();
      for (int i = 0; i < from->subcount(); ++i) {
        XMLDataNode* c = to->newchild(-1);
        copyfields(*c, *from->sub(i));
        work.push_back({from->sub(i), c});
      }
    }
    takecontent(*copy);
  } catch (...) {
    copy->release();
    throw;
  }
  copy->release();
}

EmptyXMLNode* EmptyXMLNode::shared = nullptr;

EmptyXMLNode::~EmptyXMLNode() {
  if (shared == this) shared = nullptr;
}

XMLDataNode* EmptyXMLNode::instance() {
  if (!shared) shared = new EmptyXMLNode;
  return shared;
}

// ---------------------------------------------------------------- paths

namespace {

const char* afterslash(const string& t) {
  const char* p = t.cstr();
  return *p == '/' ? p + 1 : p;
}

bool isnamechar(char c) { return gram::xmlname.contains(c); }

// Position of the '@' that starts the last step's attribute part, or null.
const char* attrmark(const string& t) {
  if (t.isempty()) return nullptr;
  const char* first = t.cstr();
  const char* p = first + t.length() - 1;
  while (p > first && isnamechar(*p)) --p;
  return *p == '@' ? p : nullptr;
}

}  // namespace

bool XMLPath::haselement() const { return isnamechar(*afterslash(path)); }

string XMLPath::firststep() const {
  const char* p = afterslash(path);
  const char* e = p;
  while (*e && *e != '/') ++e;
  return string(p, int(e - p));
}

XMLPath XMLPath::rest() const {
  const char* p = afterslash(path);
  while (*p && *p != '/') ++p;
  return XMLPath(*p ? string(p + 1) : string(""));
}

bool XMLPath::istext() const { return !path.isempty() && path[path.length() - 1] == '@'; }

bool XMLPath::isattr() const { return attrmark(path) != nullptr; }

string XMLPath::attrname() const {
  const char* at = attrmark(path);
  return at ? string(at + 1) : string("");
}

XMLPath XMLPath::append(const string& aname) const {
  if (path.isempty() || path == "/") return XMLPath(string("/") + aname);
  string r = path;
  r << "/" << aname;
  return XMLPath(r);
}

// ---------------------------------------------------------------- handles

namespace {

int findname(const XMLDataNode* n, const string& aname) {
  for (int i = 0; i < n->subcount(); ++i)
    if (n->sub(i)->name == aname) return i;
  return -1;
}

}  // namespace

XMLNode::XMLNode() : node(new XMLDataNode) { node->addref(); }

XMLNode& XMLNode::operator=(const XMLNode& o) {
  if (o.node) o.node->addref();
  if (node) node->release();
  node = o.node;
  return *this;
}

XMLNode& XMLNode::operator=(XMLNode&& o) noexcept {
  if (this != &o) {
    XMLDataNode* old = node;
    node = o.node;
    o.node = nullptr;
    if (old) old->release();
  }
  return *this;
}

const XMLDataNode* XMLNode::rd() const {
  static XMLDataNode* blank = new XMLDataNode;  // never freed: read by any handle at any time
  return node ? node : blank;
}

XMLDataNode* XMLNode::wr() const {
  EmptyXMLNode::unshare(node);
  return node;
}

XMLNode XMLNode::getparent() const { return XMLNode(node ? node->parent : nullptr); }

void XMLNode::setname(const string& aname) {
  if (XMLDataNode* n = wr()) n->name = aname;
}

void XMLNode::settext(const string& atext) {
  if (XMLDataNode* n = wr()) n->text = atext;
}

const char* XMLNode::getvarptr(const string& aname) const {
  VarRecord* r = rd()->vars.find(aname);
  return r ? r->value.cstr() : "";
}

int XMLNode::getvarint(const string& aname) const {
  VarRecord* r = rd()->vars.find(aname);
  return r ? strtoint(r->value.cstr()) : 0;
}

void XMLNode::setvar(const string& aname, const string& value) {
  if (XMLDataNode* n = wr()) n->vars.set(aname, value);
}

void XMLNode::setvarint(const string& aname, int value) {
  if (XMLDataNode* n = wr()) n->vars.setint(aname, value);
}

void XMLNode::setvarbool(const string& aname, bool value) {
  if (XMLDataNode* n = wr()) n->vars.setbool(aname, value);
}

int XMLNode::varcount() const { return rd()->vars.count(); }

string XMLNode::getvarstring(const string& aname) const {
  VarRecord* r = rd()->vars.find(aname);
  return r ? r->value.outofarena() : string("");
}

string XMLNode::varname(int i) const { return rd()->vars.item(i)->name.outofarena(); }

string XMLNode::varvalue(int i) const { return rd()->vars.item(i)->value.outofarena(); }

void XMLNode::savevars(VarList& list) const { copyvars(list, rd()->vars); }

void XMLNode::erasevar(const string& aname) {
  if (XMLDataNode* n = wr()) n->vars.erase(aname);
}

void XMLNode::clearvars() {
  if (XMLDataNode* n = wr()) n->vars.clear();
}

void XMLNode::loadvars(const VarList& list) {
  if (XMLDataNode* n = wr()) n->vars.assign(list);
}

XMLNode XMLNode::child(int i) const { return XMLNode(rd()->subs.item(i)); }

int XMLNode::findsub(const string& aname) const { return findname(rd(), aname); }

XMLNode XMLNode::getsubnode(const string& aname) const {
  int i = findsub(aname);
  return XMLNode(i >= 0 ? rd()->sub(i) : EmptyXMLNode::instance());
}

XMLNode XMLNode::forcesub(const string& aname) {
  int i = findsub(aname);
  if (i >= 0) return XMLNode(node->sub(i));
  return add(aname);
}

XMLNode XMLNode::add() { return insert(-1); }

XMLNode XMLNode::add(const string& aname) {
  XMLNode c = insert(-1);
  if (c.node) c.node->name = aname;
  return c;
}

XMLNode XMLNode::insert(int i) {
  XMLDataNode* n = wr();
  return XMLNode(n ? n->newchild(i) : nullptr);
}

void XMLNode::eraseat(int i) {
  XMLDataNode* n = wr();
  if (!n) {
    raiseindex(i, 0, "arrays", "MemoryArray<T,Base>::_erasecheck", 81, &typeid(TRCArray<XMLDataNode>));
  }
  if (i >= 0 && i < n->subcount()) n->sub(i)->parent = nullptr;
  n->subs.erase(i);
}

bool XMLNode::erasesub(const string& aname) {
  int i = findsub(aname);
  if (i < 0 || !wr()) return false;
  eraseat(i);
  return true;
}

void XMLNode::clearsubs() {
  if (XMLDataNode* n = wr()) n->clearsubs();
}

void XMLNode::clear() {
  if (XMLDataNode* n = wr()) {
    n->clearsubs();
    n->vars.clear();
  }
}

void XMLNode::assign(const XMLNode& other) {
  if (XMLDataNode* n = wr()) n->assign(*other.rd());
}

namespace {

bool samevars(const XMLDataNode* a, const XMLDataNode* b) {
  if (a->vars.count() != b->vars.count()) return false;
  for (int i = 0; i < a->vars.count(); ++i) {
    const VarRecord* x = a->vars.items[i];
    const VarRecord* y = b->vars.items[i];
    if (x->name != y->name || x->value != y->value) return false;
  }
  return true;
}

bool weekvars(const XMLDataNode* a, const XMLDataNode* b) {
  if (a->vars.count() != b->vars.count()) return false;
  for (int i = 0; i < a->vars.count(); ++i) {
    const VarRecord* x = a->vars.items[i];
    const VarRecord* y = b->vars.find(x->name);
    if (!y || x->value != y->value) return false;
  }
  return true;
}

}  // namespace

bool XMLNode::equalto(const XMLNode& other) const {
  std::vector<std::pair<const XMLDataNode*, const XMLDataNode*>> work{{rd(), other.rd()}};
  while (!work.empty()) {
    auto [a, b] = work.back();
    work.pop_back();
    if (a == b) continue;
    if (a->name != b->name || !samevars(a, b) || a->subcount() != b->subcount()) return false;
    for (int i = 0; i < a->subcount(); ++i) work.push_back({a->sub(i), b->sub(i)});
  }
  return true;
}

bool XMLNode::weekequalto(const XMLNode& other) const {
  std::vector<std::pair<const XMLDataNode*, const XMLDataNode*>> work{{rd(), other.rd()}};
  while (!work.empty()) {
    auto [a, b] = work.back();
    work.pop_back();
    if (a->name != b->name || !weekvars(a, b) || a->subcount() != b->subcount()) return false;
    for (int i = 0; i < a->subcount(); ++i) {
      int j = findname(b, a->sub(i)->name);
      if (j < 0) return false;
      work.push_back({a->sub(i), b->sub(j)});
    }
  }
  return true;
}

// ---------------------------------------------------------------- path walks

XMLNode XMLNode::childbystep(const string& step) const {
  if (step == "..") return getparent();
  return getsubnode(step);
}

XMLNode XMLNode::forcestep(const string& step) {
  if (step == "..") return getparent();
  return forcesub(step);
}

bool XMLNode::exists(const XMLPath& p) const {
  if (!node) return false;
  const XMLDataNode* n = node;
  XMLPath rest = p;
  while (rest.haselement()) {
    int i = findname(n, rest.firststep());
    if (i < 0) return false;
    n = n->sub(i);
    rest = rest.rest();
  }
  if (rest.istext()) return !n->text.isempty();
  if (rest.isattr()) return n->vars.find(rest.attrname()) != nullptr;
  return true;
}

string XMLNode::getvalue(const XMLPath& p) const {
  XMLNode n = *this;
  XMLPath rest = p;
  while (rest.haselement()) {
    n = n.childbystep(rest.firststep());
    rest = rest.rest();
  }
  if (rest.istext()) return n.gettext();
  if (rest.isattr()) return n.getvarstring(rest.attrname());
  return string("");
}

void XMLNode::setvalue(const XMLPath& p, const string& value) {
  XMLNode n = *this;
  XMLPath rest = p;
  while (rest.haselement() && !n.isnull()) {
    n = n.forcestep(rest.firststep());
    rest = rest.rest();
  }
  if (rest.istext())
    n.settext(value);
  else if (rest.isattr())
    n.setvar(rest.attrname(), value);
}

XMLNode XMLNode::forcepath(const XMLPath& p) {
  XMLNode n = *this;
  XMLPath rest = p;
  while (rest.haselement() && !n.isnull()) {
    n = n.forcestep(rest.firststep());
    rest = rest.rest();
  }
  return n;
}

}  // namespace mabo
