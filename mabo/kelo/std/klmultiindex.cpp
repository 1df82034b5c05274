// The MultiIndex natives: direct operations on the int list. Reads and
// writes outside it leave through the list's own bounds test (XIndexError)
// and change nothing.
#include "mabo/kelo/std/klarray.h"
#include "mabo/kelo/std/klstd.h"
#include "mabo/kelo/vm/klint.h"
#include "mabo/kelo/vm/klrt.h"
#include "mabo/kelo/vm/klvalues.h"

namespace kelo {

namespace {

using nativeresult::result;

klMultiIndex* self(Interpreter* ip, int argc) { return static_cast<klMultiIndex*>(ip->getthis(argc)); }

}  // namespace

// The ints of the items: here, where the item lists are known (the plain
// values are a layer below them).
klMultiIndex::klMultiIndex(klHasItems* array, Runtime* rt, const char* interfacename) : klObject(rt, interfacename) {
  if (!array) return;
  int n = array->items.count();
  // Room for all at once, by the list's growth rule.
  if (n > 0) ints.setcapa(n * 3 / 2 > n + 8 ? n * 3 / 2 : n + 8);
  for (int i = 0; i < array->items.count(); ++i) ints.add(array->items.items[i]->toint());
}

namespace natives {

bool MultiIndex_op_get_index(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klMultiIndex, AnyArg>(ip, argc);
  if (!a) return false;
  return result(ip, argc, makenumber(self(ip, argc)->ints.item(a[0]->toint()), ip->runtime));
}

bool MultiIndex_op_set_index(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klMultiIndex, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  int32_t i = a[0]->toint(), v = a[1]->toint();
  self(ip, argc)->ints[i] = v;
  return result(ip, argc, makenumber(v, ip->runtime));
}

bool MultiIndex_reverse(Interpreter* ip, int argc) {
  if (!acceptnative<klMultiIndex>(ip, argc)) return false;
  self(ip, argc)->ints.reverse();
  return result(ip, argc, makenull(ip->runtime));
}

bool MultiIndex_add(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klMultiIndex, AnyArg>(ip, argc);
  if (!a) return false;
  self(ip, argc)->ints.add(a[0]->toint());
  return result(ip, argc, makenull(ip->runtime));
}

bool MultiIndex_op_new(Interpreter* ip, int argc) {
  if (!acceptnative<NoThis>(ip, argc)) return false;
  return result(ip, argc, new klMultiIndex(ip->runtime));
}

bool MultiIndex_op_new_Array(Interpreter* ip, int argc) {
  klObject** a = acceptnative<NoThis, klArray>(ip, argc);
  if (!a) return false;
  return result(ip, argc, new klMultiIndex(static_cast<klArray*>(a[0]), ip->runtime));
}

bool MultiIndex_toArray(Interpreter* ip, int argc) {
  if (!acceptnative<klMultiIndex>(ip, argc)) return false;
  const mabo::TCntVec<int32_t>& ints = self(ip, argc)->ints;
  Runtime* rt = ip->runtime;
  return result(ip, argc, makearray(rt, ints.count(), [&](int i) { return makenumber(ints[i], rt); }));
}

bool MultiIndex_clone(Interpreter* ip, int argc) {
  if (!acceptnative<klMultiIndex>(ip, argc)) return false;
  return result(ip, argc, makemultiindex(self(ip, argc)->ints, ip->runtime));
}

}  // namespace natives

}  // namespace kelo
