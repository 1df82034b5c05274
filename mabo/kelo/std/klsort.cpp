// The Array sorts and the QuickSorter natives. The Array sorts share the
// foundation's heapsort, so equal items end where its steps put them.
#include "mabo/kelo/std/klsort.h"

#include <algorithm>
#include <vector>

#include "mabo/kelo/std/klcallable.h"
#include "mabo/kelo/std/klstd.h"
#include "mabo/kelo/std/klstring.h"
#include "mabo/kelo/vm/klint.h"
#include "mabo/kelo/vm/klrt.h"
#include "mabo/kelo/vm/klvalues.h"

namespace kelo {

int ObjCmp::operator()(klObject* a, klObject* b) {
  klObject* args[] = {a, b};
  mabo::RefBase<klObject> r = caller.call(obj.get(), "op:call", args, 2);
  return r ? r->toint() : 0;
}

// Unchanged since this filled it, the Store holds just the two.
bool InlCmp::reusable() const {
  if (!store || store->refcnt != 1) return false;
  if (store->holds(left) && store->holds(right)) return true;
  if (store->joined.count() || store->count() != 2) return false;
  return store->keyat(0) == "left" && store->keyat(1) == "right";
}

int InlCmp::operator()(klObject* a, klObject* b) {
  if (!reusable()) {
    store = makestore(ip->runtime);
    store->release();
  }
  store->set(left, a);
  store->set(right, b);
  mabo::RefBase<klObject> r = caller.opcall(inl.get(), store.get());
  return r ? r->toint() : 0;
}

klQuickSorter::klQuickSorter(Runtime* rt, const char* interfacename) : klObject(rt, interfacename) {}

const char* klQuickSorter::classname() const { return "kelo::klQuickSorter"; }

mabo::TCntVec<int32_t> klQuickSorter::sortedpositions() {
  std::vector<QSItem*> order;
  order.reserve(size_t(entries.count()));
  for (int i = 0; i < entries.count(); ++i) {
    entries[i]->position = i;
    order.push_back(entries[i]);
  }
  std::stable_sort(order.begin(), order.end(), [](const QSItem* x, const QSItem* y) {
    int m = std::min(x->keys.count(), y->keys.count());
    for (int k = 0; k < m; ++k) {
      int c = comparenocase(x->keys[k], y->keys[k]);
      if (c) return c < 0;
    }
    return false;
  });
  mabo::TCntVec<int32_t> positions;
  for (const QSItem* e : order) positions.add(e->position);
  return positions;
}

namespace {

using nativeresult::result;
using nativeresult::none;

klArray* self(Interpreter* ip, int argc) { return static_cast<klArray*>(ip->getthis(argc)); }

// The text sort of an Array of only Strings and Numbers, whose texts no
// script can change: the texts are made once instead of at every
// comparison, and the heapsort takes the same steps on (text, item) pairs,
// so the order is the one the items' own texts give. False, with nothing
// done, when another item is there.
bool sortbyfixedtexts(klArray* array) {
  int n = array->items.count();
  if (n < 2) return false;
  struct Keyed {
    const char* text;
    klObject* item;
  };
  std::vector<mabo::string> texts;
  std::vector<Keyed> keyed;
  texts.reserve(size_t(n));
  keyed.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    klObject* o = array->items.items[i];
    if (klString* s = dynamic_cast<klString*>(o))
      texts.push_back(s->value);
    else if (dynamic_cast<klNumber*>(o))
      texts.push_back(o->tostring());
    else
      return false;
    keyed.push_back({texts.back().cstr(), o});
  }
  mabo::heapsort(keyed.data(), n, [](const Keyed& a, const Keyed& b) { return comparenocase(a.text, b.text); });
  // Only moves: every item keeps its one reference.
  for (int i = 0; i < n; ++i) array->items.items[i] = keyed[size_t(i)].item;
  return true;
}

}  // namespace

namespace natives {

bool Array_sort(Interpreter* ip, int argc) {
  if (!acceptnative<klArray>(ip, argc)) return false;
  klArray* array = self(ip, argc);
  if (!sortbyfixedtexts(array))
    sortitems(array, [](klObject* a, klObject* b) { return comparenocase(a->tostring(), b->tostring()); });
  return none(ip, argc);
}

bool Array_sort_Object(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klArray, AnyArg>(ip, argc);
  if (!a) return false;
  sortitems(self(ip, argc), ObjCmp(a[0], ip));
  return none(ip, argc);
}

bool Array_sort_InlineMethod(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klArray, klInlineMethod>(ip, argc);
  if (!a) return false;
  sortitems(self(ip, argc), InlCmp(a[0], ip));
  return none(ip, argc);
}

bool QuickSorter_op_new(Interpreter* ip, int argc) {
  if (!acceptnative<NoThis>(ip, argc)) return false;
  return result(ip, argc, new klQuickSorter(ip->runtime));
}

bool QuickSorter_push(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klQuickSorter>(ip, argc, VARIADIC);
  if (!a) return false;
  mabo::PtrTo<QSItem> row(new QSItem);
  for (int i = 0; i < argc; ++i) row->keys.add(a[i]->tostring());
  static_cast<klQuickSorter*>(ip->getthis(argc))->entries.add(row.get());
  row.detach();  // the sorter owns it now
  return none(ip, argc);
}

bool QuickSorter_sort(Interpreter* ip, int argc) {
  if (!acceptnative<klQuickSorter>(ip, argc)) return false;
  klQuickSorter* sorter = static_cast<klQuickSorter*>(ip->getthis(argc));
  return result(ip, argc, makemultiindex(sorter->sortedpositions(), sorter->runtime));
}

}  // namespace natives

}  // namespace kelo
