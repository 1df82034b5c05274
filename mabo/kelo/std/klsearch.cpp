// The Array natives that search the items by equality, identity or value,
// cut out a segment, remove a match, apply a permutation, convert the items
// in place and build an arithmetic sequence. Every loop re-reads the count:
// a script method called on the way may change the Array.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <typeinfo>
#include <vector>

#include "mabo/com/utils.h"
#include "mabo/kelo/std/klarray.h"
#include "mabo/kelo/std/klcaller.h"
#include "mabo/kelo/std/klstd.h"
#include "mabo/kelo/vm/klint.h"
#include "mabo/kelo/vm/klrt.h"
#include "mabo/kelo/vm/klvalues.h"

namespace kelo {

int klHasItems::search(klHasItems* owner, klObject* x) {
  mabo::RefBase<klObject> keepowner(owner), keepx(x);
  LoopCaller caller;
  for (int i = 0; i < owner->items.count(); ++i) {
    mabo::RefBase<klObject> item(owner->items[i]);
    klObject* arg = item.get();
    mabo::RefBase<klObject> r = caller.call(x, "op:eq", &arg, 1);
    if (r && r->tobool()) return i;
  }
  return -1;
}

namespace {

using nativeresult::result;
using nativeresult::number;
using nativeresult::none;
bool failure(Interpreter* ip, const char* message) {
  ip->seterror(mabo::string(message));
  return true;
}

klArray* self(Interpreter* ip, int argc) { return static_cast<klArray*>(ip->getthis(argc)); }

// The first position whose item passes match, or -1.
template <class Match>
int firstwhere(klArray* array, Match match) {
  const TObjectArray<klObject>& items = array->items;
  for (int i = 0; i < items.count(); ++i)
    if (match(items.items[i])) return i;
  return -1;
}

// The first position holding x itself, or -1.
int searchref(klArray* array, klObject* x) {
  return firstwhere(array, [x](klObject* o) { return o == x; });
}

// Replaces every item by make(item), whose new reference the list takes.
// Every item is made before the first is replaced: when one cannot be made
// (an Array that holds itself has no text) the Array stays as it was.
template <class Make>
bool convertitems(Interpreter* ip, int argc, Make make) {
  if (!acceptnative<klArray>(ip, argc)) return false;
  klArray* array = self(ip, argc);
  mabo::Array<klObject*>& items = array->items;
  klArray* made = makearray(array->runtime, items.count, [&](int i) { return make(items.items[i], array->runtime); });
  array->items.swap(made->items);
  made->release();
  return none(ip, argc);
}

}  // namespace

namespace natives {

bool Array_segment(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klArray, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  int64_t s = a[0]->toint(), n = a[1]->toint();
  klArray* array = self(ip, argc);
  return result(ip, argc, fillarray(array->runtime, [=](klArray* part) {
                  for (int64_t k = 0; s >= 0 && k < n && s + k < array->items.count(); ++k)
                    part->items.add(array->items.items[s + k]);
                }));
}

bool Array_search(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klArray, AnyArg>(ip, argc);
  if (!a) return false;
  return number(ip, argc, klHasItems::search(self(ip, argc), a[0]));
}

bool Array_searchRef(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klArray, AnyArg>(ip, argc);
  if (!a) return false;
  return number(ip, argc, searchref(self(ip, argc), a[0]));
}

bool Array_searchInt(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klArray, AnyArg>(ip, argc);
  if (!a) return false;
  int32_t n = a[0]->toint();
  return number(ip, argc, firstwhere(self(ip, argc), [n](klObject* o) { return o->toint() == n; }));
}

bool Array_searchString(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klArray, AnyArg>(ip, argc);
  if (!a) return false;
  mabo::string t = a[0]->tostring();
  // A String's text is compared in place, without a reference of its own.
  return number(ip, argc, firstwhere(self(ip, argc), [&t](klObject* o) {
    return typeid(*o) == typeid(klString) ? static_cast<klString*>(o)->value == t : o->tostring() == t;
  }));
}

bool Array_searchFloat(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klArray, AnyArg>(ip, argc);
  if (!a) return false;
  double x = a[0]->tofloat();
  return number(ip, argc, firstwhere(self(ip, argc), [x](klObject* o) { return o->tofloat() == x; }));
}

bool Array_remove(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klArray, AnyArg>(ip, argc);
  if (!a) return false;
  klArray* array = self(ip, argc);
  int i = klHasItems::search(array, a[0]);
  if (i >= 0 && i < array->items.count()) array->items.erase(i);
  return none(ip, argc);
}

bool Array_removeRef(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klArray, AnyArg>(ip, argc);
  if (!a) return false;
  klArray* array = self(ip, argc);
  int i = searchref(array, a[0]);
  if (i >= 0) array->items.erase(i);
  return none(ip, argc);
}

// Item k becomes the item that was at p[k]; the references only move.
bool Array_reOrder(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klArray, klMultiIndex>(ip, argc);
  if (!a) return false;
  klArray* array = self(ip, argc);
  const mabo::TCntVec<int32_t>& p = static_cast<klMultiIndex*>(a[0])->ints;
  int n = array->items.count();
  if (p.count() != n) return failure(ip, "Array.reOrder, bad length of permutation");
  std::vector<unsigned char> seen(size_t(n), 0);
  for (int k = 0; k < n; ++k) {
    int32_t j = p[k];
    if (j < 0 || j >= n || seen[size_t(j)]) return failure(ip, "Array.reOrder, MultiIndex is not permutation");
    seen[size_t(j)] = 1;
  }
  std::vector<klObject*> old(array->items.begin(), array->items.end());
  for (int k = 0; k < n; ++k) array->items.items[k] = old[size_t(p[k])];
  return none(ip, argc);
}

bool Array_makeInts(Interpreter* ip, int argc) {
  return convertitems(ip, argc, [](klObject* o, Runtime* rt) { return makenumber(o->toint(), rt); });
}

bool Array_makeFloats(Interpreter* ip, int argc) {
  return convertitems(ip, argc, [](klObject* o, Runtime* rt) { return makenumber(o->tofloat(), rt); });
}

bool Array_makeStrings(Interpreter* ip, int argc) {
  return convertitems(ip, argc, [](klObject* o, Runtime* rt) { return makestring(o->tostring(), rt); });
}

bool Array_makeBools(Interpreter* ip, int argc) {
  return convertitems(ip, argc, [](klObject* o, Runtime* rt) { return makebool(o->tobool(), rt); });
}

namespace {

bool toomany(Interpreter* ip, double n) {
  mabo::string text("Array.sequence:");
  text << mabo::fmtstr("%.15g", n) << " items are more than an Array can hold";
  return failure(ip, text.cstr());
}

}  // namespace

// a, a+d, a+d+d, ... while <= b, by repeated addition. A step that cannot
// carry the value past b (not positive, not a number, or lost in the
// rounding) would append without end, so it is an error; so is a sequence
// longer than an Array or the memory holds, refused before anything is made
// (repeated addition may give an item more or less than the count computed
// here).
bool Array_sequence(Interpreter* ip, int argc) {
  klObject** a = acceptnative<NoThis, AnyArg, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  double x = a[0]->tofloat(), b = a[1]->tofloat(), d = a[2]->tofloat();
  double n = 0;
  if (x <= b && x + d > x) {
    n = std::floor((b - x) / d) + 1;
    // Each item is a slot of the Array and a Number of its own.
    const double itembytes = double(sizeof(klObject*) + sizeof(klNumber));
    if (!(n <= INT32_MAX) || n * itembytes > double(mabo::memorylimit())) return toomany(ip, n);
  }
  bool badstep = false, noroom = false;
  klArray* seq = fillarray(ip->runtime, [&](klArray* items) {
    // The slots are taken at once, so a count the memory refuses is the
    // same error before any item is made.
    if (n >= 1) {
      void* room = std::malloc(size_t(n) * sizeof(klObject*));
      if (!room) {
        noroom = true;
        return;
      }
      items->items.adoptbuffer(static_cast<klObject**>(room), int(n));
    }
    for (double next; x <= b; x = next) {
      next = x + d;
      if (!(next > x)) {
        badstep = true;
        return;
      }
      addmade(items, makenumber(x, ip->runtime));
    }
  });
  if (!badstep && !noroom) return result(ip, argc, seq);
  seq->release();
  if (noroom) return toomany(ip, n);
  return failure(ip, "Array.sequence:bad step");
}

}  // namespace natives

}  // namespace kelo
