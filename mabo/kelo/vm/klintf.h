// Interfaces and methods: an Interface is the runtime's record of one script
// class or module: its method table, the interfaces it includes and
// requires, its instance creator and the initialisation procedures run on
// every object it makes. A Method answers whether it takes a call and runs
// it: a NativeMethod through a handler bound by name when its line is read,
// an InternalMethod by entering its compiled code in the interpreter.
//
// Calling a method by name asks every method of that name in table order;
// the first to accept wins. Linking appends the methods of the included
// interfaces behind the own ones, each name only once, so own methods hide
// included ones and earlier includes hide later ones.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "mabo/com/arrays.h"
#include "mabo/com/gram.h"
#include "mabo/com/mstring.h"
#include "mabo/com/rcobject.h"
#include "mabo/com/strlist.h"
#include "mabo/kelo/vm/klint.h"

namespace kelo {

class Code;
class Interpreter;
class Runtime;
class klObject;

// Names are short: compared in place, without a library call. Null reads as "".
inline bool sametext(const char* a, const char* b) {
  if (!a) a = "";
  if (!b) b = "";
  while (*a && *a == *b) ++a, ++b;
  return *a == *b;
}

class Method : public mabo::RCObject {
 public:
  explicit Method(Runtime* rt);
  // Keeps at most 255 characters.
  void setname(const char* text);
  // False when the method does not take the call (argument count or
  // types), so that the next method of the name may try.
  virtual bool call(klObject* obj, Interpreter* ip, int argc) = 0;

  char name[256];
  const char* nameptr;  // the name, as a call frame shows it
  Runtime* runtime;
};

class NativeMethod : public Method {
 public:
  explicit NativeMethod(Runtime* rt) : Method(rt), handler(nullptr) {}
  // After "native" and the spaces: the method name, then the registered
  // handler name as the rest of the line, bound here once.
  void load(gram::TextCursor& c);
  // The handler's answer; it finds the object on the interpreter's stack.
  bool call(klObject* obj, Interpreter* ip, int argc) override;

  NativeHandler handler;
};

class InternalMethod : public Method {
 public:
  explicit InternalMethod(Runtime* rt);
  ~InternalMethod() override;
  // After "sub" and the spaces: the name, the minimum and optionally the
  // maximum argument count, then the code block on the next line.
  void load(gram::TextCursor& c);
  // Outside min..max false, touching nothing; otherwise enters the code
  // (it runs when the interpreter's loop goes on).
  bool call(klObject* obj, Interpreter* ip, int argc) override;
  // For a field's getter or setter (fieldname set): when "this" is a plain
  // klInstance holding the field and a frame could be entered, does at once
  // what the code would do. False, touching nothing, otherwise: then the
  // code runs, with its own errors and call stack.
  bool callfield(Interpreter* ip, int argc);

  Code* code;
  int32_t mincount;
  int32_t maxcount;
  // The compiler's whole code of a readonly or readwrite field's getter
  // ("pushthis; getprop X; doret 1") or setter ("pushparam 0; pushthis;
  // setprop X; pop; doret 1"): X, else null.
  const char* fieldname;
  bool setter;

 private:
  void findfield();
};

class Interface;

struct InitProcDef {
  char name[256];
  int32_t priority;
  Interface* intf;
};

class InstanceCreator : public mabo::RCObject {
 public:
  // A new object of the named interface carrying one reference.
  virtual klObject* create(Runtime* rt, const char* interfacename) = 0;
  // The same for an interface already found; by its name unless a creator
  // can spare the search.
  virtual klObject* createfor(Runtime* rt, Interface* intf);
};

class StdInstanceCreator : public InstanceCreator {
 public:
  klObject* create(Runtime* rt, const char* interfacename) override;
  klObject* createfor(Runtime* rt, Interface* intf) override;
};

// What a call instruction keeps of its last lookup: for that interface,
// while its table has that count, the name's methods are at those positions.
// Keyed by the instruction's address and name; the generation changes
// whenever compiled code or an interface is deleted, so a record never
// outlives either.
struct CallSiteCache {
  const Instruction* site = nullptr;
  const char* name = nullptr;
  const Interface* intf = nullptr;
  int count = 0;
  uint32_t generation = 0;
  const std::vector<int32_t>* positions = nullptr;
  int numberop = 0;  // the first method is this built-in operator of numbers (NumberOperators)
  InternalMethod* field = nullptr;  // the first method is this field's getter or setter
};

// The built-in binary operators of numbers, which the standard classes
// define: a call site whose first method is one of them runs it at once when
// both operands are plain numbers. The standard classes install them with
// their natives; until then every site takes the general way. A numeric
// result may go into the interpreter's resultinto instead of a new number:
// the call instruction sets it only when the variable about to take the
// result is its one holder, so no script can tell the difference.
enum { NORESULT, NUMBERRESULT, TRUTHRESULT };
enum NumberOperator { NOOPERATOR, OPADD, OPSUB, OPMUL, OPDIV, OPMOD, OPEQ, OPNEQ, OPLT, OPGT, OPLE, OPGE };
struct NumberOperators {
  int (*classify)(NativeHandler handler) = nullptr;  // the NumberOperator, or 0 for any other handler
  bool (*call)(int op, Interpreter* ip) = nullptr;   // false: not two plain numbers, nothing changed
};
void setnumberoperators(const NumberOperators& ops);

// The remainder of the truncated division of the rounded values; NORESULT
// when either divisor is 0.
int numberremainder(double l, double r, double* out);

// l (op) r without a stack: NUMBERRESULT, or TRUTHRESULT with 0 or 1 in out,
// or NORESULT where the native raises (division by zero) or op is none.
// Inline: the run loop evaluates the common operators at their site.
inline int evaluatenumbers(int op, double l, double r, double* out) {
  switch (op) {
    case OPADD: *out = l + r; return NUMBERRESULT;
    case OPSUB: *out = l - r; return NUMBERRESULT;
    case OPMUL: *out = l * r; return NUMBERRESULT;
    case OPDIV:
      if (r == 0) return NORESULT;
      *out = l / r;
      return NUMBERRESULT;
    case OPMOD: return numberremainder(l, r, out);
    case OPEQ: *out = l == r; return TRUTHRESULT;
    case OPNEQ: *out = l != r; return TRUTHRESULT;
    case OPLT: *out = l < r; return TRUTHRESULT;
    case OPGT: *out = l > r; return TRUTHRESULT;
    case OPLE: *out = l <= r; return TRUTHRESULT;
    case OPGE: *out = l >= r; return TRUTHRESULT;
    default: return NORESULT;
  }
}

class Interface {
 public:
  explicit Interface(Runtime* rt);
  ~Interface();
  Interface(const Interface&) = delete;
  Interface& operator=(const Interface&) = delete;

  // Keeps at most 255 characters.
  void setname(const char* text);
  // The first method of the table with that name, or null.
  Method* findmethod(const char* methodname) const;
  bool hasmethod(const char* methodname) const { return findmethod(methodname) != nullptr; }
  // The same answer through the name index: a lookup, not a scan of the table.
  bool respondsto(const char* methodname) { return positions(methodname) != nullptr; }

  // Reads a section body: header lines, "begin", methods, "end". A second
  // load of the same interface raises MError.
  void load(gram::TextCursor& c);
  // Resolves the include names and appends the included methods.
  void link();
  // This interface is other, or one of its includes derives from it.
  bool derivesfrom(const Interface* other) const;
  // Every include name names an interface of the list.
  bool includesin(const mabo::TCntVec<Interface*>& list) const;
  // The name is one of the require names ("requires" is a C++ keyword).
  bool requiresname(const char* n) const { return requirenames.find(n) >= 0; }
  // True when this call gave the interface a creator.
  bool resolvecreator();
  bool hascreator() const { return creator.get() != nullptr; }
  // A new object (one reference for the caller) with its initialisation
  // procedures queued in the runtime.
  klObject* createinstance();
  // Offers the call to each method of the name in table order; "this" is
  // the interpreter's top value.
  bool callmethod(const char* methodname, Interpreter* ip, int argc);
  // The same for the call instruction at site, whose record spares the name
  // lookup when it matches and is renewed when not.
  bool callmethod(const char* methodname, Interpreter* ip, int argc, const Instruction* site, CallSiteCache& cache);

  // The built-in operator of numbers (NumberOperators) that a call of the
  // name would offer first, or 0.
  int numberoperator(const char* methodname);
  // For a call site that keeps its own record: the positions of the name's
  // methods in table order (null when there are none), valid while the
  // table has its count and the generation is the same.
  const std::vector<int32_t>* methodpositions(const char* methodname) { return positions(methodname); }
  // The method a call site may enter at once: the first of the positions,
  // unless the general call has a faster way for it (a built-in operator of
  // numbers, a field's getter or setter) or there is none.
  Method* directcallee(const std::vector<int32_t>* at);
  // The call offered to the methods from at[from] on, the earlier ones
  // having refused while the table had count methods.
  bool callpositions(const std::vector<int32_t>* at, size_t from, int count, const char* methodname, Interpreter* ip,
                     int argc);

  // Changes when compiled code or an interface is deleted, and when an
  // interface is made.
  static inline uint32_t generation = 0;

  char name[256];
  Runtime* runtime;
  mabo::TRCArray<Method> methods;  // own methods, then the included ones
  bool linked;
  bool autocreate;
  bool loaded;
  mabo::RefTo<InstanceCreator> creator;
  mabo::TCntVec<InitProcDef> initprocs;
  mabo::STRLIST includenames;
  mabo::STRLIST requirenames;
  mabo::TCntVec<Interface*> included;  // filled by link
  mabo::string creatoras;

 private:
  void readheader(gram::TextCursor& c, mabo::Strings& initprocvalues);
  void readmethods(gram::TextCursor& c);
  // The positions of the methods of a name, in table order: a call finds
  // them by one hash lookup instead of comparing every name of the table.
  // Tables only grow; the index is rebuilt when the count has changed.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  typedef std::unordered_map<std::string, std::vector<int32_t>, NameHash, std::equal_to<>> MethodIndex;
  // Before the index, a few names by their address: a call site passes the
  // same text every time. A hit is confirmed by comparing the texts.
  struct Recent {
    const char* name = nullptr;
    const std::vector<int32_t>* positions = nullptr;
  };
  const std::vector<int32_t>* positions(const char* methodname);
  bool callpositions(const std::vector<int32_t>* at, const char* methodname, Interpreter* ip, int argc);
  MethodIndex index;
  int indexedcount = -1;
  static constexpr int RECENTSLOTS = 64;
  Recent recent[RECENTSLOTS];
};

}  // namespace kelo
