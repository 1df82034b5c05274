// Shared ownership: the counted base RCObject and the one-pointer holders
// RefBase (any class with addref/release), RefTo (RCObject classes), PtrTo
// (sole owner) and SmartPtr (a handle that reads null once its object died).
// Counts are plain 32-bit ints: one thread uses them all.
#pragma once

#include <cstdint>

namespace mabo {

class RCObject {
 public:
  RCObject() : refcount(0) {}
  // A copy is a new object: nobody holds it yet.
  RCObject(const RCObject&) : refcount(0) {}
  RCObject& operator=(const RCObject&) { return *this; }
  virtual ~RCObject() {}

  RCObject* addref() {
    ++refcount;
    return this;
  }
  // The release that brings the count from 1 to 0 deletes the object; a
  // release below that only drives the count negative.
  void release() {
    if (--refcount == 0) delete this;
  }

  int32_t refcount;
};

// How a counted holder takes and drops its references.
struct OwnCounting {  // T's own addref/release: RCObject, script objects, data sources
  template <class T>
  static void addref(T* p) { p->addref(); }
  template <class T>
  static void release(T* p) { p->release(); }
};
struct RCCounting {  // RCObject's, even where T hides them
  static void addref(RCObject* p) { p->addref(); }
  static void release(RCObject* p) { p->release(); }
};

// One-pointer counted reference; null allowed. A new reference is taken
// before the old one goes (so assigning the object already held is safe),
// and the holder is updated before a release may run a destructor.
template <class T, class Counting>
class CountedRef {
 public:
  typedef void relocatable;  // one pointer, no self reference

  CountedRef() : ptr(nullptr) {}
  CountedRef(T* p) : ptr(p) {  // NOLINT: holders convert from pointers
    if (p) Counting::addref(p);
  }
  CountedRef(const CountedRef& o) : CountedRef(o.ptr) {}
  CountedRef(CountedRef&& o) noexcept : ptr(o.ptr) { o.ptr = nullptr; }
  ~CountedRef() {
    if (ptr) Counting::release(ptr);
  }
  CountedRef& operator=(const CountedRef& o) {
    set(o.ptr);
    return *this;
  }
  CountedRef& operator=(T* p) {
    set(p);
    return *this;
  }
  CountedRef& operator=(CountedRef&& o) noexcept {
    if (this != &o) {
      T* old = ptr;
      ptr = o.ptr;
      o.ptr = nullptr;
      if (old) Counting::release(old);
    }
    return *this;
  }

  void set(T* p) {
    if (p) Counting::addref(p);
    T* old = ptr;
    ptr = p;
    if (old) Counting::release(old);
  }
  T* get() const { return ptr; }
  T* operator->() const { return ptr; }
  operator T*() const { return ptr; }  // NOLINT

 private:
  T* ptr;
};

template <class T>
using RefBase = CountedRef<T, OwnCounting>;
template <class T>
using RefTo = CountedRef<T, RCCounting>;

// Sole owner: deletes the held object when destroyed or given another one.
// Not copyable (two owners would delete twice); it can be moved.
template <class T>
class PtrTo {
 public:
  typedef void relocatable;

  PtrTo() : ptr(nullptr) {}
  explicit PtrTo(T* p) : ptr(p) {}
  PtrTo(const PtrTo&) = delete;
  PtrTo& operator=(const PtrTo&) = delete;
  PtrTo(PtrTo&& o) noexcept : ptr(o.ptr) { o.ptr = nullptr; }
  PtrTo& operator=(PtrTo&& o) noexcept {
    if (this != &o) set(o.detach());
    return *this;
  }
  PtrTo& operator=(T* p) {
    set(p);
    return *this;
  }
  ~PtrTo() { delete ptr; }

  // The holder is updated before the old object's destructor runs.
  void set(T* p) {
    if (p == ptr) return;
    T* old = ptr;
    ptr = p;
    delete old;
  }
  // Gives up ownership without deleting.
  T* detach() {
    T* p = ptr;
    ptr = nullptr;
    return p;
  }
  T* get() const { return ptr; }
  T* operator->() const { return ptr; }
  operator T*() const { return ptr; }  // NOLINT

 private:
  T* ptr;
};

// The counted stand-in that SmartPtr handles share; the target is not owned.
template <class T>
class ProxyObject : public RCObject {
 public:
  explicit ProxyObject(T* t) : target(t) {}
  T* get() const { return target; }
  void clear() { target = nullptr; }

  T* target;
};

// Wraps the object pointer of the constructor that makes a new proxy, so
// that it is never confused with the converting constructor.
template <class T>
struct ptrarg {
  T* ptr;
};

template <class T>
class SmartPtr {
 public:
  typedef void relocatable;

  SmartPtr() = default;
  // The object's own first handle: a new proxy standing for it.
  explicit SmartPtr(ptrarg<T> a) : proxy(new ProxyObject<T>(a.ptr)) {}
  // Another handle on an object that made its own: a copy of that handle
  // (T supplies getsmartptr); null gives an empty handle.
  SmartPtr(T* obj) : SmartPtr(obj ? obj->getsmartptr() : SmartPtr()) {}  // NOLINT

  T* get() const { return proxy ? proxy->get() : nullptr; }
  T* operator->() const { return get(); }
  bool isnull() const { return get() == nullptr; }
  // Every handle sharing the proxy reads null from now on.
  void invalidate() {
    if (proxy) proxy->clear();
  }
  ProxyObject<T>* getproxy() const { return proxy.get(); }

 private:
  RefTo<ProxyObject<T>> proxy;
};

}  // namespace mabo
