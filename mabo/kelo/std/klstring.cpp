// The natives of String, StringBuffer and CharMap. Every String native makes
// a new object and leaves its text alone; "string" arguments are read
// through their text, so a number on the right of a String operator
// compares by its text and null by the empty text.
#include "mabo/kelo/std/klstring.h"

#include <cstdint>
#include <cstring>
#include <typeinfo>

#include "mabo/com/langman.h"
#include "mabo/com/msystem.h"
#include "mabo/com/utils.h"
#include "mabo/com/xerror.h"
#include "mabo/kelo/std/klarray.h"
#include "mabo/kelo/std/klregexp.h"
#include "mabo/kelo/std/klstd.h"
#include "mabo/kelo/vm/klrt.h"
#include "mabo/kelo/vm/klvalues.h"

namespace kelo {

// ---- klStringBuffer, klCharMap ----

klStringBuffer::klStringBuffer(Runtime* rt, const char* interfacename) : klObject(rt, interfacename) {}

mabo::string klStringBuffer::tostring() { return text; }

const char* klStringBuffer::classname() const { return "kelo::klStringBuffer"; }

void klStringBuffer::add(const mabo::string& t) {
  int n = t.length();
  char* b = text.getbuf();
  if (b && n > 0) {
    mabo::string::Rec* r = text.getrec();
    // Not shared, so t is not in it; capa >= 0: a block of the heap.
    if (r->refcnt == 1 && r->capa >= 0 && n <= r->capa - r->len) {
      std::memcpy(b + r->len, t.cstr(), size_t(n));
      r->len += n;
      b[r->len] = 0;
      return;
    }
  }
  text.append(t);
}

klCharMap::klCharMap(Runtime* rt, const char* interfacename) : klObject(rt, interfacename) {}

const char* klCharMap::classname() const { return "kelo::klCharMap"; }

int klCharMap::sourceindex(char c) const {
  const char* s = source.cstr();
  for (int i = 0; s[i]; ++i)
    if (s[i] == c) return i;
  return -1;
}

char klCharMap::map(char c) const {
  int i = sourceindex(c);
  return i >= 0 && i < target.length() ? target[i] : c;
}

int comparenocase(const char* a, const char* b) {
  mabo::MSystem* sys = mabo::MSystem::systemobject;
  return sys ? sys->comparenocase(a, b) : std::strcmp(a, b);
}

namespace {

using nativeresult::result;
using nativeresult::none;
using nativeresult::number;
using nativeresult::truth;
using nativeresult::text;

const mabo::string& self(Interpreter* ip, int argc) { return static_cast<klString*>(ip->getthis(argc))->value; }

// this (compare) x for the order operators.
template <class Test>
bool order(Interpreter* ip, int argc, Test test) {
  klObject** a = acceptnative<klString, AnyArg>(ip, argc);
  if (!a) return false;
  return truth(ip, argc, test(comparenocase(self(ip, argc), a[0]->tostring())));
}

// The character at i as a one-character text; null outside the text.
bool charat(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klString, AnyArg>(ip, argc);
  if (!a) return false;
  const mabo::string& t = self(ip, argc);
  int32_t i = a[0]->toint();
  if (i < 0 || i >= t.length()) return none(ip, argc);
  return text(ip, argc, mabo::string(t, i, 1));
}

// count = to - from can leave the 32-bit range: a negative count is empty
// anyway, one past the text is cut.
int32_t span(int32_t from, int32_t to) {
  int64_t n = int64_t(to) - from;
  return n > INT32_MAX ? INT32_MAX : n < INT32_MIN ? INT32_MIN : int32_t(n);
}

// The mapped character of every byte.
struct MapTable {
  explicit MapTable(const klCharMap* m) {
    for (int c = 0; c < 256; ++c) to[c] = m->map(char(c));
  }
  char operator()(char c) const { return to[(unsigned char)c]; }
  char to[256];
};

// Runs a replacement that may not come to an end: its error reaches the
// script as a script error a try block can catch.
template <class F>
bool replacing(Interpreter* ip, int argc, F f) {
  mabo::string r, error;
  try {
    r = f();
  } catch (mabo::MError& e) {
    error = e.message;
  }
  if (!error.isempty()) {
    ip->seterror(error);
    return true;
  }
  return text(ip, argc, r);
}

}  // namespace

namespace natives {

// ---- CharMap ----

bool CharMap_get_source(Interpreter* ip, int argc) {
  if (!acceptnative<klCharMap>(ip, argc)) return false;
  return text(ip, argc, static_cast<klCharMap*>(ip->getthis(argc))->source);
}
bool CharMap_set_source(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klCharMap, AnyArg>(ip, argc);
  if (!a) return false;
  static_cast<klCharMap*>(ip->getthis(argc))->source = a[0]->tostring();
  return none(ip, argc);
}
bool CharMap_get_target(Interpreter* ip, int argc) {
  if (!acceptnative<klCharMap>(ip, argc)) return false;
  return text(ip, argc, static_cast<klCharMap*>(ip->getthis(argc))->target);
}
bool CharMap_set_target(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klCharMap, AnyArg>(ip, argc);
  if (!a) return false;
  static_cast<klCharMap*>(ip->getthis(argc))->target = a[0]->tostring();
  return none(ip, argc);
}
bool CharMap_op_new(Interpreter* ip, int argc) {
  if (!acceptnative<NoThis>(ip, argc)) return false;
  return result(ip, argc, new klCharMap(ip->runtime));
}

// ---- String: operators ----

bool String_op_add(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klString, AnyArg>(ip, argc);
  if (!a) return false;
  return text(ip, argc, self(ip, argc) + a[0]->tostring());
}
bool String_op_eq(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klString, AnyArg>(ip, argc);
  if (!a) return false;
  return truth(ip, argc, self(ip, argc) == a[0]->tostring());
}
bool String_op_neq(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klString, AnyArg>(ip, argc);
  if (!a) return false;
  return truth(ip, argc, self(ip, argc) != a[0]->tostring());
}
bool String_op_lt(Interpreter* ip, int argc) {
  return order(ip, argc, [](int c) { return c < 0; });
}
bool String_op_gt(Interpreter* ip, int argc) {
  return order(ip, argc, [](int c) { return c > 0; });
}
bool String_op_let(Interpreter* ip, int argc) {
  return order(ip, argc, [](int c) { return c <= 0; });
}
bool String_op_get(Interpreter* ip, int argc) {
  return order(ip, argc, [](int c) { return c >= 0; });
}
bool String_op_new(Interpreter* ip, int argc) {
  klObject** a = acceptnative<NoThis, AnyArg>(ip, argc);
  if (!a) return false;
  return text(ip, argc, a[0]->tostring());
}

// ---- String: reading ----

bool String_get_length(Interpreter* ip, int argc) {
  if (!acceptnative<klString>(ip, argc)) return false;
  return number(ip, argc, self(ip, argc).length());
}
bool String_op_get_index(Interpreter* ip, int argc) { return charat(ip, argc); }
bool String_charAt(Interpreter* ip, int argc) { return charat(ip, argc); }

bool String_beginsWith(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klString, AnyArg>(ip, argc);
  if (!a) return false;
  return truth(ip, argc, self(ip, argc).beginswith(a[0]->tostring()));
}
bool String_endsWith(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klString, AnyArg>(ip, argc);
  if (!a) return false;
  return truth(ip, argc, self(ip, argc).endswith(a[0]->tostring()));
}
bool String_substr(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klString, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  return text(ip, argc, mabo::string(self(ip, argc), a[0]->toint(), a[1]->toint()));
}
bool String_substring(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klString, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  int32_t from = a[0]->toint();
  return text(ip, argc, mabo::string(self(ip, argc), from, span(from, a[1]->toint())));
}
bool String_toUpperCase(Interpreter* ip, int argc) {
  if (!acceptnative<klString>(ip, argc)) return false;
  return text(ip, argc, self(ip, argc).toupper());
}
bool String_toLowerCase(Interpreter* ip, int argc) {
  if (!acceptnative<klString>(ip, argc)) return false;
  return text(ip, argc, self(ip, argc).tolower());
}
bool String_trim(Interpreter* ip, int argc) {
  if (!acceptnative<klString>(ip, argc)) return false;
  return text(ip, argc, self(ip, argc).trim());
}
bool String_indexOf(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klString, AnyArg>(ip, argc);
  if (!a) return false;
  return number(ip, argc, self(ip, argc).find(a[0]->tostring().cstr()));
}

// Every character outside the map's source stands for itself here.
bool String_mapIndexOf(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klString, AnyArg, klCharMap>(ip, argc);
  if (!a) return false;
  MapTable m(static_cast<klCharMap*>(a[1]));
  mabo::string x = a[0]->tostring();
  const char* t = self(ip, argc).cstr();
  const char* p = x.cstr();
  int found = -1;
  for (int start = 0; t[start] && found < 0; ++start) {
    int k = 0;
    while (p[k] && t[start + k] && m(t[start + k]) == m(p[k])) ++k;
    if (!p[k]) found = start;
  }
  return number(ip, argc, found);
}

// Here a character outside the source matches any other character outside
// it and none inside.
bool String_mapBeginsWith(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klString, AnyArg, klCharMap>(ip, argc);
  if (!a) return false;
  const klCharMap* m = static_cast<klCharMap*>(a[1]);
  mabo::string x = a[0]->tostring();
  const mabo::string& t = self(ip, argc);
  bool match = t.length() >= x.length();
  for (int i = 0; match && i < x.length(); ++i) {
    bool inx = m->sourceindex(x[i]) >= 0, int_ = m->sourceindex(t[i]) >= 0;
    if (inx != int_)
      match = false;
    else if (inx)
      match = m->map(x[i]) == m->map(t[i]);
  }
  return truth(ip, argc, match);
}

// The pieces are counted first: a text whose pieces (each an object, a
// block and a slot of the Array) need more than the memory holds is refused
// at once, and the Array takes its slots in one step.
bool String_split(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klString, AnyArg>(ip, argc);
  if (!a) return false;
  mabo::string separators = a[0]->tostring();
  const mabo::string& t = self(ip, argc);
  const char* sep = separators.cstr();
  int n = t.length();
  int64_t pieces = n > 0 && !std::strchr(sep, t[n - 1]);
  for (int i = 0; i < n; ++i) pieces += std::strchr(sep, t[i]) != nullptr;
  const uint64_t piecebytes =
      sizeof(klString) + sizeof(klObject*) + sizeof(mabo::string::Rec) + uint64_t(mabo::string::capafor(0)) + 1;
  if (pieces * piecebytes + uint64_t(n) > mabo::memorylimit())
    mabo::raiseerror<mabo::XNoMemory>("klstring", "String_split", __LINE__);
  klArray* array = new klArray(ip->runtime);
  int pos = 0;
  try {
    array->items.setcapa(int(pieces));
    while (pos < n) {
      int end = pos;
      while (end < n && !std::strchr(sep, t[end])) ++end;
      klObject* piece = makestring(mabo::string(t, pos, end - pos), ip->runtime);
      array->items.add(piece);
      piece->release();
      pos = end < n ? end + 1 : n;
    }
  } catch (...) {
    array->release();
    throw;
  }
  return result(ip, argc, array);
}

// Writes the bytes as they are; a file that cannot be written reports nothing.
bool String_save(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klString, AnyArg>(ip, argc);
  if (!a) return false;
  mabo::writefile(a[0]->tostring().cstr(), self(ip, argc).cstr(), "wb");
  return none(ip, argc);
}

// ---- String: replacing ----

bool String_replace_RegExp(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klString, klRegExp, AnyArg>(ip, argc);
  if (!a) return false;
  mabo::RegularExpr& re = static_cast<klRegExp*>(a[0])->re;
  mabo::string t = self(ip, argc), templ = a[1]->tostring();
  return replacing(ip, argc, [&] { return re.replace(t, templ); });
}
bool String_replaceAll_RegExp(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klString, klRegExp, AnyArg>(ip, argc);
  if (!a) return false;
  mabo::RegularExpr& re = static_cast<klRegExp*>(a[0])->re;
  mabo::string t = self(ip, argc), templ = a[1]->tostring();
  return replacing(ip, argc, [&] { return re.replaceall(t, templ); });
}
// Any first argument: a RegExp reaches its own form first.
bool String_replace(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klString, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  mabo::string t = self(ip, argc), from = a[0]->tostring(), to = a[1]->tostring();
  return replacing(ip, argc, [&] {
    t.replace(from.cstr(), to.cstr());
    return t;
  });
}
bool String_replaceAll(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klString, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  mabo::string t = self(ip, argc), from = a[0]->tostring(), to = a[1]->tostring();
  return replacing(ip, argc, [&] {
    t.replaceall(from.cstr(), to.cstr());
    return t;
  });
}

bool String_translate(Interpreter* ip, int argc) {
  if (!acceptnative<klString>(ip, argc)) return false;
  return text(ip, argc, mabo::LanguageManager::translate(self(ip, argc), '$'));
}

// -1, 0 or 1 whatever the system object's difference.
bool String_compare(Interpreter* ip, int argc) {
  klObject** a = acceptnative<NoThis, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  int c = comparenocase(a[0]->tostring(), a[1]->tostring());
  return number(ip, argc, c < 0 ? -1 : c > 0 ? 1 : 0);
}

// ---- StringBuffer ----

bool StringBuffer_add(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klStringBuffer, AnyArg>(ip, argc);
  if (!a) return false;
  klStringBuffer* buffer = static_cast<klStringBuffer*>(ip->getthis(argc));
  // A String's text is read in place, without a reference of its own.
  if (typeid(*a[0]) == typeid(klString))
    buffer->add(static_cast<klString*>(a[0])->value);
  else
    buffer->add(a[0]->tostring());
  return none(ip, argc);
}

// A to beyond the end is cut; a to not above from removes nothing.
bool StringBuffer_erase(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klStringBuffer, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  mabo::string& t = static_cast<klStringBuffer*>(ip->getthis(argc))->text;
  int32_t from = a[0]->toint(), to = a[1]->toint();
  if (from < 0 || from >= t.length()) {
    ip->seterror(mabo::fmtstr("StringBuffer.erase:index out of bounds,length=%d,from=%d", t.length(), from));
    return true;
  }
  t.erase(from, span(from, to));
  return none(ip, argc);
}

bool StringBuffer_op_new(Interpreter* ip, int argc) {
  if (!acceptnative<NoThis>(ip, argc)) return false;
  return result(ip, argc, new klStringBuffer(ip->runtime));
}

}  // namespace natives

}  // namespace kelo
