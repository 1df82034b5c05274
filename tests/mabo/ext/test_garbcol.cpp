#include "mabo/ext/garbcol.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "support/testsupport.h"

using mabo::GarbageCollector;
using mabo::GC_Data;

namespace {

struct Node;

struct Heap {
  GarbageCollector<Node> gc;
  std::vector<std::string> destroyed;
  int alive = 0;
};

// A counted object holding counted references to other nodes.
struct Node {
  Node(Heap& h, const std::string& n) : heap(h), name(n) {
    heap.gc.link(&gcdata);
    ++heap.alive;
  }
  virtual ~Node() {
    heap.destroyed.push_back(name);
    --heap.alive;
    for (Node* k : kids) k->release();
  }
  void hold(Node* n) {
    ++n->refcnt;
    kids.push_back(n);
  }
  void release() {
    if (--refcnt == 0) destroy(this);
  }
  virtual void countrefs() {
    for (Node* k : kids) ++k->gcdata.inrefcnt;
  }
  virtual void markrefs() {
    for (Node* k : kids) heap.gc.mark(&k->gcdata);
  }
  virtual void droprefs() {
    for (Node* k : kids) --k->refcnt;
    kids.clear();
  }
  virtual const char* classname() const { return "Node"; }
  static void destroy(Node* n) { delete n; }
  static int gcoffset() {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    return int(offsetof(Node, gcdata));
#pragma GCC diagnostic pop
  }

  GC_Data gcdata;
  int refcnt = 1;
  Heap& heap;
  std::string name;
  std::vector<Node*> kids;
};

// Holds its references without reporting them: the collector's leaf.
struct Leaf : Node {
  using Node::Node;
  void countrefs() override {}
  void markrefs() override {}
  void droprefs() override {}
};

// Counts its references but never gives them up.
struct Stubborn : Node {
  using Node::Node;
  void droprefs() override {}
};

std::string names(const std::vector<std::string>& v) {
  std::string r;
  for (const std::string& s : v) r += s;
  return r;
}

}  // namespace

// Each case builds a small graph, keeps outside references to some nodes,
// runs the collector and names what it destroyed.
TEST(GarbageCollector, DestroysWhatOnlyTheHeapHolds) {
  struct Case {
    const char* what;
    std::vector<std::pair<char, char>> edges;  // from holds to
    std::string held;                          // nodes keeping an outside reference
    std::string destroyed;
  };
  const Case cases[] = {
      {"two objects holding each other", {{'a', 'b'}, {'b', 'a'}}, "", "ab"},
      {"a self-reference", {{'a', 'a'}}, "", "a"},
      {"a cycle held from outside keeps what it reaches", {{'a', 'b'}, {'b', 'a'}, {'b', 'c'}, {'c', 'd'}}, "b", ""},
      {"an object held only by garbage", {{'a', 'b'}, {'b', 'a'}, {'a', 'c'}}, "", "abc"},
      {"garbage beside a live chain", {{'a', 'a'}, {'b', 'c'}}, "b", "a"},
      {"an object held twice by one holder", {{'a', 'b'}, {'a', 'b'}, {'b', 'a'}}, "", "ab"},
      {"nothing but outside references", {}, "abc", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Heap heap;
    std::map<char, Node*> nodes;
    for (char n : std::string("abcd")) nodes[n] = new Node(heap, std::string(1, n));
    for (auto [from, to] : c.edges) nodes[from]->hold(nodes[to]);
    for (auto [n, node] : nodes)
      if (c.held.find(n) == std::string::npos) node->release();
    // Nodes outside any edge and not held are gone before the run.
    heap.destroyed.clear();
    heap.gc.run();
    EXPECT_EQ(names(heap.destroyed), c.destroyed);
    heap.destroyed.clear();
    heap.gc.run();  // a second run finds nothing more
    EXPECT_EQ(names(heap.destroyed), "");
    for (char n : c.held) nodes[n]->release();
    heap.gc.run();
    EXPECT_EQ(heap.alive, 0);
    EXPECT_TRUE(heap.gc.list.isempty());
  }
}

// Marking follows a work list: a chain far deeper than the native stack
// could recurse is marked and survives.
TEST(GarbageCollector, MarksLongChainsWithoutRecursion) {
  Heap heap;
  const int n = 200000;
  Node* first = new Node(heap, "first");
  Node* last = first;
  for (int i = 0; i < n; ++i) {
    Node* next = new Node(heap, "");
    last->hold(next);
    next->release();
    last = next;
  }
  heap.gc.run();
  EXPECT_EQ(heap.alive, n + 1);
  // Close the chain into one long cycle and let the collector take it
  // (the destructors release nothing after the references were dropped).
  last->hold(first);
  first->release();
  heap.gc.run();
  EXPECT_EQ(heap.alive, 0);
}

// A leaf held only by garbage holds a live object listed after it; when the
// leaf is destroyed it frees that object, which the destroy pass must never
// have saved as the record to visit next.
TEST(GarbageCollector, LeafFreeingALiveObjectDoesNotDisturbTheWalk) {
  Heap heap;
  Node* a = new Node(heap, "a");
  Leaf* leaf = new Leaf(heap, "L");
  Node* m = new Node(heap, "m");
  a->hold(a);
  a->hold(leaf);
  leaf->hold(m);
  a->release();
  leaf->release();
  m->release();
  heap.gc.run();
  EXPECT_EQ(names(heap.destroyed), "aLm");
  EXPECT_EQ(heap.alive, 0);
}

// Traversals that disagree: the line goes to the diagnostics file, run raises
// and the objects it did not reach stay listed.
TEST(GarbageCollector, InconsistentTraversalsRaise) {
  mabotest::cleardiagnostics();
  Heap heap;
  Node* a = new Node(heap, "a");
  Node* b = new Stubborn(heap, "b");
  Node* c = new Node(heap, "c");
  a->hold(b);
  b->hold(a);
  c->hold(c);
  a->release();
  b->release();
  c->release();
  EXPECT_THROW(heap.gc.run(), mabo::XCallingOfAbstractMethod);
  mabo::string d = mabotest::diagnostics();
  // a is first in the list and still held by b, which gave up nothing.
  EXPECT_TRUE(d.beginswith("GC Error:Node[refcnt=1,inrefcnt=1]\n")) << d.cstr();
  EXPECT_NE(d.find("Soubor:mabo/ext/garbcol;\nFunkce:GarbageCollector<T>::run;"), -1) << d.cstr();
  // The run ended before destroying anything; nothing left the list.
  EXPECT_EQ(heap.alive, 3);
  int listed = 0;
  for (mabo::TDVSIter<GC_Data> i(heap.gc.list); i.current(); i++) ++listed;
  EXPECT_EQ(listed, 3);
  for (Node* n : {a, b, c}) {
    n->kids.clear();
    n->refcnt = 1;
  }
  for (Node* n : {a, b, c}) n->release();
  EXPECT_EQ(heap.alive, 0);
}
