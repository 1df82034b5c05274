// The table view: a header band of columns over a scrolled area of rows and
// cells, showing what a TableModel answers (row count, cell texts by column
// id, the column list). The user selects cells with the mouse and the keys,
// drags header borders to resize columns and header cells to reorder them;
// check columns draw their cells as check boxes, whose value the handler of
// "oncellcheck" changes. The table keeps its own item per column (width,
// place, visibility), matched to the model's list by id on every update and
// saved into and restored from the data XML as "col" elements.
//
// The header is the table's own painting; the rows belong to its child, a
// TableContent, whose horizontal scrolling the header follows. Positions in
// the content are in its virtual coordinates; header positions are taken
// less the scroll offset and the band left of the cells, so that the zones
// the mouse tests are the cells that were drawn.
#pragma once

#include "mabo/aws/awsmodel.h"
#include "mabo/aws/awspaint.h"
#include "mabo/com/arrays.h"
#include "mabo/com/colors.h"
#include "mabo/com/xml.h"

namespace aws {

// Ids and titles live in 32-character fields; longer texts are cut to 31.
enum { TABLETEXTSIZE = 32 };

// What a model lists for one column.
struct TableCol {
  TableCol() = default;
  TableCol(const char* title, const char* id, int check);

  char title[TABLETEXTSIZE] = {};
  char id[TABLETEXTSIZE] = {};
  int check = 0;  // 1: cells are check boxes
};

// The table's item for one column, in display order.
struct TableColItem {
  TableColItem() = default;
  TableColItem(const TableCol& col, int width);
  int right() const { return left + width; }

  char title[TABLETEXTSIZE] = {};
  char id[TABLETEXTSIZE] = {};
  int left = 0;  // in the cell area; kept from the last placement when hidden
  int width = 0;
  int check = 0;
  bool visible = true;
};

// Index of the first column of list with that id (exact), -1 when none.
int findtablecol(const mabo::TCntVec<TableCol>& list, const char* id);

// The data a table shows. Errors its operations raise leave through the
// table operation that asked, except in a paint (see Table).
class TableModel : public AbstractModel {
 public:
  virtual int getrowcount() = 0;
  virtual mabo::string getcelltext(const char* id, int row) = 0;
  virtual void getcols(mabo::TCntVec<TableCol>& list) = 0;
};

// "oncolclick": a header cell was clicked.
struct ColClickEvent : BaseEvent {
  ColClickEvent();
  char id[TABLETEXTSIZE] = {};
};

// "oncellclick" and "oncellcheck": a cell was chosen, or its check toggled.
struct CellClickEvent : BaseEvent {
  CellClickEvent();
  char id[TABLETEXTSIZE] = {};
  int32_t line = 0;
  ShiftState shift;
};

// "ongetlinecolor": handlers may set color, NOCOLOR when they leave it.
struct GetLineColorEvent : BaseEvent {
  GetLineColorEvent();
  int32_t line = 0;
  Color color = NOCOLOR;
};

extern rtti::Class colclickeventclass;
extern rtti::Class cellclickeventclass;
extern rtti::Class getlinecoloreventclass;

// Registers the three record classes once; every system object runs it
// through System::addrecordsetup. exittableevents frees their field lists,
// after which inittableevents registers them again.
void inittableevents();
void exittableevents();

class Table;

class TableContent : public ScrolledPainter {
 public:
  TableContent(Component* owner, System* system, Table* table);

  // The rows; raises no "onpaint". Stops when the model or a handler
  // updated the table meanwhile.
  void paint(Canvas* canvas, awsEvent* message) override;
  // Left presses select; the table takes the focus.
  void onmousedown(int x, int y, MouseButton button, ShiftState shift, awsEvent* message) override;

  // Stores both counts and sets the scrollable extent.
  void setdims(int rows, int cols);
  // Of the visible column v.
  int colleft(int v) const;
  int colwidth(int v) const;
  bool hascol(int v) const;
  Rect cellrect(int v, int row) const;
  // Column and row under (x, y), -1 each when none; a border point belongs
  // to the column on its right.
  void cellat(int x, int y, int& col, int& row) const;
  void repaintline(int row);

  int cellinsetx = 1;
  int cellinsety = 1;
  int rowheight = 20;
  int textinset = 3;
  Table* table;
  int rowcount = 0;
  int viscount = 0;

 private:
  // False when the table was updated while the rows were asked for.
  bool paintrows(Canvas& canvas, const Rect& clip);
  void paintgrid(Canvas& canvas, const Rect& clip);
};

class Table : public PaintControl, public AbstractImplementation, public EventHandler {
 public:
  Table(Component* owner, System* system);
  ~Table() override;

  // "oncolclick", "oncellclick", "ongetlinecolor" and "oncellcheck".
  void loadprops(mabo::XMLNode element, Form* form) override;
  // The column state at the data path; a path that names no element
  // neither saves nor loads.
  void loaddata(mabo::XMLNode data) override;
  void savedata(mabo::XMLNode data) override;
  // Places the content; raises no "onresize".
  void onresize(int w, int h) override;
  // The header band; raises no "onpaint".
  void paint(Canvas* canvas, awsEvent* message) override;
  void onmousedown(int x, int y, MouseButton button, ShiftState shift, awsEvent* message) override;
  void onmouseup(int x, int y, MouseButton button, ShiftState shift, awsEvent* message) override;
  void onmousemove(int x, int y, ShiftState shift, awsEvent* message) override;
  // Scrolls the rows; raises no "onmousewheel".
  void onmousewheel(int x, int y, int delta, ShiftState shift, awsEvent* message) override;
  void onkeydown(awsKey key, awsEvent* message) override;
  // The model-view hook, also run by setmodel and by a model's destruction:
  // columns and rows read again, the header and the cells repainted, and a
  // failed paint forgotten.
  void update() override;

  // Matches the items to the model's columns and reads the row count; no
  // repaint. Without a model: no rows, the items kept.
  virtual void layoutcolumns();
  // The header follows the content's "onhscroll".
  void namedevent(BaseEvent* e) override;

  TableModel* tablemodel() const { return dynamic_cast<TableModel*>(model); }
  void placecolumns();
  int findcolumn(const char* id) const;
  void applycolumnstate(const mabo::XMLPath& path);
  mabo::XMLPath rootpath() const { return mabo::XMLPath(root); }

  void repaint();
  void repaintline(int row);
  void repaintheader();
  void setselection(int col, int row);
  void setselrow(int row);
  // Selects the visible column of that id in the current row and shows it;
  // an unknown or hidden id changes nothing.
  void setselcol(const char* id);
  mabo::string getselcolid() const;
  Color getlinecolor(int row);
  void firecolclick(const char* id);
  void firecellclick(const char* id, int row, ShiftState shift);
  void firecellcheck(const char* id, int row, ShiftState shift);

  mabo::TCntVec<TableColItem> items;
  TableContent* content;
  int selcol = 0;  // into order
  int selrow = 0;
  Color bgcolor = makergb(255, 255, 255);
  Color selcolor = makergb(0, 255, 255);
  int headerheight = 20;
  int leftband = 0;
  int hmargin = 2;
  int vmargin = 2;
  int mincolwidth = 20;
  // A saved width beyond this is damage, not a choice: no screen or page
  // is that wide, and the widths are summed into the cells' extent.
  static constexpr int MAXCOLWIDTH = 32767;
  int resizecol = -1;  // into order, while a border is dragged
  int movecol = -1;    // into order, while a header cell is dragged
  int pressx = 0;
  int pressy = 0;
  bool clickpending = false;
  int clickdistance = 3;
  mabo::XMLNode columnstate;
  int viscount = 0;
  int totalwidth = 0;
  int grab = 2;
  mabo::TCntVec<int> order;  // indexes into items of the visible columns
  EventValue oncolclick;
  EventValue oncellclick;
  EventValue ongetlinecolor;
  EventValue oncellcheck;
  // A paint whose model failed was reported; no rows are painted until the
  // model is set or updated again.
  bool paintfailed = false;
  // Counts the updates (a new model among them), so a paint or a layout
  // that called out to the model or a handler can tell that the table
  // changed meanwhile: what it still holds may be gone, and the update has
  // asked for a paint of its own.
  unsigned updates = 0;

 private:
  // x of a header position in the cell area's coordinates.
  int headerx(int x);
  TableColItem& visitem(int v) { return items[order[v]]; }
  void firecell(const char* name, EventValue& handler, const char* id, int row, ShiftState shift);
};

}  // namespace aws
