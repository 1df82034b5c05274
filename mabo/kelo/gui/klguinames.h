// The GUI natives in registration order, one KELO_NATIVE(registered name,
// handler) per native, and the two model creators at their place, one
// KELO_CREATOR(name, class) each: the registrar expands them into its addsub
// and addcreator calls and the binding-prelude generator into the
// declarations scripts reach the natives through. The includer defines both
// macros; there is no include guard.
//
// Each class is one block, in this order: Control, Window, Form, Button,
// RadioGroup, CheckBox, SpeedButton, SpeedGroup, ColorTable, ListBox,
// PackedList, Edit, Memo, Label, WrapLabel, TrackBar, Table, CheckList,
// TableCols, Tree, PaintBox, ScrolledPainter, PropertyList, Pager, Settings,
// HTMLView, Canvas, Font, Picture, ApplicationClass, Printer, Console, Key,
// ShiftState, Timer, OpenDialog, SaveDialog, ColorDialog, PaneGrp, Pane,
// LogPage, MetaCanvas, ResizeCanvas, SubCanvas, TextCanvas,
// PageDistribution, LogPages, MenuItem, WaitWindow, MidiOut.
// The two creators come after TableCols. A block is filled in its place when
// its natives arrive; within a block the order is the overload order.

// ---- Control: not built yet (25 natives) ----

// ---- Window: not built yet (25 natives) ----

// ---- Form: not built yet (8 natives) ----

// ---- Button: not built yet (4 natives) ----

// ---- RadioGroup: not built yet (6 natives) ----

// ---- CheckBox: not built yet (4 natives) ----

// ---- SpeedButton: not built yet (11 natives) ----

// ---- SpeedGroup: not built yet (2 natives) ----

// ---- ColorTable: not built yet (6 natives) ----

// ---- ListBox: not built yet (8 natives) ----

// ---- PackedList: not built yet (4 natives) ----

// ---- Edit: not built yet (4 natives) ----

// ---- Memo: not built yet (4 natives) ----

// ---- Label: not built yet (2 natives) ----

// ---- WrapLabel: not built yet (2 natives) ----

// ---- TrackBar: not built yet (8 natives) ----

// ---- Table ----
KELO_NATIVE("Table_set_model_1_TableModel", Table_set_model_1_TableModel)
KELO_NATIVE("Table_get_selrow_0", Table_get_selrow_0)
KELO_NATIVE("Table_set_selrow_1_int", Table_set_selrow_1_int)
KELO_NATIVE("Table_get_selcol_0", Table_get_selcol_0)
KELO_NATIVE("Table_set_selcol_1_string", Table_set_selcol_1_string)
KELO_NATIVE("Table_repaint_0", Table_repaint_0)
KELO_NATIVE("Table_repaintLine_1_int", Table_repaintLine_1_int)
KELO_NATIVE("Table_update_0", Table_update_0)

// ---- CheckList: not built yet (6 natives) ----

// ---- TableCols ----
KELO_NATIVE("TableCols_add_2_string_string", TableCols_add_2_string_string)
KELO_NATIVE("TableCols_add_3_string_string_string", TableCols_add_3_string_string_string)

// ---- the model creators ----
KELO_CREATOR("TableModel.creator", TableModel_creator)
KELO_CREATOR("TreeSource.creator", TreeSource_creator)

// ---- Tree ----
KELO_NATIVE("Tree_set_source_1_TreeSource", Tree_set_source_1_TreeSource)
KELO_NATIVE("Tree_update_0", Tree_update_0)
KELO_NATIVE("Tree_get_active_0", Tree_get_active_0)
KELO_NATIVE("Tree_set_active_1_MultiIndex", Tree_set_active_1_MultiIndex)
KELO_NATIVE("Tree_expand_1_MultiIndex", Tree_expand_1_MultiIndex)
KELO_NATIVE("Tree_collapse_1_MultiIndex", Tree_collapse_1_MultiIndex)

// ---- PaintBox: not built yet (3 natives) ----

// ---- ScrolledPainter: not built yet (4 natives) ----

// ---- PropertyList: not built yet (6 natives) ----

// ---- Pager: not built yet (2 natives) ----

// ---- Settings: not built yet (1 natives) ----

// ---- HTMLView: not built yet (3 natives) ----

// ---- Canvas: not built yet (22 natives) ----

// ---- Font: not built yet (18 natives) ----

// ---- Picture: not built yet (16 natives) ----

// ---- ApplicationClass: not built yet (26 natives) ----

// ---- Printer: not built yet (17 natives) ----

// ---- Console: not built yet (8 natives) ----

// ---- Key: not built yet (9 natives) ----

// ---- ShiftState: not built yet (5 natives) ----

// ---- Timer: not built yet (9 natives) ----

// ---- OpenDialog: not built yet (12 natives) ----

// ---- SaveDialog: not built yet (9 natives) ----

// ---- ColorDialog: not built yet (1 natives) ----

// ---- PaneGrp: not built yet (8 natives) ----

// ---- Pane: not built yet (5 natives) ----

// ---- LogPage: not built yet (14 natives) ----

// ---- MetaCanvas: not built yet (4 natives) ----

// ---- ResizeCanvas: not built yet (2 natives) ----

// ---- SubCanvas: not built yet (2 natives) ----

// ---- TextCanvas: not built yet (8 natives) ----

// ---- PageDistribution: not built yet (3 natives) ----

// ---- LogPages: not built yet (14 natives) ----

// ---- MenuItem: not built yet (8 natives) ----

// ---- WaitWindow: not built yet (6 natives) ----

// ---- MidiOut: not built yet (7 natives) ----
