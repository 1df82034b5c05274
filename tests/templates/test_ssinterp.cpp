/*
 * Tests the interpreter core: which texts count as true, the value stack with pop and popn, the
 * output text, and how a Block runs its instructions. Mark is a test instruction that writes its
 * text and may return a result. It counts live instances through a shared int, so the test can see
 * that a Block deletes the instructions it was given.
 */
#include <gtest/gtest.h>

#include "support/testsupport.h"
#include "templates/ssinterp.h"

using mabo::string;
using mabo::Strings;
using ss::FnResult;
using ss::Interpreter;

namespace {

// Writes a mark and, when given one, returns a result.
class Mark : public ss::Instruction {
 public:
  Mark(const char* atext, bool aresult, int* alive) : text(atext), result(aresult), alive(alive) { ++*alive; }
  ~Mark() override { --*alive; }
  // Returns a new FnResult only when result is set; the caller owns and deletes it.
  FnResult* exec(Interpreter& in) override {
    in.write(text);
    return result ? new FnResult(string("r:") + text) : nullptr;
  }
  const char* text;
  bool result;
  int* alive;
};

}  // namespace

TEST(TemplateInterpreter, TruthOfTexts) {
  struct {
    const char* text;
    bool truth;
  } cases[] = {{"", false}, {"0", false}, {"1", true}, {"0.0", true}, {" 0", true}, {"00", true}, {"false", true}};
  for (auto& c : cases) EXPECT_EQ(ss::istrue(c.text), c.truth) << c.text;
  EXPECT_FALSE(ss::istrue(string()));
}

TEST(TemplateInterpreter, StackAndOutput) {
  Interpreter in;
  in.push("a");
  in.push("b");
  in.push("c");
  EXPECT_EQ(in.pop(), "c");
  Strings two;
  two.add("x");
  in.push("d");
  // popn appends the n topmost values after what the list already holds, deepest first.
  in.popn(2, two);
  ASSERT_EQ(two.count(), 3);
  EXPECT_EQ(two.items[1], "b");  // the deepest first
  EXPECT_EQ(two.items[2], "d");
  EXPECT_EQ(in.stack.count(), 1);
  in.popn(0, two);
  EXPECT_EQ(two.count(), 3);
  // Asking for more than the stack holds throws and leaves the stack as it was.
  EXPECT_THROW(in.popn(2, two), mabo::XIndexError);
  EXPECT_EQ(in.stack.count(), 1);  // a short popn takes nothing
  in.pop();
  try {
    in.pop();
    ADD_FAILURE() << "no error";
  } catch (mabo::XAssertionFailed& e) {
    EXPECT_NE(e.getmessage().find("count>0"), -1);
  }

  in.write("ab");
  std::string big(600, 'y');
  in.write(big.c_str());
  EXPECT_EQ(in.output().length(), 602);
  EXPECT_EQ(in.output().length(), 602);  // reading leaves the output
  in.rewrite();
  EXPECT_EQ(in.output(), "");
  in.write("c");
  EXPECT_EQ(in.output(), "c");
}

TEST(TemplateInterpreter, BlocksStopAtTheFirstResultAndOwnTheirCode) {
  int alive = 0;
  {
    ss::Module m;
    ss::Block b(&m);
    b.add(new Mark("1", false, &alive));
    b.add(new Mark("2", true, &alive));
    b.add(new Mark("3", false, &alive));
    Interpreter in;
    FnResult* r = b.exec(in);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->text, "r:2");
    delete r;
    EXPECT_EQ(in.output(), "12");
    // All three marks still live while the block does, though the third never ran.
    EXPECT_EQ(alive, 3);

    ss::Block empty(&m);
    EXPECT_EQ(empty.exec(in), nullptr);
  }
  // Leaving the scope destroyed the block, which deleted every instruction it held.
  EXPECT_EQ(alive, 0);
}
