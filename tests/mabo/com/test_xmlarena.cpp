// Large documents are read into an arena of their own and freed in one
// sweep; every way a node can outlive its document, or leave it early,
// keeps working.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "mabo/com/pool.h"
#include "mabo/com/strms.h"
#include "mabo/com/varlist.h"
#include "mabo/com/xml.h"
#include "support/testsupport.h"

using mabo::BlockArena;
using mabo::string;
using mabo::VarList;
using mabo::VarRecord;
using mabo::XMLDataNode;
using mabo::XMLNode;

namespace {

std::string written(const XMLNode& n) {
  mabo::MEMSTROUT out;
  n.write(out);
  return out.getstring().cstr();
}

// Large enough to get an arena: items with attributes, a child and text.
std::string bigdocument() {
  std::string s = "<?xml version=\"1.0\"?>\n<doc>\n";
  for (int i = 0; s.size() < (256u << 10); ++i) {
    std::string n = std::to_string(i);
    s += "<item id=\"" + n + "\" kind=\"k" + std::to_string(i % 7) + "\" a=\"1\" b=\"2\">\n<sub pos=\"" + n +
         "\">text " + n + "</sub>\n</item>\n";
  }
  return s + "</doc>\n";
}

XMLNode loadbig() {
  XMLNode doc;
  doc.parse(string(bigdocument().c_str()));
  return doc;
}

// Makes and drops objects of the sizes freed memory was cut into, so that
// memory given back too early is written over.
void churn() {
  std::vector<void*> blocks;
  for (int i = 0; i < 4000; ++i) {
    size_t n = size_t(16) << (i % 8);
    void* p = std::malloc(n);
    std::memset(p, 0xa5, n);
    blocks.push_back(p);
  }
  for (void* p : blocks) std::free(p);
  XMLNode other;
  other.parse(string(bigdocument().c_str()));
}

struct KeepCase {
  const char* name;
  // Does something to the loaded document and returns the handle that has
  // to outlive it; other is a small document of its own.
  std::function<XMLNode(XMLNode& doc, XMLNode& other)> run;
};

XMLDataNode* movechild(XMLNode& from, int i, XMLNode& to) {
  XMLNode c = from.child(i);
  from.eraseat(i);
  to.getnode()->subs.add(c.getnode());
  c.getnode()->parent = to.getnode();
  return c.getnode();
}

const KeepCase keepcases[] = {
    {"a child kept by a handle", [](XMLNode& doc, XMLNode&) { return doc.child(5); }},
    {"a grandchild kept by a handle", [](XMLNode& doc, XMLNode&) { return doc.child(7).child(0); }},
    {"a child moved to another document",
     [](XMLNode& doc, XMLNode& other) {
       movechild(doc, 3, other);
       movechild(doc, 3, other);
       return other;
     }},
    {"content taken over by another document's node",
     [](XMLNode& doc, XMLNode& other) {
       other.getnode()->takecontent(*doc.child(2).getnode());
       return other;
     }},
    {"attributes swapped with another document's node",
     [](XMLNode& doc, XMLNode& other) {
       other.getnode()->vars.swap(doc.child(6).getnode()->vars);
       return other;
     }},
    {"attributes grown, changed and erased",
     [](XMLNode& doc, XMLNode&) {
       XMLNode c = doc.child(4);
       c.setvar("new", "v");
       c.setvar("kind", "changed");
       c.erasevar("id");
       return c;
     }},
    {"a copy in another document",
     [](XMLNode& doc, XMLNode& other) {
       other.assign(doc.child(8));
       return other;
     }},
    {"removed and freed early, the next kept",
     [](XMLNode& doc, XMLNode&) {
       doc.eraseat(1);
       doc.child(1).getnode()->vars.erase(0);
       doc.child(1).child(0).clear();
       return doc.child(1);
     }},
    {"texts changed where they lie and grown",
     [](XMLNode& doc, XMLNode&) {
       XMLDataNode* sub = doc.child(3).child(0).getnode();
       sub->text.append(" and more");
       sub->name.makeupper();
       sub->vars.items[0]->value.addchar('7');
       sub->vars.items[0]->name.append(std::string(300, 'n').c_str());
       return doc.child(3);
     }},
    {"children added to a node read with children",
     [](XMLNode& doc, XMLNode&) {
       XMLNode c = doc.child(2);
       c.add("added").settext("t");
       c.insert(0).setname("first");
       return c;
     }},
    {"the document read again over its nodes",
     [](XMLNode& doc, XMLNode&) {
       XMLNode c = doc.child(9);
       doc.parse("<?xml?><small x=\"1\"/>");
       return c;
     }},
};

}  // namespace

TEST(XMLArena, NodesOutliveTheirDocument) {
  for (const KeepCase& k : keepcases) {
    XMLNode doc = loadbig();
    ASSERT_GT(doc.getcount(), 100) << k.name;
    if (BlockArena::active) ASSERT_TRUE(BlockArena::owns(doc.child(0).getnode())) << k.name;
    XMLNode other;
    other.setname("other");
    XMLNode kept = k.run(doc, other);
    std::string want = written(kept);
    ASSERT_NE(want, "") << k.name;
    doc = XMLNode(XMLNode::empty);
    churn();
    EXPECT_EQ(written(kept), want) << k.name;
    EXPECT_TRUE(kept.getparent().isnull() || kept.getparent().getnode() == other.getnode()) << k.name;
    // Still a node like any other.
    kept.add("late").setvar("x", "1");
    kept.setvar("y", "2");
    EXPECT_EQ(kept.getvalue("late/@x"), "1") << k.name;
    other = XMLNode(XMLNode::empty);
    kept = XMLNode(XMLNode::empty);
    churn();
  }
}

// Names, values and texts copied out of a document stay valid after it
// has gone, and so do lists copied out of it.
TEST(XMLArena, TextsOutliveTheirDocument) {
  XMLNode doc = loadbig();
  XMLNode item = doc.child(41);
  string name = item.getname(), id = item.var("id"), kind = item.var("kind");
  string text = item.child(0).gettext(), subname = item.child(0).getname();
  VarList vars;
  item.savevars(vars);
  // Copies of their own on the heap: they do not keep the document's arena.
  for (const string* t : {&name, &id, &kind, &text, &subname, &vars.items[0]->name, &vars.items[0]->value})
    EXPECT_GE(t->getrec()->capa, 0);
  item = XMLNode(XMLNode::empty);
  doc = XMLNode(XMLNode::empty);
  churn();
  EXPECT_EQ(name, "item");
  EXPECT_EQ(id, "41");
  EXPECT_EQ(kind, "k6");
  EXPECT_EQ(text, "text 41");
  EXPECT_EQ(subname, "sub");
  EXPECT_EQ(vars.get("id"), "41");
  EXPECT_EQ(vars.get("b"), "2");
  // Still texts like any other.
  id.append("0");
  text.makeupper();
  EXPECT_EQ(id, "410");
  EXPECT_EQ(text, "TEXT 41");
}

// Names and values share strings through a cache keyed by a few words of
// their bytes: texts that differ in any one byte stay apart.
TEST(XMLArena, SharedTextsDifferInEveryByte) {
  std::vector<std::string> values;
  for (int n = 0; n <= 40; ++n) {
    std::string base;
    for (int i = 0; i < n; ++i) base += char('a' + i % 26);
    values.push_back(base);
    for (int i = 0; i < n; ++i) {
      std::string v = base;
      v[i] = 'Z';
      values.push_back(v);
    }
  }
  std::string s = "<?xml?><doc>";
  for (size_t i = 0; i < values.size(); ++i) s += "<v n=\"" + values[i] + "\" m=\"" + values[values.size() - 1 - i] + "\"/>";
  s += "</doc>";
  for (int round = 0; round < 2; ++round) {  // a second read meets them cached
    XMLNode doc;
    doc.parse(string(s.c_str()));
    ASSERT_EQ(doc.getcount(), int(values.size()));
    for (size_t i = 0; i < values.size(); ++i) {
      EXPECT_EQ(std::string(doc.child(int(i)).var("n").cstr()), values[i]);
      EXPECT_EQ(std::string(doc.child(int(i)).var("m").cstr()), values[values.size() - 1 - i]);
    }
  }
}

TEST(BlockArena, CountsItsObjectsAndGoesWithTheLast) {
  if (!BlockArena::active) GTEST_SKIP() << "sanitized build: every object has a heap block";
  BlockArena* a = BlockArena::make(3 * 4096);
  std::vector<char*> got;
  for (size_t n : {size_t(1), size_t(8), size_t(16), size_t(112), size_t(1000), BlockArena::MAXOBJECT}) {
    for (int i = 0; i < 20; ++i) {
      auto* p = static_cast<char*>(a->alloc(n));
      std::memset(p, 0x5a, n);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % BlockArena::ALIGN, 0u);
      EXPECT_TRUE(BlockArena::owns(p));
      got.push_back(p);
    }
  }
  EXPECT_EQ(a->livecount(), int64_t(got.size()) + 1);
  EXPECT_GT(a->chunkcount(), 1);
  EXPECT_THROW(a->alloc(BlockArena::MAXOBJECT + 1), mabo::XNoMemory);
  for (size_t i = 1; i < got.size(); ++i) BlockArena::dropobject(got[i]);
  EXPECT_EQ(a->livecount(), 2);
  a->drop();  // the maker's hold; the last object keeps the arena
  EXPECT_TRUE(BlockArena::owns(got[0]));
  BlockArena::dropobject(got[0]);  // and the arena goes
}

// The chunks of an arena that has gone serve the next arena of their size,
// up to the bound the spares keep; trimspare gives them all back.
TEST(BlockArena, ChunksOfAGoneArenaServeTheNext) {
  if (!BlockArena::active) GTEST_SKIP() << "sanitized build: every object has a heap block";
  BlockArena::trimspare();
  auto fill = [](BlockArena* a, std::set<uintptr_t>& blocks) {
    for (int i = 0; i < 40; ++i) {
      auto* p = static_cast<char*>(a->alloc(2000));
      std::memset(p, 0x5a, 2000);
      blocks.insert(reinterpret_cast<uintptr_t>(p) & ~uintptr_t(4095));
    }
  };
  BlockArena* a = BlockArena::make(8 * 4096);
  std::set<uintptr_t> first;
  fill(a, first);
  BlockArena::dropobjects(BlockArena::ownerof(a->alloc(8)), 42);  // every object and the hold
  EXPECT_EQ(BlockArena::sparebytes(), size_t(3 * 8 * 4096));
  // Another size of chunk makes its own.
  BlockArena* other = BlockArena::make(2 * 4096);
  std::set<uintptr_t> elsewhere;
  fill(other, elsewhere);
  for (uintptr_t b : elsewhere) EXPECT_EQ(first.count(b), 0u);
  EXPECT_EQ(BlockArena::sparebytes(), size_t(3 * 8 * 4096));
  BlockArena* b = BlockArena::make(8 * 4096);
  std::set<uintptr_t> second;
  fill(b, second);
  EXPECT_EQ(second, first);
  EXPECT_EQ(BlockArena::sparebytes(), 0u);
  // Objects cut from a reused chunk are counted in the new arena.
  EXPECT_EQ(b->livecount(), 41);
  BlockArena::dropobjects(BlockArena::ownerof(b->alloc(8)), 42);
  BlockArena::dropobjects(BlockArena::ownerof(other->alloc(8)), 42);
  EXPECT_EQ(BlockArena::sparebytes(), size_t(3 * 8 * 4096 + 10 * 2 * 4096));
  // Past the bound chunks go back to the heap.
  BlockArena* big = BlockArena::make(size_t(16) << 20);
  for (int i = 0; i < 3 * 4096; ++i) big->alloc(4000);
  BlockArena::dropobjects(BlockArena::ownerof(big->alloc(8)), 3 * 4096 + 2);
  EXPECT_LE(BlockArena::sparebytes(), size_t(32) << 20);
  BlockArena::trimspare();
  EXPECT_EQ(BlockArena::sparebytes(), 0u);
}

// A list whose records and buffer come from an arena: growing moves the
// buffer to the heap, and every part goes back where it came from.
TEST(BlockArena, AttributeListsFromAnArena) {
  const int sizes[] = {1, 3, 16, 600};  // the last does not fit a block
  for (int n : sizes) {
    BlockArena* a = BlockArena::make(4096);
    {
      VarList l;
      l.reservein(a, n);
      EXPECT_GE(l.getcapa(), n);
      for (int i = 0; i < n; ++i) l.add(new (a) VarRecord(mabo::inttostr(i), string("v")));
      l.setint("grown", 1);  // past the capacity
      l.set(string("0"), string("w"));
      l.erase(string("1"));
      ASSERT_EQ(l.count(), n + 1 - (n > 1 ? 1 : 0)) << n;
      EXPECT_EQ(l.get("0"), "w") << n;
      EXPECT_EQ(l.get("grown"), "1") << n;
      if (n > 2) EXPECT_EQ(l.get("2"), "v") << n;
      VarList copy;
      copy.swap(l);
      EXPECT_EQ(copy.get("grown"), "1") << n;
    }
    if (a) {
      EXPECT_EQ(a->livecount(), 1) << n;
      a->drop();
    }
  }
}
