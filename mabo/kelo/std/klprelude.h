// The binding preludes: the compiled texts that declare every registered
// native as a method of the interface scripts reach it through, one per
// registry (standard, GUI, music), each a module of its own, so a loader
// that registers only the standard natives loads only the standard one. The
// build runs a host program (scripts/prelude) that writes them from the
// native lists the registration calls come from; this header holds the
// rules and the writer, on the standard library alone, so that program
// needs nothing built for the target.
//
// A registered name is [static_]X_member_N_types: X is the class, the member
// runs up to the first field of digits (the argument count). Instance
// natives go to "X.instance", "op_new" and static natives to "X.class".
// get_p and set_p become "get:p" and "set:p", op_W becomes "op:W" (the
// index, property and element operators "op:get:index" and the like), any
// other member keeps its name. Natives keep the registration order, which is
// the overload order.
#pragma once

#include <cctype>
#include <string>
#include <vector>

namespace kelo::prelude {

// The module whose initialisation makes the class objects: it runs before
// every module procedure.
inline constexpr const char* MODULE = "@natives.module";
inline constexpr const char* GUIMODULE = "@guinatives.module";
inline constexpr const char* MUSICMODULE = "@musicnatives.module";
inline constexpr int PRIORITY = -1;

struct Place {
  std::string classname;  // X
  std::string section;    // "X.instance" or "X.class"
  std::string method;
};

inline Place place(const std::string& registered) {
  static const char* const STATIC = "static_";
  std::string name = registered;
  bool isstatic = name.compare(0, 7, STATIC) == 0;
  if (isstatic) name.erase(0, 7);
  Place p;
  size_t us = name.find('_');
  p.classname = name.substr(0, us);
  std::string member;
  // Fields up to the first one of digits alone.
  for (size_t at = us == std::string::npos ? name.size() : us + 1; at < name.size();) {
    size_t end = name.find('_', at);
    if (end == std::string::npos) end = name.size();
    std::string field = name.substr(at, end - at);
    bool digits = !field.empty();
    for (char c : field) digits = digits && std::isdigit((unsigned char)c);
    if (digits) break;
    if (!member.empty()) member += '_';
    member += field;
    at = end + 1;
  }
  if (member.compare(0, 3, "op_") == 0) {
    std::string w = member.substr(3);
    for (const char* two : {"get_index", "set_index", "get_prop", "set_prop", "get_elem"})
      if (w == two) w[3] = ':';
    p.method = "op:" + w;
  } else if (member.compare(0, 4, "get_") == 0 || member.compare(0, 4, "set_") == 0) {
    p.method = member.substr(0, 3) + ":" + member.substr(4);
  } else {
    p.method = member;
  }
  p.section = p.classname + (isstatic || member == "op_new" ? ".class" : ".instance");
  return p;
}

// A section written whatever natives it has: its one included interface
// (empty: "Object.instance") and, when set, the instance creator its
// "creator=" line names.
struct Section {
  std::string name;
  std::string include;
  std::string creator;
};

// One registry's prelude: its own module (so preludes of several registries
// load side by side), the registered names in order and the sections the
// registry declares beyond its natives. The standard one also holds the
// system object's interface.
struct Module {
  std::string name;
  std::vector<std::string> names;
  std::vector<Section> sections;
  bool standard = false;
};

// The whole compiled text for the registered names, in registration order.
// Every class gets "X.instance" (including "Object.instance", but for that
// one itself, unless its section names another) and, but for System (whose
// natives are the system object's), a class object "X.class" stored as the
// global X; the declared sections' classes come first. In the standard
// prelude "System.instance" also gets "createIsList", which every module's
// "@makeislist" calls.
inline std::string write(const Module& m, const std::string& firstline) {
  std::vector<std::string> classes;
  auto addclass = [&classes](const std::string& c) {
    bool known = false;
    for (const std::string& k : classes) known = known || k == c;
    if (!known) classes.push_back(c);
  };
  for (const Section& s : m.sections) addclass(s.name.substr(0, s.name.rfind('.')));
  for (const std::string& n : m.names) addclass(place(n).classname);
  // Every module's "@makeislist" reaches it, natives of System or not.
  if (m.standard) addclass("System");
  std::string t = firstline + "\n";
  const std::string bar = ";=========================\n";
  t += bar + "interface " + m.name + "\ninitproc=@createclasses," + std::to_string(PRIORITY) +
       "\nautocreate=1\nbegin\nsub @createclasses 0\ncode\n";
  for (const std::string& c : classes)
    if (c != "System") t += "co " + c + ".class\npushsys\nsetprop " + c + "\npolypop 2\n";
  t += "pushnull\ndoret 1\nend\nend\n";
  for (const std::string& c : classes) {
    for (const char* kind : {".instance", ".class"}) {
      std::string section = c + kind;
      if (section == "System.class") continue;
      const Section* declared = nullptr;
      for (const Section& s : m.sections)
        if (s.name == section) declared = &s;
      t += bar + "interface " + section + "\n";
      if (declared && !declared->include.empty())
        t += "include=" + declared->include + "\n";
      else if (kind == std::string(".instance") && section != "Object.instance")
        t += "include=Object.instance\n";
      if (declared && !declared->creator.empty()) t += "creator=" + declared->creator + "\n";
      t += "begin\n";
      for (const std::string& n : m.names) {
        Place p = place(n);
        if (p.section == section) t += "native " + p.method + " " + n + "\n";
      }
      if (m.standard && section == "System.instance") t += "sub createIsList 1\ncode\npushnull\ndoret 1\nend\n";
      t += "end\n";
    }
  }
  return t;
}

// The standard prelude.
inline std::string write(const std::vector<std::string>& names, const std::string& firstline) {
  Module m;
  m.name = MODULE;
  m.names = names;
  m.standard = true;
  return write(m, firstline);
}

}  // namespace kelo::prelude
