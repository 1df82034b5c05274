// The natives of RegExp and RegResult. A group number a result does not
// hold is a script error a try block can catch.
#include "mabo/kelo/std/klregexp.h"

#include <string>

#include "mabo/com/utils.h"
#include "mabo/kelo/std/klstd.h"
#include "mabo/kelo/vm/klrt.h"

namespace kelo {

klRegExp::klRegExp(const mabo::string& pattern, Runtime* rt, const char* interfacename)
    : klObject(rt, interfacename) {
  re.compile(pattern.cstr());
}

const char* klRegExp::classname() const { return "kelo::klRegExp"; }

klRegResult::klRegResult(const mabo::string& text, const mabo::RegularExpr& re, Runtime* rt,
                         const char* interfacename)
    : klObject(rt, interfacename), subject(text) {
  // Group 0 is the whole match, so the loop takes groupcount()+1 spans: a pattern with two groups
  // gives three spans and valid indexes 0 to 2.
  for (int k = 0, n = re.groupcount(); k <= n; ++k) spans.add(re.getspan(k));
}

const char* klRegResult::classname() const { return "kelo::klRegResult"; }

namespace {

using nativeresult::result;

// The static_cast holds because every caller has first had acceptnative accept a klRegResult as
// this.
klRegResult* self(Interpreter* ip, int argc) { return static_cast<klRegResult*>(ip->getthis(argc)); }

// Raises the error when the result holds no group i.
bool outside(Interpreter* ip, const klRegResult* r, int32_t i) {
  // Negative indexes fail as well as too large ones; with count 3, group 3 raises
  // "count=3,group=3". True tells the caller to return true at once, with the error set and no
  // result pushed.
  if (i >= 0 && i < r->count()) return false;
  ip->seterror(mabo::fmtstr("RegResult:group out of bounds,count=%d,group=%d", r->count(), i));
  return true;
}

bool match(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klRegExp, AnyArg>(ip, argc);
  if (!a) return false;
  mabo::RegularExpr& re = static_cast<klRegExp*>(ip->getthis(argc))->re;
  // Any argument is matched by its text.
  mabo::string text = a[0]->tostring();
  // No match answers null, not an error.
  if (!re.match(text)) return result(ip, argc, makenull(ip->runtime));
  // The result copies the text and reads the spans now, before the next match of this RegExp can
  // replace them.
  return result(ip, argc, new klRegResult(text, re, ip->runtime));
}

// A span's begin or end offset.
template <bool Begin>
bool offset(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klRegResult, AnyArg>(ip, argc);
  if (!a) return false;
  klRegResult* r = self(ip, argc);
  int32_t i = a[0]->toint();
  if (outside(ip, r, i)) return true;
  const mabo::StringOffset& o = r->spans.items[i];
  return result(ip, argc, makenumber(Begin ? o.begin : o.end, ip->runtime));
}

}  // namespace

namespace natives {

bool RegExp_op_new(Interpreter* ip, int argc) {
  klObject** a = acceptnative<NoThis, AnyArg>(ip, argc);
  if (!a) return false;
  return result(ip, argc, new klRegExp(a[0]->tostring(), ip->runtime));
}
bool RegExp_match(Interpreter* ip, int argc) { return match(ip, argc); }
// Multiplication is the same as match: re * text answers what re.match(text) does.
bool RegExp_op_mul(Interpreter* ip, int argc) { return match(ip, argc); }

// Only the groups the result holds can be named.
bool RegResult_replace(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klRegResult, AnyArg>(ip, argc);
  if (!a) return false;
  klRegResult* r = self(ip, argc);
  // The first group number the template names that the result lacks, or -1.
  int bad = -1;
  std::string t = mabo::expandtemplate(a[0]->tostring().cstr(), [&](int n) {
    if (n >= r->count()) {
      if (bad < 0) bad = n;
      return std::string_view();
    }
    const mabo::StringOffset& o = r->spans.items[n];
    // A group that took no part or matched nothing puts empty text in its place.
    bool took = o.begin >= 0 && o.length() > 0;
    return took ? std::string_view(r->subject.cstr() + o.begin, size_t(o.length())) : std::string_view();
  });
  // The error waits until the expansion ends and names only the first missing group: with count 2
  // and groups 5 then 7 named, it reports group=5.
  if (bad >= 0 && outside(ip, r, bad)) return true;
  mabo::string text(t.c_str(), mabo::string::fitlength(int64_t(t.size())));
  return result(ip, argc, makestring(text, ip->runtime));
}

bool RegResult_op_get_index(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klRegResult, AnyArg>(ip, argc);
  if (!a) return false;
  klRegResult* r = self(ip, argc);
  int32_t i = a[0]->toint();
  if (outside(ip, r, i)) return true;
  return result(ip, argc, makestring(r->group(i), ip->runtime));
}
bool RegResult_get_match(Interpreter* ip, int argc) {
  if (!acceptnative<klRegResult>(ip, argc)) return false;
  // Group 0, the whole matched span.
  return result(ip, argc, makestring(self(ip, argc)->group(0), ip->runtime));
}
bool RegResult_get_text(Interpreter* ip, int argc) {
  if (!acceptnative<klRegResult>(ip, argc)) return false;
  return result(ip, argc, makestring(self(ip, argc)->subject, ip->runtime));
}
bool RegResult_begin(Interpreter* ip, int argc) { return offset<true>(ip, argc); }
bool RegResult_end(Interpreter* ip, int argc) { return offset<false>(ip, argc); }
bool RegResult_get_count(Interpreter* ip, int argc) {
  if (!acceptnative<klRegResult>(ip, argc)) return false;
  // The count includes group 0.
  return result(ip, argc, makenumber(self(ip, argc)->count(), ip->runtime));
}

}  // namespace natives

}  // namespace kelo
