/*
 * Builds the texts of errors and reports them: the raise helpers make a location text, and
 * throwreported calls report, which shows it through the callback and appends it to the
 * diagnostics file, then throws. getlineinfo turns a position in a text into line, column and a
 * marked or caret form of its line, which CommonParseError keeps for format.
 */
#include "mabo/com/xerror.h"

#include <cxxabi.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "mabo/com/sfile.h"
#include "mabo/com/utils.h"

namespace mabo {

MessageCallback messagecallback = nullptr;
bool raisingnomemory = false;

string demangle(const char* mangled) {
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, freed here after the copy; on any failure the name
  // comes back as given.
  char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  if (status != 0 || !d) return string(mangled);
  string r(d);
  std::free(d);
  return r;
}

string XError::getname() const { return classname(typeid(*this)); }

string XError::getmessage() const { return message; }

void XError::report() {
  reported = true;
  string name = getname(), msg = getmessage();
  string shown = name;
  shown << "\n" << msg << "\n(tento popis je v souboru stderr)";
  showmessage(shown);
  errprintf("%s\n%s\n--------------------------\n\n", name.cstr(), msg.cstr());
}

string XIndexError::getmessage() const {
  // Built piecewise: the stored message may be longer than fmtstr's buffer.
  string r = fmtstr("index=%d,count=%d;\n", index, count);
  r << message;
  return r;
}

string locationtext(const char* unit, const char* func, int line, const std::type_info* obj) {
  string r("Soubor:");
  r << unit << ";\nFunkce:" << func;
  if (obj) r << ";\nObjekt:" << classname(*obj);
  r << ";\nRadka:" << inttostr(line) << "\n";
  return r;
}

string assertmessage(const char* cond, const string& location, bool hasobject) {
  string r("Podminka:");
  r << cond << (hasobject ? ";\n" : ";") << location;
  return r;
}

string locatedmessage(const string& location, const char* msg) {
  string r = location;
  r << ";\nZprava:" << msg;
  return r;
}

void raiseassert(const char* unit, const char* func, int line, const char* cond, const std::type_info* obj) {
  throwreported(XAssertionFailed(assertmessage(cond, locationtext(unit, func, line, obj), obj != nullptr)));
}

void raiseindex(int index, int count, const char* unit, const char* func, int line, const std::type_info* obj) {
  throwreported(XIndexError(index, count, locationtext(unit, func, line, obj)));
}

void showmessage(const string& text) {
  if (messagecallback) messagecallback(text.cstr());
}

static string diagnosticspath() {
  // Without a program folder the file is "stderr" relative to the current directory.
  if (programfolder.getpath().isempty()) return string("stderr");
  return programfolder.join("stderr").getpath();
}

void errwrite(const char* text) {
  FILE* f = mfopen(diagnosticspath().cstr(), "a");
  if (!f) return;
  std::fputs(text ? text : "", f);
  std::fclose(f);
}

void errprintf(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  va_list ap2;
  va_copy(ap2, ap);
  // The first pass only measures (null buffer) and consumes ap, hence the copy ap2 for the second
  // pass; a failed allocation drops the text.
  int n = std::vsnprintf(nullptr, 0, format, ap);
  va_end(ap);
  if (n < 0) {
    va_end(ap2);
    return;
  }
  char* b = static_cast<char*>(std::malloc(size_t(n) + 1));
  if (b) {
    std::vsnprintf(b, size_t(n) + 1, format, ap2);
    errwrite(b);
    std::free(b);
  }
  va_end(ap2);
}

namespace {

// Inserts text at col, padding a shorter line with blanks.
void strputat(string& line, const char* text, int col) {
  int len = line.length();
  if (len < col) {
    while (line.length() < col) line.addchar(' ');
    line.append(text);
  } else {
    line.insert(col, string(text));
  }
}

}  // namespace

void getlineinfo(const char* text, const char* pos, int& line, int& column, string& out, bool marked) {
  line = 0;
  column = 0;
  string buf;
  if (!text) text = "";
  const char* start = text;
  // A line spans from start to just past its line feed, so a position on the line feed belongs to
  // that line. A position at the terminating NUL matches no line: line is then the number of
  // lines, column 0, and the shown line is empty.
  while (*start) {
    const char* next = strnextline(start);
    if (pos >= start && pos < next) {
      column = int(pos - start);
      buf = string(start, int(next - start));
      break;
    }
    ++line;
    start = next;
  }
  buf.trimright();
  if (marked) {
    strputat(buf, "*****", column);
  } else {
    buf.addchar('\n');
    // For column 3 the line "abcdef" becomes "abcdef\n---^".
    for (int i = 0; i < column; ++i) buf.addchar('-');
    buf.addchar('^');
  }
  out = buf;
}

void CommonParseError::set(const string& atext, const string& msg, int apos, const string& afilename) {
  text = atext;
  message = msg;
  pos = apos;
  filename = afilename;
  int l, c;
  int len = text.length();
  // The position is held to 0..length so the pointer stays inside the text or on its NUL; pos
  // keeps the value as given.
  const char* p = text.cstr() + (apos < 0 ? 0 : apos > len ? len : apos);
  // This first call only fills markedline; its line and column are dropped, and the second call
  // sets the fields.
  getlineinfo(text.cstr(), p, l, c, markedline, true);
  getlineinfo(text.cstr(), p, line, column, caretline, false);
}

string CommonParseError::format(bool marked) const {
  string r = filename;
  r << ":" << inttostr(line + 1) << "(" << inttostr(pos + 1) << "," << inttostr(column + 1) << ")\n";
  r << message << "\n" << (marked ? markedline : caretline) << "\n";
  return r;
}

}  // namespace mabo
