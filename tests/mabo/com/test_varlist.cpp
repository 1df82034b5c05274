/*
 * Tests VarList, an ordered list of name/value records. Lookups by name take the first match, and
 * writes change that match in place or append a new record. Stored values share their text buffers
 * with the strings they came from. The tests also cover checked access by index, assign, and
 * destruction through counted references.
 */
#include <gtest/gtest.h>

#include <string>

#include "mabo/com/varlist.h"
#include "support/testsupport.h"

using mabo::string;
using mabo::VarList;
using mabo::VarRecord;

namespace {
// Joins every record as name=value; in index order, so one comparison checks both contents and
// order, e.g. "a=5;b=2;".
std::string dump(const VarList& l) {
  std::string r;
  for (int i = 0; i < l.count(); ++i) r += std::string(l.item(i)->name.cstr()) + "=" + l.item(i)->value.cstr() + ";";
  return r;
}
}  // namespace

TEST(VarList, LookupsTakeTheFirstRecordWithTheName) {
  VarList l;
  // On an empty list a lookup gives an empty value, -1 or null, and erasing a missing name changes
  // nothing.
  EXPECT_EQ(l.get("x"), "");
  EXPECT_EQ(l.indexof("x"), -1);
  EXPECT_EQ(l.find("x"), nullptr);
  l.erase(string("x"));
  EXPECT_EQ(l.count(), 0);

  l.add("a", "1");
  l.add("b", "2");
  l.add("a", "3");  // add does not look
  l.add("A", "4");  // names are case-sensitive
  EXPECT_EQ(l.get("a"), "1");
  EXPECT_EQ(l.get(string("A")), "4");
  EXPECT_EQ(l.indexof("a"), 0);
  EXPECT_EQ(l.find("b"), l.item(1));

  l.set("a", "5");  // the first one, in place
  EXPECT_EQ(dump(l), "a=5;b=2;a=3;A=4;");
  // Erasing by name removes only the first "a", so the later "a=3" becomes the one get finds.
  l.erase(string("a"));
  EXPECT_EQ(dump(l), "b=2;a=3;A=4;");
  EXPECT_EQ(l.get("a"), "3");
  l.set("c", "6");  // new: at the end
  // setint and setbool store text: -5 becomes "-5", true "1" and false "0".
  l.setint("n", -5);
  l.setbool("t", true);
  l.setbool("f", false);
  EXPECT_EQ(dump(l), "b=2;a=3;A=4;c=6;n=-5;t=1;f=0;");
  // setint on an existing name keeps its position.
  l.setint("b", 7);
  EXPECT_EQ(l.indexof("b"), 0);
  EXPECT_EQ(l.get("b"), "7");

  // Values are shared, never copied.
  string v("shared");
  l.set("s", v);
  // Comparing buffers rather than texts proves the record holds v's own buffer.
  EXPECT_EQ(l.get("s").getbuf(), v.getbuf());

  // After the earlier erase, index 0 holds b.
  l.erase(0);  // erasing by index, through the array
  EXPECT_EQ(l.indexof("b"), -1);
  l.clear();
  EXPECT_EQ(l.count(), 0);
}

TEST(VarList, RecordAccessIsChecked) {
  VarList l;
  l.add("a", "1");
  try {
    (void)l.item(1);
    FAIL();
  } catch (mabo::XIndexError& e) {
    // The error carries the bad index and the count.
    EXPECT_EQ(e.index, 1);
    EXPECT_EQ(e.count, 1);
    EXPECT_EQ(e.getmessage(),
              "index=1,count=1;\nSoubor:arrays;\nFunkce:MemoryArray<T,Base>::item;\nObjekt:mabo::VarList;\nRadka:129\n");
  }
}

TEST(VarList, AssignCopiesRecordsAndSharesTexts) {
  VarList a, b;
  a.add("x", "1");
  a.add("x", "2");
  a.add("y", "3");
  b.add("old", "0");
  b.assign(a);
  EXPECT_EQ(dump(b), "x=1;x=2;y=3;");
  for (int i = 0; i < 3; ++i) {
    // Different record pointers show that assign made new records, while equal buffers show the
    // values are shared.
    EXPECT_NE(a.item(i), b.item(i));
    EXPECT_EQ(a.item(i)->value.getbuf(), b.item(i)->value.getbuf());
  }
  b.set("y", "9");
  // Setting y in b replaces only b's record value.
  EXPECT_EQ(a.get("y"), "3");

  // Mended: assigning a list to itself deleted its records first.
  VarList& alias = a;
  a.assign(alias);
  EXPECT_EQ(dump(a), "x=1;x=2;y=3;");
}

TEST(VarList, SharedThroughCountedReferences) {
  struct Probe : VarList {
    explicit Probe(bool* gone) : gone(gone) {}
    ~Probe() override { *gone = true; }
    bool* gone;
  };
  bool gone = false;
  {
    mabo::RefBase<VarList> r(new Probe(&gone));
    r->set("k", "v");
    mabo::RefBase<VarList> s = r;
    // The copied reference raises the count to 2; leaving the scope drops both, deletes the Probe
    // and sets gone.
    EXPECT_EQ(s->refcount, 2);
  }
  EXPECT_TRUE(gone);
  EXPECT_TRUE(VarRecord("n", "v").isname("n"));
  EXPECT_FALSE(VarRecord("n", "v").isname("N"));
  EXPECT_TRUE(VarRecord(string(), "v").isname(""));
}
