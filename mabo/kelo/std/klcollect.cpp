// The Array natives that hand the items to script callables: the predicate
// searches, the extreme search, collect, convert and join with a callable.
// One Store serves all the calls of a native ("value", and "index" for the
// index-aware searches); every step re-reads the count, since the callable
// may change the Array, and holds a reference on the item across the call.
#include "mabo/com/strms.h"
#include "mabo/kelo/std/klarray.h"
#include "mabo/kelo/std/klcallable.h"
#include "mabo/kelo/std/klcaller.h"
#include "mabo/kelo/std/klstd.h"
#include "mabo/kelo/std/klstore.h"
#include "mabo/kelo/vm/klint.h"
#include "mabo/kelo/vm/klrt.h"
#include "mabo/kelo/vm/klvalues.h"

namespace kelo {

namespace {

using nativeresult::result;

klArray* self(Interpreter* ip, int argc) { return static_cast<klArray*>(ip->getthis(argc)); }

// Calls f's "op:call" with one Store per native call.
class StoreCalls {
 public:
  StoreCalls(klObject* f, Runtime* rt) : f(f), store(makestore(rt)) { store->release(); }

  void set(const char* key, klObject* value) { store->setprop(key, value); }
  void setvalue(klObject* item) { store->set(value, item); }
  // "index": a Number that only the Store holds.
  void setindex(int i) { store->setnumber(index, i); }
  // Null when the call left nothing.
  mabo::RefBase<klObject> call() { return caller.opcall(f, store.get()); }

  klObject* f;  // held by the calling interpreter's stack
  mabo::RefBase<klStore> store;
  LoopCaller caller;
  StoreSlot value{"value"};
  StoreSlot index{"index"};
};

bool istrue(const mabo::RefBase<klObject>& r) { return r && r->tobool(); }

// Calls f with every item as "value" (and its position as "index" when
// withindex) until use(i, item, result) answers true; the position then,
// -1 when the end came first.
template <class Use>
int eachitem(klArray* array, StoreCalls& calls, bool withindex, Use use) {
  for (int i = 0; i < array->items.count(); ++i) {
    if (withindex) calls.setindex(i);
    mabo::RefBase<klObject> item(array->items[i]);
    calls.setvalue(item.get());
    mabo::RefBase<klObject> r = calls.call();
    if (use(i, item.get(), r)) return i;
  }
  return -1;
}

klObject* ornull(const mabo::RefBase<klObject>& r, Runtime* rt) { return r ? r->addref() : makenull(rt); }

}  // namespace

namespace natives {

bool Array_searchIf(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klArray, AnyArg>(ip, argc);
  if (!a) return false;
  klArray* array = self(ip, argc);
  StoreCalls calls(a[0], array->runtime);
  klObject* found = nullptr;
  eachitem(array, calls, true, [&found](int, klObject* item, const mabo::RefBase<klObject>& r) {
    if (!istrue(r)) return false;
    found = item->addref();
    return true;
  });
  return result(ip, argc, found ? found : makenull(ip->runtime));
}

bool Array_searchIfIndex(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klArray, AnyArg>(ip, argc);
  if (!a) return false;
  klArray* array = self(ip, argc);
  StoreCalls calls(a[0], array->runtime);
  int i = eachitem(array, calls, true, [](int, klObject*, const mabo::RefBase<klObject>& r) { return istrue(r); });
  return result(ip, argc, makenumber(i, ip->runtime));
}

bool Array_searchIfValue(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klArray, AnyArg>(ip, argc);
  if (!a) return false;
  klArray* array = self(ip, argc);
  StoreCalls calls(a[0], array->runtime);
  klObject* found = nullptr;
  eachitem(array, calls, true, [&found](int, klObject*, const mabo::RefBase<klObject>& r) {
    if (!istrue(r)) return false;
    found = r->addref();
    return true;
  });
  return result(ip, argc, found ? found : makenull(ip->runtime));
}

// The key callable gives each item's key; the choice callable answers
// whether the candidate ("extrem") beats the best so far ("value"). The
// result is the best key, not its item.
bool Array_searchExtrem(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klArray, klInlineMethod, klInlineMethod>(ip, argc);
  if (!a) return false;
  klArray* array = self(ip, argc);
  Runtime* rt = array->runtime;
  StoreCalls keys(a[0], rt);
  mabo::RefBase<klObject> best;
  for (int i = 0; i < array->items.count(); ++i) {
    mabo::RefBase<klObject> item(array->items[i]);
    keys.set("value", item.get());
    mabo::RefBase<klObject> candidate = keys.call();
    if (!candidate) candidate = rt->getnull();
    if (!best) {
      best = candidate;
      continue;
    }
    keys.set("extrem", candidate.get());
    keys.set("value", best.get());
    mabo::RefBase<klObject> better = keys.caller.opcall(a[1], keys.store.get());
    if (istrue(better)) best = candidate;
    keys.store->deleteprops(2);
  }
  return result(ip, argc, best ? best->addref() : makenull(ip->runtime));
}

bool Array_collect(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klArray, klInlineMethod>(ip, argc);
  if (!a) return false;
  klArray* array = self(ip, argc);
  StoreCalls calls(a[0], array->runtime);
  return result(ip, argc, fillarray(array->runtime, [&](klArray* picked) {
                  eachitem(array, calls, false, [picked](int, klObject* item, const mabo::RefBase<klObject>& r) {
                    if (istrue(r)) picked->items.add(item);
                    return false;
                  });
                }));
}

bool Array_convert(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klArray, klInlineMethod>(ip, argc);
  if (!a) return false;
  klArray* array = self(ip, argc);
  if (!array->items.count()) return result(ip, argc, makenull(ip->runtime));
  Runtime* rt = array->runtime;
  StoreCalls calls(a[0], rt);
  return result(ip, argc, fillarray(rt, [&](klArray* made) {
                  eachitem(array, calls, false, [made, rt](int, klObject*, const mabo::RefBase<klObject>& r) {
                    addmade(made, ornull(r, rt));
                    return false;
                  });
                }));
}

// The texts of f's results with s between each two; a call that leaves
// nothing writes nothing.
bool Array_join_InlineMethod(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klArray, klInlineMethod, klString>(ip, argc);
  if (!a) return false;
  klArray* array = self(ip, argc);
  mabo::string separator = static_cast<klString*>(a[1])->getvalue();
  StoreCalls calls(a[0], ip->runtime);
  mabo::MEMSTROUT out;
  eachitem(array, calls, false, [&](int i, klObject*, const mabo::RefBase<klObject>& r) {
    if (r) out.putstr(r->tostring().cstr());
    if (i < array->items.count() - 1) out.putstr(separator.cstr());
    return false;
  });
  return result(ip, argc, makestring(out.getstring(), ip->runtime));
}

}  // namespace natives

}  // namespace kelo
