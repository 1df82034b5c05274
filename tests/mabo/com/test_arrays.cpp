/*
 * Exercises the growable arrays: plain value vectors, text lists, arrays that own raw pointers,
 * arrays of counted references and the script object array. Compile-time checks pin which item
 * types may be moved by raw copy, which arrays may be copied or popped, and that counts are
 * 32-bit. The run-time tests trace growth, insertion, removal, search and reordering. They also
 * check that a failed index or assertion check raises the expected error with its full location
 * text, while the items, capacity and buffer stay as they were. Counting helper types show that
 * each owned object or reference is released once.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "mabo/com/arrays.h"
#include "mabo/com/dvslist.h"
#include "mabo/com/sfile.h"
#include "support/testsupport.h"

#if defined(__SANITIZE_ADDRESS__)
// The failed-allocation test asks for more than the heap can give.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
#endif

using mabo::IObjArray;
using mabo::RCObject;
using mabo::string;
using mabo::Strings;
using mabo::TCntVec;
using mabo::TObjVec;
using mabo::TRCArray;

namespace {

// Copies the items into a std::vector so whole contents can be compared with EXPECT_EQ.
std::vector<int> values(const TCntVec<int>& a) { return std::vector<int>(a.begin(), a.end()); }

// Builds the array by repeated add, so it follows the same growth steps as any other appended
// array.
TCntVec<int> make(std::initializer_list<int> v) {
  TCntVec<int> a;
  for (int x : v) a.add(x);
  return a;
}

// Puts a semicolon after each text, so {"x","y"} gives "x;y;" and an empty text still shows as its
// own ";".
std::string texts(const Strings& a) {
  std::string r;
  for (const string& s : a) r += std::string(s.cstr()) + ";";
  return r;
}

// Objects that count how many of them are alive.
struct Tracked {
  explicit Tracked(int v = 0) : v(v) { ++live; }
  virtual ~Tracked() { --live; }
  int v;
  static int live;
};
int Tracked::live = 0;

// Counts live instances like Tracked, but is held through counted references, so its death shows
// when the last reference drops.
struct Shared : RCObject {
  explicit Shared(int v = 0) : v(v) { ++live; }
  ~Shared() override { --live; }
  int v;
  static int live;
};
int Shared::live = 0;

// Stand-in for the script object: its own count, and a tally of every
// addref and release the array makes.
struct ScriptDouble {
  void addref() {
    ++refs;
    ++addrefs;
  }
  // Counts every call, including the one that deletes the object when its own count reaches zero.
  void release() {
    ++releases;
    if (--refs == 0) delete this;
  }
  virtual ~ScriptDouble() { ++deleted; }
  int refs = 0;
  static int addrefs, releases, deleted;
  // Zeroes only the shared tallies, not any object's own refs.
  static void reset() { addrefs = releases = deleted = 0; }
};
int ScriptDouble::addrefs = 0;
int ScriptDouble::releases = 0;
int ScriptDouble::deleted = 0;

// Builds the location part of an expected message: the file tag, the function, the class only when
// cls is not null, and the source line last.
std::string loc(const char* func, int line, const char* cls) {
  std::string r = std::string("Soubor:arrays;\nFunkce:") + func;
  if (cls) r += std::string(";\nObjekt:") + cls;
  return r + ";\nRadka:" + std::to_string(line) + "\n";
}
// Expected text of an index error: the bad index and the count it was checked against, then the
// location; the class defaults to the int vector under test.
std::string idx(int i, int n, const char* func, int line, const char* cls = "mabo::TCntVec<int>") {
  return "index=" + std::to_string(i) + ",count=" + std::to_string(n) + ";\n" + loc(func, line, cls);
}
// Expected text of a failed assertion; with no class, the condition and the location are joined by
// a bare semicolon, with no newline.
std::string cond(const char* c, const char* func, int line, const char* cls = "mabo::TCntVec<int>") {
  return std::string("Podminka:") + c + (cls ? ";\n" : ";") + loc(func, line, cls);
}

}  // namespace

// The compile-time guard: only items that survive a bitwise move.
static_assert(mabo::isrelocatable<int>);
static_assert(mabo::isrelocatable<mabo::FileRec*>);
static_assert(mabo::isrelocatable<string>);
static_assert(mabo::isrelocatable<mabo::sFile>);
static_assert(mabo::isrelocatable<mabo::RefBase<Shared>>);
static_assert(!mabo::isrelocatable<std::string>);
static_assert(!mabo::isrelocatable<mabo::DVSElem>);
// Plain copies only where the policy allows them.
static_assert(std::is_copy_constructible_v<TCntVec<int>>);
static_assert(std::is_copy_assignable_v<Strings>);
static_assert(!std::is_copy_constructible_v<IObjArray<Tracked>>);
static_assert(!std::is_copy_assignable_v<IObjArray<Tracked>>);
// pop hands out a copy that owns itself: not for owned pointers or references.
template <class A>
concept canpop = requires(A& a) { a.pop(); };
static_assert(canpop<Strings>);
static_assert(!canpop<IObjArray<Tracked>>);
static_assert(!canpop<TRCArray<Shared>>);
// Counts and capacities are 32-bit in every build.
static_assert(sizeof(mabo::Array<int>::count) == 4);
static_assert(sizeof(std::declval<TCntVec<int>>().count()) == 4);

TEST(Arrays, GrowthRule) {
  TCntVec<int> a;
  EXPECT_EQ(a.count(), 0);
  EXPECT_EQ(a.getcapa(), 0);
  // A fresh array holds no buffer at all until the first add.
  EXPECT_EQ(a.items, nullptr);
  std::vector<int> capas;
  for (int i = 0; i < 200; ++i) {
    int before = a.getcapa();
    a.add(i);
    if (a.getcapa() != before) capas.push_back(a.getcapa());
  }
  // After 18, each expected step fits the needed count plus half of it, rounded down: with 28
  // full, 29 are needed and 29 + 14 = 43; likewise 44 + 22 = 66.
  EXPECT_EQ(capas, (std::vector<int>{9, 18, 28, 43, 66, 100, 151, 228}));
  for (int i = 0; i < 200; ++i) ASSERT_EQ(a.item(i), i);

  // A run of 20 at once: 30 slots.
  TCntVec<int> b;
  // The batch is sized once from the whole run: 20 items give 30 slots, where growing one item at
  // a time would have stopped at 28.
  b._add(a, 0, 20);
  EXPECT_EQ(b.getcapa(), 30);
  EXPECT_EQ(b.count(), 20);

  // Removal and clear keep the buffer; the next add reuses it.
  int* buf = a.items;
  a.erase(0, 150);
  a.clear();
  EXPECT_EQ(a.getcapa(), 228);
  a.add(7);
  EXPECT_EQ(a.items, buf);
  EXPECT_EQ(a.getcapa(), 228);
}

TEST(Arrays, FailedChecksRaiseWithTheirTextsAndChangeNothing) {
  TCntVec<int> src = make({1, 2, 3});
  TCntVec<int> none;
  // Each case gives the starting items, the call that must fail, the expected error type name and
  // its full message.
  struct Case {
    std::vector<int> init;
    std::function<void(TCntVec<int>&)> op;
    const char* kind;
    std::string message;
  } cases[] = {
      {{1, 2, 3}, [](auto& a) { (void)a.item(-1); }, "mabo::XIndexError", idx(-1, 3, "MemoryArray<T,Base>::item", 129)},
      {{1, 2, 3}, [](auto& a) { (void)a.item(3); }, "mabo::XIndexError", idx(3, 3, "MemoryArray<T,Base>::item", 129)},
      {{1, 2, 3}, [](auto& a) { (void)a[3]; }, "mabo::XIndexError", idx(3, 3, "Array<T>::operator []", 29, nullptr)},
      {{1, 2, 3}, [](auto& a) { a[-1] = 0; }, "mabo::XIndexError", idx(-1, 3, "Array<T>::operator []", 29, nullptr)},
      {{1, 2, 3}, [](auto& a) { a.erase(3); }, "mabo::XIndexError", idx(3, 3, "MemoryArray<T,Base>::_erasecheck", 81)},
      {{1, 2, 3}, [](auto& a) { a.erase(2, 2); }, "mabo::XIndexError", idx(3, 3, "MemoryArray<T,Base>::_erasecheck", 82)},
      {{1, 2, 3}, [](auto& a) { a._insert(-1, 9); }, "mabo::XAssertionFailed", cond("index>=0", "MemoryArray<T,Base>::_insert", 90)},
      // Mended: an index above the count was written outside the buffer.
      {{1, 2, 3}, [](auto& a) { a._insert(4, 9); }, "mabo::XIndexError", idx(4, 3, "MemoryArray<T,Base>::_insert", 91)},
      {{}, [](auto& a) { a._insert(1, 9); }, "mabo::XIndexError", idx(1, 0, "MemoryArray<T,Base>::_insert", 91)},
      {{1, 2, 3}, [&](auto& a) { a._add(none, 0, 1); }, "mabo::XIndexError", idx(0, 0, "MemoryArray<T,Base>::_add", 104)},
      {{1, 2, 3}, [&](auto& a) { a._add(src, -1, 2); }, "mabo::XIndexError", idx(-1, 3, "MemoryArray<T,Base>::_add", 104)},
      {{1, 2, 3}, [&](auto& a) { a._add(src, 1, 3); }, "mabo::XIndexError", idx(3, 3, "MemoryArray<T,Base>::_add", 105)},
      {{}, [](auto& a) { (void)a.last(); }, "mabo::XAssertionFailed", cond("count>0", "MemoryArray<T,Base>::last", 133)},
      {{1, 2, 3}, [](auto& a) { a.setcapa(2); }, "mabo::XAssertionFailed", cond("newcapa>=count", "MemoryArray<T,Base>::setcapa", 136)},
      {{1, 2, 3}, [](auto& a) { a.exchange(-1, 0); }, "mabo::XIndexError", idx(-1, 3, "MemoryArray<T,Base>::exchange", 143)},
      {{1, 2, 3}, [](auto& a) { a.exchange(0, 3); }, "mabo::XIndexError", idx(3, 3, "MemoryArray<T,Base>::exchange", 144)},
      {{}, [](auto& a) { a.pop(); }, "mabo::XAssertionFailed", cond("count>0", "MemoryArray<T,Base>::pop", 159, nullptr)},
      {{1, 2, 3}, [](auto& a) { a.quickerase(3); }, "mabo::XIndexError", idx(3, 3, "MemoryArray<T,Base>::quickerase", 173)},
      {{1, 2, 3}, [](auto& a) { a.eraselast(4); }, "mabo::XAssertionFailed", cond("delcnt<=count", "MemoryArray<T,Base>::eraselast", 187)},
      // Mended: a negative count fails the check instead of growing the array.
      {{1, 2, 3}, [](auto& a) { a.eraselast(-1); }, "mabo::XAssertionFailed", cond("delcnt>=0", "MemoryArray<T,Base>::eraselast", 187)},
  };
  // Each case starts from a fresh array built by add, and its capacity and buffer are recorded
  // first so that any partial change shows afterwards.
  for (auto& c : cases) {
    TCntVec<int> a;
    for (int x : c.init) a.add(x);
    int capa = a.getcapa();
    int* buf = a.items;
    // Cleared so the check below sees only what this case's raise reported.
    mabotest::cleardiagnostics();
    try {
      c.op(a);
      // Reached only when op returns without raising; the state checks below still run.
      ADD_FAILURE() << "no raise: " << c.message;
    } catch (mabo::XError& e) {
      EXPECT_EQ(e.getname(), c.kind) << c.message;
      EXPECT_EQ(std::string(e.getmessage().cstr()), c.message);
      // Each raise is also reported to the diagnostics, starting with the error's type name on its
      // own line.
      EXPECT_TRUE(mabotest::diagnostics().beginswith(string(c.kind) + "\n")) << c.message;
    }
    EXPECT_EQ(values(a), c.init) << c.message;
    EXPECT_EQ(a.getcapa(), capa) << c.message;
    EXPECT_EQ(a.items, buf) << c.message;
  }
}

TEST(Arrays, IndexErrorsCarryTheIndexAndTheCountItWasComparedWith) {
  TCntVec<int> a = make({1, 2, 3}), src = make({4, 5});
  try {
    // Reports index 5, the last position erase(1, 5) would remove (1 + 5 - 1), against the three
    // items held.
    a.erase(1, 5);
  } catch (mabo::XIndexError& e) {
    EXPECT_EQ(e.index, 5);
    EXPECT_EQ(e.count, 3);
  }
  try {
    // _add checks the run against the source, so the last index 1 + 2 - 1 = 2 is compared with
    // src's count of 2, not with the target's 3.
    a._add(src, 1, 2);
  } catch (mabo::XIndexError& e) {
    EXPECT_EQ(e.index, 2);
    EXPECT_EQ(e.count, 2);  // the source's count
  }
  // The class name is the complete object's, also through a base.
  Strings s;
  try {
    (void)s.item(0);
  } catch (mabo::XIndexError& e) {
    EXPECT_TRUE(e.getmessage().endswith("Objekt:mabo::Strings;\nRadka:129\n")) << e.getmessage().cstr();
  }
}

TEST(Arrays, FailedAllocationKeepsTheOldBuffer) {
  struct Big {
    char b[1 << 16];
  };
  TCntVec<Big> a;
  Big x{};
  x.b[0] = 'x';
  a.add(x);
  Big* buf = a.items;
  int capa = a.getcapa();
  try {
    // Items of 64 KiB each make INT_MAX of them far more bytes than the heap can give, so the
    // request fails.
    a.setcapa(INT_MAX);
    FAIL();
  } catch (mabo::XNoMemory& e) {
    EXPECT_EQ(e.getmessage(), "Soubor:arrays;\nFunkce:MemoryArray<T,Base>::setcapa;\nRadka:138\n");
  }
  // The old buffer and capacity remain, and the one stored item can still be read.
  EXPECT_EQ(a.items, buf);
  EXPECT_EQ(a.getcapa(), capa);
  ASSERT_EQ(a.count(), 1);
  EXPECT_EQ(a[0].b[0], 'x');
}

TEST(Arrays, AddingAnItemOfTheSameArray) {
  // Mended: the item was read from the buffer after the growth freed it.
  Strings s;
  // Nine texts fill the first capacity of 9, so the next add must grow while its argument still
  // refers into the old buffer.
  for (int i = 0; i < 9; ++i) s.add(string(std::to_string(i).c_str()));
  ASSERT_EQ(s.getcapa(), 9);
  s.add(s[3]);
  EXPECT_EQ(s.count(), 10);
  EXPECT_EQ(s[9], "3");
  // Slots 3 and 9 share one text record, so its count is 2.
  EXPECT_EQ(s[3].getrec()->refcnt, 2);

  TCntVec<int> a = make({1, 2, 3});
  a._insert(0, a[2]);  // the shift moves the slot the item was read from
  EXPECT_EQ(values(a), (std::vector<int>{3, 1, 2, 3}));

  // Appending an array to itself.
  a._add(a, 0, a.count());
  EXPECT_EQ(values(a), (std::vector<int>{3, 1, 2, 3, 3, 1, 2, 3}));
}

TEST(Arrays, InsertEraseAndSearch) {
  TCntVec<int> a = make({1, 2, 3});
  a._insert(3, 4);  // at the count: appends
  a._insert(0, 0);
  // Positions count in the array as it stands: after 4 and 0 are added, 0,1,2,3,4 becomes
  // 0,1,9,2,3,4.
  a._insert(2, 9);
  EXPECT_EQ(values(a), (std::vector<int>{0, 1, 9, 2, 3, 4}));
  a.erase(2);
  a.erase(-5, 0);  // nothing, not even a check
  // After erase(2) drops the 9, this removes the 0 and the 1, leaving 2,3,4.
  a.erase(0, 2);
  EXPECT_EQ(values(a), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(a.last(), 4);
  // A count of zero removes nothing; 2 then takes the 3 and the 4 off the end.
  a.eraselast(0);
  a.eraselast(2);
  EXPECT_EQ(values(a), (std::vector<int>{2}));
  a.eraselast(1);
  EXPECT_TRUE(a.isempty());

  TCntVec<int> f = make({5, 6, 5, 7});
  EXPECT_EQ(f.find(5), 0);
  EXPECT_EQ(f.findfrom(5, 1), 2);
  // No 5 sits at index 3 or later.
  EXPECT_EQ(f.findfrom(5, 3), -1);
  // A start equal to the count searches nothing and returns -1 without raising.
  EXPECT_EQ(f.findfrom(7, 4), -1);
  EXPECT_EQ(f.find(8), -1);
  EXPECT_EQ(f.findfrom(5, -3), 0);  // mended: a negative start reads from 0

  TCntVec<int> empty, g = make({1});
  // A run of zero items adds nothing, even when it starts at index 3 of a four-item source.
  g._add(empty, 0, empty.count());
  g._add(f, 3, 0);
  EXPECT_EQ(values(g), (std::vector<int>{1}));
}

TEST(Arrays, ReorderingAndQuickErase) {
  struct {
    std::vector<int> in, out;
  } rev[] = {{{}, {}}, {{1}, {1}}, {{1, 2, 3, 4}, {4, 3, 2, 1}}, {{1, 2, 3}, {3, 2, 1}}};
  // Empty, single, even and odd lengths; in an odd run the middle item stays put.
  for (auto& c : rev) {
    TCntVec<int> a;
    for (int x : c.in) a.add(x);
    a.reverse();
    EXPECT_EQ(values(a), c.out);
  }
  TCntVec<int> a = make({1, 2, 3});
  a.exchange(1, 1);
  EXPECT_EQ(values(a), (std::vector<int>{1, 2, 3}));
  a.exchange(0, 2);
  EXPECT_EQ(values(a), (std::vector<int>{3, 2, 1}));

  TCntVec<int> q = make({'a', 'b', 'c'});
  // quickerase moves the last item into the gap, so removing 'a' from a,b,c gives c,b and the
  // order is not kept.
  q.quickerase(0);
  EXPECT_EQ(values(q), (std::vector<int>{'c', 'b'}));
  // Removing the last slot moves nothing.
  q.quickerase(1);
  EXPECT_EQ(values(q), (std::vector<int>{'c'}));
  q.quickerase(0);
  EXPECT_TRUE(q.isempty());
}

TEST(Arrays, CopiesAndSelfAssignment) {
  TCntVec<int> a = make({1, 2, 3});
  TCntVec<int> b(a);
  EXPECT_EQ(values(b), values(a));
  EXPECT_NE(b.items, a.items);
  TCntVec<int> big;
  for (int i = 0; i < 50; ++i) big.add(i);
  int capa = big.getcapa();
  // Fifty adds left a capacity of 66 by the growth steps above; the assignment copies three items
  // into that buffer and keeps it.
  big = a;
  EXPECT_EQ(values(big), values(a));
  EXPECT_EQ(big.getcapa(), capa);  // the capacity never shrinks

  // Mended: assigning an array to itself emptied it first.
  Strings s;
  string x("x"), y("y");
  s.add(x);
  s.add(y);
  Strings& alias = s;
  s = alias;
  EXPECT_EQ(texts(s), "x;y;");
  // One share is held by x and one by its slot.
  EXPECT_EQ(x.getrec()->refcnt, 2);

  Strings t;
  t = s;
  EXPECT_EQ(texts(t), "x;y;");
  // t's slot adds a third share.
  EXPECT_EQ(x.getrec()->refcnt, 3);
  Strings moved(std::move(t));
  EXPECT_EQ(t.count(), 0);
  EXPECT_EQ(texts(moved), "x;y;");
  // The move hands over the contents, so no share is added and t is left empty.
  EXPECT_EQ(x.getrec()->refcnt, 3);
}

TEST(Arrays, ValueObjectsShareTheirText) {
  TObjVec<string> a;
  string s("abc");
  a.add(s);
  // The array keeps a share of s's text rather than a separate copy.
  EXPECT_EQ(s.getrec()->refcnt, 2);
  string got = a.item(0);
  // item returns a value that still points at the same text.
  EXPECT_EQ(got.getbuf(), s.getbuf());
  got.append("d");  // copy on write: the stored text stays
  EXPECT_EQ(a[0], "abc");
  EXPECT_EQ(got, "abcd");
  a.erase(0);
  // Erasing the slot drops its share, leaving s as the only holder.
  EXPECT_EQ(s.getrec()->refcnt, 1);

  Strings p;
  p.add(string("x"));
  p.add(string("y"));
  // pop removes the last item and returns it.
  EXPECT_EQ(p.pop(), "y");
  EXPECT_EQ(texts(p), "x;");

  mabo::TObjVec<mabo::sFile> files;
  files.add(mabo::sFile("a/b"));
  files._insert(0, mabo::sFile("c"));
  // The stored name of "a/b" reads with a backslash, and the insert at 0 pushed it to index 1.
  EXPECT_STREQ(files[1].cstr(), "a\\b");
  EXPECT_STREQ(files.item(0).cstr(), "c");
}

TEST(Arrays, StringsIndexOf) {
  Strings s;
  // Holds "a", "", "b", "a", and then a null string at index 4.
  for (const char* t : {"a", "", "b", "a"}) s.add(string(t));
  s.add(string());
  EXPECT_EQ(s.indexof("a"), 0);
  EXPECT_EQ(s.indexof("a", 1), 3);
  EXPECT_EQ(s.indexof(string(), 0), 1);  // the null string equals ""
  // Searching for "" from 2 finds the null string at 4, so the two compare equal both ways.
  EXPECT_EQ(s.indexof("", 2), 4);
  EXPECT_EQ(s.indexof("A"), -1);
  // Starting at the count finds nothing; the negative start on the next line reads from 0.
  EXPECT_EQ(s.indexof("a", s.count()), -1);
  EXPECT_EQ(s.indexof("a", -2), 0);
  EXPECT_EQ(Strings().indexof("a"), -1);
}

TEST(Arrays, OwnedObjectsAreDeletedExactlyWhenTheyLeave) {
  Tracked::live = 0;
  {
    IObjArray<Tracked> a;
    for (int i = 0; i < 5; ++i) a.add(new Tracked(i));
    a.add(nullptr);  // skipped when destroyed
    EXPECT_EQ(Tracked::live, 5);
    // exchange(0,4) and then reverse turn 0,1,2,3,4,null into null,0,3,2,1,4; these only move
    // slots, so all five objects stay alive.
    a.exchange(0, 4);
    a.reverse();
    EXPECT_EQ(Tracked::live, 5);
    // Deletes the object holding 0, leaving null,3,2,1,4.
    a.erase(1);
    EXPECT_EQ(Tracked::live, 4);
    // Mended: quickerase left the removed object to nobody.
    ASSERT_NE(a[1], nullptr);
    // Deletes the object holding 3 and moves the 4 into slot 1.
    a.quickerase(1);
    EXPECT_EQ(Tracked::live, 3);
    a.add(new Tracked(9));
    // eraselast deletes the objects it removes, so the one just added dies at once.
    a.eraselast(1);
    EXPECT_EQ(Tracked::live, 3);
    // find compares pointers, so an object's own address finds its slot.
    EXPECT_EQ(a.find(a[1]), 1);
  }
  // The end of the scope deletes the three objects left and skips the null slot.
  EXPECT_EQ(Tracked::live, 0);

  // A vector of pointers never deletes.
  Tracked t1, t2;
  {
    // Holds plain pointers; erase and clear only drop them, so both stack objects stay alive.
    TCntVec<Tracked*> v;
    v.add(&t1);
    v.add(&t2);
    v.erase(0);
    v.clear();
  }
  EXPECT_EQ(Tracked::live, 2);
}

TEST(Arrays, CountedReferencesOnePerSlot) {
  Shared::live = 0;
  // Each RefTo holds one reference, and both objects carry 1, so find below must compare objects
  // rather than values.
  mabo::RefTo<Shared> a(new Shared(1)), b(new Shared(1));
  {
    TRCArray<Shared> r;
    r.add(a);
    r.add(a);
    r.add(b);
    r.add(nullptr);
    // Two slots plus a's own holder make 3; the null slot takes no reference.
    EXPECT_EQ(a->refcount, 3);
    EXPECT_EQ(b->refcount, 2);
    EXPECT_EQ(r.find(b), 2);  // the very object, not equal contents
    EXPECT_EQ(r.findfrom(a, 1), 1);
    // exchange(0,2) and then reverse give null,a,a,b; moving slots leaves the counts alone.
    r.exchange(0, 2);
    r.reverse();
    EXPECT_EQ(a->refcount, 3);
    EXPECT_EQ(b->refcount, 2);
    {
      // The copy takes one reference per slot, so a's two slots add 2.
      TRCArray<Shared> copy(r);
      EXPECT_EQ(a->refcount, 5);
      TRCArray<Shared>& alias = copy;
      // Assigning the copy to itself leaves the count at 5.
      copy = alias;
      EXPECT_EQ(a->refcount, 5);
    }
    // Destroying the copy released its two references.
    EXPECT_EQ(a->refcount, 3);
    // b sits at index 3; erasing its slot leaves b with its holder's single reference.
    r.erase(r.find(b));
    EXPECT_EQ(b->refcount, 1);
    r.add(b);
    r.quickerase(r.find(b));  // mended: the reference was never released
    EXPECT_EQ(b->refcount, 1);
    // clear releases both of a's slots.
    r.clear();
    EXPECT_EQ(a->refcount, 1);
    // An object only the array holds dies with its slot.
    r.add(new Shared(2));
    EXPECT_EQ(Shared::live, 3);
  }
  // Destroying the array releases its last slot and so deletes the object only it held.
  EXPECT_EQ(Shared::live, 2);
}

TEST(Arrays, QuickEraseOfATextDropsItsShare) {
  string t("text");
  Strings s;
  s.add(t);
  s.add(string("last"));
  EXPECT_EQ(t.getrec()->refcnt, 2);
  // Drops t's share and moves "last" into slot 0.
  s.quickerase(0);
  EXPECT_EQ(t.getrec()->refcnt, 1);
  ASSERT_EQ(s.count(), 1);
  EXPECT_EQ(s[0], "last");
}

TEST(Arrays, ScriptObjectArrayTakesAndDropsReferences) {
  // keep takes one reference before reset, so that reference is not in the tallies and keep
  // outlives the array.
  ScriptDouble* keep = new ScriptDouble;
  keep->addref();
  ScriptDouble::reset();
  {
    kelo::TObjectArray<ScriptDouble> a;
    // Each new object starts at 0 refs, so the array's reference is its only one.
    for (int i = 0; i < 3; ++i) a.add(new ScriptDouble);
    a.add(keep);
    EXPECT_EQ(ScriptDouble::addrefs, 4);
    EXPECT_EQ(keep->refs, 2);
    a.exchange(0, 3);
    // With the new objects named n0 to n2, slots n0,n1,n2,keep become keep,n1,n2,n0 and then
    // n0,n2,n1,keep.
    a.reverse();
    a.quickerase(0);  // the slot's reference is dropped, as erase drops it
    EXPECT_EQ(ScriptDouble::addrefs, 4);
    // Only n0 was released, and it had no other holder, so it was deleted; keep moved into slot 0.
    EXPECT_EQ(ScriptDouble::releases, 1);
    EXPECT_EQ(ScriptDouble::deleted, 1);
    // Erasing keep's slot leaves only the reference it took before the array existed.
    a.erase(a.find(keep));
    EXPECT_EQ(keep->refs, 1);
    kelo::TObjectArray<ScriptDouble> copy(a);
    // The copy takes one reference for each of the two objects left: 4 + 2 = 6.
    EXPECT_EQ(ScriptDouble::addrefs, 6);
  }
  // Every reference taken is dropped exactly once: no leak, no double release.
  EXPECT_EQ(ScriptDouble::releases, ScriptDouble::addrefs);
  // n0 was deleted earlier, then n2 and n1 once both the copy and the array released them; keep
  // still holds its own reference.
  EXPECT_EQ(ScriptDouble::deleted, 3);
  EXPECT_EQ(keep->refs, 1);
  // Dropping the last reference deletes keep.
  keep->release();
  EXPECT_EQ(ScriptDouble::deleted, 4);
}

TEST(Arrays, ReadThroughTheCommonInterface) {
  TCntVec<int> a = make({4, 5});
  // The same vector read through the common read interface; a bad index still raises.
  const mabo::ArrayIntf<int>& i = a;
  EXPECT_EQ(i.count(), 2);
  EXPECT_EQ(i.item(1), 5);
  EXPECT_THROW(i.item(2), mabo::XIndexError);
}
