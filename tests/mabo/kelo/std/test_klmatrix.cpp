// Matrices as scripts use them: addressing, its two errors, extents, fill,
// search and clone. The cells are freed with the matrix (AddressSanitizer
// reports any leak).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/mabo/kelo/scripttest.h"

namespace {

// Each line one result; a caught error prints its message.
const kelotest::ModuleRunner run{"klmatrix",
                                 "program module Matrices;\n"
                                 "function tryget(m, i, j) { try { return m[i, j]; } catch (e) { return e; } }\n"};

// A 2 by 3 matrix: index 1 is checked against 0..1 and index 2 against 0..2, on reads and writes
// alike, and a count of indices other than 2 is its own error.
TEST(Matrices, AddressingAndErrors) {
  // Each Print.line gives one expected entry, in order; tryget turns a thrown error into its
  // message. An unset cell prints as false, as does a search with no match, while a found cell
  // prints as "(row,column)". After fill(4), search(4) gives (0,0), the first cell.
  EXPECT_EQ(run(R"(var m = new Matrix(2, 3);
Print.line(m[1, 2] = "last");
Print.line(m[1, 2]);
Print.line(m[0, 0]);
Print.line(tryget(m, 2, 0));
Print.line(tryget(m, 0, 3));
Print.line(tryget(m, -1, 0));
Print.line(tryget(m, 1, -1));
try { m[0] = 1; } catch (e) { Print.line(e); }
try { Print.line(m[0, 1, 2]); } catch (e) { Print.line(e); }
try { m[5, 0] = 1; } catch (e) { Print.line(e); }
m[1, 1] = "mid";
Print.line(m.search("last"));
Print.line(m.search("mid"));
Print.line(m.search("none"));
m.fill(4);
Print.line(m.search(7));
Print.line(m.search(4));
Print.line(m[1, 2]);
)"),
            (std::vector<std::string>{"last", "last", "false", "1-th index out of range,valid 0..1, got 2",
                                      "2-th index out of range,valid 0..2, got 3",
                                      "1-th index out of range,valid 0..1, got -1",
                                      "2-th index out of range,valid 0..2, got -1",
                                      "Matrix error:matrix is 2-d, access is 1-d",
                                      "Matrix error:matrix is 2-d, access is 3-d",
                                      "1-th index out of range,valid 0..1, got 5", "(1,2)", "(1,1)", "false", "false",
                                      "(0,0)", "4"}));
}

// Extents: a zero extent leaves an empty range, shown as 0..-1. A negative extent, or one whose
// product is too large, is a bad extent. An extent of 2.6 rounds to 3, so index 2 is valid.
// Matrix() has no indices and one cell, addressed by [] and found as "()".
TEST(Matrices, Extents) {
  EXPECT_EQ(run(R"(var z = new Matrix(0);
try { z[0] = 1; } catch (e) { Print.line(e); }
Print.line(z.search(null));
var w = new Matrix(3, 0, 2);
try { Print.line(w[0, 0, 0]); } catch (e) { Print.line(e); }
var d = new Matrix(2, 2, 2);
d[1, 0, 1] = "x";
Print.line(d.search("x"));
try { new Matrix(-1); } catch (e) { Print.line(e); }
try { new Matrix(8193, 8192); } catch (e) { Print.line(e); }
try { new Matrix(65536, 65536, 65536); } catch (e) { Print.line(e); }
Print.line(new Matrix(2.6)[2] = "rounded");
var one = new Matrix();
Print.line(one[]);
one[] = "only";
Print.line(one[]);
Print.line(one.search("only"));
)"),
            (std::vector<std::string>{"1-th index out of range,valid 0..-1, got 0", "false",
                                      "2-th index out of range,valid 0..-1, got 0", "(1,0,1)",
                                      "Matrix error:bad extent", "Matrix error:bad extent", "Matrix error:bad extent",
                                      "rounded", "false", "only", "()"}));
}

// A clone has its own cells but holds the same objects. Writing c[0, 1] leaves m as it was, yet
// the array pushed through a shows a count of 2 in c. The extents carry over too.
TEST(Matrices, CloneSharesTheCellObjects) {
  EXPECT_EQ(run(R"(var m = new Matrix(1, 2);
var a = new Array();
m[0, 0] = a;
m[0, 1] = "kept";
var c = m.clone();
c[0, 1] = "changed";
a.push(1, 2);
Print.line(m[0, 1]);
Print.line(c[0, 1]);
Print.line(c[0, 0].count);
Print.line(c.search("changed"));
Print.line(m.search("changed"));
Print.line(tryget(c, 0, 2));
)"),
            (std::vector<std::string>{"kept", "changed", "2", "(0,1)", "false", "2-th index out of range,valid 0..1, got 2"}));
}

}  // namespace
