// The run-time module of the template language and its host hook.
//
// Every value of the language is a text; a few reserved prefixes make a text
// stand for something else, and the module resolves them:
//   "#[ref]" NAME             the variable NAME (a leading '$' names a global)
//   "#[fld]" NAME "." VALUE   member NAME of VALUE (the first '.' splits)
//   "#[obj]" INDEX ":" SERIAL entry INDEX of the module's item list
//   "#[Record]", "#[Array]"   structured strings (templates/structstr.h)
// Host objects (XML nodes, script objects) are reached only through the
// module's Library, whose seven operations the host overrides; the default
// bodies serve XML nodes. Nothing here reports a missing variable, member,
// method or function: the result is the empty text.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "mabo/com/arrays.h"
#include "mabo/com/gram.h"
#include "mabo/com/mstring.h"
#include "mabo/com/rcobject.h"
#include "mabo/com/varlist.h"
#include "mabo/com/xml.h"

namespace ss {

using mabo::string;
using mabo::Strings;

class Module;

// A host object as the module sees it: an untyped pointer and the constant
// text of its kind ("xml", "xmlvars", "klo"). The null reference has both null.
struct ObjectRef {
  void* object;
  const char* type;

  bool isnull() const { return object == nullptr; }
  bool istype(const char* name) const;
};
bool operator==(const ObjectRef& a, const ObjectRef& b);

struct ssObjectItem {
  void* object;
  const char* type;  // the pointer is kept, the text is not copied
  int32_t serial;
};

// A member reference taken apart.
struct FldDef {
  string value;
  string name;
  int32_t valid;
};

// A named sub of either language: counted, and registered at most once in
// one module.
class SubDef : public mabo::RCObject {
 public:
  static constexpr int MAXNAME = 255;

  SubDef() { name[0] = 0; }
  ~SubDef() override = default;
  virtual string call(const Strings& args) = 0;

  // Keeps the first 255 characters.
  void setname(const char* text);
  bool isnamed(const char* text) const;

  char name[MAXNAME + 1];
  uint8_t registered = 0;
};

SubDef* findsubdef(const mabo::TRCArray<SubDef>& subs, const char* name);

// The host hook. The default bodies serve "xml" and "xmlvars" references.
class Library {
 public:
  Library() = default;
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  virtual string callitem(ObjectRef ref, const char* method, const Strings& args, Module& module);
  virtual string getitemprop(ObjectRef ref, const char* name, Module& module);
  virtual string callfunction(const char* name, const Strings& args, Module& module);
  virtual string getvar(const char* name, Module& module);
  virtual void listitems(ObjectRef ref, Strings& list, Module& module);
  virtual void releaseitem(ObjectRef ref);
  virtual void addrefitem(ObjectRef ref);
  virtual ~Library() = default;
};

// An "xml" or "xmlvars" reference on the node; each takes one reference on
// its data node, which the item keeps (Module::adoptitem).
ObjectRef makexmlitem(const mabo::XMLNode& node);
ObjectRef makexmlvarsitem(const mabo::XMLNode& node);

class Module {
 public:
  static constexpr int32_t FIRSTSERIAL = 4163338;
  // Subs running inside one another, counted across every module: deeper
  // nesting would exhaust the native stack.
  static constexpr int MAXSUBDEPTH = 200;

  Module();
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;
  ~Module();

  // Variables: '$' names are globals (never asked of the host); other names
  // live in the scope list, then the host, then "".
  string getvar(const string& name);
  void setvar(const string& name, const string& value);
  // Only "#[ref]" targets are assigned; anything else is ignored.
  void assign(const string& target, const string& value);
  string deref(const string& value);
  static FldDef fielddef(const string& text);
  string getprop(const string& value, const string& name);
  string callmethod(const string& value, const char* method, const Strings& args);

  // callee as the compiler pushed it: a member calls a method, "#[ref]" a
  // function.
  string call(const string& callee, const Strings& args);
  // "alert", "record", the subs, then the host.
  string callfunction(const string& name, const Strings& args);
  // The subs only.
  string callsub(const string& name, const Strings& args);
  // The first sub of a name stays; a later one is left unregistered.
  void define(SubDef* sub);

  // "#[obj]%d:%d"; one object of one type gives the same text each time. A
  // new item is add-ref'ed through the host.
  string additem(ObjectRef ref);
  // For a reference that already holds its object (makexmlitem): a new item
  // keeps that hold (no addrefitem); when the item exists, the surplus hold
  // goes back through the host's releaseitem at once.
  string adoptitem(ObjectRef ref);
  // The index of the item, -1 when it is not registered.
  int finditem(ObjectRef ref) const;
  // The null reference unless index and serial match an entry.
  ObjectRef getitem(const string& text) const;
  // Releases every item through the host, in index order; the serial goes on.
  void clearitems();

  // Appends the element texts of an object item; replaces the list by the
  // elements of an array text; nothing for anything else.
  void elements(const string& value, Strings& list);

  mabo::VarList& getglobals() { return *globals; }

  // Changed only through the item operations, which keep itemindex.
  mabo::TCntVec<ssObjectItem> items;
  mabo::RefBase<mabo::VarList> globals;
  mabo::VarList* scope;
  Library* host;
  int32_t nextserial;
  mabo::TRCArray<SubDef> subs;

 private:
  // The index of the item, registered when new (fresh is then set).
  int registeritem(ObjectRef ref, bool& fresh);
  string itemtext(int index) const;
  string textmethod(const string& value, const char* method, const Strings& args);
  string runsub(SubDef* sub, const Strings& args);

  static int subdepth;
  // Item indexes by object: a for-each registers every element it yields, so
  // a search of the whole list each time would make long loops quadratic.
  std::unordered_multimap<const void*, int32_t> itemindex;
};

// A reading position in a template or statement text, with the module the
// text is read for.
struct ModuleCursor : gram::TextCursor {
  ModuleCursor(const char* text, Module* amodule) : gram::TextCursor(text), module(amodule) {}

  Module* module;
};

// Makes a list the module's scope for its lifetime (a sub call's locals) and
// puts the previous one back, also when an exception leaves the call.
class DefLocals {
 public:
  DefLocals(mabo::VarList& list, Module* amodule) : previous(amodule->scope), module(amodule) {
    module->scope = &list;
  }
  DefLocals(const DefLocals&) = delete;
  DefLocals& operator=(const DefLocals&) = delete;
  ~DefLocals() { module->scope = previous; }

 private:
  mabo::VarList* previous;
  Module* module;
};

}  // namespace ss
