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

// Counted reference through T's own addref/release (RCObject, script
// objects, data sources with virtual release).
template <class T>
class RefBase {
 public:
  typedef void relocatable;  // one pointer, no self reference

  RefBase() : ptr(nullptr) {}
  RefBase(T* p) : ptr(p) {  // NOLINT: holders convert from pointers
    if (p) p->addref();
  }
  RefBase(const RefBase& o) : RefBase(o.ptr) {}
  RefBase(RefBase&& o) noexcept : ptr(o.ptr) { o.ptr = nullptr; }
  ~RefBase() {
    if (ptr) ptr->release();
  }
  // The new reference is taken before the old one goes, and the holder is
  // already updated when a release runs a destructor that may look at it.
  RefBase& operator=(const RefBase& o) { return *this = o.ptr; }
  RefBase& operator=(T* p) {
    if (p) p->addref();
    T* old = ptr;
    ptr = p;
    if (old) old->release();
    return *this;
  }
  RefBase& operator=(RefBase&& o) noexcept {
    if (this != &o) {
      T* old = ptr;
      ptr = o.ptr;
      o.ptr = nullptr;
      if (old) old->release();
    }
    return *this;
  }

  T* get() const { return ptr; }
  T* operator->() const { return ptr; }
  operator T*() const { return ptr; }  // NOLINT

 private:
  T* ptr;
};

// Counted reference on a class derived from RCObject.
template <class T>
class RefTo {
 public:
  typedef void relocatable;

  RefTo() : ptr(nullptr) {}
  RefTo(T* p) : ptr(p) {  // NOLINT
    if (p) static_cast<RCObject*>(p)->addref();
  }
  RefTo(const RefTo& o) : RefTo(o.ptr) {}
  RefTo(RefTo&& o) noexcept : ptr(o.ptr) { o.ptr = nullptr; }
  ~RefTo() {
    if (ptr) static_cast<RCObject*>(ptr)->release();
  }
  RefTo& operator=(const RefTo& o) {
    set(o.ptr);
    return *this;
  }
  RefTo& operator=(RefTo&& o) noexcept {
    if (this != &o) {
      T* old = ptr;
      ptr = o.ptr;
      o.ptr = nullptr;
      if (old) static_cast<RCObject*>(old)->release();
    }
    return *this;
  }
  RefTo& operator=(T* p) {
    set(p);
    return *this;
  }

  void set(T* p) {
    if (p) static_cast<RCObject*>(p)->addref();
    T* old = ptr;
    ptr = p;
    if (old) static_cast<RCObject*>(old)->release();
  }
  T* get() const { return ptr; }
  T* operator->() const { return ptr; }
  operator T*() const { return ptr; }  // NOLINT

 private:
  T* ptr;
};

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

  SmartPtr() : proxy(nullptr) {}
  // The object's own first handle: a new proxy standing for it.
  explicit SmartPtr(ptrarg<T> a) : proxy(new ProxyObject<T>(a.ptr)) { proxy->addref(); }
  // Another handle on an object that made its own: a copy of that handle
  // (T supplies getsmartptr); null gives an empty handle.
  SmartPtr(T* obj) : SmartPtr(obj ? obj->getsmartptr() : SmartPtr()) {}  // NOLINT
  SmartPtr(const SmartPtr& o) : proxy(o.proxy) {
    if (proxy) proxy->addref();
  }
  SmartPtr(SmartPtr&& o) noexcept : proxy(o.proxy) { o.proxy = nullptr; }
  ~SmartPtr() {
    if (proxy) proxy->release();
  }
  SmartPtr& operator=(const SmartPtr& o) {
    ProxyObject<T>* p = o.proxy;
    if (p) p->addref();
    ProxyObject<T>* old = proxy;
    proxy = p;
    if (old) old->release();
    return *this;
  }
  SmartPtr& operator=(SmartPtr&& o) noexcept {
    if (this != &o) {
      ProxyObject<T>* old = proxy;
      proxy = o.proxy;
      o.proxy = nullptr;
      if (old) old->release();
    }
    return *this;
  }

  T* get() const { return proxy ? proxy->get() : nullptr; }
  T* operator->() const { return get(); }
  bool isnull() const { return get() == nullptr; }
  // Every handle sharing the proxy reads null from now on.
  void invalidate() {
    if (proxy) proxy->clear();
  }
  ProxyObject<T>* getproxy() const { return proxy; }

 private:
  ProxyObject<T>* proxy;
};

}  // namespace mabo
