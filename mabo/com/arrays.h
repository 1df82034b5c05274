// MemoryArray<T,Base>: the one growable array of the system, and the element
// policies that say what storing and destroying an item means (plain values,
// value objects, owned objects, counted references, owned texts, script
// objects). The aliases TCntVec, TObjVec, Strings, IObjArray, TRCArray and
// kelo::TObjectArray fix the policy.
//
// The buffer comes from malloc/realloc (or from the policy's reallocbuffer
// and freebuffer, when it has them) and items move with memmove, so an
// item type must survive being moved bit for bit: isrelocatable<T> guards
// that at compile time. Plain records qualify by themselves; a class with
// constructors that keeps no pointer into itself opts in with
//   typedef void relocatable;
//
// Counts and capacities are 32-bit ints in every build. Every check comes
// before any change, so an operation that raises leaves the array as it was.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <typeinfo>

#include "mabo/com/mstring.h"
#include "mabo/com/rcobject.h"
#include "mabo/com/utils.h"
#include "mabo/com/xerror.h"

namespace mabo {

class sFile;

template <class T>
inline constexpr bool isrelocatable = std::is_trivially_copyable_v<T> || requires { typename T::relocatable; };
// One counted pointer each, never pointing into themselves.
template <>
inline constexpr bool isrelocatable<string> = true;
template <>
inline constexpr bool isrelocatable<sFile> = true;

namespace arraysdetail {
inline constexpr const char* UNIT = "arrays";
}

template <class T>
class Array {
 public:
  T& operator[](int index) {
    if (index < 0 || index >= count) raiseindex(index, count, arraysdetail::UNIT, "Array<T>::operator []", 29);
    return items[index];
  }
  const T& operator[](int index) const {
    if (index < 0 || index >= count) raiseindex(index, count, arraysdetail::UNIT, "Array<T>::operator []", 29);
    return items[index];
  }

  T* items;
  int32_t count;

 protected:
  Array() : items(nullptr), count(0) {}
  ~Array() = default;
};

// Read access to any array whatever its policy.
template <class T>
class ArrayIntf {
 public:
  virtual T item(int index) const = 0;
  virtual int count() const = 0;

 protected:
  ~ArrayIntf() = default;
};

// ---- element policies ----

// Plain values copied bit for bit; nothing to construct or destroy.
template <class T>
struct TCntVecBase {
  static_assert(std::is_trivially_copyable_v<T>, "TCntVec holds plain values only; use TObjVec for objects");
  static constexpr bool trivialdestroy = true;
  static constexpr bool valueitems = true;
  static void constructitem(T*) {}
  static void assignitem(T* slot, const T& v) { *slot = v; }
  static void destroyitem(T*) {}
  static void copyitems(T* dst, const T* src, int n) {
    std::memmove(static_cast<void*>(dst), static_cast<const void*>(src), size_t(n) * sizeof(T));
  }
  static bool equalitem(const T& a, const T& b) { return a == b; }
};

// Value objects with constructors (string, sFile).
template <class T>
struct TObjVecBase {
  static constexpr bool valueitems = true;
  static void constructitem(T* slot) { new (static_cast<void*>(slot)) T(); }
  static void assignitem(T* slot, const T& v) { *slot = v; }
  static void destroyitem(T* slot) { slot->~T(); }
  static void copyitems(T* dst, const T* src, int n) {
    for (int i = 0; i < n; ++i) new (static_cast<void*>(dst + i)) T(src[i]);
  }
  static bool equalitem(const T& a, const T& b) { return a == b; }
};

// Objects owned by the array (items T*): destroying an item deletes it.
// Not copyable: two arrays would delete the same objects.
template <class T>
struct IObjArrayBase {
  static void constructitem(T**) {}
  static void assignitem(T** slot, T* v) { *slot = v; }
  static void destroyitem(T** slot) {
    static_assert(sizeof(T) > 0, "deleting an incomplete type");
    delete *slot;
  }
  static bool equalitem(const T* a, const T* b) { return a == b; }
};

// Shared objects, one reference per slot through T's addref/release.
template <class T>
struct RCItems {
  static void constructitem(T** slot) { *slot = nullptr; }
  // A null item holds no reference, as destroyitem expects.
  static void assignitem(T** slot, T* v) {
    if (v) v->addref();
    *slot = v;
  }
  static void destroyitem(T** slot) {
    if (*slot) (*slot)->release();
  }
  static void copyitems(T** dst, T* const* src, int n) {
    for (int i = 0; i < n; ++i) assignitem(dst + i, src[i]);
  }
  static bool equalitem(const T* a, const T* b) { return a == b; }
};

// TRCArray's policy; a class may specialise it to keep its arrays' buffers
// elsewhere.
template <class T>
struct RCArrayBase : RCItems<T> {};

// Heap texts (malloc) owned by the array.
struct STRLISTBASE {
  static void constructitem(char**) {}
  static void assignitem(char** slot, char* v) { *slot = v; }
  static void destroyitem(char** slot) { std::free(*slot); }
  static bool equalitem(const char* a, const char* b) { return strequal(a, b); }
};

// ---- the array ----

template <class T, class Base>
class MemoryArray : public Array<T>, public Base, public ArrayIntf<T> {
  static_assert(isrelocatable<T>,
                "MemoryArray moves items with realloc/memmove: T must be trivially relocatable "
                "(plain record, or a class marked 'typedef void relocatable;')");
  typedef Array<T> A;

 public:
  static constexpr bool copyable = requires(T* d, const T* s) { Base::copyitems(d, s, 0); };
  // Whether the array holds its items as plain values (Base says so).
  static constexpr bool valueitems = requires { requires Base::valueitems; };

  MemoryArray() : capa(0) {}
  MemoryArray(const MemoryArray& src)
    requires copyable
      : capa(0) {
    _add(src, 0, src.A::count);
  }
  MemoryArray(MemoryArray&& src) noexcept : capa(0) { swap(src); }
  // The copy is complete before the own items go, so assigning an array to
  // itself changes nothing and a failed copy leaves the array as it was.
  MemoryArray& operator=(const MemoryArray& src)
    requires copyable
  {
    if (&src == this) return *this;
    MemoryArray copy;
    if (capa > 0) copy.setcapa(capa);  // the capacity never shrinks
    copy._add(src, 0, src.A::count);
    swap(copy);
    return *this;
  }
  MemoryArray& operator=(MemoryArray&& src) noexcept {
    if (&src != this) {
      MemoryArray old(static_cast<MemoryArray&&>(*this));
      swap(src);
    }
    return *this;
  }
  virtual ~MemoryArray() {
    destroyitems(0, A::count);
    A::count = 0;
    if (A::items) freebuffer(A::items);
  }

  // ---- reading ----
  T item(int index) const override {
    if (index < 0 || index >= A::count)
      raiseindex(index, A::count, arraysdetail::UNIT, "MemoryArray<T,Base>::item", 129, &typeid(*this));
    return A::items[index];
  }
  int count() const override { return A::count; }
  int getcapa() const { return capa; }
  bool isempty() const { return A::count == 0; }
  T last() const {
    if (A::count <= 0) raiseassert(arraysdetail::UNIT, "MemoryArray<T,Base>::last", 133, "count>0", &typeid(*this));
    return A::items[A::count - 1];
  }
  // First index >= start whose item equals v (by the policy), or -1; a
  // negative start counts as 0.
  int findfrom(const T& v, int start) const {
    if (start < 0) start = 0;
    for (int i = start; i < A::count; ++i)
      if (Base::equalitem(A::items[i], v)) return i;
    return -1;
  }
  int find(const T& v) const { return findfrom(v, 0); }

  T* begin() { return A::items; }
  T* end() { return A::items + A::count; }
  const T* begin() const { return A::items; }
  const T* end() const { return A::items + A::count; }

  // ---- adding ----
  void add(const T& x) {
    // x may live in the buffer that the growth is about to move.
    if (A::count == capa && isinside(&x)) {
      T keep(x);
      add(keep);
      return;
    }
    grow(1);
    T* slot = A::items + A::count;
    Base::constructitem(slot);
    Base::assignitem(slot, x);
    ++A::count;
  }
  void _insert(int index, const T& x) {
    if (index < 0) raiseassert(arraysdetail::UNIT, "MemoryArray<T,Base>::_insert", 90, "index>=0", &typeid(*this));
    if (index > A::count)
      raiseindex(index, A::count, arraysdetail::UNIT, "MemoryArray<T,Base>::_insert", 91, &typeid(*this));
    if (isinside(&x)) {  // the shift would move x
      T keep(x);
      _insert(index, keep);
      return;
    }
    grow(1);
    T* slot = A::items + index;
    int tail = A::count - index;
    if (tail > 0) std::memmove(static_cast<void*>(slot + 1), static_cast<void*>(slot), size_t(tail) * sizeof(T));
    Base::constructitem(slot);
    try {
      Base::assignitem(slot, x);
    } catch (...) {
      if (tail > 0) std::memmove(static_cast<void*>(slot), static_cast<void*>(slot + 1), size_t(tail) * sizeof(T));
      throw;
    }
    ++A::count;
  }
  // Appends n items of src from index from.
  void _add(const MemoryArray& src, int from, int n)
    requires copyable
  {
    if (n <= 0) return;
    int sc = src.A::count;
    if (from < 0 || from >= sc)
      raiseindex(from, sc, arraysdetail::UNIT, "MemoryArray<T,Base>::_add", 104, &typeid(*this));
    int64_t lastindex = int64_t(from) + n - 1;
    if (lastindex >= sc)
      raiseindex(clampint(lastindex), sc, arraysdetail::UNIT, "MemoryArray<T,Base>::_add", 105, &typeid(*this));
    grow(n);
    // Read src after growing: it may be this array.
    Base::copyitems(A::items + A::count, src.A::items + from, n);
    A::count += n;
  }

  // ---- removing ----
  void erase(int index, int n = 1) {
    if (n <= 0) return;
    _erasecheck(index, n);
    destroyitems(index, n);
    int tail = A::count - index - n;
    if (tail > 0)
      std::memmove(static_cast<void*>(A::items + index), static_cast<void*>(A::items + index + n),
                   size_t(tail) * sizeof(T));
    A::count -= n;
  }
  void _erasecheck(int index, int n) const {
    if (index < 0 || index >= A::count)
      raiseindex(index, A::count, arraysdetail::UNIT, "MemoryArray<T,Base>::_erasecheck", 81, &typeid(*this));
    int64_t lastindex = int64_t(index) + n - 1;
    if (lastindex < 0 || lastindex >= A::count)
      raiseindex(clampint(lastindex), A::count, arraysdetail::UNIT, "MemoryArray<T,Base>::_erasecheck", 82,
                 &typeid(*this));
  }
  // The item leaves as erase lets it (an owned object is deleted, a counted
  // reference released) and the last item moves into the gap.
  void quickerase(int index) {
    if (index < 0 || index >= A::count)
      raiseindex(index, A::count, arraysdetail::UNIT, "MemoryArray<T,Base>::quickerase", 173, &typeid(*this));
    destroyitems(index, 1);
    --A::count;
    if (A::count > 0)
      std::memmove(static_cast<void*>(A::items + index), static_cast<void*>(A::items + A::count), sizeof(T));
  }
  void eraselast(int delcnt) {
    if (delcnt < 0) raiseassert(arraysdetail::UNIT, "MemoryArray<T,Base>::eraselast", 187, "delcnt>=0", &typeid(*this));
    if (delcnt > A::count)
      raiseassert(arraysdetail::UNIT, "MemoryArray<T,Base>::eraselast", 187, "delcnt<=count", &typeid(*this));
    destroyitems(A::count - delcnt, delcnt);
    A::count -= delcnt;
  }
  // Only where the returned copy owns itself: popping an owned pointer or a
  // counted reference would hand out an object the array just let go.
  T pop()
    requires valueitems
  {
    if (A::count <= 0) raiseassert(arraysdetail::UNIT, "MemoryArray<T,Base>::pop", 159, "count>0");
    T r(A::items[A::count - 1]);
    Base::destroyitem(A::items + A::count - 1);
    --A::count;
    return r;
  }
  void clear() {
    destroyitems(0, A::count);
    A::count = 0;
  }

  // ---- reordering: bit for bit, no policy step ----
  void exchange(int i, int j) {
    if (i < 0 || i >= A::count)
      raiseindex(i, A::count, arraysdetail::UNIT, "MemoryArray<T,Base>::exchange", 143, &typeid(*this));
    if (j < 0 || j >= A::count)
      raiseindex(j, A::count, arraysdetail::UNIT, "MemoryArray<T,Base>::exchange", 144, &typeid(*this));
    if (i != j) bitswap(A::items + i, A::items + j);
  }
  void reverse() {
    for (int i = 0, j = A::count - 1; i < j; ++i, --j) bitswap(A::items + i, A::items + j);
  }
  // Exchanges the whole contents (buffer, count, capacity) with o.
  void swap(MemoryArray& o) noexcept {
    T* it = A::items;
    A::items = o.A::items;
    o.A::items = it;
    int32_t c = A::count;
    A::count = o.A::count;
    o.A::count = c;
    c = capa;
    capa = o.capa;
    o.capa = c;
  }

  // ---- capacity ----
  // A failed allocation keeps the old buffer, count and capacity.
  void setcapa(int newcapa) {
    if (newcapa < A::count)
      raiseassert(arraysdetail::UNIT, "MemoryArray<T,Base>::setcapa", 136, "newcapa>=count", &typeid(*this));
    if (newcapa == 0) {
      freebuffer(A::items);
      A::items = nullptr;
      capa = 0;
      return;
    }
    void* p = nullptr;
    if (uint64_t(newcapa) <= uint64_t(PTRDIFF_MAX) / sizeof(T))
      p = reallocbuffer(A::items, size_t(newcapa) * sizeof(T));
    if (!p) raiseerror<XNoMemory>(arraysdetail::UNIT, "MemoryArray<T,Base>::setcapa", 138);
    A::items = static_cast<T*>(p);
    capa = newcapa;
  }
  // Takes buffer, room for n items that the policy's freebuffer gives
  // back, for an array without one.
  void adoptbuffer(T* buffer, int n) {
    if (A::items) raiseassert(arraysdetail::UNIT, "MemoryArray<T,Base>::adoptbuffer", 139, "items==0", &typeid(*this));
    A::items = buffer;
    capa = n;
  }
  void destroyitems(int from, int n) {
    if constexpr (!requires { Base::trivialdestroy; }) {
      for (int i = from; i < from + n; ++i) Base::destroyitem(A::items + i);
    }
  }
  void constructitems(int from, int n) {
    for (int i = from; i < from + n; ++i) Base::constructitem(A::items + i);
  }

 protected:
  int32_t capa;

 private:
  // Room for k more items: the larger of need*3/2 and need+8 slots.
  void grow(int k) {
    int64_t need = int64_t(A::count) + k;
    if (need <= capa) return;
    if (need > INT32_MAX) raiseerror<XNoMemory>(arraysdetail::UNIT, "MemoryArray<T,Base>::setcapa", 138);
    int64_t newcapa = need * 3 / 2 > need + 8 ? need * 3 / 2 : need + 8;
    setcapa(clampint(newcapa));
  }
  static void* reallocbuffer(T* p, size_t n) {
    if constexpr (requires { Base::reallocbuffer(p, n); })
      return Base::reallocbuffer(p, n);
    else
      return std::realloc(static_cast<void*>(p), n);
  }
  static void freebuffer(T* p) noexcept {
    if constexpr (requires { Base::freebuffer(p); })
      Base::freebuffer(p);
    else
      std::free(static_cast<void*>(p));
  }
  bool isinside(const T* p) const {
    std::less<const T*> lt;
    return A::items && !lt(p, A::items) && lt(p, A::items + A::count);
  }
  static void bitswap(T* a, T* b) {
    alignas(T) unsigned char t[sizeof(T)];
    std::memcpy(t, static_cast<void*>(a), sizeof(T));
    std::memcpy(static_cast<void*>(a), static_cast<void*>(b), sizeof(T));
    std::memcpy(static_cast<void*>(b), t, sizeof(T));
  }
};

// ---- aliases ----

template <class T>
class TCntVec : public MemoryArray<T, TCntVecBase<T>> {};

template <class T>
class TObjVec : public MemoryArray<T, TObjVecBase<T>> {};

class Strings : public TObjVec<string> {
 public:
  // First index >= from whose text equals text (a null string equals ""),
  // or -1; a negative from counts as 0.
  int indexof(const string& text, int from = 0) const { return findfrom(text, from); }
};

template <class T>
class IObjArray : public MemoryArray<T*, IObjArrayBase<T>> {};

template <class T>
class TRCArray : public MemoryArray<T*, RCArrayBase<T>> {};

}  // namespace mabo

namespace kelo {

// Script objects: storing takes a reference with T::addref, destroying
// drops it with T::release. The array never holds null, so release is called
// without a test (a script object's release rejects null itself).
template <class T>
struct ObjectArrayBase {
  static void constructitem(T**) {}
  static void assignitem(T** slot, T* v) {
    v->addref();
    *slot = v;
  }
  static void destroyitem(T** slot) { (*slot)->release(); }
  static void copyitems(T** dst, T* const* src, int n) {
    for (int i = 0; i < n; ++i) assignitem(dst + i, src[i]);
  }
  static bool equalitem(const T* a, const T* b) { return a == b; }
};

template <class T>
class TObjectArray : public mabo::MemoryArray<T*, ObjectArrayBase<T>> {};

}  // namespace kelo
