// Intrusive circular doubly linked lists: an element carries its own links
// (derive from DVSElem), a list is a sentinel head, and an element leaves its
// list when it is destroyed. Linking never allocates.
#pragma once

#include "mabo/com/xerror.h"

namespace mabo {

class DVSElem {
 public:
  DVSElem() : next(nullptr), prev(nullptr) {}
  // Links belong to one place in one list: a copy starts unlinked, and
  // assigning leaves the element where it is.
  DVSElem(const DVSElem&) : DVSElem() {}
  DVSElem& operator=(const DVSElem&) { return *this; }
  virtual ~DVSElem() { unlink(); }

  bool islinked() const { return next != nullptr && prev != nullptr; }
  void unlink() {
    if (!islinked()) return;
    prev->next = next;
    next->prev = prev;
    next = prev = nullptr;
  }
  // Moves this element just before other (a head or a linked element);
  // before a head means at the tail of that list.
  void insertbefore(DVSElem* other) {
    unlink();
    next = other;
    prev = other->prev;
    prev->next = this;
    other->prev = this;
  }

  DVSElem* next;
  DVSElem* prev;
};

class DVSHead : public DVSElem {
 public:
  DVSHead() { next = prev = this; }
  DVSHead(const DVSHead&) = delete;
  DVSHead& operator=(const DVSHead&) = delete;
  // Elements still in the list are left unlinked rather than pointing at
  // the freed head, so their later destruction stays harmless.
  ~DVSHead() override {
    clear();
    next = prev = nullptr;
  }
  bool isempty() const { return next == this; }
  // Empties the list without reaching its elements, which must all be gone
  // or never be unlinked again (their owner dies with the list).
  void forget() { next = prev = this; }
  // Leaves every element unlinked and the list empty, in one pass.
  void clear() {
    DVSElem* e = next;
    while (e && e != this) {
      DVSElem* n = e->next;
      e->next = e->prev = nullptr;
      e = n;
    }
    next = prev = this;
  }
};

// A list of T (derived from DVSElem); it does not own its elements.
template <class T>
class TDVSList {
 public:
  bool isempty() const { return head.isempty(); }
  void clear() { head.clear(); }

  DVSHead head;
};

// Walk: for (TDVSIter<T> i(list); i.current(); i++) ...
template <class T>
class TDVSIter {
 public:
  explicit TDVSIter(TDVSList<T>& list) : head(&list.head), act(list.head.next) {}
  void init(DVSElem* h, DVSElem* e) {
    head = h;
    act = e;
  }
  T* current() const { return act == head ? nullptr : static_cast<T*>(act); }
  T* operator->() const {
    if (act == head) raiseassert("dvslist", "TDVSIter<T>::operator ->", 47, "act!=head");
    return static_cast<T*>(act);
  }
  // No test: from the head it wraps round to the first element.
  TDVSIter& operator++() {
    act = act->next;
    return *this;
  }
  void operator++(int) { act = act->next; }

  DVSElem* head;
  DVSElem* act;
};

}  // namespace mabo
