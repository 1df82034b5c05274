// The two error families. XError reports itself where it is raised (message
// callback plus the "stderr" diagnostics file) and is then thrown; MException
// is thrown silently and reported by whoever catches it (showexception).
#pragma once

#include <type_traits>
#include <typeinfo>

#include "mabo/com/mstring.h"

namespace mabo {

typedef void (*MessageCallback)(const char* text);
extern MessageCallback messagecallback;

class XError {
 public:
  explicit XError(const string& msg) : message(msg) {}
  // Shows the error and appends it to "stderr"; sets reported, so a handler
  // further up reports only what was raised without a report.
  virtual void report();
  virtual string getname() const;
  virtual string getmessage() const;
  virtual ~XError() = default;

  string message;
  bool reported = false;
};

class XIndexError : public XError {
 public:
  XIndexError(int index, int count, const string& msg) : XError(msg), count(count), index(index) {}
  string getmessage() const override;
  int32_t count;
  int32_t index;
};

#define MABO_XERROR_KIND(NAME)                     \
  class NAME : public XError {                     \
   public:                                         \
    explicit NAME(const string& msg) : XError(msg) {} \
  };
MABO_XERROR_KIND(XNoMemory)
MABO_XERROR_KIND(XAssertionFailed)
MABO_XERROR_KIND(XMemoryOverwrited)
MABO_XERROR_KIND(XCallingOfAbstractMethod)
MABO_XERROR_KIND(XBINREAD)
#undef MABO_XERROR_KIND

class MException {
 public:
  virtual ~MException() = default;
  virtual string getmessage() const = 0;
};

class MError : public MException {
 public:
  explicit MError(const string& msg) : message(msg) {}
  string getmessage() const override { return message; }
  string message;
};

class CommonParseError : public MException {
 public:
  void set(const string& text, const string& msg, int pos, const string& filename);
  string format(bool marked) const;
  string getmessage() const override { return format(true); }

  int32_t line = 0;
  int32_t column = 0;
  int32_t pos = 0;
  string text;
  string filename;
  string message;
  string markedline;
  string caretline;
};

class XMLLoadError : public CommonParseError {};

// Demangled class name of a run-time type, namespace included.
string demangle(const char* mangled);
inline string classname(const std::type_info& t) { return demangle(t.name()); }

// Location texts of raise sites: unit, function and line are constants given
// at each site; obj, when given, names the dynamic class of the object.
string locationtext(const char* unit, const char* func, int line, const std::type_info* obj = nullptr);
// "Podminka:..." assertion message built from a condition and a location.
string assertmessage(const char* cond, const string& location, bool hasobject);
// Located error with a message: "%s;\nZprava:%s".
string locatedmessage(const string& location, const char* msg);

// Report and throw.
template <class X>
[[noreturn]] void throwreported(X x) {
  x.report();
  throw x;
}

// Set while a failed allocation is raised (its texts and report are made).
extern bool raisingnomemory;

template <class X>
[[noreturn]] void raiseerror(const char* unit, const char* func, int line, const std::type_info* obj = nullptr) {
  if constexpr (std::is_same_v<X, XNoMemory>) {
    // The texts and the report of a failed allocation take memory too.
    // Where that fails as well, the error goes up bare (no texts, no report:
    // a handler reports it once the unwinding has freed memory) instead of
    // raising itself again until the stack is spent.
    if (raisingnomemory) throw X(string());
    struct Raising {
      Raising() { raisingnomemory = true; }
      ~Raising() { raisingnomemory = false; }
    } raising;
    throwreported(X(locationtext(unit, func, line, obj)));
  } else {
    throwreported(X(locationtext(unit, func, line, obj)));
  }
}

template <class X>
[[noreturn]] void raiseerrormsg(const char* unit, const char* func, int line, const char* msg,
                                const std::type_info* obj = nullptr) {
  throwreported(X(locatedmessage(locationtext(unit, func, line, obj), msg)));
}

[[noreturn]] void raiseassert(const char* unit, const char* func, int line, const char* cond,
                              const std::type_info* obj = nullptr);
[[noreturn]] void raiseindex(int index, int count, const char* unit, const char* func, int line,
                             const std::type_info* obj = nullptr);
// The default body of an abstract interface operation, for example
// raiseabstract("aws/awsreal", "RealControl::getvisible", 120, this).
template <class T>
[[noreturn]] void raiseabstract(const char* unit, const char* func, int line, const T* self) {
  raiseerror<XCallingOfAbstractMethod>(unit, func, line, &typeid(*self));
}

// Shows a text through the message callback, when one is set.
void showmessage(const string& text);
// Append to the diagnostics file "stderr" in the program folder; never throws.
void errwrite(const char* text);
void errprintf(const char* format, ...)
#ifdef __GNUC__
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Line and column of pos in text, with the offending line in marked
// ("*****" at the column) or caret form.
void getlineinfo(const char* text, const char* pos, int& line, int& column, string& out, bool marked);

}  // namespace mabo
