#include "mabo/kelo/vm/klobj.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "mabo/com/xerror.h"
#include "mabo/kelo/vm/klintf.h"
#include "mabo/kelo/vm/klrt.h"
#include "support/testsupport.h"

using kelo::Interface;
using kelo::klInstance;
using kelo::klObject;
using kelo::Runtime;
using mabo::string;

namespace {

struct Stub : kelo::Method {
  explicit Stub(Runtime* rt, const char* n) : Method(rt) { setname(n); }
  bool call(klObject*, kelo::Interpreter*, int) override { return false; }
};

// A new interface of the runtime with methods of the given names.
Interface* addinterface(Runtime& rt, const char* name, std::vector<const char*> methods = {}) {
  Interface* i = new Interface(&rt);
  i->setname(name);
  for (const char* m : methods) i->methods.add(new Stub(&rt, m));
  rt.interfaces.add(i);
  return i;
}

int listed(Runtime& rt) {
  int n = 0;
  for (mabo::TDVSIter<mabo::GC_Data> i(rt.gc->list); i.current(); i++) ++n;
  return n;
}

// Tells when it is destroyed.
struct Watched : klInstance {
  Watched(Runtime* rt, bool* gone, const char* iface = "Object.instance") : klInstance(rt, iface), gone(gone) {}
  ~Watched() override { *gone = true; }
  bool* gone;
};

struct Texted : klObject {
  Texted(Runtime* rt, const std::string& t) : klObject(rt, "String.instance"), text(t) {}
  string tostring() override { return string(text.c_str()); }
  const char* classname() const override { return "Texted"; }
  std::string text;
};

// Takes itself up again while it is being destroyed.
struct Resurrecting : klInstance {
  Resurrecting(Runtime* rt, std::string* failure) : klInstance(rt, "Object.instance"), failure(failure) {}
  ~Resurrecting() override {
    try {
      addref();
    } catch (mabo::XAssertionFailed& e) {
      *failure = e.getmessage().cstr();
    }
  }
  std::string* failure;
};

// Notes its name when destroyed, then fails if told to.
struct Logged : klInstance {
  Logged(Runtime* rt, std::string* log, const char* name, bool fails = false)
      : klInstance(rt, "Object.instance"), log(log), name(name), fails(fails) {}
  ~Logged() noexcept(false) override {
    *log += name + " ";
    if (fails) throw mabo::MError(name.c_str());
  }
  std::string* log;
  std::string name;
  bool fails;
};

class KlObject : public testing::Test {
 protected:
  Runtime rt;
};

}  // namespace

// ---- counting and liveness ----

TEST_F(KlObject, CountsAndLiveness) {
  bool gone = false;
  klObject* o = new Watched(&rt, &gone);
  EXPECT_EQ(o->refcnt, 1);
  EXPECT_EQ(o->objcheck, kelo::ACTIVEOBJ);
  EXPECT_EQ(o->intf, rt.objectiface);
  EXPECT_EQ(o->runtime, &rt);
  EXPECT_EQ(o->addref(), o);
  EXPECT_EQ(o->refcnt, 2);
  o->release();
  EXPECT_FALSE(gone);
  EXPECT_EQ(o->refcnt, 1);
  o->release();
  EXPECT_TRUE(gone);
}

TEST_F(KlObject, NewObjectsJoinTheCollectorListAndLeaveIt) {
  int before = listed(rt);
  klObject* a = new klInstance(&rt, "Object.instance");
  klObject* b = new klObject(&rt, "");
  EXPECT_EQ(listed(rt), before + 2);
  EXPECT_EQ(rt.gc->list.head.prev, &b->gcdata);  // at the end, in order of creation
  EXPECT_EQ(b->intf, rt.emptyiface);
  a->release();
  b->release();
  EXPECT_EQ(listed(rt), before);
}

TEST_F(KlObject, UnknownInterfaceIsNeverListed) {
  int before = listed(rt);
  try {
    new klInstance(&rt, "Nowhere.instance");
    FAIL();
  } catch (mabo::MError& e) {
    EXPECT_EQ(e.getmessage(), "Interface not found:Nowhere.instance");
  }
  EXPECT_EQ(listed(rt), before);
}

TEST_F(KlObject, AddrefInItsOwnDestructorFails) {
  mabotest::cleardiagnostics();
  std::string failure;
  (new Resurrecting(&rt, &failure))->release();
  EXPECT_EQ(failure.rfind("Podminka:objcheck!=DELETEDOBJ;Soubor:mabo/kelo/klobj;\nFunkce:klObject::addref;", 0), 0u)
      << failure;
  EXPECT_NE(mabotest::diagnostics().find("Podminka:objcheck!=DELETEDOBJ;"), -1);
}

TEST_F(KlObject, CorruptedMarkFailsEveryCheck) {
  struct Op {
    const char* func;
    void (*call)(klObject*);
  };
  const Op ops[] = {
      {"klObject::addref", [](klObject* o) { o->addref(); }},
      {"klObject::release", [](klObject* o) { o->release(); }},
  };
  klObject* o = new klInstance(&rt, "Object.instance");
  for (const Op& op : ops) {
    SCOPED_TRACE(op.func);
    for (uint32_t mark : {kelo::DELETEDOBJ, 0x12345678u}) {
      o->objcheck = mark;
      try {
        op.call(o);
        FAIL();
      } catch (mabo::XAssertionFailed& e) {
        std::string text = e.getmessage().cstr();
        EXPECT_NE(text.find(mark == kelo::DELETEDOBJ ? "objcheck!=DELETEDOBJ" : "objcheck==ACTIVEOBJ"),
                  std::string::npos);
        EXPECT_NE(text.find(std::string("Funkce:") + op.func + ";"), std::string::npos) << text;
      }
    }
  }
  o->objcheck = kelo::ACTIVEOBJ;
  EXPECT_EQ(o->refcnt, 1);
  o->release();
}

// A destructor that releases the last reference to a long chain: every link
// is destroyed in a loop, not by nested destructors.
TEST_F(KlObject, ReleasingALongChainDoesNotRecurse) {
  const int n = 200000;
  bool gone = false;
  klObject* head = new Watched(&rt, &gone);
  klObject* last = head;
  for (int i = 0; i < n; ++i) {
    klObject* next = new klInstance(&rt, "Object.instance");
    last->setprop("next", next);
    next->release();
    last = next;
  }
  int before = listed(rt);
  head->release();
  EXPECT_TRUE(gone);
  EXPECT_EQ(listed(rt), before - n - 1);
}

// What a destruction lets go of goes after it, first released first, each
// object listed until its own turn; a failing destructor stops nothing, and
// the first failure is passed on once all are gone.
TEST_F(KlObject, ReleasedObjectsGoInTheOrderOfRelease) {
  for (const char* failing : {"", "a", "b2"}) {
    std::string log;
    int before = listed(rt);
    auto make = [&](const char* name) { return new Logged(&rt, &log, name, std::string(name) == failing); };
    klObject* root = make("root");
    const char* names[] = {"a", "b", "a1", "a2", "b1", "b2"};
    klObject* made[6];
    for (int k = 0; k < 6; ++k) {
      made[k] = make(names[k]);
      (k < 2 ? root : made[(k - 2) / 2])->setprop(k % 2 ? "right" : "left", made[k]);
      made[k]->release();
    }
    EXPECT_EQ(listed(rt), before + 7);
    if (*failing) {
      try {
        root->release();
        ADD_FAILURE() << failing;
      } catch (mabo::MError& e) {
        EXPECT_EQ(e.getmessage(), failing);
      }
    } else {
      root->release();
    }
    EXPECT_EQ(log, "root a b a1 a2 b1 b2 ") << failing;
    EXPECT_EQ(listed(rt), before) << failing;
  }
}

// Records beyond the two an instance holds in itself, and the frees of
// every mix of both: counts stay right as instances come and go in turns.
TEST_F(KlObject, RecordsInAndBesideTheInstance) {
  klObject* v = new klObject(&rt, "");
  std::vector<klInstance*> live;
  for (int round = 0; round < 3; ++round) {
    for (int k = 0; k < 300; ++k) {
      klInstance* i = new klInstance(&rt, "Object.instance");
      for (int p = 0; p < k % 5; ++p) i->setprop(("p" + std::to_string(p)).c_str(), v);
      for (int j = 0; j < k % 3; ++j) i->addjoined(v);
      if (k % 4 == 1) i->deleteprops(1);
      if (k % 4 == 2) i->empty();
      live.push_back(i);
    }
    // Every other one goes, then the rest, so the next round's blocks mix.
    for (size_t k = 0; k < live.size(); k += 2) live[k]->release();
    for (size_t k = 1; k < live.size(); k += 2) {
      klInstance* i = live[k];
      for (kelo::NamedVar* r : i->props) EXPECT_EQ(r->value, v);
      i->setprop("late", v);
      EXPECT_EQ(i->getprop("late"), v);
      i->release();
    }
    live.clear();
    EXPECT_EQ(v->refcnt, 1) << round;
  }
  v->release();
}

// ---- the klObject defaults ----

TEST_F(KlObject, Defaults) {
  klObject* o = new klObject(&rt, "Object.instance");
  EXPECT_EQ(o->typestr(), "Object");
  EXPECT_EQ(o->tostring(), "");
  EXPECT_EQ(o->toint(), 0);
  EXPECT_EQ(o->tofloat(), 0.0);
  EXPECT_EQ(o->getprop("a"), nullptr);
  EXPECT_FALSE(o->setprop("a", o));
  EXPECT_FALSE(o->initprop("a", o));
  EXPECT_FALSE(o->assignprop("a", o));
  EXPECT_FALSE(o->hasprop("a"));
  EXPECT_FALSE(o->deleteprops(0));
  EXPECT_EQ(o->codeaddress(), nullptr);
  EXPECT_FALSE(o->join(o));
  EXPECT_FALSE(o->isjoined(o));
  EXPECT_STREQ(o->classname(), "kelo::klObject");
  EXPECT_EQ(o->refcnt, 1);
  o->release();
}

TEST_F(KlObject, CodeAddress) {
  kelo::Instruction code[3] = {1, 2, 0};
  kelo::klCodeAddress* a = new kelo::klCodeAddress(&rt, code + 1);
  EXPECT_EQ(a->codeaddress(), code + 1);
  EXPECT_EQ(a->intf, rt.emptyiface);
  EXPECT_STREQ(a->classname(), "kelo::klCodeAddress");
  a->release();
}

TEST_F(KlObject, OnlyNullIsFalse) {
  klObject* plain = new klObject(&rt, "Object.instance");
  klObject* inst = new klInstance(&rt, "");
  klObject* empty = new Texted(&rt, "");
  klObject* zero = new Texted(&rt, "0");
  EXPECT_FALSE(rt.getnull()->tobool());
  for (klObject* o : {static_cast<klObject*>(rt.getsystem()), plain, inst, empty, zero}) EXPECT_TRUE(o->tobool());
  for (klObject* o : {plain, inst, empty, zero}) o->release();
}

// ---- properties ----

TEST_F(KlObject, PropertyOperations) {
  klInstance* i = new klInstance(&rt, "Object.instance");
  klObject* v1 = new klObject(&rt, "");
  klObject* v2 = new klObject(&rt, "");
  auto order = [&] {
    std::string r;
    for (kelo::NamedVar* v : i->props) r += std::string(v->name.cstr()) + (v->value == v1 ? "1" : "2") + " ";
    return r;
  };
  EXPECT_TRUE(i->setprop("a", v1));
  EXPECT_TRUE(i->setprop("b", v1));
  EXPECT_TRUE(i->initprop("c", v1));
  EXPECT_EQ(v1->refcnt, 4);
  EXPECT_EQ(order(), "a1 b1 c1 ");

  // set on an existing name keeps the place and releases the old value
  EXPECT_TRUE(i->setprop("a", v2));
  EXPECT_EQ(order(), "a2 b1 c1 ");
  EXPECT_EQ(v1->refcnt, 3);
  EXPECT_EQ(v2->refcnt, 2);
  // setting the value a record already holds keeps it alive
  EXPECT_TRUE(i->setprop("a", v2));
  EXPECT_EQ(v2->refcnt, 2);

  EXPECT_FALSE(i->initprop("b", v2));  // exists: the old value stays
  EXPECT_EQ(i->getprop("b"), v1);
  EXPECT_FALSE(i->assignprop("d", v2));  // missing: nothing is made
  EXPECT_FALSE(i->hasprop("d"));
  EXPECT_TRUE(i->assignprop("b", v2));
  EXPECT_EQ(order(), "a2 b2 c1 ");
  EXPECT_EQ(i->getprop("x"), nullptr);
  EXPECT_FALSE(i->hasprop("A"));  // names are case-sensitive

  struct Pop {
    int n;
    bool ok;
    const char* left;
  };
  const Pop pops[] = {{4, false, "a2 b2 c1 "}, {-1, false, "a2 b2 c1 "}, {0, true, "a2 b2 c1 "}, {2, true, "a2 "}};
  for (const Pop& p : pops) {
    EXPECT_EQ(i->deleteprops(p.n), p.ok) << p.n;
    EXPECT_EQ(order(), p.left) << p.n;
  }
  EXPECT_EQ(v1->refcnt, 1);
  EXPECT_EQ(v2->refcnt, 2);
  i->release();
  EXPECT_EQ(v2->refcnt, 1);
  v1->release();
  v2->release();
}

// Emptied as a frame's locals are, an instance lets go of its values and
// joins at once and keeps its records out of every search; the next names
// added take them in order, whichever names they are, and every other
// change first lets the kept records go.
TEST_F(KlObject, EmptiedRecordsServeTheNextNames) {
  klInstance* i = new klInstance(&rt, "");
  klObject* v = new klObject(&rt, "");
  auto fill = [&] {
    i->empty();
    i->setprop("a", v);
    i->setprop("b", v);
    i->addjoined(v);
    i->empty();
  };
  auto order = [&] {
    std::string r;
    for (kelo::NamedVar* n : i->props) r += std::string(n->name.cstr()) + " ";
    return r + std::to_string(i->props.keptcount());
  };
  const struct {
    std::function<void()> step;
    const char* after;
  } steps[] = {
      {[] {}, "2"},
      {[&] { i->initprop("b", v); }, "b 1"},
      {[&] { i->initprop("b", v), i->setprop("c", v); }, "b c 0"},
      {[&] { i->setprop("a", v), i->setprop("b", v), i->setprop("c", v); }, "a b c 0"},
      {[&] { i->deleteprops(0); }, "0"},
      {[&] { i->setprop("a", v), i->deleteprops(1); }, "0"},
  };
  for (const auto& s : steps) {
    fill();
    EXPECT_EQ(v->refcnt, 1);
    uint64_t shape = i->props.shape;
    s.step();
    EXPECT_EQ(order(), s.after);
    for (const char* n : {"a", "b"}) EXPECT_EQ(i->hasprop(n), std::string(s.after).find(n) != std::string::npos) << s.after;
    EXPECT_EQ(v->refcnt, 1 + i->props.count());
    EXPECT_TRUE(i->props.count() == 0 || i->props.shape != shape) << s.after;
  }
  i->release();  // the kept records go with it
  v->release();
}

// Names are held whole: long keys that differ only past the 31st character
// stay apart, and a name of any length is found again.
TEST_F(KlObject, LongPropertyNames) {
  klInstance* i = new klInstance(&rt, "Object.instance");
  klObject* a = new klObject(&rt, "");
  klObject* b = new klObject(&rt, "");
  std::string base(40, 'k');
  std::string huge(5000, 'x');
  EXPECT_TRUE(i->initprop((base + "1").c_str(), a));
  EXPECT_TRUE(i->initprop((base + "2").c_str(), b));
  EXPECT_TRUE(i->initprop(huge.c_str(), b));
  EXPECT_EQ(i->props.count(), 3);
  EXPECT_EQ(i->getprop((base + "1").c_str()), a);
  EXPECT_EQ(i->getprop((base + "2").c_str()), b);
  EXPECT_EQ(i->getprop(huge.c_str()), b);
  EXPECT_FALSE(i->hasprop(base.c_str()));
  EXPECT_EQ(i->props[2]->name.length(), 5000);
  i->release();
  a->release();
  b->release();
}

// An instance's records and joined objects grow through buffers of exact
// small sizes, then the heap: every item stays in place and counted at each
// size, and what is given back can be filled again.
TEST_F(KlObject, RecordsAndJoinsAtEverySize) {
  klInstance* i = new klInstance(&rt, "Object.instance");
  std::vector<klObject*> values;
  for (int k = 0; k < 20; ++k) values.push_back(new klObject(&rt, ""));
  const int propcapas[] = {0, 2, 2, 4, 4, 9, 9, 9, 9, 9};  // after k items
  const int joincapas[] = {0, 1, 2, 4, 4, 9, 9, 9, 9, 9};
  for (int round = 0; round < 2; ++round) {
    for (int k = 0; k < 20; ++k) {
      i->setprop(("p" + std::to_string(k)).c_str(), values[size_t(k)]);
      i->addjoined(values[size_t(k)]);
      if (round == 0 && k + 1 < 10) {  // emptying keeps the buffer
        EXPECT_EQ(i->props.getcapa(), propcapas[k + 1]) << k;
        EXPECT_EQ(i->joined.getcapa(), joincapas[k + 1]) << k;
      }
      for (int m = 0; m <= k; ++m) {
        ASSERT_EQ(i->getprop(("p" + std::to_string(m)).c_str()), values[size_t(m)]) << k << " " << m;
        ASSERT_EQ(i->joined[m], values[size_t(m)]) << k << " " << m;
      }
    }
    for (klObject* v : values) EXPECT_EQ(v->refcnt, 3);
    EXPECT_TRUE(i->deleteprops(20));
    i->clear();
    for (klObject* v : values) EXPECT_EQ(v->refcnt, 1);
  }
  i->release();
  for (klObject* v : values) v->release();
}

// ---- joins and member search ----

TEST_F(KlObject, Joins) {
  klInstance* a = new klInstance(&rt, "Object.instance");
  klInstance* b = new klInstance(&rt, "Object.instance");
  klInstance* c = new klInstance(&rt, "Object.instance");
  klObject* plain = new klObject(&rt, "Object.instance");
  EXPECT_FALSE(a->join(a));  // itself
  EXPECT_TRUE(b->join(a));
  EXPECT_FALSE(a->join(b));  // would make a cycle
  EXPECT_TRUE(c->join(b));
  EXPECT_FALSE(a->join(c));  // a longer cycle
  EXPECT_TRUE(c->join(a));   // twice: listed twice
  EXPECT_EQ(c->joined.count(), 2);
  EXPECT_TRUE(b->join(plain));
  EXPECT_TRUE(b->join(plain));
  EXPECT_EQ(plain->refcnt, 3);
  EXPECT_TRUE(c->isjoined(a));
  EXPECT_FALSE(c->isjoined(plain));  // only instances answer for themselves
  EXPECT_TRUE(c->isjoined(c));
  EXPECT_FALSE(a->isjoined(c));
  EXPECT_EQ(a->refcnt, 3);
  c->release();
  b->release();
  EXPECT_EQ(a->refcnt, 1);
  EXPECT_EQ(plain->refcnt, 1);
  a->release();
  plain->release();
}

TEST_F(KlObject, FindMember) {
  addinterface(rt, "Base.instance", {"run"});
  addinterface(rt, "Own.instance", {"own"});
  klInstance* own = new klInstance(&rt, "Own.instance");
  klInstance* base = new klInstance(&rt, "Base.instance");
  klInstance* deeper = new klInstance(&rt, "Object.instance");
  klObject* plain = new klObject(&rt, "Base.instance");
  klObject* v = new klObject(&rt, "");
  own->setprop("mine", v);
  deeper->setprop("deep", v);
  base->join(deeper);
  own->join(plain);
  own->join(base);

  struct Case {
    int flags;
    const char* name;
    klObject* found;
  };
  const Case cases[] = {
      {1, "own", own},    {1, "run", nullptr},  {3, "run", plain}, {7, "run", plain},  // plain comes first
      {0, "mine", own},   {1, "mine", nullptr}, {2, "deep", deeper}, {6, "deep", deeper},
      {4, "deep", nullptr}, {3, "deep", nullptr}, {2, "none", nullptr}, {3, "own", own},
  };
  for (const Case& c : cases) EXPECT_EQ(own->findmember(c.flags, c.name, nullptr), c.found) << c.flags << c.name;
  // The plain object answers methods of its interface only.
  EXPECT_EQ(plain->findmember(1, "run", nullptr), plain);
  EXPECT_EQ(plain->findmember(0, "run", nullptr), nullptr);
  // A search that reaches its origin again ends there.
  EXPECT_EQ(deeper->findmember(2, "deep", deeper), nullptr);
  for (klObject* o : {static_cast<klObject*>(own), static_cast<klObject*>(base), static_cast<klObject*>(deeper),
                      plain, v})
    o->release();
}

// ---- descriptions ----

TEST_F(KlObject, Descriptions) {
  std::string big(6000, 'z');
  for (const std::string& text : {std::string("abc"), std::string(), big}) {
    klObject* o = new Texted(&rt, text);
    std::string id = std::to_string(reinterpret_cast<intptr_t>(o));
    std::string d = text + ":String.instance:Texted;" + id;
    EXPECT_EQ(std::string(kelo::objectdescription(o).cstr()), d);
    EXPECT_EQ(std::string(kelo::methoderrortext(o, "sort", 2).cstr()), "XError:" + d + ",method=sort,parcnt=2\n");
    o->release();
  }
  klObject* i = new klInstance(&rt, "");
  std::string id = std::to_string(reinterpret_cast<intptr_t>(i));
  EXPECT_EQ(std::string(kelo::objectdescription(i).cstr()), ":Interface.empty:kelo::klInstance;" + id);
  i->release();
}
