/*
 * Keeps one global LanguageManager, created by init, whose table maps keys to texts read from
 * language files of key=value lines. readfile empties the table and charmap and passes the file to
 * parsetext, which handles the #charmap, #id and #include lines and stores every other key;
 * including holds the chain of files being read, so include cycles end. lookup maps a key through
 * the table and the charmap, carrying a capital first letter across. translate replaces the keys
 * that follow a marker in a text; before init, the static calls fall back to keytext.
 */
#include "mabo/com/langman.h"

#include <cstring>

#include "mabo/com/msystem.h"
#include "mabo/com/gram.h"
#include "mabo/com/utils.h"

namespace mabo {

LanguageManager* LanguageManager::instance = nullptr;

void LanguageManager::init() {
  // Repeated calls keep the first manager.
  if (!instance) instance = new LanguageManager;
}

void LanguageManager::load(const char* filename) {
  if (instance) instance->readfile(filename);
}

bool LanguageManager::isplainname(const string& name) {
  int n = name.length();
  // Rejects empty or overlong names, path separators, colons and any "..".
  if (n == 0 || n > 256) return false;
  for (const char* p = name.cstr(); *p; ++p)
    if (*p == '\\' || *p == '/' || *p == ':') return false;
  return name.find("..") < 0;
}

bool LanguageManager::loadlanguage(const sFile& folder, const string& name) {
  if (!instance || !isplainname(name)) return false;
  instance->readfile(folder.join(name).cstr());
  return true;
}

void LanguageManager::readfile(const char* filename) {
  charmap = string("");
  table.clear();
  sFile path(filename ? filename : "");
  Strings including;
  // The starting file is listed first, so an include of it is skipped.
  including.add(path.getpath());
  parsetext(mabo::readfile(path.cstr(), "r"), path.getdirectory(), including);
}

void LanguageManager::parse(const string& text, const sFile& folder) {
  Strings including;
  parsetext(text, folder, including);
}

namespace {

// The value after '=' up to the line feed, with its escapes.
string readvalue(const char*& p) {
  TBufStringWriter<128> v;
  for (;;) {
    char c = *p;
    if (!c) break;
    ++p;
    if (c == '\n') break;
    // CR is dropped, so CRLF files read like LF ones; '|' stands for a line feed.
    if (c == '\r') continue;
    if (c == '|') {
      v << '\n';
      continue;
    }
    if (c != '\\') {
      v << c;
      continue;
    }
    // A backslash followed only by blanks up to the line end continues the
    // value on the next line.
    const char* q = p;
    while (*q && *q != '\n' && gram::blanks.contains(*q)) ++q;
    // Example: "one\" at a line end followed by "two" gives "onetwo"; blanks that start the next
    // line are kept.
    if (!*q || *q == '\n') {
      p = *q ? q + 1 : q;
      continue;
    }
    // "\n" is a line feed; any other escaped character stands for itself, so "\|" gives a literal
    // '|'.
    v << (*p == 'n' ? '\n' : *p);
    ++p;
  }
  return v.getstring();
}

}  // namespace

void LanguageManager::parsetext(const string& text, const sFile& folder, Strings& including) {
  const char* p = text.cstr();
  while (*p) {
    const char* eq = p;
    while (*eq && *eq != '=') ++eq;
    if (!*eq) break;  // trailing text without '=' holds no entry
    // The key is taken as it stands, including any blanks around it.
    string key(p, int(eq - p));
    p = eq + 1;
    string value = readvalue(p);
    if (key == "#charmap") {
      charmap = value;
    } else if (key == "#id") {
      id = value;
    } else if (key == "#include") {
      // A file already being read, or too deep a chain, is skipped so that
      // include cycles end.
      sFile inc = folder.join(value);
      bool open = including.count() >= MAXINCLUDE;
      for (int i = 0; i < including.count() && !open; ++i) open = equalsnocase(including.items[i].cstr(), inc.cstr());
      if (open) continue;
      including.add(inc.getpath());
      // Nested includes resolve against the first file's folder, not against the folder of the
      // including file.
      parsetext(mabo::readfile(inc.cstr(), "r"), folder, including);
      // Popping restricts the check to the active chain, so sibling sections may include the same
      // file again.
      including.pop();
    } else {
      table.set(key, value);
    }
  }
}

string LanguageManager::applycharmap(const string& text) const {
  // charmap holds from/to pairs: "aAbB" turns "abc" into "ABc"; each character takes the first
  // matching pair only, and an odd last character is ignored.
  int pairs = charmap.length() / 2;
  if (pairs == 0 || text.isempty()) return text;
  string r = text;
  // A private block keeps the shared text unchanged.
  r.detach();
  const char* map = charmap.cstr();
  for (char* c = r.getbuf(); *c; ++c) {
    for (int i = 0; i < pairs; ++i) {
      if (map[2 * i] == *c) {
        *c = map[2 * i + 1];
        break;
      }
    }
  }
  // Measured again, since a pair mapping to NUL shortens the text.
  r.updatelen();
  return r;
}

string LanguageManager::keytext(const string& key) {
  string r = key;
  r.replaceall("-", " ");
  return r;
}

string LanguageManager::lookup(const string& key) const {
  string k = key;
  // "Open-file" is looked up as "open-file", and the found text gets a capital first letter,
  // through the system object when there is one, otherwise as ASCII.
  bool lowered = key[0] >= 'A' && key[0] <= 'Z';
  if (lowered) {
    char first[2] = {char(key[0] + 32), 0};
    k = string(first) + string(key, 1, key.length() - 1);
  }
  string v = applycharmap(table.get(k));
  if (lowered && !v.isempty()) {
    char first[2] = {v[0], 0};
    if (MSystem::systemobject)
      MSystem::systemobject->makeupper(first);
    else
      first[0] = asciiupper(first[0]);
    v = string(first) + string(v, 1, v.length() - 1);
  }
  // A missing or empty entry gives keytext of the original key: "Open-file" reads "Open file".
  return v.isempty() ? keytext(key) : v;
}

string LanguageManager::translatekey(const string& key) {
  if (!instance) return keytext(key);
  return instance->lookup(key);
}

string LanguageManager::translate(const string& text, char marker) {
  if (!marker) return text;
  const char* p = text.cstr();
  // Without a marker the text is returned as it is.
  if (!std::strchr(p, marker)) return text;
  TBufStringWriter<128> out;
  while (*p) {
    if (*p != marker) {
      out << *p++;
      continue;
    }
    const char* k = ++p;
    while (gram::identchars.contains(*p) || *p == '-') ++p;
    string key(k, int(p - k));
    out << (instance ? instance->lookup(key) : keytext(key));
  }
  return out.getstring();
}

}  // namespace mabo
