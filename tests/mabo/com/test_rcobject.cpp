#include <gtest/gtest.h>

#include "mabo/com/rcobject.h"
#include "support/testsupport.h"

using mabo::PtrTo;
using mabo::RCObject;
using mabo::RefBase;
using mabo::RefTo;
using mabo::SmartPtr;

namespace {

struct Counted : RCObject {
  explicit Counted(int* deleted) : deleted(deleted) {}
  ~Counted() override { ++*deleted; }
  int* deleted;
};

// A counted object that is no RCObject, as the script objects are.
struct OwnCounter {
  void addref() { ++refs; ++addrefs; }
  void release() {
    ++releases;
    if (--refs == 0) delete this;
  }
  int refs = 0, addrefs = 0, releases = 0;
  static int deleted;
  ~OwnCounter() { ++deleted; }
};
int OwnCounter::deleted = 0;

// An object that hands out handles to itself, as the drawing canvases do.
struct Device {
  Device() : self(mabo::ptrarg<Device>{this}) {}
  ~Device() { self.invalidate(); }
  SmartPtr<Device> getsmartptr() { return self; }
  SmartPtr<Device> self;
};

}  // namespace

TEST(RCObject, CountsAndDeletesAtTheLastRelease) {
  int deleted = 0;
  Counted* c = new Counted(&deleted);
  EXPECT_EQ(c->refcount, 0);
  {
    RefTo<Counted> a(c);
    EXPECT_EQ(c->refcount, 1);
    {
      RefTo<Counted> b(c);
      EXPECT_EQ(c->refcount, 2);
    }
    EXPECT_EQ(c->refcount, 1);
    EXPECT_EQ(deleted, 0);
  }
  EXPECT_EQ(deleted, 1);

  // A release below the last reference drives the count negative and
  // deletes nothing.
  Counted unheld(&deleted);
  unheld.release();
  EXPECT_EQ(unheld.refcount, -1);
  EXPECT_EQ(deleted, 1);
  unheld.refcount = 0;

  // A copy is a new object that nobody holds yet.
  Counted* d = new Counted(&deleted);
  RefTo<Counted> hold(d);
  Counted copy(*d);
  EXPECT_EQ(copy.refcount, 0);
  EXPECT_EQ(d->refcount, 1);
}

TEST(RCObject, SettingTheHeldObjectAgainKeepsIt) {
  int deleted = 0;
  RefTo<Counted> r(new Counted(&deleted));
  Counted* c = r.get();
  r.set(c);
  EXPECT_EQ(deleted, 0);
  EXPECT_EQ(c->refcount, 1);
  r = r;  // NOLINT: self-assignment on purpose
  EXPECT_EQ(c->refcount, 1);
  r.set(nullptr);
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(r.get(), nullptr);

  PtrTo<Counted> p;
  Counted* o = new Counted(&deleted);
  p.set(o);
  p.set(o);
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(p.get(), o);
  p.set(new Counted(&deleted));  // deletes the first
  EXPECT_EQ(deleted, 2);
  PtrTo<Counted> q(std::move(p));
  EXPECT_EQ(p.get(), nullptr);
  q.set(nullptr);
  EXPECT_EQ(deleted, 3);
  {
    PtrTo<Counted> scoped(new Counted(&deleted));
  }
  EXPECT_EQ(deleted, 4);
}

TEST(RCObject, RefBaseUsesTheObjectsOwnCounting) {
  OwnCounter::deleted = 0;
  OwnCounter* o = new OwnCounter;
  {
    RefBase<OwnCounter> a(o);
    RefBase<OwnCounter> b = a;
    EXPECT_EQ(o->refs, 2);
    b = a;  // the same object: count unchanged, object alive
    a = b;
    EXPECT_EQ(o->refs, 2);
    RefBase<OwnCounter>& alias = a;
    a = alias;
    EXPECT_EQ(o->refs, 2);
    b = nullptr;
    EXPECT_EQ(o->refs, 1);
    EXPECT_EQ(OwnCounter::deleted, 0);
  }
  EXPECT_EQ(OwnCounter::deleted, 1);

  // RefBase over an RCObject goes through RCObject::addref/release.
  int deleted = 0;
  {
    RefBase<Counted> r(new Counted(&deleted));
    EXPECT_EQ(r->refcount, 1);
  }
  EXPECT_EQ(deleted, 1);
}

TEST(RCObject, SmartPtrReadsNullAfterItsObjectDied) {
  SmartPtr<Device> none;
  EXPECT_EQ(none.get(), nullptr);
  EXPECT_TRUE(none.isnull());
  none.invalidate();  // nothing to do without a proxy

  SmartPtr<Device> early;
  {
    Device d;
    SmartPtr<Device> h(&d);  // a copy of the device's own handle
    EXPECT_EQ(h.getproxy(), d.self.getproxy());
    EXPECT_EQ(d.self.getproxy()->refcount, 2);
    EXPECT_EQ(h.get(), &d);
    early = h;
    EXPECT_EQ(d.self.getproxy()->refcount, 3);
  }
  EXPECT_TRUE(early.isnull());
  EXPECT_EQ(early.get(), nullptr);
  EXPECT_EQ(early.getproxy()->refcount, 1);
  SmartPtr<Device> copy = early;
  EXPECT_TRUE(copy.isnull());
  // The last handles free the proxy (the leak checker would see it otherwise).
}

TEST(RCObject, HoldersAreOnePointerWide) {
  static_assert(sizeof(RefTo<Counted>) == sizeof(void*));
  static_assert(sizeof(RefBase<OwnCounter>) == sizeof(void*));
  static_assert(sizeof(PtrTo<Counted>) == sizeof(void*));
  static_assert(sizeof(SmartPtr<Device>) == sizeof(void*));
  static_assert(sizeof(RCObject::refcount) == 4);
}
