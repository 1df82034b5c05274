/*
 * Tests the XML tree. XMLPath splits slash-separated paths whose last part may be @name for an
 * attribute or a bare @ for the text. XMLNode is a counted handle to an XMLDataNode that holds a
 * name, a text, attributes in a VarList, and children linked to their parent. A name lookup that
 * misses returns a shared empty node, which a write detaches, while a handle made from
 * XMLNode::empty reads empty and ignores writes. Paths read without creating anything and write by
 * creating the missing elements; assign copies deeply into the node it already has, and trees
 * 200000 levels deep can be copied, compared and destroyed.
 */
#include <gtest/gtest.h>

#include "mabo/com/xml.h"
#include "mabo/com/xerror.h"
#include "support/testsupport.h"

using mabo::string;
using mabo::XMLDataNode;
using mabo::XMLNode;
using mabo::XMLPath;

namespace {

// Child names of a node, joined with ','.
std::string childnames(const XMLNode& n) {
  std::string r;
  // A comma goes before every name but the first.
  for (int i = 0; i < n.getcount(); ++i) r += std::string(i ? "," : "") + n.child(i).getname().cstr();
  return r;
}

}  // namespace

TEST(XMLPath, Inspection) {
  // Each case gives a path, whether it has an element step, its first step and rest, whether a
  // bare @ asks for text, whether an @ part exists, and the attribute name. ".." counts as an
  // element, and in "a/b@id" the @ inside a step still makes isattr true.
  struct {
    const char* path;
    bool haselement;
    const char *first, *rest;
    bool istext, isattr;
    const char* attr;
  } cases[] = {
      {"", false, "", "", false, false, ""},
      {"/", false, "", "", false, false, ""},
      {"a/b/@id", true, "a", "b/@id", false, true, "id"},
      {"/a/b", true, "a", "b", false, false, ""},
      {"a/@", true, "a", "@", true, true, ""},
      {"@", false, "@", "", true, true, ""},
      {"@x", false, "@x", "", false, true, "x"},
      {"/@", false, "@", "", true, true, ""},
      {"..", true, "..", "", false, false, ""},
      {"../@id", true, "..", "@id", false, true, "id"},
      {"a/b@id", true, "a", "b@id", false, true, "id"},
      {"id", true, "id", "", false, false, ""},
  };
  for (auto& c : cases) {
    XMLPath p(c.path);
    EXPECT_EQ(p.haselement(), c.haselement) << c.path;
    EXPECT_EQ(p.firststep(), c.first) << c.path;
    EXPECT_EQ(p.rest().getstring(), c.rest) << c.path;
    EXPECT_EQ(p.istext(), c.istext) << c.path;
    EXPECT_EQ(p.isattr(), c.isattr) << c.path;
    EXPECT_EQ(p.isvalue(), c.istext || c.isattr) << c.path;
    EXPECT_EQ(p.attrname(), c.attr) << c.path;
  }
  // append joins with a single slash, and an empty or root path gives "/x".
  EXPECT_EQ(XMLPath("").append("x").getstring(), "/x");
  EXPECT_EQ(XMLPath("/").append("x").getstring(), "/x");
  EXPECT_EQ(XMLPath("a").append("x").getstring(), "a/x");
}

TEST(XMLNode, ReferenceCounts) {
  XMLNode root;
  XMLDataNode* r = root.getnode();
  // A fresh root is held only by its own handle.
  EXPECT_EQ(r->refcount, 1);
  {
    XMLNode c = root.add("c");
    // The child is held by the parent's array and by c.
    EXPECT_EQ(c.getnode()->refcount, 2);
    EXPECT_EQ(c.getparent().getnode(), r);
    XMLNode copy = root;
    EXPECT_EQ(r->refcount, 2);
    copy = copy;  // self-assignment keeps the node
    EXPECT_EQ(r->refcount, 2);
    EXPECT_EQ(root.getdata(), copy.getnode());
  }
  EXPECT_EQ(r->refcount, 1);
  // child returns a new handle, so the count is the array plus that temporary.
  EXPECT_EQ(root.child(0).getnode()->refcount, 2);  // array + temporary handle
  EXPECT_TRUE(root.getparent().isnull());
}

TEST(XMLNode, ChildrenInsertEraseAndParentLinks) {
  XMLNode root;
  root.add("a");
  root.add("b");
  // insert(-1) and insert at getcount both append, while insert(0) puts the child first.
  root.insert(-1).setname("x");
  root.insert(root.getcount()).setname("y");
  root.insert(0).setname("first");
  EXPECT_EQ(childnames(root), "first,a,b,x,y");
  EXPECT_EQ(root.findsub("b"), 2);
  EXPECT_EQ(root.findsub("zz"), -1);

  XMLNode kept = root.child(0);
  root.eraseat(0);
  // eraseat clears the removed child's parent link, yet the handle keeps the node alive and
  // usable.
  EXPECT_TRUE(kept.getparent().isnull());
  EXPECT_EQ(kept.getname(), "first");
  kept.setvar("still", "usable");
  EXPECT_EQ(childnames(root), "a,b,x,y");

  EXPECT_TRUE(root.erasesub("x"));
  EXPECT_FALSE(root.erasesub("x"));
  EXPECT_EQ(childnames(root), "a,b,y");

  XMLNode b = root["b"];
  root.setvar("k", "v");
  // clear drops children and attributes, and the dropped children lose their parent.
  root.clear();
  EXPECT_EQ(root.getcount(), 0);
  EXPECT_EQ(root.varcount(), 0);
  EXPECT_TRUE(b.getparent().isnull());
}

TEST(XMLNode, IndexErrors) {
  XMLNode root;
  root.add("a");
  // For a single child, -1 and 1 are both out of range. child fails in the array's item check and
  // eraseat in its erase check, and the tree stays unchanged.
  for (int i : {-1, 1}) {
    try {
      root.child(i);
      FAIL() << i;
    } catch (const mabo::XIndexError& e) {
      EXPECT_EQ(e.index, i);
      EXPECT_EQ(e.count, 1);
      EXPECT_NE(e.message.find("MemoryArray<T,Base>::item"), -1);
    }
    try {
      root.eraseat(i);
      FAIL() << i;
    } catch (const mabo::XIndexError& e) {
      EXPECT_NE(e.message.find("MemoryArray<T,Base>::_erasecheck"), -1);
    }
  }
  root.setvar("x", "1");
  EXPECT_THROW(root.varname(1), mabo::XIndexError);
  EXPECT_EQ(root.getcount(), 1);
}

TEST(XMLNode, Attributes) {
  XMLNode n;
  n.setvar("a", "1");
  n.setvarint("b", -5);
  n.setvarbool("c", true);
  n.setvar("a", "2");  // in place
  // getvarint skips leading blanks and stops at the first non-digit, so "  42xyz" gives 42; a
  // missing name gives 0.
  n.setvar("num", "  42xyz");
  EXPECT_EQ(n.varcount(), 4);
  EXPECT_EQ(n.varname(0), "a");
  EXPECT_EQ(n.varvalue(0), "2");
  EXPECT_EQ(n.getvarint("b"), -5);
  EXPECT_EQ(n.getvarint("num"), 42);
  EXPECT_EQ(n.getvarint("missing"), 0);
  n.setvar("big", "5000000000");
  EXPECT_EQ(n.getvarint("big"), 2147483647);  // held, as in the 32-bit program
  n.erasevar("big");
  EXPECT_EQ(n.var("c"), "1");
  // A missing name gives an empty string, not null.
  EXPECT_STREQ(n.getvarptr("missing"), "");
  EXPECT_STREQ(n.getvarptr("a"), "2");
  EXPECT_TRUE(n.isvar("b"));
  n.erasevar("b");
  EXPECT_FALSE(n.isvar("b"));
  EXPECT_FALSE(n.isvar("A"));  // names are case-sensitive

  mabo::VarList saved;
  // savevars copies the attributes out, and loadvars brings them back in their order.
  n.savevars(saved);
  n.clearvars();
  EXPECT_EQ(n.varcount(), 0);
  n.loadvars(saved);
  EXPECT_EQ(n.varcount(), 3);
  EXPECT_EQ(n.varname(2), "num");
}

TEST(XMLNode, SharedEmptyNode) {
  XMLNode root;
  XMLDataNode* e;
  {
    // Misses through operator[] and getsubnode return the same empty node, and a lookup under it
    // returns it again.
    XMLNode m1 = root["missing"];
    XMLNode m2 = root.getsubnode("other");
    e = m1.getnode();
    EXPECT_EQ(m2.getnode(), e);  // one shared stand-in while held
    EXPECT_EQ(m1["deeper"].getnode(), e);
    EXPECT_EQ(m1.getcount(), 0);
  }
  // A fresh stand-in after the last handle went (the address may be reused,
  // so only its emptiness is checked).
  XMLNode again = root["missing"];
  EXPECT_EQ(again.varcount(), 0);
  EXPECT_EQ(root.getcount(), 0);
}

TEST(XMLNode, WritingIntoTheEmptyNodeDoesNotLeakToOtherNames) {
  XMLNode root;
  XMLNode held = root["held"];  // keeps the shared stand-in alive
  XMLNode written = root["window"];
  // Both misses hold the same shared node before the write.
  ASSERT_EQ(written.getnode(), held.getnode());
  written.setvar("x", "10");
  written.add("child");
  // The write detached the stand-in: other misses see a fresh empty node.
  XMLNode other = root["panel"];
  EXPECT_NE(other.getnode(), written.getnode());
  EXPECT_EQ(other.varcount(), 0);
  EXPECT_EQ(other.getcount(), 0);
  EXPECT_EQ(held.var("x"), "10");  // handles taken before still share it
  EXPECT_EQ(written.var("x"), "10");
  EXPECT_EQ(root.getcount(), 0);  // nothing was added to root
  // An unmodified miss is still the one shared node.
  EXPECT_EQ(root["a"].getnode(), root["b"].getnode());
}

TEST(XMLNode, EmptyHandleReadsEmptyAndIgnoresWrites) {
  // A handle made from XMLNode::empty: every read gives empty results and every write is dropped.
  XMLNode h(XMLNode::empty);
  EXPECT_TRUE(h.isnull());
  EXPECT_EQ(h.getname(), "");
  EXPECT_EQ(h.getcount(), 0);
  EXPECT_EQ(h.var("a"), "");
  EXPECT_FALSE(h.hastext());
  h.setname("x");
  h.setvar("a", "1");
  h.settext("t");
  h.clear();
  h.clearsubs();
  h.loadvars(mabo::VarList());
  h.assign(XMLNode());
  // Creating calls return empty handles, while child and eraseat still raise index errors against
  // a count of 0.
  EXPECT_TRUE(h.add("c").isnull());
  EXPECT_TRUE(h.insert(0).isnull());
  EXPECT_TRUE(h.forcesub("c").isnull());
  EXPECT_TRUE(h.forcepath("a/b").isnull());
  EXPECT_FALSE(h.erasesub("c"));
  EXPECT_THROW(h.child(0), mabo::XIndexError);
  EXPECT_THROW(h.eraseat(0), mabo::XIndexError);
  EXPECT_EQ(h.getvalue("a/@x"), "");
  h.setvalue("a/@x", "1");
  EXPECT_FALSE(h.exists(""));  // still nothing there
  EXPECT_TRUE(h.getparent().isnull());
  EXPECT_EQ(h.getsubnode("a").getcount(), 0);
  EXPECT_TRUE(h.isnull());
  EXPECT_TRUE(h.equalto(XMLNode(XMLNode::empty)));
}

TEST(XMLNode, Paths) {
  XMLNode root;
  // add returns the new child, so this builds a/c.
  root.add("a").add("c");
  EXPECT_EQ(root.getvalue("a/b/@id"), "");
  EXPECT_EQ(childnames(root["a"]), "c");  // reading creates nothing
  EXPECT_FALSE(root.exists("a/b/@id"));
  // setvalue creates the missing b after c, then sets its attribute.
  root.setvalue("a/b/@id", "7");
  EXPECT_EQ(childnames(root["a"]), "c,b");
  EXPECT_EQ(root["a"]["b"].var("id"), "7");
  EXPECT_TRUE(root.exists("a/b/@id"));
  EXPECT_TRUE(root.exists("/a/b"));
  // A bare @ asks for text, which b lacks.
  EXPECT_FALSE(root.exists("a/b/@"));

  // A bare @ in setvalue sets the element's text, not an attribute.
  root.setvalue("a/@", "x");
  EXPECT_EQ(root["a"].gettext(), "x");
  EXPECT_EQ(root["a"].varcount(), 0);
  EXPECT_TRUE(root.exists("a/@"));
  EXPECT_EQ(root.getvalue("a/@"), "x");

  root.setvar("id", "top");
  XMLNode b = root["a"]["b"];
  // For getvalue ".." steps to the parent: from b to a to root.
  EXPECT_EQ(b.getvalue("../../@id"), "top");
  EXPECT_FALSE(b.exists("../../@id"));  // ".." is a plain name for exists
  // A child literally named ".." is what exists finds.
  b.add("..").setvar("q", "1");
  EXPECT_TRUE(b.exists("../@q"));

  // forcepath creates the elements, skips the attribute step and returns the last element.
  XMLNode made = root.forcepath("x/y/@ignored");
  EXPECT_EQ(made.getname(), "y");
  EXPECT_EQ(made.varcount(), 0);
  // An empty path returns the node itself, and "x/.." climbs back from x to root.
  EXPECT_EQ(root.forcepath("").getnode(), root.getnode());
  EXPECT_EQ(root.forcepath("x/..").getnode(), root.getnode());
  root.setvalue("a/b", "nothing");  // no '@' part: only the elements
  EXPECT_EQ(root["a"]["b"].gettext(), "");
  root.setvalue("a/b@id", "v");  // 'b@id' is one element name
  // b@id comes third, after c and b.
  EXPECT_EQ(root["a"].findsub("b@id"), 2);
  EXPECT_EQ(root["a"]["b@id"].varcount(), 0);
}

TEST(XMLNode, StepsAboveTheRootAreHarmless) {
  XMLNode root;
  root.setvar("id", "r");
  // A ".." from the root reaches nothing: reads give "", writes are dropped and forcepath returns
  // an empty handle.
  EXPECT_EQ(root.getvalue("../@id"), "");
  EXPECT_EQ(root.getvalue("../../x/@"), "");
  root.setvalue("../@id", "changed");
  root.setvalue("../x/@", "t");
  EXPECT_EQ(root.var("id"), "r");
  EXPECT_EQ(root.getcount(), 0);
  EXPECT_TRUE(root.forcepath("..").isnull());
  EXPECT_TRUE(root.forcepath("../a/b").isnull());
}

TEST(XMLNode, EqualityIgnoresTextsAndWeakEqualityOrder) {
  XMLNode a, b;
  for (XMLNode* n : {&a, &b}) {
    n->setname("e");
    n->setvar("x", "1");
    n->setvar("y", "2");
    n->add("c").setvar("k", "v");
  }
  b.settext("different text");
  // Text is not compared, so a and b are equal under both tests.
  EXPECT_TRUE(a.equalto(b));
  EXPECT_TRUE(a.weekequalto(b));

  XMLNode c;
  c.setname("e");
  c.setvar("y", "2");
  c.setvar("x", "1");
  c.add("c").setvar("k", "v");
  // c holds the same attributes in another order, which only weekequalto accepts.
  EXPECT_FALSE(a.equalto(c));
  EXPECT_TRUE(a.weekequalto(c));

  c["c"].setvar("k", "w");
  // Weak equality still compares the children's attribute values.
  EXPECT_FALSE(a.weekequalto(c));

  XMLNode d;
  d.setname("e");
  d.setvar("x", "1");
  d.setvar("y", "2");
  d.add("other");
  EXPECT_FALSE(a.weekequalto(d));  // no child of the same name
  EXPECT_FALSE(a.equalto(d));
}

TEST(XMLNode, AssignMakesADeepCopy) {
  XMLNode src;
  src.setname("doc");
  src.settext("t");
  src.setvar("v", "1");
  src.add("a").add("b").setvar("deep", "yes");
  XMLNode dst;
  dst.add("old");
  // dst's data field is set to a known pointer to check what assign keeps.
  XMLDataNode* identity = dst.getnode();
  dst.getnode()->data = &identity;
  dst.assign(src);
  // assign keeps the destination's own data node and data field and replaces only its content, so
  // existing handles to dst stay valid.
  EXPECT_EQ(dst.getnode(), identity);
  EXPECT_EQ(dst.getnode()->data, &identity);
  EXPECT_TRUE(dst.equalto(src));
  EXPECT_EQ(dst.gettext(), "t");
  // The copied children are new nodes, and their parent is dst.
  EXPECT_NE(dst["a"].getnode(), src["a"].getnode());
  EXPECT_EQ(dst["a"].getparent().getnode(), dst.getnode());
  dst["a"]["b"].setvar("deep", "changed");
  EXPECT_EQ(src["a"]["b"].var("deep"), "yes");
}

TEST(XMLNode, AssignFromItselfAncestorOrDescendant) {
  XMLNode root;
  root.setname("r");
  root.setvar("k", "v");
  root.add("a").add("b");

  XMLNode before;
  before.assign(root);
  // Assigning the root to itself leaves the tree as it was.
  root.assign(root);
  EXPECT_TRUE(root.equalto(before));

  // From an ancestor: the node becomes a copy of the tree it sat in.
  XMLNode a = root["a"];
  // a copies root, which contains a itself; the result matches root as it was, and a stays
  // attached to root.
  a.assign(root);
  EXPECT_EQ(a.getname(), "r");
  EXPECT_EQ(childnames(a), "a");
  EXPECT_EQ(childnames(a["a"]), "b");
  EXPECT_EQ(a.getparent().getnode(), root.getnode());

  // From a descendant.
  XMLNode top;
  top.add("x").add("y").setvar("z", "1");
  // From a descendant, top takes on x's name and content.
  top.assign(top["x"]);
  EXPECT_EQ(top.getname(), "x");
  EXPECT_EQ(childnames(top), "y");
  EXPECT_EQ(top["y"].var("z"), "1");
}

TEST(XMLNode, VeryDeepTreesNeedNoRecursion) {
  // 200000 levels: copy, compare, exists and destruction must all cope with a chain this deep.
  const int depth = 200000;
  XMLNode root;
  XMLNode n = root;
  for (int i = 0; i < depth; ++i) n = n.add("d");
  n.setvar("leaf", "1");
  // Dropping the leaf handle leaves root as the only holder of the chain.
  n = XMLNode(XMLNode::empty);
  XMLNode copy;
  copy.assign(root);
  EXPECT_TRUE(copy.equalto(root));
  EXPECT_TRUE(copy.weekequalto(root));
  string path;
  // Builds "d/d/d/" to check the copy's first three levels.
  for (int i = 0; i < 3; ++i) path << "d/";
  EXPECT_TRUE(copy.exists(path));
  // Destruction of both trees happens here, without deep recursion.
}
