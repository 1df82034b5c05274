#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mabo/com/dvslist.h"
#include "support/testsupport.h"

using mabo::DVSElem;
using mabo::TDVSIter;
using mabo::TDVSList;

namespace {

struct Node : DVSElem {
  explicit Node(const char* n) : name(n) {}
  std::string name;
};

std::string walk(TDVSList<Node>& l) {
  std::string r;
  for (TDVSIter<Node> i(l); i.current(); i++) r += i->name;
  return r;
}

// ---- doubles of what the script runtime keeps on these lists ----

// The collector record embedded in every script object.
struct GC_Data : DVSElem {
  int inrefcnt = 0;
  int mark = 0;
};

struct Collector {
  TDVSList<GC_Data> list;
  size_t offset;  // of the record inside the object
};

// A script object: links its record at the tail of the collector list when
// made, and its destructor (through the record's) unlinks it.
struct ScriptObject {
  ScriptObject(Collector& c, int id, std::vector<int>* destroyed) : id(id), destroyed(destroyed) {
    gc.insertbefore(&c.list.head);
  }
  virtual ~ScriptObject() { destroyed->push_back(id); }
  int refcnt = 0;
  int id;
  std::vector<int>* destroyed;
  GC_Data gc;
};

ScriptObject* objectof(GC_Data* rec, size_t offset) {
  return reinterpret_cast<ScriptObject*>(reinterpret_cast<char*>(rec) - offset);
}

// A pending initialisation request, kept in ascending priority.
struct InitProcRequest : DVSElem {
  InitProcRequest(const char* n, int p) : name(n), priority(p) {}
  std::string name;
  int priority;
};

void insertordered(TDVSList<InitProcRequest>& l, InitProcRequest* r) {
  TDVSIter<InitProcRequest> i(l);
  while (i.current() && i->priority <= r->priority) i++;
  r->insertbefore(i.act);  // the head at the end: appends
}

}  // namespace

TEST(DVSList, NewElementsAndHeads) {
  Node n("n");
  EXPECT_FALSE(n.islinked());
  n.unlink();
  EXPECT_EQ(n.next, nullptr);
  EXPECT_EQ(n.prev, nullptr);

  TDVSList<Node> l;
  EXPECT_TRUE(l.isempty());
  EXPECT_EQ(l.head.next, &l.head);
  EXPECT_EQ(l.head.prev, &l.head);
  TDVSIter<Node> i(l);
  EXPECT_EQ(i.current(), nullptr);
  try {
    (void)i->name;
    FAIL();
  } catch (mabo::XAssertionFailed& e) {
    EXPECT_EQ(e.getmessage(), "Podminka:act!=head;Soubor:dvslist;\nFunkce:TDVSIter<T>::operator ->;\nRadka:47\n");
  }
}

TEST(DVSList, InsertMoveUnlinkAndDestroy) {
  TDVSList<Node> l;
  Node a("a"), b("b"), c("c"), d("d");
  a.insertbefore(&l.head);
  b.insertbefore(&l.head);
  c.insertbefore(&l.head);
  EXPECT_EQ(walk(l), "abc");
  d.insertbefore(&b);
  EXPECT_EQ(walk(l), "adbc");
  EXPECT_EQ(l.head.prev, &c);
  EXPECT_EQ(c.next, &l.head);

  // Inserting into another list moves the element; the first list closes.
  TDVSList<Node> m;
  d.insertbefore(&m.head);
  EXPECT_EQ(walk(l), "abc");
  EXPECT_EQ(walk(m), "d");

  {
    Node e("e");
    e.insertbefore(&c);
    EXPECT_EQ(walk(l), "abec");
  }  // destroyed: leaves the list
  EXPECT_EQ(walk(l), "abc");
  EXPECT_EQ(b.next, &c);
  EXPECT_EQ(c.prev, &b);

  b.unlink();
  EXPECT_FALSE(b.islinked());
  EXPECT_EQ(walk(l), "ac");
  b.insertbefore(&l.head);  // linked again
  EXPECT_EQ(walk(l), "acb");

  // One step past the end wraps round to the first element.
  TDVSIter<Node> i(l);
  i++;
  i++;
  i++;
  EXPECT_EQ(i.current(), nullptr);
  ++i;
  EXPECT_EQ(i.current(), &a);

  // A copy of a linked element is not in any list.
  Node copy(a);
  EXPECT_FALSE(copy.islinked());
  copy = c;
  EXPECT_FALSE(copy.islinked());
  EXPECT_EQ(walk(l), "acb");
}

TEST(DVSList, DestroyedHeadLeavesItsElementsUnlinked) {
  Node* a = new Node("a");
  Node* b = new Node("b");
  {
    TDVSList<Node> l;
    a->insertbefore(&l.head);
    b->insertbefore(&l.head);
  }
  EXPECT_FALSE(a->islinked());
  EXPECT_FALSE(b->islinked());
  // Destroying them afterwards touches no freed head.
  delete a;
  delete b;
}

TEST(DVSList, ClearUnlinksEveryElementAndKeepsTheListUsable) {
  Node a("a"), b("b"), c("c");
  TDVSList<Node> l;
  a.insertbefore(&l.head);
  b.insertbefore(&l.head);
  l.clear();
  EXPECT_TRUE(l.isempty());
  EXPECT_FALSE(a.islinked());
  EXPECT_FALSE(b.islinked());
  c.insertbefore(&l.head);
  a.insertbefore(&l.head);
  EXPECT_EQ(walk(l), "ca");
  l.clear();
  l.clear();
  EXPECT_TRUE(l.isempty());
}

TEST(DVSList, CollectorWalkAdvancesBeforeDeleting) {
  std::vector<int> destroyed;
  Collector c;
  for (int id = 0; id < 6; ++id) {
    ScriptObject* o = new ScriptObject(c, id, &destroyed);
    c.offset = size_t(reinterpret_cast<char*>(&o->gc) - reinterpret_cast<char*>(o));
  }

  // Records come in order of construction.
  std::vector<int> order;
  for (TDVSIter<GC_Data> i(c.list); i.current(); i++) order.push_back(objectof(i.current(), c.offset)->id);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));

  // Mark the even ones alive, then delete the unmarked ones: take the
  // current record, advance, only then destroy its object.
  for (TDVSIter<GC_Data> i(c.list); i.current(); i++) i->mark = objectof(i.current(), c.offset)->id % 2 == 0;
  for (TDVSIter<GC_Data> i(c.list); i.current();) {
    GC_Data* rec = i.current();
    i++;
    if (!rec->mark) delete objectof(rec, c.offset);
  }
  EXPECT_EQ(destroyed, (std::vector<int>{1, 3, 5}));
  order.clear();
  for (TDVSIter<GC_Data> i(c.list); i.current(); i++) order.push_back(objectof(i.current(), c.offset)->id);
  EXPECT_EQ(order, (std::vector<int>{0, 2, 4}));

  // Deleting every element the same way visits each once and empties the list.
  int visits = 0;
  for (TDVSIter<GC_Data> i(c.list); i.current();) {
    GC_Data* rec = i.current();
    i++;
    ++visits;
    delete objectof(rec, c.offset);
  }
  EXPECT_EQ(visits, 3);
  EXPECT_TRUE(c.list.isempty());
}

TEST(DVSList, OrderedInsertionByPriority) {
  TDVSList<InitProcRequest> l;
  InitProcRequest r[] = {{"a", 5}, {"b", 1}, {"c", 3}, {"d", 5}, {"e", 0}, {"f", 3}};
  for (auto& x : r) insertordered(l, &x);
  std::string names;
  std::vector<int> prios;
  for (TDVSIter<InitProcRequest> i(l); i.current(); i++) {
    names += i->name;
    prios.push_back(i->priority);
  }
  // Ascending priority; equal priorities keep their order of arrival.
  EXPECT_EQ(names, "ebcfad");
  EXPECT_EQ(prios, (std::vector<int>{0, 1, 3, 3, 5, 5}));
}
