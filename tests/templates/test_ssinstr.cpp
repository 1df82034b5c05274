/*
 * Exercises the stack instructions of the template language one at a time. Each test builds a
 * Block of Instruction objects, runs it on the fixture's Interpreter, and inspects the value
 * stack, the output text or the module's variables. Operators pop the right operand first and
 * dereference both values. Control instructions (if chains, repeat, while, for, foreach) hold
 * nested Blocks and stop as soon as nested code returns a FnResult. Output instructions write to
 * the interpreter, and ISave writes the output so far to a file under $outputdir.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "mabo/com/langman.h"
#include "mabo/com/utils.h"
#include "mabo/com/xml.h"
#include "support/testsupport.h"
#include "templates/ssinstr.h"
#include "templates/structstr.h"

using mabo::string;
using mabo::Strings;
using namespace ss;

namespace {

// Pushes a literal text. A "#[ref]" text pushed this way becomes a variable reference, resolved
// only when an instruction dereferences it.
Instruction* push(const string& text) { return new IPushStr(text); }
Instruction* ref(const char* name) { return new IPushStr(string("#[ref]") + name); }

// Lets any instruction class with a Module* constructor fit the Maker type used in the case
// tables.
template <class T>
Instruction* make(Module* m) {
  return new T(m);
}
typedef Instruction* (*Maker)(Module*);

class InstrTest : public testing::Test {
 protected:
  // The block takes the instructions as given; the test never deletes them itself.
  void fill(Block& b, std::initializer_list<Instruction*> code) {
    for (Instruction* i : code) b.add(i);
  }
  // Runs the block; the text of its result, or "-" when it ended without one.
  string run(Block& b) {
    // exec returns a heap FnResult only when some instruction produced a result; the unique_ptr
    // frees it.
    std::unique_ptr<FnResult> r(b.exec(in));
    return r ? r->text : string("-");
  }
  // Runs code and returns the one value it leaves on the stack.
  string value(std::initializer_list<Instruction*> code) {
    Block b(&m);
    fill(b, code);
    EXPECT_EQ(run(b), "-");
    EXPECT_EQ(in.stack.count(), 1);
    return in.pop();
  }
  string var(const char* name) { return m.getvar(name); }

  ss::Library lib;  // outlives the module that may use it
  Module m;
  // One interpreter serves every block in a test. Its output piles up until rewrite is called,
  // which is why the loop tests call in.rewrite before each run.
  Interpreter in;
};

}  // namespace

// Non-numbers and empty texts count as 0, and results print in a short form: 0.1 + 0.2 shows as
// 0.3, 1 / 3 as 0.333333, -1 / 3e6 as -0. A modulo takes the sign of the left operand (-7 % 3 is
// -1, 7 % -3 is 1). '<' and '<=' compare numbers, '==' compares text ('01' and '1' differ). Truth
// is textual: only '' and '0' are false, so "0.0" and " 0" are true.
TEST_F(InstrTest, Operators) {
  struct {
    Maker op;
    const char *left, *right, *result;
  } cases[] = {
      {make<IAdd>, "1", "2", "3"},        {make<IAdd>, "1", "1", "2"},         {make<IAdd>, "a", "b", "0"},
      {make<IAdd>, " 2", "3abc", "5"},    {make<IAdd>, "", "", "0"},           {make<IAdd>, "0.1", "0.2", "0.3"},
      {make<ISub>, "10", "4", "6"},       {make<ISub>, "", "3", "-3"},         {make<IMul>, "2", "-3", "-6"},
      {make<IDiv>, "10", "4", "2.5"},     {make<IDiv>, "1", "3", "0.333333"},  {make<IDiv>, "-1", "3e6", "-0"},
      {make<IMod>, "7", "2.6", "1"},      {make<IMod>, "-7", "3", "-1"},       {make<IMod>, "7", "-3", "1"},
      {make<IMod>, "7.6", "2.4", "0"},    {make<IMod>, "5", "0.5", "0"},       {make<IMod>, "-2147483648", "-1", "0"},
      {make<IConc>, "1", "1", "11"},      {make<IConc>, "", "b", "b"},         {make<ILT>, "3", "3", "0"},
      {make<ILET>, "3", "3", "1"},        {make<ILET>, "2", "10", "1"},        {make<IGT>, "10", "9", "1"},
      {make<ILT>, "abc", "1", "1"},       {make<IGET>, "01", "1", "1"},        {make<ILET>, "01", "1", "1"},
      {make<IGET>, "1", "2", "0"},        {make<IEQ>, "a", "a", "1"},          {make<IEQ>, "01", "1", "0"},
      {make<IEQ>, "1", "1.0", "0"},       {make<INEQ>, "1", "1.0", "1"},       {make<INEQ>, "", "", "0"},
      {make<IAnd>, "1", "0", "0"},        {make<IAnd>, "0.0", " 0", "1"},      {make<IOr>, "", "0", "0"},
      {make<IOr>, "", "x", "1"},          {make<IAnd>, "", "", "0"},
  };
  // Left is pushed before right, so the operator finds the right operand on top.
  for (auto& c : cases) EXPECT_EQ(value({push(c.left), push(c.right), c.op(&m)}), c.result) << c.left << " " << c.right;

  // Operands are values of references; the right one is popped first.
  m.setvar("a", "10");
  m.setvar("b", "4");
  EXPECT_EQ(value({ref("a"), ref("b"), new ISub(&m)}), "6");
  // "104" shows the order: a swap would give "410".
  EXPECT_EQ(value({ref("a"), ref("b"), new IConc(&m)}), "104");

  struct {
    const char* text;
    const char* result;
  } nots[] = {{"", "1"}, {"0", "1"}, {"0.0", "0"}, {"false", "0"}};
  for (auto& c : nots) EXPECT_EQ(value({push(c.text), new INot(&m)}), c.result) << c.text;
}

// A zero divisor throws MError carrying the message; "-0" and "abc" count as zero for division.
// For modulo, 0.4, empty and -0.5 are also rejected, though the Operators test accepts 0.5.
TEST_F(InstrTest, DivisionAndModuloByZeroAreErrors) {
  struct {
    Maker op;
    const char *left, *right, *message;
  } cases[] = {
      {make<IDiv>, "1", "0", "Division by zero"},   {make<IDiv>, "0", "-0", "Division by zero"},
      {make<IDiv>, "1", "abc", "Division by zero"}, {make<IMod>, "5", "0.4", "Modulo by zero"},
      {make<IMod>, "5", "", "Modulo by zero"},      {make<IMod>, "5", "-0.5", "Modulo by zero"},
  };
  for (auto& c : cases) {
    Block b(&m);
    fill(b, {push(c.left), push(c.right), c.op(&m)});
    try {
      run(b);
      ADD_FAILURE() << c.left << " " << c.right;
    } catch (mabo::MError& e) {
      EXPECT_EQ(e.getmessage(), c.message);
    }
    // The throw leaves the operands on the shared stack; clearing it lets the next case and later
    // value() calls count from zero.
    in.stack.clear();
  }
}

TEST_F(InstrTest, ValuesReferencesAndCalls) {
  // IPushStr pushes without dereferencing; IPop drops.
  EXPECT_EQ(value({ref("x")}), "#[ref]x");
  EXPECT_EQ(value({push("a"), push("b"), new IPop(&m)}), "a");

  // IAssign: the value is dereferenced, the target is not; only variables
  // take assignments.
  m.setvar("a", "va");
  // Three assignments. b takes a's value "va". The field reference "#[fld]x.y" and the plain text
  // "c" are no variables, so nothing is stored for them, and the count of 2 (a and b) proves it.
  // IAssign leaves nothing on the stack.
  Block assign(&m);
  fill(assign, {ref("b"), ref("a"), new IAssign(&m), push("#[fld]x.y"), push("1"), new IAssign(&m), push("c"),
                push("2"), new IAssign(&m)});
  EXPECT_EQ(run(assign), "-");
  EXPECT_EQ(in.stack.count(), 0);
  EXPECT_EQ(var("b"), "va");
  EXPECT_EQ(m.getglobals().count(), 2);

  // IDefer makes a member reference of the value.
  string rec = mabo::setrecordfield("", "n", "Jan");
  m.setvar("r", rec);
  string member = value({ref("r"), new IDefer(&m, "n")});
  EXPECT_EQ(member, string("#[fld]n.") + rec);
  EXPECT_EQ(m.deref(member), "Jan");

  // ICall: arguments are values, the callee is taken as pushed.
  m.setvar("v", "1");
  // record('a', v) builds a record with v read as 1. The trim case shows a callee made by IDefer
  // calling a text method. No host is set yet, so an unknown name yields "".
  EXPECT_EQ(value({ref("record"), push("a"), ref("v"), new ICall(&m, 2)}), "#[Record]a:0;1.#1");
  EXPECT_EQ(value({push(" x "), new IDefer(&m, "trim"), new ICall(&m, 0)}), "x");
  EXPECT_EQ(value({ref("nothing"), new ICall(&m, 0)}), "");
  Block shortcall(&m);
  // ICall of two arguments finds only one value (not even a callee) and throws XIndexError; the
  // leftover is cleared afterwards.
  fill(shortcall, {push("a"), new ICall(&m, 2)});
  EXPECT_THROW(run(shortcall), mabo::XIndexError);
  in.stack.clear();

  // IGetIndex asks the value's "getindex"; plain texts have none.
  EXPECT_EQ(value({push("abc"), push("0"), new IGetIndex(&m, 1)}), "");
  // From here the library is the host, so XML items answer getindex and name.
  m.host = &lib;
  mabo::XMLNode doc;
  doc.parse("<?xml?><a><b/><c/></a>");
  m.setvar("doc", m.adoptitem(ss::makexmlitem(doc)));
  m.setvar("i", "1");
  // Index 1 picks the second child; deref of the wrapped name asks the host and gives "c".
  string name = value({ref("doc"), ref("i"), new IGetIndex(&m, 1), new IDefer(&m, "name")});
  EXPECT_EQ(name, "#[fld]name.#[obj]1:4163339");
  EXPECT_EQ(m.deref(name), "c");
}

// An unset i reads as empty and steps to 1. The pushed old value is the text as stored ("007"),
// while the stored new value is the formatted number ("8"). "abc" reads as 0 and decrements to -1.
TEST_F(InstrTest, PostIncrementAndDecrement) {
  struct {
    Maker op;
    const char* start;  // null: unset
    const char *pushed, *stored;
  } cases[] = {
      {make<IPostInc>, nullptr, "", "1"}, {make<IPostInc>, "007", "007", "8"},  {make<IPostInc>, "1.5", "1.5", "2.5"},
      {make<IPostDec>, "3", "3", "2"},    {make<IPostDec>, "abc", "abc", "-1"},
  };
  for (auto& c : cases) {
    // A fresh module per case keeps i from carrying over between cases.
    Module fresh;
    Block b(&fresh);
    if (c.start) fresh.setvar("i", c.start);
    fill(b, {ref("i"), c.op(&fresh)});
    EXPECT_EQ(run(b), "-");
    EXPECT_EQ(in.pop(), c.pushed);
    EXPECT_EQ(fresh.getvar("i"), c.stored);
  }
  // Anything but a variable reference is left alone; its value is pushed.
  EXPECT_EQ(value({push("5"), new IPostInc(&m)}), "5");
  // No global was created: IPostInc stores only into variable references.
  EXPECT_EQ(m.getglobals().count(), 0);
}

// IWriteTop pops and writes the top value. With 0 it is written raw; with 1 it passes through the
// language manager, which after parsing "save=ulozit" turns "$save" into "ulozit". IRetOut makes
// the output so far the block's result, so "never" is not written.
TEST_F(InstrTest, OutputResultsAndTranslation) {
  mabo::LanguageManager::init();
  mabo::LanguageManager::instance->parse("save=ulozit\n", mabo::sFile());
  m.setvar("x", "$save it");
  Block b(&m);
  fill(b, {new IOutStr("<"), ref("x"), new IWriteTop(&m, 0), ref("x"), new IWriteTop(&m, 1), new IOutStr(">"),
           new IRetOut(&m), new IOutStr("never")});
  EXPECT_EQ(run(b), "<$save itulozit it>");

  // A second interpreter starts with empty output; IRewrite drops "a", so the result is only "b".
  Interpreter other;
  Block rw(&m);
  fill(rw, {new IOutStr("a"), new IRewrite(&m), new IOutStr("b"), new IRetOut(&m)});
  std::unique_ptr<FnResult> r(rw.exec(other));
  EXPECT_EQ(r->text, "b");

  Block ret(&m);
  // IReturn returns the dereferenced top value, "$save it", not the output.
  fill(ret, {new IOutStr("out"), ref("x"), new IReturn(&m), new IOutStr("never")});
  EXPECT_EQ(run(ret), "$save it");

  Block inc(&m);
  auto* include = new IInclude(&m);
  fill(include->block, {new IOutStr("inner"), new IRetOut(&m)});
  fill(inc, {include, new IOutStr("never")});
  // The inner IRetOut ends the outer block too. The text is everything written on `in` since the
  // first block, because nothing rewrote it: the first block's output, then "out", then "inner".
  EXPECT_EQ(run(inc), "<$save itulozit it>outinner");
}

TEST_F(InstrTest, IfChains) {
  auto* first = new IIf(&m);
  first->condition.add(ref("c1"));
  first->thenblock.add(new IOutStr("A"));
  // makenext adds the next link once and hands back the same link on later calls; makeelse gives
  // the else block of that last link.
  IIf* second = first->makenext();
  EXPECT_EQ(first->makenext(), second);
  second->condition.add(ref("c2"));
  second->thenblock.add(new IOutStr("B"));
  second->makeelse()->add(new IOutStr("C"));
  Block b(&m);
  fill(b, {first, new IRetOut(&m)});
  struct {
    const char *c1, *c2, *out;
  } cases[] = {{"1", "1", "A"}, {"x", "", "A"}, {"0", "1", "B"}, {"", "0", "C"}, {"0", "", "C"}};
  for (auto& c : cases) {
    m.setvar("c1", c.c1);
    m.setvar("c2", c.c2);
    // rewrite drops the previous pass's output, because IRetOut returns all that was written.
    in.rewrite();
    EXPECT_EQ(run(b), c.out) << c.c1 << c.c2;
  }
  // Without an else nothing runs; a result inside a branch or a condition
  // ends the block.
  IIf lone(&m);
  lone.condition.add(push("0"));
  lone.thenblock.add(new IOutStr("T"));
  EXPECT_EQ(lone.exec(in), nullptr);
  IIf returning(&m);
  // An IReturn inside the condition makes its result the if's result; the then block is never
  // reached.
  fill(returning.condition, {push("cond"), new IReturn(&m)});
  std::unique_ptr<FnResult> r(returning.exec(in));
  EXPECT_EQ(r->text, "cond");
}

// Kind 1 repeats until the test is true, kind 0 while it is true. The body runs before the first
// test either way, so start 5 (6 < 3 fails) and start 2 (3 == 3 holds) each write one "x".
TEST_F(InstrTest, RepeatAndWhile) {
  struct {
    int kind;
    Maker test;
    const char* start;
    const char* out;
  } repeats[] = {
      {1, make<IEQ>, "0", "xxx"},   // repeat until i == 3
      {0, make<ILT>, "0", "xxx"},   // do while i < 3
      {0, make<ILT>, "5", "x"},     // the body runs once before the first test
      {1, make<IEQ>, "2", "x"},
  };
  for (auto& c : repeats) {
    m.setvar("i", c.start);
    in.rewrite();
    auto* rep = new IRepeat(&m, c.kind);
    // IPop drops the old value IPostInc pushed, keeping the stack balanced across passes.
    fill(rep->body, {ref("i"), new IPostInc(&m), new IPop(&m), new IOutStr("x")});
    fill(rep->condition, {ref("i"), push("3"), c.test(&m)});
    Block b(&m);
    fill(b, {rep, new IRetOut(&m)});
    EXPECT_EQ(run(b), c.out) << c.kind << c.start;
  }

  for (const char* start : {"0", "5"}) {
    m.setvar("i", start);
    in.rewrite();
    auto* loop = new IWhile(&m);
    fill(loop->condition, {ref("i"), push("3"), new ILT(&m)});
    fill(loop->body, {ref("i"), new IPostInc(&m), new IPop(&m), new IOutStr("x")});
    Block b(&m);
    fill(b, {loop, new IRetOut(&m)});
    // While tests before the body, so starting at 5 writes nothing.
    EXPECT_EQ(run(b), start[0] == '0' ? "xxx" : "");
  }

  // A result from the body ends the loop.
  m.setvar("i", "0");
  IWhile endless(&m);
  fill(endless.condition, {push("1")});
  // The body returns i's old value 0 on the first pass, which ends the otherwise endless loop.
  fill(endless.body, {ref("i"), new IPostInc(&m), new IReturn(&m)});
  std::unique_ptr<FnResult> r(endless.exec(in));
  EXPECT_EQ(r->text, "0");
}

TEST_F(InstrTest, CountedLoops) {
  auto loop = [this](const char* from, const char* to, bool assign) {
    in.rewrite();
    auto* f = new IFor(&m, "i");
    f->from.add(push(from));
    // The bound block steps n, so n afterwards counts how often the bound was computed.
    fill(f->to, {ref("n"), new IPostInc(&m)});  // counts how often the bound is computed
    f->body.add(ref("i"));
    f->body.add(new IWriteTop(&m, 0));
    f->body.add(new IOutStr(","));
    if (assign) fill(f->body, {ref("i"), push("10"), new IAssign(&m)});
    m.setvar("n", to);
    Block b(&m);
    fill(b, {f, new IRetOut(&m)});
    return std::string(run(b).cstr());
  };
  EXPECT_EQ(loop("1", "3", false), "1,2,3,");
  EXPECT_EQ(var("i"), "3");  // the last value that ran
  EXPECT_EQ(var("n"), "4");  // the bound was computed once
  EXPECT_EQ(loop("0.5", "2", false), "0.5,1.5,");
  // The loop keeps its own counter: setting i to 10 in the body does not cut the loop short, and
  // 10 remains after the last pass.
  EXPECT_EQ(loop("1", "3", true), "1,2,3,");  // assigning in the body changes nothing
  EXPECT_EQ(var("i"), "10");
  m.getglobals().erase(string("i"));
  // With from above to, the body never runs and i is not even created.
  EXPECT_EQ(loop("3", "1", false), "");
  EXPECT_EQ(m.getglobals().find("i"), nullptr);

  // From 2^53 on the counter stops growing: the loop ends there.
  IFor big(&m, "$k");
  // Passes run at 2^53 - 2, 2^53 - 1 and 2^53; adding 1 to 2^53 in a double gives 2^53 again, so
  // the loop ends after three passes with $k at 2^53.
  big.from.add(push("9007199254740990"));
  big.to.add(push("1e300"));
  fill(big.body, {ref("c"), new IPostInc(&m), new IPop(&m)});
  m.setvar("c", "0");
  EXPECT_EQ(big.exec(in), nullptr);
  EXPECT_EQ(var("c"), "3");
  EXPECT_EQ(var("$k"), "9007199254740992");

  // A result from the body ends the loop at once.
  IFor ret(&m, "j");
  ret.from.add(push("1"));
  ret.to.add(push("5"));
  fill(ret.body, {ref("j"), new IReturn(&m)});
  std::unique_ptr<FnResult> r(ret.exec(in));
  // The first pass returns j's value "1".
  EXPECT_EQ(r->text, "1");
}

TEST_F(InstrTest, ListLoops) {
  Strings abc;
  abc.add("a");
  abc.add("");
  abc.add("c");
  // The empty middle item still makes a pass of its own, shown as "[]".
  m.setvar("list", mabo::makearray(abc));
  auto loop = [this](Instruction* list, bool change) {
    in.rewrite();
    auto* f = new IForEach(&m, "e");
    f->list.add(list);
    fill(f->body, {push("["), ref("e"), new IConc(&m), new IWriteTop(&m, 0), new IOutStr("]")});
    if (change) fill(f->body, {ref("list"), push(""), new IAssign(&m)});
    Block b(&m);
    fill(b, {f, new IRetOut(&m)});
    return std::string(run(b).cstr());
  };
  EXPECT_EQ(loop(ref("list"), false), "[a][][c]");
  EXPECT_EQ(loop(ref("list"), true), "[a][][c]");  // the list was computed once
  // A plain text has no elements, so the body never runs; the "#[Array]" text in the next case
  // makes splitting throw SAERROR.
  EXPECT_EQ(loop(push("plain"), false), "");
  EXPECT_THROW(loop(push("#[Array]2       32      99      ab"), false), mabo::SAERROR);

  // Over the children of an XML item.
  m.host = &lib;
  mabo::XMLNode doc;
  doc.parse("<?xml?><a><b/><c/></a>");
  m.setvar("doc", m.adoptitem(ss::makexmlitem(doc)));
  auto* f = new IForEach(&m, "e");
  f->list.add(ref("doc"));
  fill(f->body, {ref("e"), new IDefer(&m, "name"), new IWriteTop(&m, 0)});
  Block b(&m);
  fill(b, {f, new IRetOut(&m)});
  in.rewrite();
  EXPECT_EQ(run(b), "bc");
}

// ISave pops the file name and writes the current output to that name inside $outputdir, leaving
// the output in place.
TEST_F(InstrTest, SaveWritesTheOutputSoFar) {
  mabo::sFile dir = mabotest::freshfolder("ssave");
  m.setvar("$outputdir", dir.getpath());
  m.setvar("name", "out.txt");
  Block b(&m);
  fill(b, {new IOutStr("line1\nline2"), ref("name"), new ISave(&m), new IOutStr("!"), new IRetOut(&m)});
  EXPECT_EQ(run(b), "line1\nline2!");  // the output stays
  EXPECT_EQ(mabo::readfile(dir.join("out.txt").cstr(), "r"), "line1\nline2");
#ifdef _WIN32
  EXPECT_EQ(mabotest::getfile(dir.join("out.txt")), "line1\r\nline2");  // text mode
#endif

  // Saving several files: save, rewrite, go on.
  in.rewrite();
  Block two(&m);
  fill(two, {new IOutStr("A"), push("a.txt"), new ISave(&m), new IRewrite(&m), new IOutStr("B"), push("b.txt"),
             new ISave(&m), new IRetOut(&m)});
  EXPECT_EQ(run(two), "B");
  EXPECT_EQ(mabo::readfile(dir.join("a.txt").cstr(), "r"), "A");
  EXPECT_EQ(mabo::readfile(dir.join("b.txt").cstr(), "r"), "B");

  // A file that cannot be written is an error, not a silent skip.
  m.setvar("$outputdir", dir.join("missing").getpath());
  Block bad(&m);
  fill(bad, {new IOutStr("x"), push("out.txt"), new ISave(&m)});
  try {
    run(bad);
    ADD_FAILURE() << "no error";
  } catch (mabo::MError& e) {
    EXPECT_EQ(e.getmessage(), string("Cannot open file for write:") + dir.join("missing").join("out.txt").getpath());
  }
}
