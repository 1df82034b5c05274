/*
 * Tests the template compiler through the shared CompileTest fixture: literal text and escapes,
 * the instructions each construct compiles to, translation, structures, defines, includes, saving,
 * error positions and the nesting limit. Each render or compile uses a new Program over the
 * fixture's one module m, so globals and subs defined by one render stay visible to later renders
 * in the same test.
 */
#include <gtest/gtest.h>

#include <string>

#include "compilefixture.h"
#include "mabo/com/langman.h"
#include "mabo/com/xerror.h"
#include "templates/sscompile.h"
#include "templates/structstr.h"

using mabo::string;
using namespace ss;
using sstest::describe;

namespace {

// Adds to the shared fixture a view of the compiled code without running it, and a string repeater
// for building deep nestings.
class CompileTest : public sstest::CompileTest {
 protected:
  // The main block's code after compiling text.
  std::string compiled(const std::string& text) {
    // Compiles on the fixture's module but only describes the main block, so nothing in the text
    // runs.
    Program p(&m);
    p.compile(put("main.tpl", text));
    return describe(p.main);
  }
  std::string repeat(const char* s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
  }
};

}  // namespace

// Each case is rendered on its own; the failing text is streamed with the mismatch.
TEST_F(CompileTest, LiteralText) {
  // Read by the '$[ fy ]' case, which must write 1.
  m.setvar("fy", "1");
  struct {
    const char *text, *out;
  } cases[] = {
      {"a_\n   b", "ab"},
      {"a_b", "a_b"},
      {"x_\t\r\n\ty_", "xy_"},
      {"&[jumper]a_\n   b", "a_\n   b"},
      {"&[jumper ~]a~ \n b_ c", "ab_ c"},
      {"\\n\\s\\t\\q\\\\\\_ x", "\n \tq\\_ x"},
      {"end\\", "end"},
      {"\\#[if x]\\$[y]", "#[if x]$[y]"},
      {"&[escape %]%#[if x]%n\\", "#[if x]\n\\"},
      {"&[escape]\\n", "\\n"},
      {"&[escape  % ]%s", " "},
      {"#[foo]", "foo]"},
      {"&[foo]", "foo]"},
      {"&[]x&[ ]", "x ]"},
      {"a&[rewrite]b", "b"},
      {"a&[return]b", "a"},
      {"#[iffy]yes#[endif]", "yes"},
      {"  #[if 1] x #[endif]  ", "   x   "},
      {"$[ 1 + 1 /* two */ ]|$[ fy ]", "2|1"},
      {"%[ x = 'set' ]$[x]", "set"},
      {"100% & @ # $", "100% & @ # $"},
      {"", ""},
  };
  for (auto& c : cases) EXPECT_EQ(render(c.text), c.out) << c.text;
}

TEST_F(CompileTest, OneInstructionPerRunOfLiteralText) {
  // The literal pieces, with the \s escape and the joined line, merge into one IOutStr 'a bc'; a
  // variable reads as IPushStr of '#[ref]' and its name, then IWriteTop; every main block ends
  // with IRetOut.
  EXPECT_EQ(compiled("a\\sb_\n c$[x]d"),
            "IOutStr 'a bc', IPushStr '#[ref]x', IWriteTop 0, IOutStr 'd', IRetOut");
  // $$[v] writes with translate 1; a call pushes its name reference, then each argument, whether
  // comma or space separated, and ICall carries the argument count, here 3.
  EXPECT_EQ(compiled("$$[v]@[f 1, 'a' b]"),
            "IPushStr '#[ref]v', IWriteTop 1, IPushStr '#[ref]f', IPushStr '1', IPushStr 'a', IPushStr '#[ref]b', "
            "ICall 3, IWriteTop 0, IRetOut");
  // IRepeat lists its body before its condition.
  EXPECT_EQ(compiled("#[repeat]x#[until i == 3]"),
            "IRepeat 1 {IOutStr 'x' | IPushStr '#[ref]i', IPushStr '3', IEQ}, IRetOut");
  // An elif compiles as a nested IIf in the next slot, and the else belongs to the innermost one.
  EXPECT_EQ(compiled("#[if a]1#[elif b]2#[else]3#[endif]"),
            "IIf {IPushStr '#[ref]a' | IOutStr '1' | next IIf {IPushStr '#[ref]b' | IOutStr '2' | else IOutStr '3'}}, "
            "IRetOut");
  EXPECT_EQ(compiled("&[save 'f' & n]&[rewrite]"),
            "IPushStr 'f', IPushStr '#[ref]n', IConc, ISave, IRewrite, IRetOut");
}

TEST_F(CompileTest, Translation) {
  // The table is parsed straight into the language manager, and the test ends by parsing an empty
  // one.
  mabo::LanguageManager::init();
  mabo::LanguageManager::instance->parse("title=Nadpis\nsave=Ulozit\n", mabo::sFile());
  // $$[v] translates the $-words inside the value, so '$save now' gives 'Ulozit now', while $[v]
  // writes the value as it stands.
  m.setvar("v", "$save now");
  EXPECT_EQ(render("$$title: $$title-x $$[v] $[v] $$. $$"), "Nadpis: title x Ulozit now $save now . ");
  mabo::LanguageManager::instance->parse("", mabo::sFile());
}

TEST_F(CompileTest, Structures) {
  struct {
    const char *a, *b, *out;
  } chain[] = {{"1", "1", "1"}, {"0", "1", "2"}, {"0", "0", "3"}, {"", "x", "2"}};
  for (auto& c : chain) {
    m.setvar("a", c.a);
    m.setvar("b", c.b);
    EXPECT_EQ(render("#[if a]1#[elif b]2#[else]3#[endif]"), c.out) << c.a << c.b;
  }
  EXPECT_EQ(render("#[if 0]x#[elif 0]y#[endif]."), ".");
  EXPECT_EQ(render("#[for i = 1 to 3]x$[i]#[endfor]"), "x1x2x3");
  // No spaces are needed around = and to, and a name may start with $.
  EXPECT_EQ(render("#[for$i=1to 2]$[$i]#[endfor]"), "12");
  EXPECT_EQ(render("#[for e in 'a b c'.lines(' ')]<$[e]>#[endfor]"), "<a><b><c>");
  EXPECT_EQ(render("%[i = 0]#[repeat]x%[ i++ ]#[until i == 3]"), "xxx");
  EXPECT_EQ(render("%[i = 0]#[while (i < 2)]w%[i++]#[endwhile]"), "ww");
  EXPECT_EQ(render("#[for i = 1 to 2]#[for j = 1 to 2]$[i]$[j] #[endfor]#[endfor]"), "11 12 21 22 ");
  // A return inside structures ends the whole run.
  EXPECT_EQ(render("#[for i = 1 to 5]$[i]#[if i == 2]&[return]#[endif]#[endfor]"), "12");
}

TEST_F(CompileTest, Defines) {
  // Arguments fill the parameters in order: 'Ann' is who, 'Dr.' is title.
  EXPECT_EQ(render("#[define greet who, title]Hello $[title] $[who]#[enddef]@[greet 'Ann' 'Dr.']"), "Hello Dr. Ann");
  // The first define of a name stays; a define registers also where it never runs.
  EXPECT_EQ(render("#[define greet x]other#[enddef]#[if 0]#[define late]L$[p]#[enddef]#[endif]"
                   "@[greet 'A' 'B']|@[late]|$[late(1, 2)]|@[late 'x' 'y']"),
            "Hello B A|L|L|L");
  // A call placed before its define works, as the sub is registered while compiling.
  EXPECT_EQ(render("@[early]#[define early]E#[enddef]"), "E");
  // A bare return ends the sub keeping its output so far, 'a'; a return with a value writes that
  // value instead of the output, 'r'; together 'ar'.
  EXPECT_EQ(render("#[define stop]a&[return]b#[enddef]#[define val]a%[return 'r']b#[enddef]@[stop]@[val]"), "ar");
  // Spaces and commas may mix as separators; the fifth argument has no parameter and is dropped.
  EXPECT_EQ(render("#[define  sp  a   b,c ,d]$[a]$[b]$[c]$[d]#[enddef]@[sp 1 2 3 4 5]"), "1234");

  std::string longname(300, 'n');
  render("#[define " + longname + "]#[enddef]");
  // The 300-character name is found under its first 255 characters; the other 45 become the sub's
  // single parameter.
  SubDef* sub = findsubdef(m.subs, std::string(255, 'n').c_str());
  ASSERT_TRUE(sub);
  ASSERT_EQ(static_cast<Function*>(sub)->parameters.count(), 1);
  EXPECT_EQ(static_cast<Function*>(sub)->parameters.items[0], string(std::string(45, 'n').c_str()));
  EXPECT_EQ(static_cast<Function*>(sub)->body.code.count(), 1);
}

TEST_F(CompileTest, FunctionCallsSetUpToTheSmallerCount) {
  render("#[define pair a b]$[a]/$[b]#[enddef]");
  Strings args;
  args.add(string("1"));
  // One argument for two parameters leaves b empty; three arguments fill both and drop the last.
  EXPECT_EQ(m.callsub(string("pair"), args), "1/");
  args.add(string("2"));
  args.add(string("3"));
  EXPECT_EQ(m.callsub(string("pair"), args), "1/2");
  // The caller's locals are back afterwards.
  EXPECT_EQ(m.scope, &m.getglobals());
}

TEST_F(CompileTest, Includes) {
  put("inc/part.tpl", "P[$[v]]&[include \"deeper.tpl\"]");
  put("inc/deeper.tpl", "D&[escape %]");
  m.setvar("v", "1");
  // Relative to the including file; once per program, however it is written.
  EXPECT_EQ(render("&[include   \"inc/part.tpl\"]-&[include \"INC\\\\PART.TPL\"]-&[include \"inc/./part.tpl\"]%n\\n"),
            "P[1]D--P[1]D\n\\n");

  // A second Program is built by hand to inspect its file name, included list and code.
  Program p(&m);
  string main = put("main.tpl", "&[include \"inc/part.tpl\"]");
  p.compile(main);
  EXPECT_EQ(p.file, main);
  ASSERT_EQ(p.included.count(), 3);
  // Included paths are kept upper-cased, the main file first, then each file in the order met:
  // main, part, deeper.
  EXPECT_EQ(p.included.items[0], main.toupper());
  EXPECT_EQ(p.included.items[2], folder.join("inc\\deeper.tpl").getpath().toupper());
  // Each included file's code sits in its own IInclude block, nested as the includes are.
  EXPECT_EQ(describe(p.main), "IInclude {IOutStr 'P[', IPushStr '#[ref]v', IWriteTop 0, IOutStr ']', "
                              "IInclude {IOutStr 'D'}}, IRetOut");
}

TEST_F(CompileTest, FilesAreReadInBinaryAndEndAtAZeroByte) {
  // The CR before the LF survives, and the 'c' after the zero byte is never read.
  EXPECT_EQ(render(std::string("a\r\nb\0c", 6)), "a\r\nb");
  EXPECT_EQ(render(std::string("\0", 1)), "");
}

TEST_F(CompileTest, SaveWritesUnderOutputdir) {
  m.getglobals().set(string("outputdir"), folder.getpath());
  // The save writes the output so far, 'text', to the file named under outputdir, and that text
  // stays in the rendered output.
  EXPECT_EQ(render("text&[save 'out' & '.txt']more"), "textmore");
  EXPECT_EQ(mabotest::getfile(folder.join("out.txt")), "text");
}

TEST_F(CompileTest, ErrorsCarryLineColumnAndMarkedLine) {
  mabo::CommonParseError e = failure("ab\ncd#[endif]");
  string path = folder.join("main.tpl").getpath();
  EXPECT_EQ(e.format(true), path + ":2(6,3)\nUnexpected end of structure\ncd*****#[endif]\n");
  EXPECT_EQ(e.getmessage(), e.format(true));

  struct {
    const char* text;
    const char* message;
    int pos;
  } cases[] = {
      {"#[endif]", "Unexpected end of structure", 0},
      {"x#[enddefine]", "Unexpected end of structure", 1},
      {"#[for i = 1 to 3]x#[endwhile]", "endfor expected", 20},
      {"#[repeat]x#[endif]", "until expected", 12},
      {"#[if 1]x#[else]y#[elif]", "endif expected", 18},
      {"#[if 1]x", "else,elif or endif expected", 8},
      {"#[if 1]x#[endfor]", "else,elif or endif expected", 10},
      {"#[if 1]x#[else]y", "'endif' expected", 16},
      {"#[repeat]x", "'until' expected", 10},
      {"#[for i 1]", "'in' expected", 8},
      {"#[for i = 1 3]", "'to' expected", 12},
      {"#[for i = 1 to 3]x", "'endfor' expected", 18},
      {"#[while (1)]x", "'endwhile' expected", 13},
      {"#[define f]x", "'enddef' expected", 12},
      {"#[while x]", "( expected", 8},
      {"#[while (x]", ") expected", 10},
      {"#[if 1 x]", "] expected", 7},
      {"#[for i = 1 to 2 x]", "] expected", 17},
      {"&[include part]", "\" expected", 10},
      {"&[include \"p\" x]", "] expected", 14},
      {"&[escape %x]", "] expected", 10},
      {"&[escape", "] expected", 8},
      {"&[save 'x' y]", "] expected", 11},
      {"@[ f]", "Identifier expected", 2},
      {"#[define f\tx]#[enddef]", "Identifier expected", 10},
      {"$[1 2]", "] expected", 4},
      {"$[]", "String, identifier, number or expression in parentheses expected", 2},
      {"line 1\n$[!!a]", "String, identifier, number or expression in parentheses expected", 10},
      {"%[ a = 1", "] expected", 8},
  };
  for (auto& c : cases) {
    mabo::CommonParseError f = failure(c.text);
    EXPECT_EQ(f.message, c.message) << c.text;
    EXPECT_EQ(f.pos, c.pos) << c.text;
    EXPECT_EQ(f.filename, path) << c.text;
  }
  // A while with a bracketed condition and an empty body compiles and runs.
  EXPECT_EQ(render("#[while (x)]#[endwhile]ok"), "ok");
}

TEST_F(CompileTest, ErrorsInIncludedFilesAreLocatedThere) {
  string inc = put("sub/inc.tpl", "one\ntwo\nthree #[endfor]");
  mabo::CommonParseError e = failure("&[include \"sub/inc.tpl\"]");
  string resolved = folder.join("sub\\inc.tpl").getpath();
  // The error carries the included file's resolved path and its own line, not the directive's
  // place in main.tpl.
  EXPECT_EQ(e.format(true), resolved + ":3(15,7)\nUnexpected end of structure\nthree *****#[endfor]\n");

  // A deeper error passes unchanged through the including files.
  put("sub/outer.tpl", "x\n&[include \"inc.tpl\"]");
  EXPECT_EQ(failure("&[include \"sub/outer.tpl\"]").format(true), e.format(true));

  // An unreadable include is an error at the directive, in the including file.
  e = failure("ab\n  &[include \"missing.tpl\"]");
  EXPECT_EQ(e.filename, folder.join("main.tpl").getpath());
  EXPECT_EQ(e.message, string("Cannot open file for read:") + folder.join("missing.tpl").getpath());
  // Line and column are counted from zero here: the directive is on the second line after two
  // spaces.
  EXPECT_EQ(e.line, 1);
  EXPECT_EQ(e.column, 2);
}

TEST_F(CompileTest, AFailedCompileKeepsWhatCameBeforeUnclosed) {
  Program p(&m);
  string sub = put("sub/inc.tpl", "i&[return]");
  string bad = put("bad.tpl", "a&[include \"sub/inc.tpl\"]b#[endif]c");
  EXPECT_THROW(p.compile(bad), mabo::CommonParseError);
  // The code before the error stays: 'a' and the whole include, whose own return gives its
  // IRetOut; 'b' and the closing IRetOut of the main block are missing.
  EXPECT_EQ(describe(p.main), "IOutStr 'a', IInclude {IOutStr 'i', IRetOut}");
  EXPECT_EQ(p.run(), "ai");
  EXPECT_EQ(p.included.count(), 2);
  // An error in an included file leaves the program's file on it.
  Program q(&m);
  put("sub/broken.tpl", "#[endif]");
  EXPECT_THROW(q.compile(put("main.tpl", "&[include \"sub/broken.tpl\"]")), mabo::CommonParseError);
  // The program's file is left naming the included file where compiling stopped.
  EXPECT_EQ(q.file, folder.join("sub\\broken.tpl").getpath());
}

TEST_F(CompileTest, EveryCompiledFileRuns) {
  Program p(&m);
  p.compile(put("a.tpl", "A"));
  p.compile(put("b.tpl", "B$[1+1]"));
  EXPECT_EQ(p.run(), "AB2");
  // The two files' code is appended into one main block closed by a single IRetOut, and running
  // again gives the same output.
  EXPECT_EQ(describe(p.main), "IOutStr 'A', IOutStr 'B', IPushStr '1', IPushStr '1', IAdd, IWriteTop 0, IRetOut");
  EXPECT_EQ(p.run(), "AB2");
  // A return written in a file still ends the run there.
  Program q(&m);
  q.compile(put("a.tpl", "A&[return]x"));
  q.compile(put("b.tpl", "B"));
  EXPECT_EQ(q.run(), "A");
  // After a failed compile the next one closes the program again.
  Program r(&m);
  EXPECT_THROW(r.compile(put("bad.tpl", "X#[endif]")), mabo::CommonParseError);
  r.compile(put("c.tpl", "C"));
  EXPECT_EQ(r.run(), "C");  // the literal run before the error was never appended
}

TEST_F(CompileTest, UnreadableAndEmptyMainFiles) {
  Program p(&m);
  string missing = folder.join("missing.tpl").getpath();
  try {
    // A missing main file raises MError and adds nothing to the included list.
    p.compile(missing);
    ADD_FAILURE() << "no error";
  } catch (mabo::MError& e) {
    EXPECT_EQ(e.getmessage(), string("Cannot open file for read:") + missing);
  }
  EXPECT_EQ(p.included.count(), 0);
  EXPECT_THROW(p.compile(folder.getpath()), mabo::MError);  // a folder is no file
  EXPECT_EQ(render(""), "");
  // An empty file still compiles to the closing IRetOut.
  EXPECT_EQ(compiled(""), "IRetOut");
}

TEST_F(CompileTest, DeepNestingIsAnErrorNotACrash) {
  // 200 levels compile; the construct that opens the 201st fails there.
  EXPECT_EQ(render(repeat("#[if 1]", 200) + "x" + repeat("#[endif]", 200)), "x");
  mabo::CommonParseError e = failure(repeat("#[if 1]", 201) + "x" + repeat("#[endif]", 201));
  EXPECT_EQ(e.message, "Nesting too deep");
  // Each '#[if 1]' is 7 characters, so the 201st starts at offset 1400.
  EXPECT_EQ(e.pos, 200 * 7);

  EXPECT_EQ(render("$[" + repeat("(", 200) + "7" + repeat(")", 200) + "]"), "7");
  e = failure("$[" + repeat("(", 201) + "7" + repeat(")", 201) + "]");
  EXPECT_EQ(e.message, "Nesting too deep");
  // The 201st opening bracket follows the 2 characters of '$[' and 200 brackets.
  EXPECT_EQ(e.pos, 2 + 200);

  struct {
    const char *open, *middle, *close;
  } kinds[] = {
      {"f(", "1", ")"},                   // arguments
      {"a[", "1", "]"},                   // indexes
      {"-", "1", ""},                     // negations ("- 1" is no number)
  };
  for (auto& k : kinds) {
    // 5000 levels of each kind must end in the nesting error rather than exhausting the stack.
    std::string deep = "$[" + repeat(k.open, 5000) + " " + k.middle + repeat(k.close, 5000) + "]";
    EXPECT_EQ(failure(deep).message, "Nesting too deep") << k.open;
  }
  EXPECT_EQ(failure("%[" + repeat("{", 5000) + "]").message, "Nesting too deep");
  EXPECT_EQ(failure("%[" + repeat("if (1) {", 5000) + "]").message, "Nesting too deep");
  EXPECT_EQ(failure(repeat("#[repeat]", 5000)).message, "Nesting too deep");
  EXPECT_EQ(failure(repeat("#[define f]", 5000)).message, "Nesting too deep");

  // A chain of includes counts too.
  for (int i = 0; i < 210; ++i)
    put(("chain" + std::to_string(i) + ".tpl").c_str(), "&[include \"chain" + std::to_string(i + 1) + ".tpl\"]");
  put("chain210.tpl", "end");
  e = failure("&[include \"chain0.tpl\"]");
  EXPECT_EQ(e.message, "Nesting too deep");
  // main's include of chain0 is the first in the chain, so the one in chain199.tpl is the 201st
  // and fails there, as with 201 ifs above.
  EXPECT_EQ(e.filename, folder.join("chain199.tpl").getpath());
}
