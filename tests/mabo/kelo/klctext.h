// A reader of compiled text for tests, built on the shared words of the
// format (klcwords.h) and the shared instruction table (klinstr.h): it
// checks every line of a compiled module as the VM's loader will meet it,
// and that every jump of a procedure has exactly one label line there.
#pragma once

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "mabo/kelo/olek/klcwords.h"
#include "mabo/kelo/olek/klinstr.h"

namespace kelotest {

// Whether t is a well-formed operand of that kind.
inline bool operandok(kelo::OperandKind k, const std::string& t) {
  using namespace kelo;
  auto digits = [&](const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
  };
  char* end = nullptr;
  switch (k) {
    case OPD_NAME:
      if (t.empty() || t.size() > size_t(klc::MAXNAME)) return false;
      for (unsigned char c : t)
        if (c <= ' ') return false;
      return true;
    case OPD_COUNT:
    case OPD_LABEL:
      return digits(t);
    case OPD_MASK:
      return !t.empty() && t.find_first_not_of("01") == std::string::npos;
    case OPD_NUMCONST:
    case OPD_DOUBLE:
      std::strtod(t.c_str(), &end);
      return !t.empty() && *end == 0 && t.find_first_of("eE") == std::string::npos;
    case OPD_STRCONST:
      return t.size() >= 2 && t.front() == '"' && t.back() == '"';
    default:
      return false;
  }
}

// What is wrong with one instruction line (empty when nothing); the label
// operand of a jump is added to labels.
inline std::string badinstruction(const std::string& line, std::vector<int>* labels = nullptr) {
  using namespace kelo;
  size_t sp = line.find(' ');
  Assembly a;
  if (!findmnemonic(line.substr(0, sp).c_str(), a)) return "unknown: " + line;
  std::string rest = sp == std::string::npos ? "" : line.substr(sp + 1);
  for (int i = 0; i < a.count; ++i) {
    if (sp == std::string::npos) return "too few operands: " + line;
    bool last = i == a.count - 1;
    size_t next = last ? std::string::npos : rest.find(' ');
    std::string t = rest.substr(0, next);
    if (!operandok(a.operands[i], t)) return "bad operand: " + line;
    if (a.operands[i] == OPD_LABEL && labels) labels->push_back(std::atoi(t.c_str()));
    if (!last) {
      if (next == std::string::npos) return "too few operands: " + line;
      rest = rest.substr(next + 1);
    }
  }
  if (a.count == 0 && sp != std::string::npos) return "extra: " + line;
  return "";
}

inline bool islabelline(const std::string& line) {
  return line.size() >= 3 && line[0] == '@' && line.back() == ':' &&
         operandok(kelo::OPD_LABEL, line.substr(1, line.size() - 2));
}

// The sections of a compiled module: name, header lines and procedure
// names (with their counts) in order.
struct Section {
  std::string name;
  std::vector<std::string> header;
  std::vector<std::string> procedures;  // "name min max"
};

// Reads the whole text as the loader does; an empty result means the text
// is sound, else it names the first fault.
inline std::string readcompiled(const std::string& text, std::vector<Section>* out = nullptr) {
  using namespace kelo;
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    size_t nl = text.find('\n', at);
    if (nl == std::string::npos) return "no line feed after: " + text.substr(at);
    lines.push_back(text.substr(at, nl - at));
    at = nl + 1;
  }
  static const std::set<std::string> keys = {klc::INITPROC, klc::AUTOCREATE, klc::USEMOD,    klc::USELIB,
                                             klc::REQUIRE,  klc::INCLUDE,    klc::CREATORAS, klc::CREATOR};
  size_t i = 0;
  auto word = [&](const char* w) { return i < lines.size() && lines[i] == w; };
  std::set<std::string> names;
  while (i < lines.size()) {
    const std::string& l = lines[i];
    if (l.find('\r') != std::string::npos) return "carriage return in: " + l;
    if (l.empty() || l[0] == klc::COMMENT) {
      ++i;
      continue;
    }
    std::string intro = std::string(klc::INTERFACE) + " ";
    if (l.rfind(intro, 0) != 0) return "interface expected: " + l;
    Section s;
    s.name = l.substr(intro.size());
    if (s.name.empty() || s.name.size() > size_t(klc::MAXNAME) ||
        s.name.find_first_of(klc::SECTIONNAMEENDS) != std::string::npos)
      return "bad section name: " + l;
    if (!names.insert(s.name).second) return "second section: " + s.name;
    for (++i; i < lines.size() && !word(klc::BEGIN); ++i) {
      if (lines[i].empty() || lines[i][0] == klc::COMMENT) continue;
      size_t eq = lines[i].find(klc::HEADERSEP);
      if (eq == std::string::npos || !keys.count(lines[i].substr(0, eq))) return "bad header line: " + lines[i];
      std::string value = lines[i].substr(eq + 1);
      if (value.size() > size_t(klc::MAXVALUE) || (!value.empty() && value.back() == ' '))
        return "bad header value: " + lines[i];
      if (lines[i].substr(0, eq) == klc::INITPROC && value.find(klc::INITPROCSEP) == std::string::npos)
        return "bad initproc: " + lines[i];
      s.header.push_back(lines[i]);
    }
    if (!word(klc::BEGIN)) return "begin expected in " + s.name;
    std::set<std::string> procs;
    for (++i; i < lines.size() && !word(klc::END); ++i) {
      if (lines[i].empty() || lines[i][0] == klc::COMMENT) continue;
      std::string sub = std::string(klc::SUB) + " ";
      if (lines[i].rfind(sub, 0) != 0) return "sub expected: " + lines[i];
      std::string proc = lines[i].substr(sub.size());
      s.procedures.push_back(proc);
      if (!procs.insert(proc.substr(0, proc.find(' '))).second) return "second procedure: " + proc;
      ++i;
      if (!word(klc::CODE)) return "code expected after: " + proc;
      std::vector<int> jumps;
      std::map<int, int> labels;
      for (++i; i < lines.size() && !word(klc::END); ++i) {
        if (lines[i].empty() || lines[i][0] == klc::COMMENT) continue;
        if (lines[i][0] == '@') {
          if (!islabelline(lines[i])) return "bad label line: " + lines[i];
          ++labels[std::atoi(lines[i].c_str() + 1)];
          continue;
        }
        std::string bad = badinstruction(lines[i], &jumps);
        if (!bad.empty()) return bad + " in " + proc;
      }
      if (!word(klc::END)) return "end expected after: " + proc;
      for (int j : jumps)
        if (labels[j] != 1) return "label " + std::to_string(j) + " not once in " + proc;
    }
    if (!word(klc::END)) return "end expected in " + s.name;
    ++i;
    if (out) out->push_back(s);
  }
  return "";
}

}  // namespace kelotest
