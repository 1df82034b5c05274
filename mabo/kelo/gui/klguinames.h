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

// ---- Table: not built yet (8 natives) ----

// ---- CheckList: not built yet (6 natives) ----

// ---- TableCols: not built yet (2 natives) ----

// ---- the model creators "TableModel.creator" and "TreeSource.creator": not built yet ----

// ---- Tree: not built yet (6 natives) ----

// ---- PaintBox: not built yet (3 natives) ----

// ---- ScrolledPainter: not built yet (4 natives) ----

// ---- PropertyList: not built yet (6 natives) ----

// ---- Pager: not built yet (2 natives) ----

// ---- Settings: not built yet (1 natives) ----

// ---- HTMLView: not built yet (3 natives) ----

// ---- Canvas: not built yet (22 natives) ----

// ---- Font: not built yet (18 natives) ----

// ---- Picture: not built yet (16 natives) ----

// ---- ApplicationClass (klapplication.cpp) ----
KELO_NATIVE("ApplicationClass_run_0", ApplicationClass_run)
KELO_NATIVE("ApplicationClass_exit_0", ApplicationClass_exit)
KELO_NATIVE("ApplicationClass_loadResource_1_string", ApplicationClass_loadResource)
KELO_NATIVE("ApplicationClass_get_options_0", ApplicationClass_get_options)
KELO_NATIVE("ApplicationClass_addSearchPath_1_string", ApplicationClass_addSearchPath)
KELO_NATIVE("ApplicationClass_setOptionFile_1_string", ApplicationClass_setOptionFile)
KELO_NATIVE("ApplicationClass_runXMLDialog_2_XMLNode_XMLNode", ApplicationClass_runXMLDialog)
KELO_NATIVE("ApplicationClass_findResource_1_string", ApplicationClass_findResource)
KELO_NATIVE("ApplicationClass_runSettingsDialog_2_string_XMLNode", ApplicationClass_runSettingsDialog)
KELO_NATIVE("ApplicationClass_get_title_0", ApplicationClass_get_title)
KELO_NATIVE("ApplicationClass_set_title_1_string", ApplicationClass_set_title)
KELO_NATIVE("ApplicationClass_get_systemMenu_0", ApplicationClass_get_systemMenu)
KELO_NATIVE("ApplicationClass_set_systemMenu_1_Object", ApplicationClass_set_systemMenu)
KELO_NATIVE("ApplicationClass_get_handler_0", ApplicationClass_get_handler)
KELO_NATIVE("ApplicationClass_set_handler_1_Object", ApplicationClass_set_handler)
KELO_NATIVE("ApplicationClass_get_onIdle_0", ApplicationClass_get_onIdle)
KELO_NATIVE("ApplicationClass_set_onIdle_1_string", ApplicationClass_set_onIdle)
KELO_NATIVE("ApplicationClass_get_onDesktopMouseDown_0", ApplicationClass_get_onDesktopMouseDown)
KELO_NATIVE("ApplicationClass_set_onDesktopMouseDown_1_string", ApplicationClass_set_onDesktopMouseDown)
KELO_NATIVE("ApplicationClass_get_onDesktopMouseUp_0", ApplicationClass_get_onDesktopMouseUp)
KELO_NATIVE("ApplicationClass_set_onDesktopMouseUp_1_string", ApplicationClass_set_onDesktopMouseUp)
KELO_NATIVE("ApplicationClass_get_onDesktopMouseMove_0", ApplicationClass_get_onDesktopMouseMove)
KELO_NATIVE("ApplicationClass_set_onDesktopMouseMove_1_string", ApplicationClass_set_onDesktopMouseMove)
KELO_NATIVE("ApplicationClass_get_desktopW_0", ApplicationClass_get_desktopW)
KELO_NATIVE("ApplicationClass_get_desktopH_0", ApplicationClass_get_desktopH)
KELO_NATIVE("ApplicationClass_get_shiftState_0", ApplicationClass_get_shiftState)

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
