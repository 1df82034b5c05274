/*
 * Resolves the reserved-prefix texts of the template language at run time: variables through the
 * scope and global lists, members through the host or the record reader, and calls through
 * built-in text methods, the subs and then the host. Host objects become "#[obj]INDEX:SERIAL"
 * texts through registeritem, where itemindex maps each object pointer to its entries so a lookup
 * need not scan the list. getitem turns such a text back into a reference only while its serial
 * still matches. Sub calls go through runsub, which counts nesting in one static depth shared by
 * all modules. The destructor runs clearitems, so a host that is set must still be alive then.
 */
#include "templates/ssmodule.h"

#include <cstring>

#include "mabo/com/msystem.h"
#include "mabo/com/sfile.h"
#include "mabo/com/strlist.h"
#include "mabo/com/strms.h"
#include "mabo/com/utils.h"
#include "templates/structstr.h"

namespace ss {

using mabo::VarList;

namespace {

const char REF[] = "#[ref]";
const char FLD[] = "#[fld]";
const char OBJ[] = "#[obj]";
const char RECORD[] = "#[Record]";
const int PREFIX = 6;  // length of "#[ref]", "#[fld]" and "#[obj]"

// Counts one sub call for as long as it runs.
class DepthGuard {
 public:
  explicit DepthGuard(int& adepth) : depth(adepth) { ++depth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
  ~DepthGuard() { --depth; }

 private:
  int& depth;
};

}  // namespace

bool ObjectRef::istype(const char* name) const { return type && mabo::strequal(type, name); }

bool operator==(const ObjectRef& a, const ObjectRef& b) {
  if (a.object != b.object) return false;
  // A null type equals only another null type, so one object under two kinds makes two distinct
  // items.
  if (!a.type || !b.type) return a.type == b.type;
  return mabo::strequal(a.type, b.type);
}

void SubDef::setname(const char* text) {
  int i = 0;
  // At most MAXNAME characters are copied, and name has MAXNAME+1 bytes, so the terminator always
  // fits; a null text gives the empty name.
  for (; text && text[i] && i < MAXNAME; ++i) name[i] = text[i];
  name[i] = 0;
}

// A null text matches only the empty name.
bool SubDef::isnamed(const char* text) const { return std::strcmp(name, text ? text : "") == 0; }

SubDef* findsubdef(const mabo::TRCArray<SubDef>& subs, const char* name) {
  for (SubDef* s : subs)
    if (s->isnamed(name)) return s;
  return nullptr;
}

int Module::subdepth = 0;

// scope starts as the globals list, so outside a sub a plain name and its '$' form reach the same
// variable.
Module::Module() : globals(new VarList), scope(nullptr), host(nullptr), nextserial(FIRSTSERIAL) { scope = globals; }

Module::~Module() { clearitems(); }

// ---- variables ----

string Module::getvar(const string& name) {
  // "$x" reads global x directly and never falls back to the host.
  if (name.beginswith("$")) return globals->get(string(name.cstr() + 1));
  if (const mabo::VarRecord* r = scope->find(name)) return r->value;
  if (host) return host->getvar(name.cstr(), *this);
  return string("");
}

void Module::setvar(const string& name, const string& value) {
  if (name.beginswith("$"))
    globals->set(string(name.cstr() + 1), value);
  else
    scope->set(name, value);
}

void Module::assign(const string& target, const string& value) {
  if (target.beginswith(REF)) setvar(string(target.cstr() + PREFIX), value);
}

string Module::deref(const string& value) {
  // For example, "#[ref]count" yields getvar("count").
  if (value.beginswith(REF)) return getvar(string(value.cstr() + PREFIX));
  FldDef f = fielddef(value);
  if (f.valid) return getprop(f.value, f.name);
  return value;
}

FldDef Module::fielddef(const string& text) {
  FldDef f{string(""), string(""), 0};
  if (!text.beginswith(FLD)) return f;
  f.valid = 1;
  // The first '.' splits, so a member name cannot contain one. "#[fld]name.#[obj]0:4163338" gives
  // name "name" (length 10-6) and that object text as value. Without a dot the result is valid
  // with both parts empty.
  int dot = text.find(".");
  if (dot < 0) return f;
  f.name = string(text, PREFIX, dot - PREFIX);
  f.value = string(text.cstr() + dot + 1);
  return f;
}

string Module::getprop(const string& value, const string& name) {
  // Without a host, an object item has no members.
  if (value.beginswith(OBJ)) return host ? host->getitemprop(getitem(value), name.cstr(), *this) : string("");
  if (value.beginswith(RECORD)) return mabo::recordfield(value, name);
  return string("");
}

// ---- methods and functions ----

string Module::callmethod(const string& value, const char* method, const Strings& args) {
  if (value.beginswith(OBJ)) return host ? host->callitem(getitem(value), method, args, *this) : string("");
  // "set" returns a new record text and leaves the original value unchanged.
  if (value.beginswith(RECORD) && mabo::strequal(method, "set") && args.count() == 2)
    return mabo::setrecordfield(value, args.items[0], args.items[1]);
  return textmethod(value, method, args);
}

string Module::textmethod(const string& value, const char* method, const Strings& args) {
  int n = args.count();
  if (mabo::strequal(method, "replace") && n == 2) {
    string r(value);
    r.replaceall(args.items[0].cstr(), args.items[1].cstr());
    return r;
  }
  if (mabo::strequal(method, "trim") && n == 0) return value.trim();
  if (mabo::strequal(method, "filename") && n == 0)
    return mabo::sFile(value).getfile().withext("").getpath();
  if (mabo::strequal(method, "lines") && n <= 1) {
    // An empty argument gives the NUL separator, which never splits.
    char separator = n ? args.items[0][0] : '\n';
    Strings items;
    for (mabo::lineiter it(value, separator); it.valid; it.next()) items.add(string(it.get()));
    return mabo::makearray(items);
  }
  if (mabo::strequal(method, "xmlencode") && n == 0) return mabo::xmlescape(value);
  if (mabo::strequal(method, "htmlencode") && n == 0) return mabo::xmlescapenoapos(value);
  return string("");
}

string Module::call(const string& callee, const Strings& args) {
  FldDef f = fielddef(callee);
  if (f.valid) return callmethod(f.value, f.name.cstr(), args);
  if (callee.beginswith(REF)) return callfunction(string(callee.cstr() + PREFIX), args);
  return string("");
}

string Module::callfunction(const string& name, const Strings& args) {
  if (name == "alert") {
    mabo::MEMSTROUT out;
    for (const string& a : args) out.putstring(a).putchar('\n');
    if (mabo::MSystem::systemobject) mabo::MSystem::systemobject->showinfo(out.getstring());
    return string("");
  }
  if (name == "record") {
    VarList fields;
    // Arguments are read as name/value pairs; an odd last one is dropped, so record("a","1","b")
    // sets only a.
    for (int i = 0; 2 * i + 1 < args.count(); ++i) fields.set(args.items[2 * i], args.items[2 * i + 1]);
    return mabo::makerecord(fields);
  }
  // A sub hides a host function of the same name, but "alert" and "record" are matched before any
  // sub.
  if (SubDef* sub = findsubdef(subs, name.cstr())) return runsub(sub, args);
  if (host) return host->callfunction(name.cstr(), args, *this);
  return string("");
}

string Module::callsub(const string& name, const Strings& args) {
  SubDef* sub = findsubdef(subs, name.cstr());
  return sub ? runsub(sub, args) : string("");
}

string Module::runsub(SubDef* sub, const Strings& args) {
  // The check comes before the guard's increment, so 200 nested subs run and the 201st throws.
  if (subdepth >= MAXSUBDEPTH) throw mabo::MError("Sub calls nested too deep");
  DepthGuard guard(subdepth);
  // A counted reference keeps the sub alive while its body runs.
  mabo::RefTo<SubDef> hold(sub);
  return sub->call(args);
}

void Module::define(SubDef* sub) {
  // A sub's registered flag is set by the first module that takes it, so no other module can
  // register it as well.
  if (!sub || sub->registered || findsubdef(subs, sub->name)) return;
  subs.add(sub);
  sub->registered = 1;
}

// ---- object items ----

int Module::finditem(ObjectRef ref) const {
  // One pointer can be stored under several types, so each candidate is compared with its type
  // too.
  auto range = itemindex.equal_range(ref.object);
  for (auto it = range.first; it != range.second; ++it) {
    const ssObjectItem& item = items.items[it->second];
    if (ObjectRef{item.object, item.type} == ref) return it->second;
  }
  return -1;
}

int Module::registeritem(ObjectRef ref, bool& fresh) {
  int i = finditem(ref);
  fresh = i < 0;
  if (fresh) {
    // The first item gets serial FIRSTSERIAL and index 0, and its text becomes "#[obj]0:4163338".
    items.add(ssObjectItem{ref.object, ref.type, nextserial});
    ++nextserial;
    i = items.count() - 1;
    itemindex.emplace(ref.object, i);
  }
  return i;
}

string Module::itemtext(int index) const {
  // "#[obj]%d:%d" without the formatter: every element a loop yields is
  // written here.
  char b[32];
  // The buffer is filled right to left: serial, ':', index, then the prefix. That needs at most
  // 6+11+1+11+1 = 30 of its 32 bytes.
  char* p = b + sizeof b;
  *--p = 0;
  auto digits = [&p](int v) {
    // Negating in unsigned arithmetic keeps INT_MIN from overflowing.
    unsigned u = v < 0 ? 0u - unsigned(v) : unsigned(v);
    do {
      *--p = char('0' + u % 10);
      u /= 10;
    } while (u);
    if (v < 0) *--p = '-';
  };
  digits(int(items.items[index].serial));
  *--p = ':';
  digits(index);
  p -= PREFIX;
  std::memcpy(p, OBJ, PREFIX);
  return string(p);
}

string Module::additem(ObjectRef ref) {
  bool fresh;
  int i = registeritem(ref, fresh);
  // Only a new item takes a host reference, so the single release in clearitems balances it
  // however often the object is added.
  if (fresh && host) host->addrefitem(ref);
  return itemtext(i);
}

string Module::adoptitem(ObjectRef ref) {
  bool fresh;
  int i = registeritem(ref, fresh);
  if (!fresh && host) host->releaseitem(ref);
  return itemtext(i);
}

ObjectRef Module::getitem(const string& text) const {
  ObjectRef none{nullptr, nullptr};
  if (!text.beginswith(OBJ)) return none;
  gram::TextCursor c(text.cstr() + PREFIX);
  int index = c.readuint();
  if (*c == ':') ++c.cur;
  int serial = c.readuint();
  // A text from before clearitems reuses a low index but carries an older serial, so it yields the
  // null reference rather than a newer object.
  if (index < 0 || index >= items.count() || items.items[index].serial != serial) return none;
  return ObjectRef{items.items[index].object, items.items[index].type};
}

void Module::clearitems() {
  if (host)
    for (int i = 0; i < items.count(); ++i) host->releaseitem(ObjectRef{items.items[i].object, items.items[i].type});
  items.clear();
  itemindex.clear();
}

void Module::elements(const string& value, Strings& list) {
  if (value.beginswith(OBJ)) {
    if (host) host->listitems(getitem(value), list, *this);
  } else if (mabo::isarray(value)) {
    // splitarray clears the list first and raises SAERROR on a malformed header.
    mabo::splitarray(value, list);
  }
}

}  // namespace ss
