// Script dates: klDate holds one broken-down local time (the C library's
// calendar record) that scripts read and change field by field, convert to
// and from seconds since 1970 and write in four fixed text forms. Every
// change is normalised through mktime, so values outside a field's range
// carry into the neighbouring fields. Dates are confined to the moments a
// signed 32-bit count of seconds holds (1970-01-01 00:00:00 to 2038-01-19
// 03:14:07 UTC) in every build, whatever the C library's time_t accepts.
#pragma once

#include <cstdint>
#include <ctime>

#include "mabo/com/mstring.h"
#include "mabo/kelo/vm/klobj.h"

namespace kelo {

class klDate : public klObject {
 public:
  // The current local time.
  explicit klDate(Runtime* rt);
  // The text read by the date parser.
  klDate(const mabo::string& text, Runtime* rt);
  // The display form, "24.12.2003 18:05:09".
  mabo::string tostring() override;
  const char* classname() const override;

  // The day-first parser: "d.m.y h:mi:s", blanks around the separators,
  // later parts optional (they stay 0).
  void parse(const char* text);
  // mktime of the record, normalising it; -1, the record unchanged, when it
  // lies outside the dates' range.
  int64_t normalise();
  // The record := local time of t; false, nothing changed, outside the range.
  bool setticks(int64_t t);
  // The forms "@sort", "@file" and "@filed"; any other name the display form.
  mabo::string format(const char* form) const;

  std::tm tm;
};

}  // namespace kelo
