// Arithmetic, comparisons and functions of numbers, their constructor and
// the static natives of Number and Math. Every result is a new object as far
// as a script can tell: numbers never change while they can be seen (see
// NumberOperators for the one reuse).
#include "mabo/kelo/std/klnumber.h"

#include <cmath>
#include <cstdlib>

#include "mabo/com/utils.h"
#include "mabo/kelo/std/klstd.h"
#include "mabo/kelo/vm/klintf.h"
#include "mabo/kelo/vm/klrt.h"
#include "mabo/kelo/vm/klvalues.h"

namespace kelo {

namespace {

uint32_t randomstate = 1;

double valueof(klObject* o) { return static_cast<klNumber*>(o)->value; }

// A new number, or into with the value (a number that only the variable
// about to take the result holds).
bool pushnumber(Interpreter* ip, int argc, double v, klNumber* into = nullptr) {
  if (!into) return nativeresult::number(ip, argc, v);
  into->value = v;
  return nativeresult::result(ip, argc, into->addref());
}

bool pushbool(Interpreter* ip, int argc, bool v) {
  ip->pushresult(makebool(v, ip->runtime), argc);
  return true;
}

// The text is concatenated: a deep call stack exceeds what fmtstr formats.
bool divisionbyzero(Interpreter* ip) {
  mabo::string msg("Division by zero\nStack:\n");
  msg << ip->callstack();
  ip->seterror(msg);
  return true;
}

// r mod n with truncating division; n must not be 0.
double truncremainder(int32_t a, int32_t b) { return double(mabo::intremainder(a, b)); }

// l (op) r for a call with argc arguments: pushes the result or sets the error.
bool operate(Interpreter* ip, int argc, int op, double l, double r, klNumber* into = nullptr) {
  double v;
  switch (evaluatenumbers(op, l, r, &v)) {
    case NUMBERRESULT: return pushnumber(ip, argc, v, into);
    case TRUTHRESULT: return pushbool(ip, argc, v != 0);
    default: return divisionbyzero(ip);
  }
}

// this (op) x, both numbers.
template <int Op>
bool binary(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klNumber, klNumber>(ip, argc);
  if (!a) return false;
  return operate(ip, argc, Op, valueof(ip->getthis(argc)), valueof(a[0]));
}

// f(this), this a number.
template <class F>
bool unary(Interpreter* ip, int argc, F f) {
  if (!acceptnative<klNumber>(ip, argc)) return false;
  return pushnumber(ip, argc, f(valueof(ip->getthis(argc))));
}

template <bool Min>
bool extreme(Interpreter* ip, int argc) {
  klObject** a = acceptnative<NoThis>(ip, argc, VARIADIC);
  if (!a) return false;
  double v = 0;
  for (int i = 0; i < argc; ++i) {
    double x = a[i]->tofloat();
    if (i == 0 || (Min ? x < v : x > v)) v = x;
  }
  return pushnumber(ip, argc, v);
}

}  // namespace

int32_t nextrandom() {
  randomstate = randomstate * 214013u + 2531011u;
  return int32_t((randomstate >> 16) & 0x7fff);
}

void seedrandom(uint32_t seed) { randomstate = seed; }

namespace natives {

// ---- operators ----

bool Number_op_add(Interpreter* ip, int argc) { return binary<OPADD>(ip, argc); }
bool Number_op_sub(Interpreter* ip, int argc) { return binary<OPSUB>(ip, argc); }
bool Number_op_mul(Interpreter* ip, int argc) { return binary<OPMUL>(ip, argc); }
bool Number_op_div(Interpreter* ip, int argc) { return binary<OPDIV>(ip, argc); }
bool Number_op_mod(Interpreter* ip, int argc) { return binary<OPMOD>(ip, argc); }
bool Number_op_eq(Interpreter* ip, int argc) { return binary<OPEQ>(ip, argc); }
bool Number_op_neq(Interpreter* ip, int argc) { return binary<OPNEQ>(ip, argc); }
bool Number_op_lt(Interpreter* ip, int argc) { return binary<OPLT>(ip, argc); }
bool Number_op_gt(Interpreter* ip, int argc) { return binary<OPGT>(ip, argc); }
bool Number_op_let(Interpreter* ip, int argc) { return binary<OPLE>(ip, argc); }
bool Number_op_get(Interpreter* ip, int argc) { return binary<OPGE>(ip, argc); }

bool Number_op_inc(Interpreter* ip, int argc) {
  return unary(ip, argc, [](double v) { return v + 1; });
}
bool Number_op_dec(Interpreter* ip, int argc) {
  return unary(ip, argc, [](double v) { return v - 1; });
}
bool Number_op_minus(Interpreter* ip, int argc) {
  return unary(ip, argc, [](double v) { return -v; });
}

// Through the argument's text: a number passes through floattostr.
bool Number_op_new(Interpreter* ip, int argc) {
  klObject** a = acceptnative<NoThis, AnyArg>(ip, argc);
  if (!a) return false;
  mabo::string text = a[0]->tostring();
  return pushnumber(ip, argc, std::strtod(text.cstr(), nullptr));
}

// ---- functions ----

bool Number_sin(Interpreter* ip, int argc) {
  return unary(ip, argc, [](double v) { return std::sin(v); });
}
bool Number_cos(Interpreter* ip, int argc) {
  return unary(ip, argc, [](double v) { return std::cos(v); });
}
bool Number_tan(Interpreter* ip, int argc) {
  return unary(ip, argc, [](double v) { return std::tan(v); });
}
bool Number_asin(Interpreter* ip, int argc) {
  return unary(ip, argc, [](double v) { return std::asin(v); });
}
bool Number_acos(Interpreter* ip, int argc) {
  return unary(ip, argc, [](double v) { return std::acos(v); });
}
bool Number_atan(Interpreter* ip, int argc) {
  return unary(ip, argc, [](double v) { return std::atan(v); });
}
bool Number_log(Interpreter* ip, int argc) {
  return unary(ip, argc, [](double v) { return std::log(v); });
}
bool Number_exp(Interpreter* ip, int argc) {
  return unary(ip, argc, [](double v) { return std::exp(v); });
}

bool Number_power(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klNumber, AnyArg>(ip, argc);
  if (!a) return false;
  return pushnumber(ip, argc, std::pow(valueof(ip->getthis(argc)), a[0]->tofloat()));
}

bool Number_abs(Interpreter* ip, int argc) {
  return unary(ip, argc, [](double v) { return std::fabs(v); });
}
bool Number_sgn(Interpreter* ip, int argc) {
  return unary(ip, argc, [](double v) { return v > 0 ? 1.0 : v < 0 ? -1.0 : 0.0; });
}
bool Number_round(Interpreter* ip, int argc) {
  return unary(ip, argc, [](double v) { return double(mabo::roundint(v)); });
}

// ---- static ----

// r / 32767 in extended precision: 32767 gives exactly 1.
bool Number_rand(Interpreter* ip, int argc) {
  if (!acceptnative<NoThis>(ip, argc)) return false;
  return pushnumber(ip, argc, double((long double)nextrandom() * (1.0L / 32767)));
}

// n of 0 has no remainder: the division error of op_mod.
bool Number_randn(Interpreter* ip, int argc) {
  klObject** a = acceptnative<NoThis, AnyArg>(ip, argc);
  if (!a) return false;
  int32_t n = a[0]->toint();
  if (n == 0) return divisionbyzero(ip);
  return pushnumber(ip, argc, truncremainder(nextrandom(), n));
}

bool Number_compare(Interpreter* ip, int argc) {
  klObject** a = acceptnative<NoThis, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  double l = a[0]->tofloat(), r = a[1]->tofloat();
  return pushnumber(ip, argc, l < r ? -1 : l > r ? 1 : 0);
}

bool Math_get_PI(Interpreter* ip, int argc) {
  if (!acceptnative<NoThis>(ip, argc)) return false;
  return pushnumber(ip, argc, 3.141592653589793);
}

bool Math_get_E(Interpreter* ip, int argc) {
  if (!acceptnative<NoThis>(ip, argc)) return false;
  return pushnumber(ip, argc, 2.718281828459045);
}

bool Math_min(Interpreter* ip, int argc) { return extreme<true>(ip, argc); }
bool Math_max(Interpreter* ip, int argc) { return extreme<false>(ip, argc); }

}  // namespace natives

int numberoperator(NativeHandler handler) {
  using namespace natives;
  static const NativeHandler handlers[] = {nullptr,          Number_op_add, Number_op_sub, Number_op_mul,
                                           Number_op_div,    Number_op_mod, Number_op_eq,  Number_op_neq,
                                           Number_op_lt,     Number_op_gt,  Number_op_let, Number_op_get};
  for (int op = OPADD; op <= OPGE; ++op)
    if (handler == handlers[op]) return op;
  return NOOPERATOR;
}

// Only the exact class: derived numbers go through the native's own test.
bool callnumberoperator(int op, Interpreter* ip) {
  if (ip->depth() < 2) return false;
  klObject* self = ip->getthis(1);
  klObject* arg = ip->getparams(1)[0];
  if (!self || !arg || !klNumber::is(self) || !klNumber::is(arg)) return false;
  double l = valueof(self), r = valueof(arg);
  if (op <= NOOPERATOR || op > OPGE) return false;
  ip->clearerror();
  return operate(ip, 1, op, l, r, ip->resultinto);
}

}  // namespace kelo
