// The script table models and tree nodes that the table tests share: Names
// (three rows by default, a text column and two check columns, one of them
// spelled "Check"), Mute (two rows, one column) and Node (a named node with
// children). A test's script text goes on after them.
#pragma once

#include <string>

namespace mabotest {

inline const std::string TABLE_MODEL_CLASSES = R"(class Names extends TableModel {
  var rows;
  constructor() { rows = 3; }
  function setRows(n) { rows = n; return n; }
  function getRowCount() { return rows; }
  function getCellText(id, line) { return id + line; }
  function getCols(cols) {
    cols.add("name", "Name");
    cols.add("done", "Done", "check");
    cols.add("odd", "Odd", "Check");
    return true;
  }
}
class Mute extends TableModel {
  constructor() {}
  function getRowCount() { return 2; }
  function getCols(cols) { cols.add("a", "A"); return 1; }
}
class Node extends TreeSource {
  var name;
  var kids;
  constructor(n) { name = n; kids = new Array(); }
  function add(k) { kids.push(k); return this; }
  function getCount() { return kids.count; }
  function getText() { return name; }
  function getNodeAt(i) { return kids[i]; }
  function equalTo(other) { return other.getText() == name; }
}
)";

}  // namespace mabotest
