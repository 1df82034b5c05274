// The Array and ArrayIterator natives. Reads outside the items give null
// (or false) without an error; writes and removals outside them are script
// errors that leave the Array as it was. A native returns right after
// seterror: with a try block open the stacks are already unwound.
#include "mabo/kelo/std/klarray.h"

#include <cstring>

#include "mabo/com/strms.h"
#include "mabo/com/utils.h"
#include "mabo/kelo/std/klstd.h"
#include "mabo/kelo/vm/klint.h"
#include "mabo/kelo/vm/klrt.h"
#include "mabo/kelo/vm/klvalues.h"

namespace kelo {

// ---- klHasItems ----

klHasItems::klHasItems(Runtime* rt, const char* interfacename) : klObject(rt, interfacename) {}

klHasItems::klHasItems(Runtime* rt, Interface* iface) : klObject(rt, iface) {}

klHasItems::~klHasItems() { items.clear(); }

void klHasItems::countrefs() {
  for (klObject* o : items) gccount(o);
}

void klHasItems::markrefs() {
  for (klObject* o : items) gcmark(o);
}

// The items are unref'd one by one. The count is then zeroed on the underlying mabo::Array rather
// than through the list's clear, so no item is released a second time. The capacity stays.
void klHasItems::droprefs() {
  for (klObject* o : items) gcunref(o);
  static_cast<mabo::Array<klObject*>&>(items).count = 0;
}

void klHasItems::assign(klHasItems* target, klHasItems* source) {
  // Without this test, clearing the target would empty the source before anything was copied, and
  // self-assignment would leave the list empty.
  if (target == source) return;
  // Emptying the target may let go of the last other hold on the source.
  source->addref();
  try {
    target->items.clear();
    int n = source->items.count();
    // _add copies n items starting at index 0. An empty source adds nothing, and the target stays
    // empty.
    if (n > 0) target->items._add(source->items, 0, n);
  } catch (...) {
    source->release();
    throw;
  }
  source->release();
}

klObject* klHasItems::take(int i) {
  mabo::Array<klObject*>& a = items;
  klObject* o = a.items[i];
  // Worked case: with count 5 and i = 1, tail is 3. Items 2..4 move down to slots 1..3, and count
  // becomes 4. Removing the last item moves nothing.
  int tail = a.count - i - 1;
  if (tail > 0) std::memmove(static_cast<void*>(a.items + i), static_cast<void*>(a.items + i + 1), tail * sizeof(klObject*));
  --a.count;
  return o;
}

// ---- klArray ----

klArray::klArray(Runtime* rt) : klHasItems(rt, rt->arrayiface) {}

klArray::klArray(Runtime* rt, const char* interfacename) : klHasItems(rt, interfacename) {}

namespace {

// Marks an Array whose text is being made and counts the nesting, for as
// long as its tostring runs.
class TextGuard {
 public:
  explicit TextGuard(bool& busy) : flag(busy) {
    // The self-holding test comes first, so an Array that holds itself reports that even when the
    // depth limit is also reached. Both throws happen before flag or depth change, and no
    // destructor runs for a guard that throws.
    if (flag) throw ScriptError(mabo::string("Array.tostring:the Array holds itself"));
    if (depth >= klArray::MAXTEXTDEPTH) throw ScriptError(mabo::string("Array.tostring:Arrays nested too deep"));
    flag = true;
    ++depth;
  }
  // Runs when an item's tostring throws as well, so the Array can be turned into text again later
  // and depth stays balanced.
  ~TextGuard() {
    flag = false;
    --depth;
  }
  TextGuard(const TextGuard&) = delete;
  TextGuard& operator=(const TextGuard&) = delete;

 private:
  // One count shared by every Array: it measures the nesting of tostring calls across different
  // Arrays. The per-Array flag only catches the same Array twice.
  static int depth;
  bool& flag;
};

int TextGuard::depth = 0;

}  // namespace

mabo::string klArray::tostring() {
  TextGuard guard(intext);
  mabo::MEMSTROUT out;
  // Items with texts "a" and "b" give "a\nb\n", so the last line also ends in a line feed. An
  // empty Array gives an empty string.
  for (klObject* o : items) {
    out.putstr(o->tostring().cstr());
    out.putstr("\n");
  }
  return out.getstring();
}

int32_t klArray::toint() { return items.count(); }

double klArray::tofloat() { return items.count(); }

const char* klArray::classname() const { return "kelo::klArray"; }

void klArray::addobjects(klArray* array, klObject* const* objects, int n) {
  for (int i = 0; i < n; ++i) array->items.add(objects[i]);
}

// ---- klArrayIterator ----

klArrayIterator::klArrayIterator(klArray* a, Runtime* rt, const char* interfacename)
    : klObject(rt, interfacename), array(a), position(0) {
  // The iterator keeps the Array alive with its own reference, which its destructor gives back.
  array->addref();
}

klArrayIterator::~klArrayIterator() {
  // The pointer is cleared before the release, and a null is tolerated because droprefs may
  // already have let go of the Array.
  klArray* a = array;
  array = nullptr;
  if (a) a->release();
}

void klArrayIterator::countrefs() { gccount(array); }
void klArrayIterator::markrefs() { gcmark(array); }

void klArrayIterator::droprefs() {
  // Clearing the pointer after the unref makes the later destructor release nothing.
  gcunref(array);
  array = nullptr;
}

const char* klArrayIterator::classname() const { return "kelo::klArrayIterator"; }

namespace {

using nativeresult::result;
using nativeresult::number;
using nativeresult::truth;
using nativeresult::none;
bool failure(Interpreter* ip, const mabo::string& message) {
  // The error is left in the interpreter, and true is the value a native returns right after
  // seterror.
  ip->seterror(message);
  return true;
}

// The cast is not checked; every caller runs acceptnative on this first.
klArray* self(Interpreter* ip, int argc) { return static_cast<klArray*>(ip->getthis(argc)); }
int count(Interpreter* ip, int argc) { return self(ip, argc)->items.count(); }

// The item at i with a new reference, or null outside the items.
bool itemat(Interpreter* ip, int argc, klArray* array, int64_t i) {
  // The index is 64-bit so that callers can pass -1, as Array_get_last does on an empty Array, and
  // the test still yields null.
  if (i < 0 || i >= array->items.count()) return none(ip, argc);
  return result(ip, argc, array->items.items[i]->addref());
}

// "<what>:index out of bounds,count=<n>,index=<i>"
mabo::string outofbounds(const char* what, int n, int i) {
  mabo::string t(what);
  // outofbounds("Array.set", 3, 5) gives "Array.set:index out of bounds,count=3,index=5".
  t << ":index out of bounds,count=" << mabo::inttostr(n) << ",index=" << mabo::inttostr(i);
  return t;
}

// Items i and j change places when both lie inside: moveUp and moveDown.
bool move(Interpreter* ip, int argc, int64_t i, int64_t j) {
  klArray* a = self(ip, argc);
  int n = a->items.count();
  // If either index falls outside, nothing changes and the script gets false rather than an error.
  if (i < 0 || j < 0 || i >= n || j >= n) return truth(ip, argc, false);
  a->items.exchange(int(i), int(j));
  return truth(ip, argc, true);
}

}  // namespace

namespace natives {

// ---- ArrayIterator ----

bool ArrayIterator_getValue(Interpreter* ip, int argc) {
  if (!acceptnative<klArrayIterator>(ip, argc)) return false;
  klArrayIterator* it = static_cast<klArrayIterator*>(ip->getthis(argc));
  // A null array means the collector dropped it. A position past the end yields null through
  // itemat.
  if (!it->array) return none(ip, argc);
  return itemat(ip, argc, it->array, it->position);
}

bool ArrayIterator_moveNext(Interpreter* ip, int argc) {
  if (!acceptnative<klArrayIterator>(ip, argc)) return false;
  klArrayIterator* it = static_cast<klArrayIterator*>(ip->getthis(argc));
  // The cap keeps the counter from overflowing. Once past the end, getValue keeps giving null.
  if (it->position < INT32_MAX) ++it->position;
  return none(ip, argc);
}

// ---- Array ----

bool Array_op_get_index(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klArray, AnyArg>(ip, argc);
  if (!a) return false;
  return itemat(ip, argc, self(ip, argc), a[0]->toint());
}

bool Array_op_set_index(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klArray, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  klArray* array = self(ip, argc);
  // Any argument is accepted and read through toint. For example, count 3 with index 3 or -1 is an
  // error, and the Array is unchanged.
  int32_t i = a[0]->toint();
  int n = array->items.count();
  if (i < 0 || i >= n) return failure(ip, outofbounds("Array.set", n, i));
  klObject* old = array->items.items[i];
  // The new value is addref'd before the old one is released. Storing an item into its own slot
  // therefore never frees it in between.
  array->items.items[i] = a[1]->addref();
  old->release();
  return none(ip, argc);
}

bool Array_push(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klArray>(ip, argc, VARIADIC);
  if (!a) return false;
  // With VARIADIC, a holds all argc arguments, appended in call order. With no arguments, nothing
  // is added.
  klArray::addobjects(self(ip, argc), a, argc);
  return none(ip, argc);
}

bool Array_get_length(Interpreter* ip, int argc) {
  if (!acceptnative<klArray>(ip, argc)) return false;
  return number(ip, argc, count(ip, argc));
}

bool Array_get_count(Interpreter* ip, int argc) { return Array_get_length(ip, argc); }

bool Array_pop(Interpreter* ip, int argc) {
  if (!acceptnative<klArray>(ip, argc)) return false;
  int n = count(ip, argc);
  if (n == 0) return failure(ip, mabo::string("Calling pop for clear Array"));
  // The last item's reference passes straight to the result; it is not addref'd again.
  return result(ip, argc, self(ip, argc)->take(n - 1));
}

bool Array_reverse(Interpreter* ip, int argc) {
  if (!acceptnative<klArray>(ip, argc)) return false;
  self(ip, argc)->items.reverse();
  return none(ip, argc);
}

bool Array_shift(Interpreter* ip, int argc) {
  if (!acceptnative<klArray>(ip, argc)) return false;
  if (count(ip, argc) == 0) return failure(ip, mabo::string("Calling shift for clear Array"));
  // Removes item 0 and shifts the rest down one slot, so a large Array pays for moving every
  // remaining item.
  return result(ip, argc, self(ip, argc)->take(0));
}

bool Array_join(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klArray, klString>(ip, argc);
  if (!a) return false;
  mabo::string separator = static_cast<klString*>(a[0])->getvalue();
  mabo::MEMSTROUT out;
  const TObjectArray<klObject>& items = self(ip, argc)->items;
  for (int i = 0; i < items.count(); ++i) {
    // The separator goes between items only. Items "a", "b", "c" with "-" give "a-b-c", and an
    // empty Array gives an empty string.
    if (i) out.putstr(separator.cstr());
    out.putstr(items.items[i]->tostring().cstr());
  }
  return result(ip, argc, makestring(out.getstring(), ip->runtime));
}

bool Array_op_new(Interpreter* ip, int argc) {
  if (!acceptnative<NoThis>(ip, argc)) return false;
  return result(ip, argc, new klArray(ip->runtime));
}

bool Array_erase_n(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klArray, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  int32_t i = a[0]->toint(), n = a[1]->toint();
  klArray* array = self(ip, argc);
  // The sum is taken in 64 bits so that a huge n cannot wrap. With count 5, (3, 2) erases items 3
  // and 4, while (3, 3) gives 6 > 5 and fails. A negative n passes the test and erases nothing.
  if (i < 0 || int64_t(i) + n > array->items.count()) return failure(ip, mabo::string("Array.erase:index out of bounds"));
  if (n > 0) array->items.erase(i, n);
  return none(ip, argc);
}

bool Array_erase(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klArray, AnyArg>(ip, argc);
  if (!a) return false;
  int32_t i = a[0]->toint();
  klArray* array = self(ip, argc);
  if (i < 0 || i >= array->items.count()) return failure(ip, mabo::string("Array.erase:index out of bounds"));
  array->items.erase(i);
  return none(ip, argc);
}

// A negative index fails the list's own assertion; one past the end would
// leave a gap, so it is refused like the other writes.
bool Array_insert(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klArray, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  int32_t i = a[0]->toint();
  klArray* array = self(ip, argc);
  int n = array->items.count();
  // Only indexes past the end are refused here. With count 3, index 3 appends at the end and index
  // 4 is an error.
  if (i > n) return failure(ip, outofbounds("Array.insert", n, i));
  array->items._insert(i, a[1]);
  return none(ip, argc);
}

bool Array_clear(Interpreter* ip, int argc) {
  if (!acceptnative<klArray>(ip, argc)) return false;
  self(ip, argc)->items.clear();
  return none(ip, argc);
}

bool Array_get_last(Interpreter* ip, int argc) {
  if (!acceptnative<klArray>(ip, argc)) return false;
  // With count 0 this asks for index -1, so an empty Array's last is null, not an error.
  return itemat(ip, argc, self(ip, argc), int64_t(count(ip, argc)) - 1);
}

bool Array_getIterator(Interpreter* ip, int argc) {
  if (!acceptnative<klArray>(ip, argc)) return false;
  return result(ip, argc, new klArrayIterator(self(ip, argc), ip->runtime));
}

bool Array_clone(Interpreter* ip, int argc) {
  if (!acceptnative<klArray>(ip, argc)) return false;
  klArray* source = self(ip, argc);
  // If assign throws, fillarray releases the new copy before the error goes on.
  return result(ip, argc, fillarray(ip->runtime, [source](klArray* copy) { klHasItems::assign(copy, source); }));
}

bool Array_assign(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klArray, klArray>(ip, argc);
  if (!a) return false;
  klHasItems::assign(self(ip, argc), static_cast<klArray*>(a[0]));
  return none(ip, argc);
}

// The items present at the call, once: an Array added to itself doubles.
bool Array_addArray(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klArray, klArray>(ip, argc);
  if (!a) return false;
  const TObjectArray<klObject>& from = static_cast<klArray*>(a[0])->items;
  if (from.count() > 0) self(ip, argc)->items._add(from, 0, from.count());
  return none(ip, argc);
}

bool Array_exchange(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klArray, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  int32_t i = a[0]->toint(), j = a[1]->toint();
  klArray* array = self(ip, argc);
  int n = array->items.count();
  // Either index out of range fails the whole call, and nothing moves.
  if (i < 0 || j < 0 || i >= n || j >= n) return failure(ip, mabo::string("Array.exchange:index out of bounds"));
  array->items.exchange(i, j);
  return none(ip, argc);
}

bool Array_moveUp(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klArray, AnyArg>(ip, argc);
  if (!a) return false;
  int64_t i = a[0]->toint();
  // moveUp(i) swaps items i-1 and i. With count 3, moveUp(2) swaps 1 and 2 and gives true;
  // moveUp(0) gives false.
  if (i < 1) return truth(ip, argc, false);
  return move(ip, argc, i - 1, i);
}

bool Array_moveDown(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klArray, AnyArg>(ip, argc);
  if (!a) return false;
  int64_t i = a[0]->toint();
  // The 64-bit i + 1 cannot overflow. Moving down the last item gives j == count, so move answers
  // false.
  return move(ip, argc, i, i + 1);
}

}  // namespace natives

}  // namespace kelo
