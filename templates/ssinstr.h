// The instructions of compiled templates. Expression code is postfix code
// for the interpreter's value stack: names, numbers and literals are pushed
// as texts (IPushStr) and every operator pops its operands, the right one
// first, and pushes one text. Structures own the blocks they run.
//
// Values: the "value of" a popped text is Module::deref of it. Numbers are
// read with strtod (a text that is no number reads 0) and written with
// floattostr; truth values are "1" and "0", and a text is false only when it
// is empty or exactly "0" (istrue). + - * / < > <= >= are numeric, == and !=
// compare texts, & joins them; "and" and "or" see both values (no
// short-circuit: both operands ran before the instruction).
#pragma once

#include <cstdint>

#include "mabo/com/mstring.h"
#include "mabo/com/rcobject.h"
#include "templates/ssinterp.h"
#include "templates/ssmodule.h"

namespace ss {

// An instruction that works on a module (not owned).
class ModuleInstruction : public Instruction {
 public:
  explicit ModuleInstruction(Module* amodule) : module(amodule) {}

  Module* module;

 protected:
  string popvalue(Interpreter& in) { return module->deref(in.pop()); }
};

// ---- results ----

// Ends the run or sub call with the output written so far.
class IRetOut : public ModuleInstruction {
 public:
  using ModuleInstruction::ModuleInstruction;
  FnResult* exec(Interpreter& in) override;
};

// Ends the run or sub call with the popped value.
class IReturn : public ModuleInstruction {
 public:
  using ModuleInstruction::ModuleInstruction;
  FnResult* exec(Interpreter& in) override;
};

// ---- structures ----

// if / elif / else: a chain of IIf, each with its condition; the first that
// holds runs its then block, else the last one's else block runs.
class IIf : public ModuleInstruction {
 public:
  explicit IIf(Module* m) : ModuleInstruction(m), thenblock(m), condition(m) {}
  FnResult* exec(Interpreter& in) override;
  // The next link of the chain (an elif), made once.
  IIf* makenext();
  Block* makeelse();

  Block thenblock;
  Block condition;
  mabo::PtrTo<IIf> next;
  mabo::PtrTo<Block> elseblock;
};

// Runs the body, then tests: kind 1 (repeat-until) stops on true, kind 0
// (do-while) on false.
class IRepeat : public ModuleInstruction {
 public:
  IRepeat(Module* m, int akind) : ModuleInstruction(m), body(m), condition(m), kind(akind) {}
  FnResult* exec(Interpreter& in) override;

  Block body;
  Block condition;
  int32_t kind;
};

// from to to in steps of 1, both bounds computed once; the variable keeps
// the last value run. The loop also stops when the counter no longer grows
// (bounds at 2^53 and beyond).
class IFor : public ModuleInstruction {
 public:
  IFor(Module* m, const string& aname) : ModuleInstruction(m), name(aname), from(m), to(m), body(m) {}
  FnResult* exec(Interpreter& in) override;

  string name;
  Block from;
  Block to;
  Block body;
};

// Once per element (Module::elements) of the list, computed once.
class IForEach : public ModuleInstruction {
 public:
  IForEach(Module* m, const string& aname) : ModuleInstruction(m), name(aname), list(m), body(m) {}
  FnResult* exec(Interpreter& in) override;

  string name;
  Block list;
  Block body;
};

class IWhile : public ModuleInstruction {
 public:
  explicit IWhile(Module* m) : ModuleInstruction(m), body(m), condition(m) {}
  FnResult* exec(Interpreter& in) override;

  Block body;
  Block condition;
};

// An included file's code, run with the including template's interpreter.
class IInclude : public ModuleInstruction {
 public:
  explicit IInclude(Module* m) : ModuleInstruction(m), block(m) {}
  FnResult* exec(Interpreter& in) override;

  Block block;
};

// ---- output and files ----

class IOutStr : public Instruction {
 public:
  explicit IOutStr(const string& atext) : text(atext) {}
  FnResult* exec(Interpreter& in) override;

  string text;
};

// Discards the output written so far.
class IRewrite : public ModuleInstruction {
 public:
  using ModuleInstruction::ModuleInstruction;
  FnResult* exec(Interpreter& in) override;
};

// Writes the output so far (which stays) to the popped file name joined to
// the global "outputdir", in text mode; MError "Cannot open file for write:"
// and the path when that fails.
class ISave : public ModuleInstruction {
 public:
  using ModuleInstruction::ModuleInstruction;
  FnResult* exec(Interpreter& in) override;
};

// Pops the value and writes it; with translate set, every '$' and key in it
// becomes the key's translation first.
class IWriteTop : public ModuleInstruction {
 public:
  IWriteTop(Module* m, uint8_t atranslate) : ModuleInstruction(m), translate(atranslate) {}
  FnResult* exec(Interpreter& in) override;

  uint8_t translate;
};

// ---- values ----

// Pushes its text as it is (no dereference).
class IPushStr : public Instruction {
 public:
  explicit IPushStr(const string& atext) : text(atext) {}
  FnResult* exec(Interpreter& in) override;

  string text;
};

class IPop : public ModuleInstruction {
 public:
  using ModuleInstruction::ModuleInstruction;
  FnResult* exec(Interpreter& in) override;
};

// Pops the value and then the target (not dereferenced); Module::assign.
class IAssign : public ModuleInstruction {
 public:
  using ModuleInstruction::ModuleInstruction;
  FnResult* exec(Interpreter& in) override;
};

// Replaces the top by the member reference "#[fld]" name "." value.
class IDefer : public ModuleInstruction {
 public:
  IDefer(Module* m, const string& aname) : ModuleInstruction(m), name(aname) {}
  FnResult* exec(Interpreter& in) override;

  string name;
};

// Pops n argument values and the callee text below them; Module::call.
class ICall : public ModuleInstruction {
 public:
  ICall(Module* m, int an) : ModuleInstruction(m), n(an) {}
  FnResult* exec(Interpreter& in) override;

  int32_t n;
};

// Pops n index values and the value below them; its "getindex" method.
class IGetIndex : public ModuleInstruction {
 public:
  IGetIndex(Module* m, int an) : ModuleInstruction(m), n(an) {}
  FnResult* exec(Interpreter& in) override;

  int32_t n;
};

// Replaces a variable reference by its old text (as it was) and stores the
// number plus or minus 1.
class IPostStep : public ModuleInstruction {
 public:
  IPostStep(Module* m, double astep) : ModuleInstruction(m), step(astep) {}
  FnResult* exec(Interpreter& in) override;

 private:
  double step;
};

class IPostInc : public IPostStep {
 public:
  explicit IPostInc(Module* m) : IPostStep(m, 1.0) {}
};

class IPostDec : public IPostStep {
 public:
  explicit IPostDec(Module* m) : IPostStep(m, -1.0) {}
};

// ---- operators ----

// Pops the right and then the left operand, pushes apply of their values.
class IBinary : public ModuleInstruction {
 public:
  using ModuleInstruction::ModuleInstruction;
  FnResult* exec(Interpreter& in) final;
  virtual string apply(const string& left, const string& right) const = 0;
};

#define SS_BINARY(NAME)                                                \
  class NAME : public IBinary {                                        \
   public:                                                             \
    using IBinary::IBinary;                                            \
    string apply(const string& left, const string& right) const override; \
  };
SS_BINARY(IAdd)
SS_BINARY(ISub)
SS_BINARY(IMul)
SS_BINARY(IDiv)  // MError "Division by zero" for a right number of 0
SS_BINARY(IMod)  // both rounded with roundint; MError "Modulo by zero" when the right one rounds to 0
SS_BINARY(IConc)
SS_BINARY(ILT)
SS_BINARY(IGT)
SS_BINARY(ILET)
SS_BINARY(IGET)
SS_BINARY(IEQ)
SS_BINARY(INEQ)
SS_BINARY(IAnd)
SS_BINARY(IOr)
#undef SS_BINARY

class INot : public ModuleInstruction {
 public:
  using ModuleInstruction::ModuleInstruction;
  FnResult* exec(Interpreter& in) override;
};

}  // namespace ss
