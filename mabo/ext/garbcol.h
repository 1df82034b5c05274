// The cycle collector of the script heap: a trial-deletion collector over an
// intrusive list of records, one record (GC_Data) embedded in every object.
// It needs no roots: a reference from outside the heap (a native structure,
// an interpreter's stack) shows as a reference count above the number of
// references the objects of the list hold to each other.
//
// What GarbageCollector<T> needs of T:
//   GC_Data gcdata (any member; static int gcoffset() gives its distance from
//     the start of a T), int refcnt,
//   countrefs(), markrefs(), droprefs(): the three traversals, which must
//     visit the same references (the collector's mark() is the marking step),
//   classname() for the inconsistency line,
//   static destroy(T*): ends the life of an object whose count is 0.
//
// Marking walks a work list threaded through the records and destruction
// takes the garbage off a list of its own, so neither depth of references
// nor what a destructor frees can break a run, and a run allocates nothing.
#pragma once

#include <cstdint>

#include "mabo/com/dvslist.h"
#include "mabo/com/xerror.h"

namespace mabo {

class GC_Data : public DVSElem {
 public:
  // A run sets them before it reads them.
  int32_t inrefcnt = 0;
  bool mark = false;
  // Next record waiting for its traversal while a run marks.
  GC_Data* worknext = nullptr;
};

template <class T>
class GarbageCollector {
 public:
  GarbageCollector() : offset(T::gcoffset()), pending(nullptr) {}
  GarbageCollector(const GarbageCollector&) = delete;
  GarbageCollector& operator=(const GarbageCollector&) = delete;

  T* objectof(GC_Data* rec) const { return reinterpret_cast<T*>(reinterpret_cast<char*>(rec) - offset); }
  // Appends a new object's record to the list.
  void link(GC_Data* rec) { rec->insertbefore(&list.head); }

  // The marking step of markrefs: marks the record and, the first time,
  // queues it so that its own references are marked in turn.
  void mark(GC_Data* rec) {
    if (rec->mark) return;
    rec->mark = true;
    rec->worknext = pending;
    pending = rec;
  }

  void run();

  TDVSList<GC_Data> list;
  int offset;

 private:
  static GC_Data* asrecord(DVSElem* e) { return static_cast<GC_Data*>(e); }
  void markreached() {
    while (GC_Data* rec = pending) {
      pending = rec->worknext;
      objectof(rec)->markrefs();
    }
  }

  GC_Data* pending;  // marked records whose traversal has not run yet
};

// Five passes in list order: clear, count, mark from every object held from
// outside, break the unreachable objects' references, destroy them.
template <class T>
void GarbageCollector<T>::run() {
  DVSElem* head = &list.head;
  for (DVSElem* e = head->next; e != head; e = e->next) {
    asrecord(e)->inrefcnt = 0;
    asrecord(e)->mark = false;
  }
  pending = nullptr;
  for (DVSElem* e = head->next; e != head; e = e->next) objectof(asrecord(e))->countrefs();
  for (DVSElem* e = head->next; e != head; e = e->next) {
    GC_Data* rec = asrecord(e);
    T* obj = objectof(rec);
    if (obj->refcnt > rec->inrefcnt) {
      // A root runs its traversal even when an earlier root marked it.
      rec->mark = true;
      obj->markrefs();
      markreached();
    }
  }
  for (DVSElem* e = head->next; e != head; e = e->next)
    if (!asrecord(e)->mark) objectof(asrecord(e))->droprefs();

  // The garbage moves to a list of its own: a destructor may free marked
  // objects (a leaf releasing what it holds), never a record still to visit.
  TDVSList<GC_Data> garbage;
  for (DVSElem* e = head->next; e != head;) {
    DVSElem* next = e->next;
    if (!asrecord(e)->mark) e->insertbefore(&garbage.head);
    e = next;
  }
  while (!garbage.isempty()) {
    GC_Data* rec = asrecord(garbage.head.next);
    T* obj = objectof(rec);
    if (obj->refcnt != 0) {
      errprintf("GC Error:%s[refcnt=%d,inrefcnt=%d]\n", obj->classname(), int(obj->refcnt), int(rec->inrefcnt));
      // What is left stays allocated and listed.
      while (!garbage.isempty()) garbage.head.next->insertbefore(head);
      raiseerror<XCallingOfAbstractMethod>("mabo/ext/garbcol", "GarbageCollector<T>::run", __LINE__);
    }
    T::destroy(obj);  // unlinks the record
  }
}

}  // namespace mabo
