// klXMLNode, klXMLPath, klXMLIterator and the XMLNode natives: elements and
// their children, attributes, paths and index lists, iteration.
#include "mabo/kelo/std/klxml.h"

#include <typeinfo>
#include <unordered_set>

#include "mabo/com/xerror.h"
#include "mabo/kelo/std/klarray.h"
#include "mabo/kelo/std/klcallable.h"
#include "mabo/kelo/std/klstd.h"
#include "mabo/kelo/std/klvarlist.h"
#include "mabo/kelo/vm/klint.h"
#include "mabo/kelo/vm/klrt.h"
#include "mabo/kelo/vm/klvalues.h"

namespace kelo {

// Each data node's data slot holds at most one wrapper; filling it here is how wrap finds the
// existing wrapper, so an element has one script object.
klXMLNode::klXMLNode(const mabo::XMLNode& node, Runtime* rt) : klObject(rt, "XMLNode.instance"), xml(node) {
  if (!(xml.getnode()->data == nullptr))
    mabo::raiseassert("mabo/kelo/klstd", "klXMLNode::klXMLNode", __LINE__, "xml.getnode()->data==0", &typeid(*this));
  xml.getnode()->data = this;
}

klXMLNode::~klXMLNode() noexcept(false) {
  // The slot must still point at this wrapper; clearing it lets a later wrap make a new wrapper
  // for the element.
  if (!(xml.getnode()->data == this))
    mabo::raiseassert("mabo/kelo/klstd", "klXMLNode::~klXMLNode", __LINE__, "xml.getnode()->data==this");
  xml.getnode()->data = nullptr;
}

// Gives a short outline rather than XML: an element a with attribute k=v and children b and c
// gives a[k=v]{b}{c}.
mabo::string klXMLNode::tostring() {
  mabo::string s = xml.getname();
  for (int i = 0; i < xml.varcount(); ++i) s << "[" << xml.varname(i) << "=" << xml.varvalue(i) << "]";
  for (int i = 0; i < xml.getcount(); ++i) s << "{" << xml.child(i).getname() << "}";
  return s;
}

const char* klXMLNode::classname() const { return "kelo::klXMLNode"; }

// A null node becomes script null, an element that already has a wrapper gets that same object
// with an added reference, and only otherwise is a new wrapper made.
klObject* klXMLNode::wrap(const mabo::XMLNode& node, Runtime* rt) {
  if (node.isnull()) return makenull(rt);
  if (void* w = node.getnode()->data) return static_cast<klXMLNode*>(w)->addref();
  return new klXMLNode(node, rt);
}

klXMLPath::klXMLPath(const mabo::string& text, Runtime* rt, const char* interfacename)
    : klObject(rt, interfacename), path(text) {}

const char* klXMLPath::classname() const { return "kelo::klXMLPath"; }

klXMLIterator::klXMLIterator(const mabo::XMLNode& node, Runtime* rt, const char* interfacename)
    : klObject(rt, interfacename), xml(node), position(0) {}

const char* klXMLIterator::classname() const { return "kelo::klXMLIterator"; }

// The nodes in order come first, skipping any that are not children and any repeat, since erase
// finds each one only once; the rest keep their old order. For subs [A,B,C,D] and order [C,X,A,C],
// the result is [C,A,B,D].
void reorderchildren(mabo::XMLDataNode* node, const mabo::TRCArray<mabo::XMLDataNode>& order) {
  std::unordered_set<mabo::XMLDataNode*> left(node->subs.begin(), node->subs.end());
  mabo::TRCArray<mabo::XMLDataNode> subs;
  for (mabo::XMLDataNode* c : order)
    if (left.erase(c)) subs.add(c);
  for (mabo::XMLDataNode* c : node->subs)
    if (left.count(c)) subs.add(c);
  node->subs.swap(subs);
}

namespace {

// The element's wrapper, held with the reference wrap gave.
mabo::RefBase<klObject> wrapped(mabo::XMLDataNode* node, Runtime* rt) {
  mabo::RefBase<klObject> w;
  w = klXMLNode::wrap(mabo::XMLNode(node), rt);
  w->release();
  return w;
}

}  // namespace

// The sort works on data nodes while the script comparator works on objects, so both nodes are
// wrapped (reusing existing wrappers) and the script's answer is returned unchanged.
int XMLInlCmp::operator()(mabo::XMLDataNode* a, mabo::XMLDataNode* b) {
  Runtime* rt = cmp.ip->runtime;
  mabo::RefBase<klObject> left = wrapped(a, rt);
  mabo::RefBase<klObject> right = wrapped(b, rt);
  return cmp(left.get(), right.get());
}

namespace {

// Valid only after acceptnative has accepted the receiver as a klXMLNode; argnode has the same
// rule for an argument.
mabo::XMLNode thisnode(Interpreter* ip, int argc) {
  return klXMLNode::getnode(static_cast<klXMLNode*>(ip->getthis(argc)));
}

mabo::XMLNode argnode(klObject* a) { return klXMLNode::getnode(static_cast<klXMLNode*>(a)); }

using nativeresult::result;
using nativeresult::truth;
using nativeresult::text;

bool nodeResult(Interpreter* ip, int argc, const mabo::XMLNode& n) {
  return result(ip, argc, klXMLNode::wrap(n, ip->runtime));
}

bool nothing(Interpreter* ip, int argc) { return result(ip, argc, makenull(ip->runtime)); }

// The natives taking one text and giving back an element.
template <mabo::XMLNode (*F)(mabo::XMLNode&, const mabo::string&)>
bool bytext(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klXMLNode, AnyArg>(ip, argc);
  if (!a) return false;
  mabo::XMLNode n = thisnode(ip, argc);
  return nodeResult(ip, argc, F(n, a[0]->tostring()));
}

mabo::XMLNode lookup(mabo::XMLNode& n, const mabo::string& name) { return n.getsubnode(name); }
mabo::XMLNode forced(mabo::XMLNode& n, const mabo::string& name) { return n.forcesub(name); }
mabo::XMLNode added(mabo::XMLNode& n, const mabo::string& name) { return n.add(name); }

// The natives taking one index and giving back the child there.
bool childat(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klXMLNode, AnyArg>(ip, argc);
  if (!a) return false;
  return nodeResult(ip, argc, thisnode(ip, argc).child(a[0]->toint()));
}

template <bool (*F)(const mabo::XMLNode&, const mabo::XMLNode&)>
bool compare(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klXMLNode, klXMLNode>(ip, argc);
  if (!a) return false;
  return truth(ip, argc, F(thisnode(ip, argc), argnode(a[0])));
}

// Identity of the element, not its content: a clone is different even though equalTo holds.
bool same(const mabo::XMLNode& x, const mabo::XMLNode& y) { return x.getnode() == y.getnode(); }
bool different(const mabo::XMLNode& x, const mabo::XMLNode& y) { return x.getnode() != y.getnode(); }
bool equal(const mabo::XMLNode& x, const mabo::XMLNode& y) { return x.equalto(y); }
bool weekequal(const mabo::XMLNode& x, const mabo::XMLNode& y) { return x.weekequalto(y); }

}  // namespace

namespace natives {

bool XMLNode_op_get_index_String(Interpreter* ip, int argc) {
  // A String index selects a child by name; an int index selects it by position.
  klObject** a = acceptnative<klXMLNode, klString>(ip, argc);
  if (!a) return false;
  return nodeResult(ip, argc, thisnode(ip, argc).getsubnode(a[0]->tostring()));
}

bool XMLNode_get_name(Interpreter* ip, int argc) {
  if (!acceptnative<klXMLNode>(ip, argc)) return false;
  return result(ip, argc, makestring(thisnode(ip, argc).getname(), ip->runtime));
}

bool XMLNode_set_name(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klXMLNode, AnyArg>(ip, argc);
  if (!a) return false;
  thisnode(ip, argc).setname(a[0]->tostring());
  return nothing(ip, argc);
}

bool XMLNode_get_text(Interpreter* ip, int argc) {
  if (!acceptnative<klXMLNode>(ip, argc)) return false;
  return result(ip, argc, makestring(thisnode(ip, argc).gettext(), ip->runtime));
}

bool XMLNode_set_text(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klXMLNode, AnyArg>(ip, argc);
  if (!a) return false;
  thisnode(ip, argc).settext(a[0]->tostring());
  return nothing(ip, argc);
}

bool XMLNode_op_get_index_int(Interpreter* ip, int argc) { return childat(ip, argc); }
bool XMLNode_getSub(Interpreter* ip, int argc) { return bytext<lookup>(ip, argc); }
bool XMLNode_at(Interpreter* ip, int argc) { return childat(ip, argc); }

bool XMLNode_add(Interpreter* ip, int argc) {
  if (!acceptnative<klXMLNode>(ip, argc)) return false;
  return nodeResult(ip, argc, thisnode(ip, argc).add());
}

bool XMLNode_add_name(Interpreter* ip, int argc) { return bytext<added>(ip, argc); }
bool XMLNode_forceSub(Interpreter* ip, int argc) { return bytext<forced>(ip, argc); }

bool XMLNode_insert(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klXMLNode, AnyArg>(ip, argc);
  if (!a) return false;
  // Returns the new child made at that position.
  return nodeResult(ip, argc, thisnode(ip, argc).insert(a[0]->toint()));
}

bool XMLNode_eraseAt(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klXMLNode, AnyArg>(ip, argc);
  if (!a) return false;
  thisnode(ip, argc).eraseat(a[0]->toint());
  return nothing(ip, argc);
}

bool XMLNode_eraseSub(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klXMLNode, AnyArg>(ip, argc);
  if (!a) return false;
  thisnode(ip, argc).erasesub(a[0]->tostring());
  return nothing(ip, argc);
}

// The copy is built before the element's own content goes, so the source
// may be the element itself, an ancestor or a descendant.
bool XMLNode_assign(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klXMLNode, klXMLNode>(ip, argc);
  if (!a) return false;
  mabo::XMLNode n = thisnode(ip, argc), other = argnode(a[0]);
  // Assigning an element to itself is skipped.
  if (n.getnode() != other.getnode()) n.assign(other);
  return nothing(ip, argc);
}

bool XMLNode_get_count(Interpreter* ip, int argc) {
  if (!acceptnative<klXMLNode>(ip, argc)) return false;
  return result(ip, argc, makenumber(thisnode(ip, argc).getcount(), ip->runtime));
}

}  // namespace natives

namespace {

// The reader does not know the file: its syntax errors get the name here,
// so the text names the file, line and column.
void loadfile(mabo::XMLNode& n, const mabo::string& filename) {
  try {
    // Only a missing file name is filled in, and throw rethrows the same caught object, so the
    // changed name goes with it.
    n.load(filename);
  } catch (mabo::XMLLoadError& e) {
    if (e.filename.isempty()) e.filename = filename;
    throw;
  }
}

// Reading or writing a file: its error (whose text names the file) becomes
// a script exception, which the script can catch, as a damaged or missing
// file is no fault of the program. False when op succeeded.
template <class F>
bool filefailed(Interpreter* ip, F op) {
  // The native then returns true without a result, leaving the error set by seterror for the
  // interpreter.
  try {
    op();
    return false;
  } catch (const mabo::MException& e) {
    ip->seterror(e.getmessage());
    return true;
  }
}

}  // namespace

namespace natives {

// A syntax error is a script exception like any other load error: the
// script never gets a half-read tree.
bool XMLNode_static_load(Interpreter* ip, int argc) {
  klObject** a = acceptnative<NoThis, AnyArg>(ip, argc);
  if (!a) return false;
  // The tree is wrapped only once it has loaded, so a failed load gives the script nothing.
  mabo::XMLNode n;
  mabo::string name = a[0]->tostring();
  if (filefailed(ip, [&] { loadfile(n, name); })) return true;
  return nodeResult(ip, argc, n);
}

bool XMLNode_op_get_elem(Interpreter* ip, int argc) { return bytext<lookup>(ip, argc); }

bool XMLNode_op_new(Interpreter* ip, int argc) {
  if (!acceptnative<NoThis>(ip, argc)) return false;
  return nodeResult(ip, argc, mabo::XMLNode());
}

bool XMLNode_save(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klXMLNode, AnyArg>(ip, argc);
  if (!a) return false;
  mabo::XMLNode n = thisnode(ip, argc);
  mabo::string name = a[0]->tostring();
  if (filefailed(ip, [&] { n.save(name); })) return true;
  return nothing(ip, argc);
}

bool XMLNode_clear(Interpreter* ip, int argc) {
  if (!acceptnative<klXMLNode>(ip, argc)) return false;
  thisnode(ip, argc).clear();
  return nothing(ip, argc);
}

bool XMLNode_load(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klXMLNode, AnyArg>(ip, argc);
  if (!a) return false;
  mabo::XMLNode n = thisnode(ip, argc);
  mabo::string name = a[0]->tostring();
  // Loads into this element in place, so other references to it see the new content.
  if (filefailed(ip, [&] { loadfile(n, name); })) return true;
  return nothing(ip, argc);
}

bool XMLNode_clearSubs(Interpreter* ip, int argc) {
  if (!acceptnative<klXMLNode>(ip, argc)) return false;
  thisnode(ip, argc).clearsubs();
  return nothing(ip, argc);
}

bool XMLNode_op_eq(Interpreter* ip, int argc) { return compare<same>(ip, argc); }
bool XMLNode_op_neq(Interpreter* ip, int argc) { return compare<different>(ip, argc); }
bool XMLNode_equalTo(Interpreter* ip, int argc) { return compare<equal>(ip, argc); }
bool XMLNode_weekEqualTo(Interpreter* ip, int argc) { return compare<weekequal>(ip, argc); }

bool XMLNode_isSub(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klXMLNode, AnyArg>(ip, argc);
  if (!a) return false;
  // True when findsub finds a child with that name, i.e. gives a position of 0 or more.
  return result(ip, argc, makebool(thisnode(ip, argc).findsub(a[0]->tostring()) >= 0, ip->runtime));
}

bool XMLNode_get_parent(Interpreter* ip, int argc) {
  if (!acceptnative<klXMLNode>(ip, argc)) return false;
  return nodeResult(ip, argc, thisnode(ip, argc).getparent());
}

bool XMLNode_remove(Interpreter* ip, int argc) {
  if (!acceptnative<klXMLNode>(ip, argc)) return false;
  // The element is found among its parent's children by identity and the first match is erased; an
  // element without a parent is left as it is.
  mabo::XMLNode n = thisnode(ip, argc), parent = n.getparent();
  if (!parent.isnull())
    for (int i = 0; i < parent.getcount(); ++i)
      if (parent.child(i).getnode() == n.getnode()) {
        parent.eraseat(i);
        break;
      }
  return nothing(ip, argc);
}

bool XMLNode_get_childs(Interpreter* ip, int argc) {
  if (!acceptnative<klXMLNode>(ip, argc)) return false;
  mabo::XMLNode n = thisnode(ip, argc);
  Runtime* rt = ip->runtime;
  // One wrapper per child, in child order; children that already had wrappers keep them.
  return result(ip, argc, makearray(rt, n.getcount(), [&](int i) { return klXMLNode::wrap(n.child(i), rt); }));
}

bool XMLNode_exchange(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klXMLNode, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  mabo::XMLNode n = thisnode(ip, argc);
  // Both indices are checked first: with 3 children, exchange(0, 3) gives false and changes
  // nothing.
  int i = a[0]->toint(), j = a[1]->toint(), count = n.getcount();
  bool ok = i >= 0 && i < count && j >= 0 && j < count;
  if (ok) n.getnode()->subs.exchange(i, j);
  return result(ip, argc, makebool(ok, ip->runtime));
}

bool XMLNode_clone(Interpreter* ip, int argc) {
  if (!acceptnative<klXMLNode>(ip, argc)) return false;
  mabo::XMLNode copy;
  // The copy goes into a fresh node, so the clone is a separate element that compares unequal with
  // op_eq.
  copy.assign(thisnode(ip, argc));
  return nodeResult(ip, argc, copy);
}

}  // namespace natives

// ---- attributes ----

namespace {

bool getvar(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klXMLNode, AnyArg>(ip, argc);
  if (!a) return false;
  // Attribute access by name: getVar, setVar and property syntax (node.k) all use these two
  // helpers.
  return text(ip, argc, thisnode(ip, argc).getvarstring(a[0]->tostring()));
}

bool setvar(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klXMLNode, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  // Both attribute name and value are stored as text.
  thisnode(ip, argc).setvar(a[0]->tostring(), a[1]->tostring());
  return nothing(ip, argc);
}

// The cast holds only after acceptnative<klVarList> has checked the argument; the list itself is
// passed, not a copy of it.
mabo::VarList& arglist(klObject* a) { return static_cast<klVarList*>(a)->getlist(); }

}  // namespace

namespace natives {

bool XMLNode_get_varCount(Interpreter* ip, int argc) {
  if (!acceptnative<klXMLNode>(ip, argc)) return false;
  return result(ip, argc, makenumber(thisnode(ip, argc).varcount(), ip->runtime));
}

// An index outside the attributes is the list's own index error.
bool XMLNode_varAt(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klXMLNode, AnyArg>(ip, argc);
  if (!a) return false;
  return text(ip, argc, thisnode(ip, argc).varvalue(a[0]->toint()));
}

bool XMLNode_varNameAt(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klXMLNode, AnyArg>(ip, argc);
  if (!a) return false;
  return text(ip, argc, thisnode(ip, argc).varname(a[0]->toint()));
}

bool XMLNode_getVar(Interpreter* ip, int argc) { return getvar(ip, argc); }
bool XMLNode_setVar(Interpreter* ip, int argc) { return setvar(ip, argc); }
bool XMLNode_op_get_prop(Interpreter* ip, int argc) { return getvar(ip, argc); }
bool XMLNode_op_set_prop(Interpreter* ip, int argc) { return setvar(ip, argc); }

bool XMLNode_saveVars(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klXMLNode, klVarList>(ip, argc);
  if (!a) return false;
  thisnode(ip, argc).savevars(arglist(a[0]));
  return nothing(ip, argc);
}

bool XMLNode_loadVars(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klXMLNode, klVarList>(ip, argc);
  if (!a) return false;
  thisnode(ip, argc).loadvars(arglist(a[0]));
  return nothing(ip, argc);
}

bool XMLNode_clearVars(Interpreter* ip, int argc) {
  if (!acceptnative<klXMLNode>(ip, argc)) return false;
  thisnode(ip, argc).clearvars();
  return nothing(ip, argc);
}

bool XMLNode_eraseVar(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klXMLNode, AnyArg>(ip, argc);
  if (!a) return false;
  thisnode(ip, argc).erasevar(a[0]->tostring());
  return nothing(ip, argc);
}

bool XMLNode_isVar(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klXMLNode, AnyArg>(ip, argc);
  if (!a) return false;
  return truth(ip, argc, thisnode(ip, argc).isvar(a[0]->tostring()));
}

bool XMLNode_get_varNames(Interpreter* ip, int argc) {
  if (!acceptnative<klXMLNode>(ip, argc)) return false;
  mabo::XMLNode n = thisnode(ip, argc);
  Runtime* rt = ip->runtime;
  // Attribute names in attribute order, one string each.
  return result(ip, argc, makearray(rt, n.varcount(), [&](int i) { return makestring(n.varname(i), rt); }));
}

}  // namespace natives

// ---- paths and index lists ----

namespace {

const mabo::XMLPath& argpath(klObject* a) { return static_cast<klXMLPath*>(a)->path; }

// Child k of each step in turn; a k outside the children is a script error
// and nothing has changed.
bool walk(Interpreter* ip, int argc) {
  // Each index picks a child of the element reached so far: [1, 0] takes child 1, then that
  // child's child 0.
  klObject** a = acceptnative<klXMLNode, klMultiIndex>(ip, argc);
  if (!a) return false;
  mabo::XMLNode n = thisnode(ip, argc);
  for (int32_t k : static_cast<klMultiIndex*>(a[0])->ints) {
    // Every step is checked before it is taken, so a bad index anywhere gives an error rather than
    // a partial result.
    if (k < 0 || k >= n.getcount()) {
      ip->seterror(mabo::string("Bad multiindex in XMLNode"));
      return true;
    }
    n = n.child(k);
  }
  return nodeResult(ip, argc, n);
}

}  // namespace

namespace natives {

bool XMLPath_op_new(Interpreter* ip, int argc) {
  klObject** a = acceptnative<NoThis, AnyArg>(ip, argc);
  if (!a) return false;
  return result(ip, argc, new klXMLPath(a[0]->tostring(), ip->runtime));
}

// Missing elements on the way are made; a path that climbs above the root
// gives null, whether or not further steps follow.
bool XMLNode_op_get_index_XMLPath(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klXMLNode, klXMLPath>(ip, argc);
  if (!a) return false;
  // forcepath creates missing steps, so this index can grow the tree; exists only tests, without
  // creating anything.
  return nodeResult(ip, argc, thisnode(ip, argc).forcepath(argpath(a[0])));
}

bool XMLNode_exists(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klXMLNode, klXMLPath>(ip, argc);
  if (!a) return false;
  return truth(ip, argc, thisnode(ip, argc).exists(argpath(a[0])));
}

bool XMLNode_op_get_index_MultiIndex(Interpreter* ip, int argc) { return walk(ip, argc); }
bool XMLNode_nodeAt(Interpreter* ip, int argc) { return walk(ip, argc); }

// ---- sorting ----

bool XMLNode_sort(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klXMLNode, klInlineMethod>(ip, argc);
  if (!a) return false;
  // The script's inline method is called through XMLInlCmp once per comparison, with wrapped
  // elements.
  sortchildren(thisnode(ip, argc), XMLInlCmp(a[0], ip));
  return nothing(ip, argc);
}

// ---- iteration ----

bool XMLNode_getIterator(Interpreter* ip, int argc) {
  if (!acceptnative<klXMLNode>(ip, argc)) return false;
  // The iterator holds the element rather than a snapshot, so children added or erased meanwhile
  // change what it yields.
  return result(ip, argc, new klXMLIterator(thisnode(ip, argc), ip->runtime));
}

bool XMLIterator_getValue(Interpreter* ip, int argc) {
  if (!acceptnative<klXMLIterator>(ip, argc)) return false;
  klXMLIterator* it = static_cast<klXMLIterator*>(ip->getthis(argc));
  // The child count is read on each call; a position past the end gives null.
  if (it->position < 0 || it->position >= it->xml.getcount()) return nothing(ip, argc);
  return nodeResult(ip, argc, it->xml.child(it->position));
}

bool XMLIterator_moveNext(Interpreter* ip, int argc) {
  if (!acceptnative<klXMLIterator>(ip, argc)) return false;
  // There is no bound check here; getValue does the checking.
  static_cast<klXMLIterator*>(ip->getthis(argc))->position++;
  return nothing(ip, argc);
}

}  // namespace natives

}  // namespace kelo
