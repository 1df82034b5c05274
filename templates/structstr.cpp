#include "templates/structstr.h"

#include <cstdint>
#include <cstdio>

#include "mabo/com/gram.h"
#include "mabo/com/utils.h"

namespace mabo {

namespace {

const char ARRAYTAG[] = "#[Array]";
const char RECORDTAG[] = "#[Record]";
const int TAGLEN = 8;
const int FIELD = 8;
const int HEADER = TAGLEN + FIELD;  // tag and count
// A field holds at most 7 digits and at least one space.
const int64_t FIELDLIMIT = 10000000;

[[noreturn]] void notanarray(const string& text) {
  // The whole text, however long: fmtstr would stop at 4095 characters.
  string m(text);
  m << " neni SA pole";
  throw SAERROR(m);
}

// The number in the 8-character field at pos: 1 to 7 digits, then spaces up
// to the end of the field; -1 when the field is anything else or runs past
// the end of the text.
int readfield(const string& text, int pos) {
  if (pos < 0 || int64_t(pos) + FIELD > text.length()) return -1;
  const char* f = text.cstr() + pos;
  int n = 0, i = 0;
  for (; i < FIELD && f[i] >= '0' && f[i] <= '9'; ++i) n = n * 10 + (f[i] - '0');
  if (i == 0 || i == FIELD) return -1;
  for (; i < FIELD; ++i)
    if (f[i] != ' ') return -1;
  return n;
}

// The element count, after checking the tag, the count field and that the
// position table fits in the text.
int headercount(const string& text) {
  checkarray(text);
  int n = readfield(text, TAGLEN);
  if (n < 0 || HEADER + int64_t(FIELD) * n > text.length()) notanarray(text);
  return n;
}

// The start of element i of an n-element array, checked to lie between the
// end of the header and the end of the text.
int elementstart(const string& text, int n, int i) {
  int p = readfield(text, HEADER + FIELD * i);
  if (p < HEADER + FIELD * n || p > text.length()) notanarray(text);
  return p;
}

// Every position, checked in order: positions never decrease.
void readpositions(const string& text, int n, TCntVec<int>& starts) {
  int last = HEADER + FIELD * n;
  for (int i = 0; i < n; ++i) {
    int p = elementstart(text, n, i);
    if (p < last) notanarray(text);
    starts.add(p);
    last = p;
  }
}

void putfield(char* at, int64_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "%-8d", int(v));
  for (int i = 0; i < FIELD; ++i) at[i] = b[i];
}

// A run of digits as a count, saturating instead of wrapping.
int readsize(gram::TextCursor& c) {
  int64_t n = 0;
  for (; *c >= '0' && *c <= '9'; ++c.cur)
    if (n < INT32_MAX) n = n * 10 + (*c - '0');
  return n > INT32_MAX ? INT32_MAX : int(n);
}

void require(gram::TextCursor& c, char ch) {
  if (*c != ch) gram::raiseexpected(ch, c.cur);
  ++c.cur;
}

// The value area: everything after the first '#' behind the tag's own.
const char* valuearea(const string& text) {
  const char* p = text.cstr() + 1;
  while (*p && *p != '#') ++p;
  return *p ? p + 1 : p;
}

// length characters at start of the value area, both clamped to it.
string areatext(const char* area, int arealen, int start, int length) {
  if (start > arealen) start = arealen;
  if (length > arealen - start) length = arealen - start;
  return string(area + start, length);
}

}  // namespace

bool isarray(const string& text) { return text.beginswith(ARRAYTAG); }

void checkarray(const string& text) {
  if (!isarray(text)) notanarray(text);
}

int arraycount(const string& text) {
  int n = headercount(text);
  TCntVec<int> starts;
  readpositions(text, n, starts);
  return n;
}

string arrayitem(const string& text, int index) {
  int n = headercount(text);
  TCntVec<int> starts;
  readpositions(text, n, starts);
  if (index < 0 || index >= n) {
    string m("Index SA ");
    m << inttostr(index) << " mimo hranice 0.." << inttostr(n - 1);
    throw SAERROR(m);
  }
  int to = index + 1 < n ? starts.items[index + 1] : text.length();
  return string(text, starts.items[index], to - starts.items[index]);
}

void splitarray(const string& text, Strings& list) {
  int n = headercount(text);
  TCntVec<int> starts;
  readpositions(text, n, starts);
  list.clear();
  for (int i = 0; i < n; ++i) {
    int to = i + 1 < n ? starts.items[i + 1] : text.length();
    list.add(string(text, starts.items[i], to - starts.items[i]));
  }
}

string makearray(const Strings& list) {
  int n = list.count();
  int64_t pos = HEADER + int64_t(FIELD) * n;
  int64_t total = pos;
  for (int i = 0; i < n; ++i) total += list.items[i].length();
  // The last start is the largest one.
  int64_t laststart = n ? total - list.items[n - 1].length() : 0;
  if (n >= FIELDLIMIT || laststart >= FIELDLIMIT || total > INT32_MAX - 64) throw SAERROR("#[Array] too large");
  string r;
  char* b = r.reservebuffer(int(total));
  for (int i = 0; i < TAGLEN; ++i) b[i] = ARRAYTAG[i];
  putfield(b + TAGLEN, n);
  char* data = b + pos;
  for (int i = 0; i < n; ++i) {
    putfield(b + HEADER + FIELD * i, pos);
    const string& e = list.items[i];
    for (int k = 0; k < e.length(); ++k) *data++ = e.cstr()[k];
    pos += e.length();
  }
  r.setlen(int(total));
  return r;
}

string recordfield(const string& text, const string& name) {
  if (!text.beginswith(RECORDTAG)) return string("");
  gram::TextCursor c(text.cstr() + sizeof RECORDTAG - 1);
  for (;;) {
    if (*c == 0 || *c == '#') return string("");
    if (c.getuntil(":", true) == name) break;
    c.skippast(".");
  }
  int start = readsize(c);
  require(c, ';');
  int length = readsize(c);
  const char* area = valuearea(text);
  return areatext(area, int(text.cstr() + text.length() - area), start, length);
}

void readrecord(const string& text, VarList& list) {
  if (!text.beginswith(RECORDTAG)) return;
  const char* area = valuearea(text);
  int arealen = int(text.cstr() + text.length() - area);
  gram::TextCursor c(text.cstr() + sizeof RECORDTAG - 1);
  while (*c != 0 && *c != '#') {
    string name = c.getuntil(":", true);
    int start = readsize(c);
    require(c, ';');
    int length = readsize(c);
    list.set(name, areatext(area, arealen, start, length));
    require(c, '.');
  }
}

string makerecord(const VarList& list) {
  string header(RECORDTAG), values("");
  for (int i = 0; i < list.count(); ++i) {
    const VarRecord* r = list.items[i];
    header << r->name << ":" << inttostr(values.length()) << ";" << inttostr(r->value.length()) << ".";
    values << r->value;
  }
  header << "#" << values;
  return header;
}

string setrecordfield(const string& text, const string& name, const string& value) {
  VarList list;
  readrecord(text, list);
  list.set(name, value);
  return makerecord(list);
}

}  // namespace mabo
