// The default host: XML nodes as "xml" items (children, attributes by name)
// and "xmlvars" items (an element's attribute list).
#include "templates/ssmodule.h"

#include "mabo/com/utils.h"
#include "mabo/com/xml.h"

namespace ss {

using mabo::XMLDataNode;
using mabo::XMLNode;

namespace {

const char XML[] = "xml";
const char XMLVARS[] = "xmlvars";

XMLNode nodeof(ObjectRef ref) { return XMLNode(static_cast<XMLDataNode*>(ref.object)); }

// The index test looks at the first character of the argument only.
bool isindex(const string& arg) { return arg[0] >= '0' && arg[0] <= '9'; }

}  // namespace

ObjectRef makexmlitem(const XMLNode& node) {
  XMLDataNode* d = node.getdata();
  if (d) d->addref();
  return ObjectRef{d, XML};
}

ObjectRef makexmlvarsitem(const XMLNode& node) {
  XMLDataNode* d = node.getdata();
  if (d) d->addref();
  return ObjectRef{d, XMLVARS};
}

// Only "xml" and "xmlvars" references hold a node: any other kind (a script
// object) gives the empty text without being looked into.
string Library::callitem(ObjectRef ref, const char* method, const Strings& args, Module& module) {
  if (ref.isnull() || !(ref.istype(XML) || ref.istype(XMLVARS))) return string("");
  XMLNode node = nodeof(ref);
  if (ref.istype(XML) && mabo::strequal(method, "getindex")) {
    if (args.count() == 0) return string("");
    const string& a = args.items[0];
    return module.adoptitem(makexmlitem(isindex(a) ? node[mabo::strtoint(a.cstr())] : node[a]));
  }
  if (ref.istype(XML) && mabo::strequal(method, "find")) {
    if (args.count() != 2) return string("");
    for (int i = 0; i < node.getcount(); ++i) {
      XMLNode child = node[i];
      if (child.var(args.items[0]) == args.items[1]) return module.adoptitem(makexmlitem(child));
    }
    return string("");
  }
  if (ref.istype(XMLVARS) && mabo::strequal(method, "getindex")) {
    if (args.count() == 0) return string("");
    const string& a = args.items[0];
    return isindex(a) ? node.varvalue(mabo::strtoint(a.cstr())) : node.var(a);
  }
  return string("");
}

string Library::getitemprop(ObjectRef ref, const char* name, Module& module) {
  if (ref.isnull() || !(ref.istype(XML) || ref.istype(XMLVARS))) return string("");
  XMLNode node = nodeof(ref);
  if (ref.istype(XML)) {
    if (mabo::strequal(name, "count")) return mabo::inttostr(node.getcount());
    if (mabo::strequal(name, "vars")) return module.adoptitem(makexmlvarsitem(node));
    if (mabo::strequal(name, "name")) return node.getname();
    if (mabo::strequal(name, "text")) return node.gettext();
    // One '$' comes off: "$text" reads the attribute called text.
    return node.var(string(name[0] == '$' ? name + 1 : name));
  }
  if (ref.istype(XMLVARS) && mabo::strequal(name, "count")) return mabo::inttostr(node.varcount());
  return string("");
}

string Library::callfunction(const char* name, const Strings& args, Module& module) {
  if (mabo::strequal(name, "trim") && args.count() == 1) return args.items[0].trim();
  return string("");
}

string Library::getvar(const char* name, Module& module) { return string(""); }

void Library::listitems(ObjectRef ref, Strings& list, Module& module) {
  if (ref.isnull() || !ref.istype(XML)) return;
  XMLNode node = nodeof(ref);
  for (int i = 0; i < node.getcount(); ++i) list.add(module.adoptitem(makexmlitem(node[i])));
}

void Library::releaseitem(ObjectRef ref) {
  if (ref.object && (ref.istype(XML) || ref.istype(XMLVARS))) static_cast<XMLDataNode*>(ref.object)->release();
}

// The XML references already hold their nodes (makexmlitem).
void Library::addrefitem(ObjectRef ref) {}

}  // namespace ss
