/*
 * Tests the default library host's view of XML. An element item answers properties (name, count,
 * text, attributes) and getindex by position, tag name or attribute. It also answers find by
 * attribute value and lists its children. Its "vars" property is a separate item over the
 * attributes. XMLHost subclasses ss::Library only to record which references it releases, so the
 * last test can check that each node is held once per module and released in order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mabo/com/xml.h"
#include "support/testsupport.h"
#include "templates/ssmodule.h"

using mabo::string;
using mabo::Strings;
using mabo::XMLNode;
using ss::Module;

namespace {

Strings args(std::vector<std::string> v) {
  Strings s;
  for (auto& e : v) s.add(string(e.c_str()));
  return s;
}

// The default host, recording which items it releases.
class XMLHost : public ss::Library {
 public:
  void releaseitem(ss::ObjectRef ref) override {
    released.push_back(ref);
    ss::Library::releaseitem(ref);
  }
  std::vector<ss::ObjectRef> released;
};

class LibraryTest : public testing::Test {
 protected:
  // The host is set before the document is adopted, because the module passes item holds and
  // releases to its host.
  void SetUp() override {
    doc.parse(
        "<?xml?><list a=\"1\" text=\"attr\" count=\"c\"><note id=\"x\" n=\"1\">T1</note><rest id=\"y\"/>"
        "<note id=\"z\"/></list>");
    m.host = &host;
    root = m.adoptitem(ss::makexmlitem(doc));
  }
  string prop(const string& item, const char* name) { return m.getprop(item, name); }
  string index(const string& item, std::vector<std::string> a) { return m.callmethod(item, "getindex", args(a)); }

  XMLNode doc;
  XMLHost host;
  Module m;
  string root;
};

}  // namespace

// A plain name reads a built-in property first and an attribute otherwise; '$' asks for the
// attribute even where a built-in exists. So "count" is 3 children while "$count" is "c", the
// root's own "text" is empty, and "$$a" finds nothing.
TEST_F(LibraryTest, ElementProperties) {
  struct {
    const char* name;
    const char* value;
  } cases[] = {
      {"count", "3"}, {"name", "list"}, {"text", ""},   {"$text", "attr"}, {"$count", "c"},
      {"a", "1"},     {"$a", "1"},      {"missing", ""}, {"$$a", ""},
  };
  for (auto& c : cases) EXPECT_EQ(prop(root, c.name), c.value) << c.name;
  EXPECT_EQ(prop(index(root, {"0"}), "text"), "T1");
}

TEST_F(LibraryTest, ChildrenByIndexNameAndAttribute) {
  string second = index(root, {"1"});
  EXPECT_EQ(prop(second, "name"), "rest");
  EXPECT_EQ(index(root, {"1"}), second);  // one node, one item
  string note = index(root, {"note"});
  EXPECT_EQ(prop(note, "id"), "x");
  EXPECT_EQ(index(root, {"2x"}), index(root, {"2"}));  // only the first character decides
  // No argument gives "", while a position past the last child throws XIndexError.
  EXPECT_EQ(index(root, {}), "");
  EXPECT_THROW(index(root, {"7"}), mabo::XIndexError);
  // A missing name gives the empty element.
  string none = index(root, {"chord"});
  EXPECT_EQ(prop(none, "name"), "");
  EXPECT_EQ(prop(none, "count"), "0");

  EXPECT_EQ(prop(m.callmethod(root, "find", args({"id", "z"})), "id"), "z");
  EXPECT_EQ(m.callmethod(root, "find", args({"id", "q"})), "");
  EXPECT_EQ(m.callmethod(root, "find", args({"n", ""})), index(root, {"1"}));  // missing reads as ""
  // find with only one argument, or a method the item lacks, gives "".
  EXPECT_EQ(m.callmethod(root, "find", args({"id"})), "");
  EXPECT_EQ(m.callmethod(root, "other", args({"1"})), "");

  Strings kids;
  // elements yields the same item texts that getindex gave for those children.
  m.elements(root, kids);
  ASSERT_EQ(kids.count(), 3);
  EXPECT_EQ(kids.items[0], note);
  EXPECT_EQ(kids.items[1], second);
  EXPECT_EQ(prop(kids.items[2], "id"), "z");
}

TEST_F(LibraryTest, AttributeLists) {
  string vars = prop(root, "vars");
  // Asking for "vars" again returns the same item.
  EXPECT_EQ(prop(root, "vars"), vars);
  EXPECT_EQ(prop(vars, "count"), "3");
  EXPECT_EQ(prop(vars, "name"), "");
  // The attribute list is indexed by position or attribute name, has no name, and answers find
  // with "".
  EXPECT_EQ(index(vars, {"0"}), "1");
  EXPECT_EQ(index(vars, {"text"}), "attr");
  EXPECT_EQ(index(vars, {"nothing"}), "");
  EXPECT_EQ(index(vars, {}), "");
  EXPECT_THROW(index(vars, {"3"}), mabo::XIndexError);
  EXPECT_EQ(m.callmethod(vars, "find", args({"a", "1"})), "");
  // An attribute list has no elements.
  Strings none;
  m.elements(vars, none);
  EXPECT_EQ(none.count(), 0);
}

TEST_F(LibraryTest, FunctionsAndVariables) {
  // trim with the wrong argument count, or an unknown function, gives "".
  EXPECT_EQ(m.callfunction("trim", args({"  a  "})), "a");
  EXPECT_EQ(m.callfunction("trim", args({"a", "b"})), "");
  EXPECT_EQ(m.callfunction("other", args({})), "");
  EXPECT_EQ(m.getvar("anything"), "");
  ss::ObjectRef null{nullptr, nullptr};
  // A null reference or an object of another type gets "" from every item call.
  EXPECT_EQ(host.callitem(null, "getindex", args({"0"}), m), "");
  EXPECT_EQ(host.getitemprop(null, "count", m), "");
  // Another kind of object is not an XML node: nothing looks into it.
  int other = 0;
  ss::ObjectRef klo{&other, "klo"};
  EXPECT_EQ(host.callitem(klo, "getindex", args({"0"}), m), "");
  EXPECT_EQ(host.callitem(klo, "find", args({"id", "x"}), m), "");
  EXPECT_EQ(host.getitemprop(klo, "count", m), "");
  EXPECT_EQ(host.getitemprop(klo, "text", m), "");
}

TEST_F(LibraryTest, NodesAreHeldOnceAndReleasedInOrder) {
  mabo::XMLDataNode* d = doc.getdata();
  mabo::XMLDataNode* first = doc[0].getdata();
  // The counts are read after setup, so any change is due to items made in the test.
  int rootrefs = d->refcount, firstrefs = first->refcount;
  for (int i = 0; i < 5; ++i) {
    index(root, {"0"});
    prop(root, "vars");
    Strings kids;
    m.elements(root, kids);
  }
  // Each node is held once by its item however often it was converted.
  EXPECT_EQ(d->refcount, rootrefs + 1);  // the "vars" item
  EXPECT_EQ(first->refcount, firstrefs + 1);
  {
    // A second module with its own host takes its own holds, so the first child is held by items
    // of both modules. clearitems releases them in creation order: root, child 2, child 0, then
    // the root again as type "xmlvars".
    Module other;
    XMLHost h;
    other.host = &h;
    string r = other.adoptitem(ss::makexmlitem(doc));
    other.callmethod(r, "getindex", args({"2"}));
    other.callmethod(r, "getindex", args({"0"}));
    other.getprop(r, "vars");
    EXPECT_EQ(first->refcount, firstrefs + 2);
    other.clearitems();
    ASSERT_EQ(h.released.size(), 4u);
    EXPECT_EQ(h.released[0].object, d);
    EXPECT_STREQ(h.released[0].type, "xml");
    EXPECT_EQ(h.released[1].object, doc[2].getdata());
    EXPECT_EQ(h.released[2].object, first);
    EXPECT_EQ(h.released[3].object, d);
    EXPECT_STREQ(h.released[3].type, "xmlvars");
    EXPECT_EQ(first->refcount, firstrefs + 1);
  }
  // Once the second module's items are cleared, the root holds only what the first module's items
  // keep.
  EXPECT_EQ(d->refcount, rootrefs + 1);
}
