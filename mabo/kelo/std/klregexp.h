// Regular expressions for scripts: klRegExp, a compiled pattern of the
// foundation's engine (mabo/com/regexpr.h), and klRegResult, what one
// successful match leaves: the spans of group 0 and of the consecutive
// groups from 1 on that took part, and the subject. A result does not
// change when its RegExp matches again. Natives in klregexp.cpp.
#pragma once

#include "mabo/com/arrays.h"
#include "mabo/com/mstring.h"
#include "mabo/com/regexpr.h"
#include "mabo/kelo/vm/klobj.h"

namespace kelo {

class klRegExp : public klObject {
 public:
  // The pattern reaches the engine unchanged. A rejected one leaves no
  // program: every match fails and every replacement changes nothing.
  klRegExp(const mabo::string& pattern, Runtime* rt, const char* interfacename = "RegExp.instance");
  const char* classname() const override;

  mabo::RegularExpr re;
};

class klRegResult : public klObject {
 public:
  // The spans of groups 0 to re.groupcount() of re's last match.
  klRegResult(const mabo::string& subject, const mabo::RegularExpr& re, Runtime* rt,
              const char* interfacename = "RegResult.instance");
  const char* classname() const override;

  int count() const { return spans.count(); }
  mabo::string group(int i) const { return spans.items[i].extract(subject); }

  mabo::TCntVec<mabo::StringOffset> spans;
  mabo::string subject;
};

}  // namespace kelo
