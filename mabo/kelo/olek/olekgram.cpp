// The parser driver: byacc's table walk, written out by hand so that the
// value stack owns its nodes, actions may throw, and the tree's depth is
// counted as it grows.
#include "mabo/kelo/olek/olekgram.h"

#include <cstdlib>

#include "mabo/com/utils.h"
#include "mabo/com/xerror.h"

namespace kelo {

using namespace yytab;

namespace {

bool isvaluetoken(int code) { return code >= NUMBER && code <= REGEXP; }

// A P_OperGet does not own its body; one that never reached its operator
// definition frees it here.
void freenode(P_Node* n) {
  if (P_OperGet* part = n ? n->asOperGet() : nullptr) part->freebody();
  delete n;
}

// The state stack, the value stack (the node of each state or null) and the
// depth of each node's tree, all of one capacity. Made by the first parse
// and kept, at their grown size, for the later ones.
struct Stacks {
  Stacks() = default;
  Stacks(const Stacks&) = delete;
  Stacks& operator=(const Stacks&) = delete;
  ~Stacks() {
    std::free(states);
    std::free(values);
    std::free(depths);
  }

  // False when memory runs out; the stacks stay valid at their old size.
  bool resize(int n) {
    void* s = std::realloc(states, sizeof(int16_t) * size_t(n));
    if (!s) return false;
    states = static_cast<int16_t*>(s);
    void* v = std::realloc(values, sizeof(P_Node*) * size_t(n));
    if (!v) return false;
    values = static_cast<P_Node**>(v);
    void* d = std::realloc(depths, sizeof(int16_t) * size_t(n));
    if (!d) return false;
    depths = static_cast<int16_t*>(d);
    capacity = n;
    return true;
  }

  int16_t* states = nullptr;
  P_Node** values = nullptr;
  int16_t* depths = nullptr;
  int capacity = 0;
  int top = -1;
};

Stacks stacks;
P_Module* parseresult = nullptr;

// The longest rule: the for loop with its nine parts.
constexpr int maxrulelength = 9;

// One run of the driver over the process-wide stacks.
class Parser {
 public:
  // 0 accepted, 1 failed.
  int run();
  // Frees every node the parse still holds: the value stack's and a value
  // token read as lookahead.
  void discard();

 private:
  bool push(int state, P_Node* value, int depth) {
    if (stacks.top + 1 >= stacks.capacity && !grow()) return false;
    ++stacks.top;
    stacks.states[stacks.top] = int16_t(state);
    stacks.values[stacks.top] = value;
    stacks.depths[stacks.top] = int16_t(depth);
    return true;
  }
  // False when the stacks are at their limit or memory runs out.
  bool grow();
  // The state reached from the exposed state by the rule's left side.
  static int gotostate(int exposed, int lhs);
  void readlookahead();
  void droplookahead();
  // False when the stack could not take the value.
  bool reduce(int rule);
  // The state that shifts code in the current state, or 0.
  static int shifts(int state, int code);

  int state = 0;
  int lookahead = -1;
  int errflag = 0;
  bool accepted = false;
};

int Parser::shifts(int s, int code) {
  int n = yysindex[s];
  if (n != 0 && (n += code) >= 0 && n <= YYTABLESIZE && yycheck[n] == code) return yytable[n];
  return 0;
}

bool Parser::grow() {
  if (stacks.capacity >= maxstacksize) {
    yyerror("yacc stack overflow");
    return false;
  }
  int grown = stacks.capacity + (stacks.capacity + 1) / 2;
  if (!stacks.resize(grown < maxstacksize ? grown : maxstacksize)) {
    yyerror("yyparse: memory exhausted");
    return false;
  }
  return true;
}

int Parser::gotostate(int exposed, int lhs) {
  int n = yygindex[lhs];
  if (n != 0 && (n += exposed) >= 0 && n <= YYTABLESIZE && yycheck[n] == exposed) return yytable[n];
  return yydgoto[lhs];
}

void Parser::readlookahead() { lookahead = yylex(); }

void Parser::droplookahead() {
  if (isvaluetoken(lookahead)) {
    freenode(yylval);
    yylval = nullptr;
  }
  lookahead = -1;
}

void Parser::discard() {
  for (; stacks.top >= 0; --stacks.top) {
    freenode(stacks.values[stacks.top]);
    stacks.values[stacks.top] = nullptr;
  }
  // Only a value token read and not shifted leaves a node in yylval.
  freenode(yylval);
  yylval = nullptr;
  lookahead = -1;
}

// The action takes what it adopts; a part left in its slot that is not the
// value is freed. The value's depth is one more than its deepest part, or
// that part's own when the value is the part itself (a list grown by one).
bool Parser::reduce(int rule) {
  int length = yylen[rule];
  int base = stacks.top - length + 1;
  P_Node** parts = stacks.values + base;
  P_Node* before[maxrulelength];
  if (length == 1)
    before[0] = parts[0];
  else
    for (int i = 0; i < length; ++i) before[i] = parts[i];
  Reduction r(parts, length);
  P_Node* value = grammarrules[rule].action(r);
  if (length == 1 && value && value == before[0] && yylhs[rule] != 0) {
    // Most reductions pass their one part on (expr : cond_expr, ...): it
    // stays in its slot at its depth, and only the state changes.
    parts[0] = value;
    state = gotostate(stacks.states[stacks.top - 1], yylhs[rule]);
    stacks.states[stacks.top] = int16_t(state);
    return true;
  }
  int depth = value ? 1 : 0;
  for (int i = 0; i < length; ++i) {
    if (!before[i]) continue;
    int d = stacks.depths[base + i] + (before[i] == value ? 0 : 1 + r.hidden);
    if (d > depth) depth = d;
    if (parts[i] && parts[i] != value) freenode(parts[i]);
    parts[i] = nullptr;
  }
  stacks.top -= length;
  int exposed = stacks.states[stacks.top];
  int lhs = yylhs[rule];
  if (exposed == 0 && lhs == 0) {
    // The start symbol: accept at the end of the text.
    state = YYFINAL;
    if (!push(state, value, depth)) {
      freenode(value);
      return false;
    }
    if (lookahead < 0) readlookahead();
    if (lookahead == 0) {
      parseresult = nodecast<P_Module>(value);
      stacks.values[stacks.top] = nullptr;
      accepted = true;
    }
    return true;
  }
  state = gotostate(exposed, lhs);
  if (!push(state, value, depth)) {
    freenode(value);
    return false;
  }
  if (depth > maxtreedepth) parseerror("Expression too deeply nested");
  return true;
}

int Parser::run() {
  if (!stacks.states && !stacks.resize(initialstacksize)) return 1;
  stacks.top = -1;
  if (!push(0, nullptr, 0)) return 1;
  state = 0;
  for (;;) {
    // A state whose only action is one reduction reduces without reading
    // a lookahead: that decides where the cursor stands at an error.
    int rule = yydefred[state];
    if (rule == 0) {
      if (lookahead < 0) readlookahead();
      if (int target = shifts(state, lookahead)) {
        P_Node* value = isvaluetoken(lookahead) ? yylval : nullptr;
        if (!push(target, value, value ? 1 : 0)) return 1;
        if (value) yylval = nullptr;
        lookahead = -1;
        state = target;
        if (errflag > 0) --errflag;
        continue;
      }
      int n = yyrindex[state];
      if (n != 0 && (n += lookahead) >= 0 && n <= YYTABLESIZE && yycheck[n] == lookahead) rule = yytable[n];
    }
    if (rule != 0) {
      if (!reduce(rule)) return 1;
      if (accepted) return 0;
      continue;
    }
    // A syntax error. The states that shift error reduce at once by an
    // action that throws, so parsing never resumes after one.
    if (errflag == 0) yyerror("syntax error");
    if (errflag < 3) {
      errflag = 3;
      for (;;) {
        if (int target = shifts(stacks.states[stacks.top], YYERRCODE)) {
          if (!push(target, nullptr, 0)) return 1;
          state = target;
          break;
        }
        if (stacks.top <= 0) return 1;
        freenode(stacks.values[stacks.top]);
        stacks.values[stacks.top] = nullptr;
        --stacks.top;
      }
    } else {
      if (lookahead == 0) return 1;
      droplookahead();
    }
  }
}

string shortname(const std::type_info& t) {
  string n = mabo::classname(t);
  if (n.beginswith("kelo::")) n.erase(0, 6);
  return n;
}

}  // namespace

void nodemismatch(const std::type_info& want, const P_Node* is) {
  throw mabo::MError(mabo::fmtstr("Want %s,is %s", shortname(want).cstr(), shortname(typeid(*is)).cstr()));
}

string Reduction::name(int i) const { return parts[i - 1] ? parts[i - 1]->getname() : string(); }

void yyerror(const char*) {}

int parserstackcapacity() { return stacks.capacity; }

int yyparse() {
  delete takeparseresult();
  Parser parser;
  try {
    int result = parser.run();
    parser.discard();
    return result;
  } catch (...) {
    parser.discard();
    throw;
  }
}

P_Module* takeparseresult() {
  P_Module* m = parseresult;
  parseresult = nullptr;
  return m;
}

P_Module* parsemodule(const string& text) {
  startcompilation(text);
  skipblanks();
  int result;
  try {
    result = yyparse();
  } catch (...) {
    forgetnames();
    throw;
  }
  forgetnames();
  if (result != 0) compilefailed("File compilation failed");
  PtrTo<P_Module> module(takeparseresult());
  if (module) fillparents(module.get());
  return module.detach();
}

}  // namespace kelo
