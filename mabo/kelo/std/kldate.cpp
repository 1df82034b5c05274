// The Date natives and klDate's calendar arithmetic.
#include "mabo/kelo/std/kldate.h"

#include <cstring>

#include "mabo/com/gram.h"
#include "mabo/com/utils.h"
#include "mabo/kelo/std/klstd.h"
#include "mabo/kelo/vm/klint.h"

namespace kelo {

namespace {

constexpr int64_t LASTTICK = 2147483647;  // 2038-01-19 03:14:07 UTC

// Ticks outside 0..LASTTICK are refused before the C library is asked, so every build rejects the
// same moments. localtime_s answers 0 on success, and localtime_r answers the output pointer.
bool localtm(int64_t t, std::tm* out) {
  if (t < 0 || t > LASTTICK) return false;
  std::time_t tt = std::time_t(t);
#ifdef _WIN32
  return localtime_s(out, &tt) == 0;
#else
  return localtime_r(&tt, out) != nullptr;
#endif
}

}  // namespace

klDate::klDate(Runtime* rt) : klObject(rt, "Date.instance") {
  // The record is zeroed first, so a clock outside the range leaves a zeroed record and not an
  // undefined one.
  std::memset(&tm, 0, sizeof tm);
  localtm(int64_t(std::time(nullptr)), &tm);
}

klDate::klDate(const mabo::string& text, Runtime* rt) : klObject(rt, "Date.instance") { parse(text.cstr()); }

const char* klDate::classname() const { return "kelo::klDate"; }

mabo::string klDate::tostring() { return format(""); }

int64_t klDate::normalise() {
  // mktime works on a copy, so a failure leaves the record exactly as it was, unnormalised. A -1
  // from mktime is its failure value, and it lies below zero anyway.
  std::tm copy = tm;
  std::time_t t = std::mktime(&copy);
  if (t == std::time_t(-1) || int64_t(t) < 0 || int64_t(t) > LASTTICK) return -1;
  tm = copy;
  return int64_t(t);
}

bool klDate::setticks(int64_t t) {
  std::tm r;
  if (!localtm(t, &r)) return false;
  tm = r;
  return true;
}

void klDate::parse(const char* text) {
  // Each later part is read only after its separator. "24.12" sets day 24 and tm_mon 11 and leaves
  // tm_year 0, which is 1900, so normalise fails and the record stays as read.
  std::memset(&tm, 0, sizeof tm);
  gram::TextCursor c(text);
  tm.tm_mday = c.readuint();
  c.skipchar(' ');
  if (*c == '.') {
    ++c.cur;
    c.skipchar(' ');
    tm.tm_mon = c.readuint() - 1;
    c.skipchar(' ');
    if (*c == '.') {
      ++c.cur;
      c.skipchar(' ');
      tm.tm_year = c.readuint() - 1900;
      c.skipchar(' ');
      // The hour follows the year after blanks only, with no separator of its own.
      tm.tm_hour = c.readuint();
      c.skipchar(' ');
      if (*c == ':') {
        ++c.cur;
        c.skipchar(' ');
        tm.tm_min = c.readuint();
        c.skipchar(' ');
        if (*c == ':') {
          ++c.cur;
          c.skipchar(' ');
          tm.tm_sec = c.readuint();
        }
      }
    }
  }
  // Read as standard time first; a summer result is read again as summer
  // time, so the clock time stays what the text says.
  if (normalise() != -1 && tm.tm_isdst > 0) {
    // The flag is now set, so mktime reads the clock as summer time. Taking one hour off undoes a
    // one-hour shift added by the first reading.
    --tm.tm_hour;
    normalise();
  }
}

mabo::string klDate::format(const char* form) const {
  int y = tm.tm_year + 1900, m = tm.tm_mon + 1;
  // Year first and zero-padded, so these texts sort as the dates do: "2003/12/24 18:05:09" comes
  // before "2003/12/25 08:00:00".
  if (std::strcmp(form, "@sort") == 0)
    return mabo::fmtstr("%04d/%02d/%02d %02d:%02d:%02d", y, m, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  // Underscores only, with no slashes or colons: "2003_12_24_18_05_09", and "2003_12_24" for
  // "@filed".
  if (std::strcmp(form, "@file") == 0)
    return mabo::fmtstr("%04d_%02d_%02d_%02d_%02d_%02d", y, m, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  if (std::strcmp(form, "@filed") == 0) return mabo::fmtstr("%04d_%02d_%02d", y, m, tm.tm_mday);
  // Day, month and hour are unpadded and minutes and seconds take two digits, so 5 March 2003 at
  // 9:07:03 reads "5.3.2003 9:07:03".
  return mabo::fmtstr("%d.%d.%d %d:%02d:%02d", tm.tm_mday, m, y, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

namespace {

klDate* thisdate(Interpreter* ip, int argc) { return static_cast<klDate*>(ip->getthis(argc)); }

// Field is the record member and Offset turns it into the script's value: tm_mon 11 reads as month
// 12, and tm_year 103 as year 2003.
template <int std::tm::*Field, int Offset>
bool getfield(Interpreter* ip, int argc) {
  if (!acceptnative<klDate>(ip, argc)) return false;
  ip->pushresult(makenumber(thisdate(ip, argc)->tm.*Field + Offset, ip->runtime), argc);
  return true;
}

// The flag is left to mktime: setting a summer month on a winter date keeps
// its clock time.
template <int std::tm::*Field, int Offset>
bool setfield(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klDate, AnyArg>(ip, argc);
  if (!a) return false;
  klDate* d = thisdate(ip, argc);
  std::tm before = d->tm;
  // The script value less Offset is stored and carries on normalising. Month 13 stores tm_mon 12,
  // which mktime turns into January of the next year, and day 0 becomes the previous month's last
  // day.
  d->tm.*Field = a[0]->toint() - Offset;
  d->tm.tm_isdst = -1;
  if (d->normalise() == -1) {
    // Unrepresentable: the field stays written, unnormalised.
    d->tm.tm_isdst = before.tm_isdst;
  }
  ip->pushresult(makenull(ip->runtime), argc);
  return true;
}

bool pushtext(Interpreter* ip, int argc, const mabo::string& text) {
  ip->pushresult(makestring(text, ip->runtime), argc);
  return true;
}

}  // namespace

namespace natives {

bool Date_get_day(Interpreter* ip, int argc) { return getfield<&std::tm::tm_mday, 0>(ip, argc); }
bool Date_set_day(Interpreter* ip, int argc) { return setfield<&std::tm::tm_mday, 0>(ip, argc); }
bool Date_get_month(Interpreter* ip, int argc) { return getfield<&std::tm::tm_mon, 1>(ip, argc); }
bool Date_set_month(Interpreter* ip, int argc) { return setfield<&std::tm::tm_mon, 1>(ip, argc); }
bool Date_get_year(Interpreter* ip, int argc) { return getfield<&std::tm::tm_year, 1900>(ip, argc); }
bool Date_set_year(Interpreter* ip, int argc) { return setfield<&std::tm::tm_year, 1900>(ip, argc); }
bool Date_get_hours(Interpreter* ip, int argc) { return getfield<&std::tm::tm_hour, 0>(ip, argc); }
bool Date_set_hours(Interpreter* ip, int argc) { return setfield<&std::tm::tm_hour, 0>(ip, argc); }
bool Date_get_minutes(Interpreter* ip, int argc) { return getfield<&std::tm::tm_min, 0>(ip, argc); }
bool Date_set_minutes(Interpreter* ip, int argc) { return setfield<&std::tm::tm_min, 0>(ip, argc); }
bool Date_get_seconds(Interpreter* ip, int argc) { return getfield<&std::tm::tm_sec, 0>(ip, argc); }
bool Date_set_seconds(Interpreter* ip, int argc) { return setfield<&std::tm::tm_sec, 0>(ip, argc); }

bool Date_get_ticks(Interpreter* ip, int argc) {
  if (!acceptnative<klDate>(ip, argc)) return false;
  // Reading the ticks normalises the record as it goes; a date outside the range reads as -1.
  ip->pushresult(makenumber(double(thisdate(ip, argc)->normalise()), ip->runtime), argc);
  return true;
}

bool Date_set_ticks(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klDate, AnyArg>(ip, argc);
  if (!a) return false;
  // Outside the range the record is kept and the interpreter's error is set. The call still counts
  // as taken, and no result is pushed.
  if (!thisdate(ip, argc)->setticks(a[0]->toint())) {
    ip->seterror("Date out of range");
    return true;
  }
  ip->pushresult(makenull(ip->runtime), argc);
  return true;
}

bool Date_get_sortString(Interpreter* ip, int argc) {
  if (!acceptnative<klDate>(ip, argc)) return false;
  return pushtext(ip, argc, thisdate(ip, argc)->format("@sort"));
}

bool Date_get_asString(Interpreter* ip, int argc) {
  if (!acceptnative<klDate>(ip, argc)) return false;
  return pushtext(ip, argc, thisdate(ip, argc)->tostring());
}

bool Date_set_asString(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klDate, AnyArg>(ip, argc);
  if (!a) return false;
  // Any argument's text goes through the day-first parser; text it cannot read leaves a zeroed or
  // partial record and raises no error.
  thisdate(ip, argc)->parse(a[0]->tostring().cstr());
  ip->pushresult(makenull(ip->runtime), argc);
  return true;
}

bool Date_op_new(Interpreter* ip, int argc) {
  if (!acceptnative<NoThis>(ip, argc)) return false;
  // No this: the constructor Date(), giving the current local time.
  ip->pushresult(new klDate(ip->runtime), argc);
  return true;
}

bool Date_op_newtext(Interpreter* ip, int argc) {
  klObject** a = acceptnative<NoThis, AnyArg>(ip, argc);
  if (!a) return false;
  ip->pushresult(new klDate(a[0]->tostring(), ip->runtime), argc);
  return true;
}

bool Date_format(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klDate, AnyArg>(ip, argc);
  if (!a) return false;
  return pushtext(ip, argc, thisdate(ip, argc)->format(a[0]->tostring().cstr()));
}

}  // namespace natives

}  // namespace kelo
