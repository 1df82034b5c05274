// The binding prelude: the compiled text that declares every registered
// native as a method of the interface scripts reach it through. The build
// runs a host program (scripts/prelude) that writes it from the native lists
// the registration calls come from; this header holds the rules and the
// writer, on the standard library alone, so that program needs nothing
// built for the target.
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

// The whole compiled text for the registered names, in registration order.
// Every class gets "X.instance" (including "Object.instance", but for that
// one itself) and, but for System (whose natives are the system object's),
// a class object "X.class" stored as the global X. "System.instance" also
// gets "createIsList", which every module's "@makeislist" calls.
inline std::string write(const std::vector<std::string>& names, const std::string& firstline) {
  std::vector<std::string> classes;
  for (const std::string& n : names) {
    std::string c = place(n).classname;
    bool known = false;
    for (const std::string& k : classes) known = known || k == c;
    if (!known) classes.push_back(c);
  }
  // Every module's "@makeislist" reaches it, natives of System or not.
  bool system = false;
  for (const std::string& k : classes) system = system || k == "System";
  if (!system) classes.push_back("System");
  std::string t = firstline + "\n";
  const std::string bar = ";=========================\n";
  t += bar + "interface " + MODULE + "\ninitproc=@createclasses," + std::to_string(PRIORITY) +
       "\nautocreate=1\nbegin\nsub @createclasses 0\ncode\n";
  for (const std::string& c : classes)
    if (c != "System") t += "co " + c + ".class\npushsys\nsetprop " + c + "\npolypop 2\n";
  t += "pushnull\ndoret 1\nend\nend\n";
  for (const std::string& c : classes) {
    for (const char* kind : {".instance", ".class"}) {
      std::string section = c + kind;
      if (section == "System.class") continue;
      t += bar + "interface " + section + "\n";
      if (kind == std::string(".instance") && section != "Object.instance")
        t += "include=Object.instance\n";
      t += "begin\n";
      for (const std::string& n : names) {
        Place p = place(n);
        if (p.section == section) t += "native " + p.method + " " + n + "\n";
      }
      if (section == "System.instance") t += "sub createIsList 1\ncode\npushnull\ndoret 1\nend\n";
      t += "end\n";
    }
  }
  return t;
}

}  // namespace kelo::prelude
