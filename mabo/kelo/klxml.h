// Script XML nodes: klXMLNode wraps one element of the XML data model. An
// element has at most one wrapper, found through its script-wrapper link
// (XMLDataNode::data), so the same element always comes back to scripts as
// the same object; klXMLNode::wrap and klXMLNode::getnode are how every
// native passes elements in and out. A wrapper holds its element only,
// never its parent or children.
#pragma once

#include "mabo/com/mstring.h"
#include "mabo/com/xml.h"
#include "mabo/kelo/klobj.h"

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

}  // namespace kelo
