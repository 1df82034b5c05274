// Script XML nodes: klXMLNode wraps one element of the XML data model. An
// element has at most one wrapper, found through its script-wrapper link
// (XMLDataNode::data), so the same element always comes back to scripts as
// the same object; klXMLNode::wrap and klXMLNode::getnode are how every
// native passes elements in and out. A wrapper holds its element only,
// never its parent or children.
//
// Beside it: klXMLPath carries a slash path (a/b/@x) into the natives that
// address elements by path, klXMLIterator walks an element's children, and
// sortchildren with XMLInlCmp orders them by a script comparator.
#pragma once

#include <cstdint>

#include "mabo/com/mstring.h"
#include "mabo/com/rcobject.h"
#include "mabo/com/sorting.h"
#include "mabo/com/xml.h"
#include "mabo/kelo/std/klsort.h"
#include "mabo/kelo/vm/klobj.h"

namespace kelo {

class klXMLNode : public klObject {
 public:
  // The element must have no wrapper yet (an assertion failure otherwise).
  klXMLNode(const mabo::XMLNode& node, Runtime* rt);
  ~klXMLNode() noexcept(false) override;

  // The name, "[name=value]" per attribute, "{name}" per child; unescaped.
  mabo::string tostring() override;
  const char* classname() const override;

  // With a new reference: null for an empty handle, the element's wrapper
  // when it has one, else a new wrapper.
  static klObject* wrap(const mabo::XMLNode& node, Runtime* rt);
  // A handle on the wrapper's element.
  static mabo::XMLNode getnode(const klXMLNode* wrapper) { return wrapper->xml; }

  mabo::XMLNode xml;
};

// A path as scripts hand it to XMLNode natives; immutable, with no text of
// its own (tostring is empty).
class klXMLPath : public klObject {
 public:
  klXMLPath(const mabo::string& text, Runtime* rt, const char* interfacename = "XMLPath.instance");
  const char* classname() const override;

  const mabo::XMLPath path;
};

// Walks the children of an element it keeps alive; the child count is read
// afresh at every step, so children added while walking are visited.
class klXMLIterator : public klObject {
 public:
  klXMLIterator(const mabo::XMLNode& node, Runtime* rt, const char* interfacename = "XMLIterator.instance");
  const char* classname() const override;

  mabo::XMLNode xml;
  int32_t position;
};

// The comparison of XMLNode.sort: the two children's wrappers go to the
// comparator as InlCmp hands it two Array items ("left" and "right" of a
// Store); the result's integer value decides (no result counts as 0).
struct XMLInlCmp {
  XMLInlCmp(klObject* comparator, Interpreter* ip) : cmp(comparator, ip) {}
  int operator()(mabo::XMLDataNode* a, mabo::XMLDataNode* b);

  InlCmp cmp;
};

// Puts the children in the order given: those no longer children of node
// are left out, and children node gained meanwhile follow in their order.
void reorderchildren(mabo::XMLDataNode* node, const mabo::TRCArray<mabo::XMLDataNode>& order);

// Sorts node's children ascending by cmp(a, b) (negative: a first; not
// stable) on a private copy of the child references, put in place only when
// the sort completes: a comparison that throws leaves the children as they
// were, and one that adds or removes children loses or doubles none.
template <class Cmp>
void sortchildren(const mabo::XMLNode& node, Cmp&& cmp) {
  mabo::XMLDataNode* n = node.getnode();
  if (!n || n->subcount() < 2) return;
  mabo::TRCArray<mabo::XMLDataNode> order;
  order._add(n->subs, 0, n->subcount());
  mabo::heapsort(order.begin(), order.count(),
                 [&cmp](mabo::XMLDataNode* a, mabo::XMLDataNode* b) { return cmp(a, b); });
  reorderchildren(n, order);
}

}  // namespace kelo
