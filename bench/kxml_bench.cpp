// Script XML nodes against the foundation's own C++ in the same run: a
// generated document (nested elements with attributes and texts, about 5 MB
// at size 90, a tenth of that at size 9) loaded and saved, and walked
// reading every element's name, its "id" attribute and its children. The scripts are a source
// module compiled in memory and run through the runtime; both sides must
// count the same elements.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "mabo/com/xml.h"
#include "mabo/kelo/std/klxml.h"

#include "kelomodule.h"

namespace {

const char* const KELOSOURCE = R"(library module X;
function loadsave(from, to) { var d = XMLNode.load(from); d.save(to); return d.count; }
function walk(d) {
  var n = 1;
  var s = d.name;
  var id = d->id;
  var c = d.childs;
  var i = 0;
  while (i < c.length) { n = n + walk(c[i]); i = i + 1; }
  return n;
}
)";

// The generated documents and the saved copies live in the temporary folder,
// never in the folder the benchmark was started from.
std::string benchpath(const std::string& file) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "mabo-kxml-bench";
  std::filesystem::create_directories(dir);
  return (dir / file).string();
}

// size chapters of 50 groups of 10 notes; about 55 KB a chapter.
std::string docfile(int size) {
  std::string name = benchpath("doc" + std::to_string(size) + ".xml");
  if (FILE* f = std::fopen(name.c_str(), "rb")) {
    std::fclose(f);
    return name;
  }
  mabo::XMLNode doc;
  doc.setname("score");
  for (int c = 0; c < size; ++c) {
    mabo::XMLNode chapter = doc.add("chapter");
    chapter.setvarint("id", c);
    for (int g = 0; g < 50; ++g) {
      mabo::XMLNode group = chapter.add("group");
      group.setvarint("id", g);
      group.setvar("clef", "treble");
      for (int n = 0; n < 10; ++n) {
        mabo::XMLNode note = group.add("note");
        note.setvarint("id", n);
        note.setvar("pitch", "c'");
        note.settext("quarter & dotted");
      }
    }
  }
  doc.save(name.c_str());
  return name;
}

int nativewalk(const mabo::XMLNode& n, size_t& chars) {
  int count = 1;
  chars += size_t(n.getname().length() + n.getvarstring("id").length());
  for (int i = 0; i < n.getcount(); ++i) count += nativewalk(n.child(i), chars);
  return count;
}

int elements(int size) { return 1 + size * (1 + 50 * 11); }

struct Kelo {
  Kelo() {
    benchkelo::loadsource(rt, KELOSOURCE, "X");
    module = rt.getsystem()->getprop("X");
  }
  double call(const char* name, kelo::klObject** args, int n) {
    auto r = module->callmethod(name, args, n);
    return r ? r->tofloat() : -1;
  }
  kelo::Runtime rt;
  kelo::klObject* module;
};

void BM_ScriptXMLLoadSave(benchmark::State& st) {
  std::string from = docfile(int(st.range(0)));
  std::string to = benchpath("out-script.xml");
  Kelo vm;
  kelo::klObject* args[] = {kelo::makestring(from.c_str(), &vm.rt), kelo::makestring(to.c_str(), &vm.rt)};
  for (auto _ : st)
    if (vm.call("loadsave", args, 2) != st.range(0)) st.SkipWithError("wrong count");
  for (kelo::klObject* a : args) a->release();
}

void BM_NativeXMLLoadSave(benchmark::State& st) {
  std::string from = docfile(int(st.range(0)));
  std::string to = benchpath("out-native.xml");
  for (auto _ : st) {
    mabo::XMLNode d;
    d.load(from.c_str());
    d.save(to.c_str());
    if (d.getcount() != st.range(0)) st.SkipWithError("wrong count");
  }
}

void BM_ScriptXMLWalk(benchmark::State& st) {
  mabo::XMLNode doc;
  doc.load(docfile(int(st.range(0))).c_str());
  Kelo vm;
  kelo::klObject* root = kelo::klXMLNode::wrap(doc, &vm.rt);
  for (auto _ : st)
    if (vm.call("walk", &root, 1) != elements(int(st.range(0)))) st.SkipWithError("wrong count");
  root->release();
}

void BM_NativeXMLWalk(benchmark::State& st) {
  mabo::XMLNode doc;
  doc.load(docfile(int(st.range(0))).c_str());
  for (auto _ : st) {
    size_t chars = 0;
    if (nativewalk(doc, chars) != elements(int(st.range(0)))) st.SkipWithError("wrong count");
    benchmark::DoNotOptimize(chars);
  }
}

void sizes(benchmark::internal::Benchmark* b) { b->Arg(9)->Arg(90)->Unit(benchmark::kMillisecond); }
BENCHMARK(BM_ScriptXMLLoadSave)->Apply(sizes);
BENCHMARK(BM_NativeXMLLoadSave)->Apply(sizes);
BENCHMARK(BM_ScriptXMLWalk)->Apply(sizes);
BENCHMARK(BM_NativeXMLWalk)->Apply(sizes);

}  // namespace
BENCHMARK_MAIN();
