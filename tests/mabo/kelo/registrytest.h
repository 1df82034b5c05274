// Helpers of the registry tests: a registry's names by class in
// registration order, with the blocks not built yet marked, checked
// against what a registrar put into a runtime; and a runtime on every
// registry and its prelude, for reading the preludes back.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "mabo/com/utils.h"
#include "mabo/kelo/std/klprelude.h"
#include "mabo/kelo/std/klstd.h"
#include "mabo/kelo/vm/klintf.h"
#include "mabo/kelo/vm/klrt.h"

namespace registrytest {

struct Block {
  const char* classname;
  bool built;  // false until the class's natives arrive
  std::vector<std::string> names;
};

inline std::vector<std::string> registered(const kelo::Runtime& rt, int from = 0) {
  std::vector<std::string> names;
  for (int i = from; i < rt.natives.count(); ++i) names.push_back(rt.natives.items[i].name);
  return names;
}

// The registrar registers exactly the names of the built blocks, in order,
// each with a handler of its own; every name belongs to its block's class
// and the blocks hold total names, each once.
template <class F>
void expectregistry(const std::vector<Block>& blocks, int total, F registrar) {
  std::vector<std::string> expected;
  std::set<std::string> distinct;
  int all = 0;
  for (const Block& b : blocks) {
    for (const std::string& n : b.names) {
      EXPECT_EQ(kelo::prelude::place(n).classname, b.classname) << n;
      distinct.insert(n);
      if (b.built) expected.push_back(n);
    }
    all += int(b.names.size());
  }
  EXPECT_EQ(all, total);
  EXPECT_EQ(int(distinct.size()), total);

  kelo::Runtime rt;
  registrar(&rt);
  EXPECT_EQ(registered(rt), expected);
  std::set<kelo::NativeHandler> handlers;
  for (const kelo::SubImpl& s : rt.natives) handlers.insert(s.handler);
  EXPECT_EQ(handlers.size(), expected.size()) << "a handler of its own for every native";
  EXPECT_EQ(handlers.count(nullptr), 0u);
}

inline std::string readtext(const char* path) { return mabo::readfile(path, "r").cstr(); }

inline void loadtext(kelo::Runtime& rt, const std::string& text) {
  gram::TextCursor c(text.c_str());
  rt.loadsections(c);
}

// Every registered native is a method of the interface its name places it
// in, bound to its handler, from the registrar's index from on.
inline void expectbound(kelo::Runtime& rt, int from) {
  for (int k = from; k < rt.natives.count(); ++k) {
    const kelo::SubImpl& s = rt.natives.items[k];
    kelo::prelude::Place p = kelo::prelude::place(s.name);
    kelo::Interface* i = rt.findinterface(p.section.c_str());
    bool found = false;
    for (int m = 0; m < i->methods.count() && !found; ++m) {
      auto* nm = dynamic_cast<kelo::NativeMethod*>(i->methods.items[m]);
      found = nm && p.method == nm->name && nm->handler == s.handler;
    }
    EXPECT_TRUE(found) << s.name;
  }
}

// The build's prelude text is what the writer makes of the module (its
// first line aside, which names the generator).
inline void expectwritten(const std::string& text, const kelo::prelude::Module& m) {
  std::string written = kelo::prelude::write(m, "");
  EXPECT_EQ(text.rfind("; ", 0), 0u);
  EXPECT_EQ(text.substr(text.find('\n')), written.substr(written.find('\n')));
}

// The prelude of a registry that registered from first on, read back from
// the runtime that loaded it: written from those names and the sections,
// every native bound.
inline void expectprelude(kelo::Runtime& rt, int first, const char* module, const std::string& text,
                          const std::vector<kelo::prelude::Section>& sections) {
  kelo::prelude::Module m;
  m.name = module;
  m.names = registered(rt, first);
  m.sections = sections;
  expectwritten(text, m);
  expectbound(rt, first);
}

}  // namespace registrytest
