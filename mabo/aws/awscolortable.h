// The colour table: a grid of cols by rows colour cells that divide the
// control's area evenly, each drawn as a raised button with its colour
// inside. The colours are a sparse list of (row, column, colour) entries in
// the order they were first set; entries may lie outside the grid, where
// they are kept, saved and loaded but not drawn. A press raises "onselect",
// a MouseEvent whose x is the cell's column and y its row.
#pragma once

#include "mabo/aws/awspaint.h"
#include "mabo/com/arrays.h"
#include "mabo/com/colors.h"

namespace aws {

struct ctColorDef {
  int32_t row;
  int32_t col;
  Color color;
};

class ColorTable : public PaintControl {
 public:
  ColorTable(Component* owner, System* system);

  // The first entry's colour for the cell; NOCOLOR when it has none.
  Color getcolor(int row, int col) const;
  // Changes the first entry of the cell or appends one; repaints.
  void setcolor(int row, int col, Color color);
  // A count below 1 is stored as 1; the cells are sized again.
  void setrows(int n);
  void setcols(int n);
  int getrows() const { return rows; }
  int getcols() const { return cols; }
  // Cell sizes are kept as floats and cut to whole pixels only where a
  // cell is drawn or hit, so the grid spans the control exactly.
  void calccellsize();
  void drawcell(Canvas* canvas, int x, int y, int w, int h, bool pressed, Color color);
  // One "color" child per entry with "row", "col" and "color".
  void savecells(mabo::XMLNode n) const;
  // Replaces the list from every child, whatever its name.
  void loadcells(mabo::XMLNode n);

  // The paint control's own, "onselect", "cols" and "rows" (absent: 1).
  void loadprops(mabo::XMLNode element, Form* form) override;
  // The entries below the data path, when it names an element.
  void loaddata(mabo::XMLNode data) override;
  void savedata(mabo::XMLNode data) override;
  void onmousedown(int x, int y, MouseButton button, ShiftState shift, awsEvent* message) override;
  void onresize(int w, int h) override;
  // "onpaint" first, then the cells column by column.
  void paint(Canvas* canvas, awsEvent* message) override;

  mabo::TCntVec<ctColorDef> colors;
  int cols = 4;
  int rows = 2;
  float cellw = 1.0f;
  float cellh = 1.0f;
  EventValue onselect;
};

}  // namespace aws
