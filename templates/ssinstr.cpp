/*
 * Carries out the instructions of compiled templates against an Interpreter and each instruction's
 * module. Expression instructions pop texts from the value stack, dereference them through the
 * module and push one text back. Structures run the blocks they own and hand on the first non-null
 * FnResult they get, which ends the run or sub call at once. Condition, bound and list blocks
 * leave their value on the stack, where Block::evaluate takes it; a result from such a block is
 * passed on before the value is used.
 */
#include "templates/ssinstr.h"

#include <cstdlib>
#include <cstring>

#include "mabo/com/langman.h"
#include "mabo/com/sfile.h"
#include "mabo/com/utils.h"
#include "mabo/com/xerror.h"

namespace ss {

using mabo::floattostr;

namespace {

// strtod: white space first is skipped, trailing characters are ignored and
// a text that is no number reads 0.
double number(const string& text) { return std::strtod(text.cstr(), nullptr); }

string truth(bool b) { return string(b ? "1" : "0"); }

}  // namespace

// ---- results ----

FnResult* IRetOut::exec(Interpreter& in) { return new FnResult(in.output()); }

FnResult* IReturn::exec(Interpreter& in) { return new FnResult(popvalue(in)); }

// ---- structures ----

IIf* IIf::makenext() {
  if (!next) next = new IIf(module);
  return next;
}

Block* IIf::makeelse() {
  if (!elseblock) elseblock = new Block(module);
  return elseblock;
}

// Walks the chain until a condition holds. An else block is only looked at on the link that has no
// next link, so one set on an earlier link never runs.
FnResult* IIf::exec(Interpreter& in) {
  for (IIf* link = this; link; link = link->next) {
    FnResult* r;
    string v = link->condition.evaluate(in, r);
    if (r) return r;
    if (istrue(v)) return link->thenblock.exec(in);
    if (!link->next && link->elseblock) return link->elseblock->exec(in);
  }
  return nullptr;
}

// A result from the body or from the condition ends the loop at once. With kind 0 and a condition
// that is false from the start, the body still runs once.
FnResult* IRepeat::exec(Interpreter& in) {
  for (;;) {
    if (FnResult* r = body.exec(in)) return r;
    FnResult* r;
    bool holds = istrue(condition.evaluate(in, r));
    if (r) return r;
    if (kind == 1 ? holds : !holds) return nullptr;
  }
}

// The condition is evaluated again before every pass, and a false first test runs no pass.
FnResult* IWhile::exec(Interpreter& in) {
  for (;;) {
    FnResult* r;
    bool holds = istrue(condition.evaluate(in, r));
    if (r) return r;
    if (!holds) return nullptr;
    if ((r = body.exec(in))) return r;
  }
}

// Both bounds are read before the first pass, so a body that changes them keeps the pass count.
// For example, from "1" to "3.5" runs x = 1, 2, 3, and from 5 to 3 runs no pass and sets nothing.
FnResult* IFor::exec(Interpreter& in) {
  FnResult* r;
  double first = number(from.evaluate(in, r));
  if (r) return r;
  double last = number(to.evaluate(in, r));
  if (r) return r;
  for (double x = first; x <= last;) {
    module->setvar(name, floattostr(x));
    if ((r = body.exec(in))) return r;
    // From 2^53 on x + 1 == x: the loop would never end.
    double next = x + 1.0;
    if (!(next > x)) break;
    x = next;
  }
  return nullptr;
}

FnResult* IForEach::exec(Interpreter& in) {
  FnResult* r;
  string value = list.evaluate(in, r);
  if (r) return r;
  Strings items;
  // The elements are collected into a local list before the first pass, so the body cannot change
  // how many passes run.
  module->elements(value, items);
  for (const string& item : items) {
    module->setvar(name, item);
    if ((r = body.exec(in))) return r;
  }
  return nullptr;
}

FnResult* IInclude::exec(Interpreter& in) { return block.exec(in); }

// ---- output and files ----

FnResult* IOutStr::exec(Interpreter& in) {
  in.write(text);
  return nullptr;
}

FnResult* IRewrite::exec(Interpreter& in) {
  in.rewrite();
  return nullptr;
}

FnResult* ISave::exec(Interpreter& in) {
  string text = in.output();
  // The output is read before the name is popped, and it is not cleared afterwards.
  string name = popvalue(in);
  mabo::sFile path = mabo::sFile(module->globals->get("outputdir")).join(name);
  if (!mabo::writefile(path.cstr(), text.cstr(), "w")) {
    string m("Cannot open file for write:");
    m << path.getpath();
    throw mabo::MError(m);
  }
  return nullptr;
}

FnResult* IWriteTop::exec(Interpreter& in) {
  string v = popvalue(in);
  in.write(translate ? mabo::LanguageManager::translate(v, '$') : v);
  return nullptr;
}

// ---- values ----

FnResult* IPushStr::exec(Interpreter& in) {
  in.push(text);
  return nullptr;
}

FnResult* IPop::exec(Interpreter& in) {
  in.pop();
  return nullptr;
}

FnResult* IAssign::exec(Interpreter& in) {
  // The value is on top, so it comes off first. The target is left as the reference text so that
  // assign can find the variable.
  string value = popvalue(in);
  string target = in.pop();
  module->assign(target, value);
  return nullptr;
}

FnResult* IDefer::exec(Interpreter& in) {
  string v = popvalue(in);
  // Built in one block: this runs for every member read of every loop pass.
  int n = name.length(), m = v.length();
  string member;
  // 6 is the length of "#[fld]" and 1 is the '.'. For example, name "x" and value "obj" give
  // "#[fld]x.obj", 6 + 1 + 1 + 3 = 11 characters.
  char* p = member.reservebuffer(6 + n + 1 + m);
  std::memcpy(p, "#[fld]", 6);
  std::memcpy(p + 6, name.cstr(), size_t(n));
  p[6 + n] = '.';
  std::memcpy(p + 7 + n, v.cstr(), size_t(m));
  member.setlen(6 + n + 1 + m);
  in.push(member);
  return nullptr;
}

FnResult* ICall::exec(Interpreter& in) {
  Strings args;
  in.popn(n, args);
  // popn keeps stack order, so the arguments arrive in written order. Only the arguments are
  // dereferenced: the callee stays the pushed reference text.
  for (string& a : args) a = module->deref(a);
  string callee = in.pop();
  in.push(module->call(callee, args));
  return nullptr;
}

FnResult* IGetIndex::exec(Interpreter& in) {
  Strings args;
  in.popn(n, args);
  for (string& a : args) a = module->deref(a);
  // Unlike ICall's callee, the indexed value is dereferenced before its method is called.
  string v = popvalue(in);
  in.push(module->callmethod(v, "getindex", args));
  return nullptr;
}

FnResult* IPostStep::exec(Interpreter& in) {
  string target = in.pop();
  string old = module->deref(target);
  // The old text is pushed as it was, not its number, so "abc"++ pushes "abc" and stores the
  // number 1.
  module->assign(target, floattostr(number(old) + step));
  in.push(old);
  return nullptr;
}

// ---- operators ----

FnResult* IBinary::exec(Interpreter& in) {
  string right = popvalue(in);
  string left = popvalue(in);
  in.push(apply(left, right));
  return nullptr;
}

string IAdd::apply(const string& l, const string& r) const { return floattostr(number(l) + number(r)); }
string ISub::apply(const string& l, const string& r) const { return floattostr(number(l) - number(r)); }
string IMul::apply(const string& l, const string& r) const { return floattostr(number(l) * number(r)); }

string IDiv::apply(const string& l, const string& r) const {
  double d = number(r);
  // -0 compares equal to 0, and a text that is no number reads 0, so both raise as well.
  if (d == 0) throw mabo::MError("Division by zero");
  return floattostr(number(l) / d);
}

string IMod::apply(const string& l, const string& r) const {
  int b = mabo::roundint(number(r));
  // The check is made on the rounded right side, so a right number other than 0 can still raise
  // Modulo by zero.
  if (b == 0) throw mabo::MError("Modulo by zero");
  return floattostr(mabo::intremainder(mabo::roundint(number(l)), b));
}

string IConc::apply(const string& l, const string& r) const { return l + r; }
string ILT::apply(const string& l, const string& r) const { return truth(number(l) < number(r)); }
string IGT::apply(const string& l, const string& r) const { return truth(number(l) > number(r)); }
string ILET::apply(const string& l, const string& r) const { return truth(number(l) <= number(r)); }
string IGET::apply(const string& l, const string& r) const { return truth(number(l) >= number(r)); }
// Texts compare exactly, so "1" == "1.0" gives "0" even though <= and >= treat the two as equal
// numbers.
string IEQ::apply(const string& l, const string& r) const { return truth(l == r); }
string INEQ::apply(const string& l, const string& r) const { return truth(l != r); }
string IAnd::apply(const string& l, const string& r) const { return truth(istrue(l) && istrue(r)); }
string IOr::apply(const string& l, const string& r) const { return truth(istrue(l) || istrue(r)); }

FnResult* INot::exec(Interpreter& in) {
  in.push(truth(!istrue(popvalue(in))));
  return nullptr;
}

}  // namespace ss
