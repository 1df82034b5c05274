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

// ---- Canvas (klcanvas.cpp) ----
KELO_NATIVE("Canvas_line_4_int_int_int_int", Canvas_line)
KELO_NATIVE("Canvas_rectangle_4_int_int_int_int", Canvas_rectangle)
KELO_NATIVE("Canvas_ellipse_4_int_int_int_int", Canvas_ellipse)
KELO_NATIVE("Canvas_fg_1_string", Canvas_fg)
KELO_NATIVE("Canvas_bg_1_string", Canvas_bg)
KELO_NATIVE("Canvas_text_3_int_int_string", Canvas_text)
KELO_NATIVE("Canvas_textwi_1_string", Canvas_textwi)
KELO_NATIVE("Canvas_texthi_1_string", Canvas_texthi)
KELO_NATIVE("Canvas_font_1_Font", Canvas_font)
KELO_NATIVE("Canvas_penwi_1_int", Canvas_penwi)
KELO_NATIVE("Canvas_drawFrame_5_int_int_int_int_string", Canvas_drawFrame)
KELO_NATIVE("Canvas_centerText_6_int_int_int_int_string_Store", Canvas_centerText_store)
KELO_NATIVE("Canvas_centerText_5_int_int_int_int_string", Canvas_centerText)
KELO_NATIVE("Canvas_nextBand_1_int", Canvas_nextBand)
KELO_NATIVE("Canvas_nextBand_2_int_string", Canvas_nextBand_named)
KELO_NATIVE("Canvas_drawRadio_3_int_int_bool", Canvas_drawRadio)
KELO_NATIVE("Canvas_drawCheck_3_int_int_bool", Canvas_drawCheck)
KELO_NATIVE("Canvas_op_get_index_2_int_int", Canvas_op_get_index)
KELO_NATIVE("Canvas_op_set_index_3_int_int_string", Canvas_op_set_index)
KELO_NATIVE("Canvas_drawSelection_4_int_int_int_int", Canvas_drawSelection)
KELO_NATIVE("Canvas_randomLine_4_int_int_int_int", Canvas_randomLine)
KELO_NATIVE("Canvas_floodFill_4_int_int_string_string", Canvas_floodFill)

// ---- Font (klgraphics.cpp) ----
KELO_NATIVE("Font_get_name_0", Font_get_name)
KELO_NATIVE("Font_set_name_1_string", Font_set_name)
KELO_NATIVE("Font_get_size_0", Font_get_size)
KELO_NATIVE("Font_set_size_1_int", Font_set_size)
KELO_NATIVE("Font_get_bold_0", Font_get_bold)
KELO_NATIVE("Font_set_bold_1_bool", Font_set_bold)
KELO_NATIVE("Font_get_underline_0", Font_get_underline)
KELO_NATIVE("Font_set_underline_1_bool", Font_set_underline)
KELO_NATIVE("Font_get_strikeout_0", Font_get_strikeout)
KELO_NATIVE("Font_set_strikeout_1_bool", Font_set_strikeout)
KELO_NATIVE("Font_get_italic_0", Font_get_italic)
KELO_NATIVE("Font_set_italic_1_bool", Font_set_italic)
KELO_NATIVE("Font_edit_0", Font_edit)
KELO_NATIVE("Font_op_new_0", Font_op_new)
KELO_NATIVE("Font_load_1_XMLNode", Font_load)
KELO_NATIVE("Font_save_1_XMLNode", Font_save)
KELO_NATIVE("Font_getHeight_0", Font_getHeight)
KELO_NATIVE("Font_getWidth_1_string", Font_getWidth)

// ---- Picture (klgraphics.cpp) ----
KELO_NATIVE("Picture_load_1_string", Picture_load)
KELO_NATIVE("Picture_save_1_string", Picture_save)
KELO_NATIVE("Picture_get_canvas_0", Picture_get_canvas)
KELO_NATIVE("Picture_draw_3_int_int_Canvas", Picture_draw)
KELO_NATIVE("Picture_stretch_5_int_int_int_int_Canvas", Picture_stretch)
KELO_NATIVE("Picture_stretchRectangle_9_int_int_int_int_int_int_int_int_Canvas", Picture_stretchRectangle)
KELO_NATIVE("Picture_hflip_0", Picture_hflip)
KELO_NATIVE("Picture_vflip_0", Picture_vflip)
KELO_NATIVE("Picture_transp_0", Picture_transp)
KELO_NATIVE("Picture_get_W_0", Picture_get_W)
KELO_NATIVE("Picture_set_W_1_int", Picture_set_W)
KELO_NATIVE("Picture_get_H_0", Picture_get_H)
KELO_NATIVE("Picture_set_H_1_int", Picture_set_H)
KELO_NATIVE("Picture_invert_0", Picture_invert)
KELO_NATIVE("Picture_clone_0", Picture_clone)
KELO_NATIVE("Picture_op_new_0", Picture_op_new)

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

// ---- Console (klconsole.cpp) ----
KELO_NATIVE("Console_print_0", Console_print)
KELO_NATIVE("Console_println_0", Console_println)
KELO_NATIVE("Console_readln_0", Console_readln)
KELO_NATIVE("Console_close_0", Console_close)
KELO_NATIVE("Console_op_new_0", Console_op_new)
KELO_NATIVE("Console_wait_0", Console_wait)
KELO_NATIVE("static_Console_get_std_0", Console_get_std)
KELO_NATIVE("Console_destroy_0", Console_destroy)

// ---- Key (klkeys.cpp) ----
KELO_NATIVE("Key_op_eq_1_string", Key_op_eq)
KELO_NATIVE("Key_op_neq_1_string", Key_op_neq)
KELO_NATIVE("Key_op_new_1_string", Key_op_new)
KELO_NATIVE("Key_get_shift_0", Key_get_shift)
KELO_NATIVE("Key_get_alt_0", Key_get_alt)
KELO_NATIVE("Key_get_ctrl_0", Key_get_ctrl)
KELO_NATIVE("Key_get_lshift_0", Key_get_lshift)
KELO_NATIVE("Key_get_rshift_0", Key_get_rshift)
KELO_NATIVE("Key_get_key_0", Key_get_key)

// ---- ShiftState (klkeys.cpp) ----
KELO_NATIVE("ShiftState_get_shift_0", ShiftState_get_shift)
KELO_NATIVE("ShiftState_get_alt_0", ShiftState_get_alt)
KELO_NATIVE("ShiftState_get_ctrl_0", ShiftState_get_ctrl)
KELO_NATIVE("ShiftState_get_lshift_0", ShiftState_get_lshift)
KELO_NATIVE("ShiftState_get_rshift_0", ShiftState_get_rshift)

// ---- Timer (kltimers.cpp) ----
KELO_NATIVE("Timer_op_new_0", Timer_op_new)
KELO_NATIVE("Timer_get_handler_0", Timer_get_handler)
KELO_NATIVE("Timer_set_handler_1_Object", Timer_set_handler)
KELO_NATIVE("Timer_start_0", Timer_start)
KELO_NATIVE("Timer_stop_0", Timer_stop)
KELO_NATIVE("Timer_get_running_0", Timer_get_running)
KELO_NATIVE("Timer_get_interval_0", Timer_get_interval)
KELO_NATIVE("Timer_set_interval_1_float", Timer_set_interval)
KELO_NATIVE("static_Timer_timer_2_float_", Timer_timer)

// ---- OpenDialog (kldialogs.cpp) ----
KELO_NATIVE("static_OpenDialog_run_1_string", OpenDialog_run)
KELO_NATIVE("OpenDialog_execute_0", OpenDialog_execute)
KELO_NATIVE("OpenDialog_get_file_0", OpenDialog_get_file)
KELO_NATIVE("OpenDialog_set_file_1_string", OpenDialog_set_file)
KELO_NATIVE("OpenDialog_get_initialDir_0", OpenDialog_get_initialDir)
KELO_NATIVE("OpenDialog_set_initialDir_1_string", OpenDialog_set_initialDir)
KELO_NATIVE("OpenDialog_get_files_0", OpenDialog_get_files)
KELO_NATIVE("OpenDialog_get_filter_0", OpenDialog_get_filter)
KELO_NATIVE("OpenDialog_set_filter_1_string", OpenDialog_set_filter)
KELO_NATIVE("OpenDialog_get_multiSelect_0", OpenDialog_get_multiSelect)
KELO_NATIVE("OpenDialog_set_multiSelect_1_bool", OpenDialog_set_multiSelect)
KELO_NATIVE("OpenDialog_op_new_0", OpenDialog_op_new)

// ---- SaveDialog (kldialogs.cpp) ----
KELO_NATIVE("static_SaveDialog_run_1_string", SaveDialog_run)
KELO_NATIVE("SaveDialog_execute_0", SaveDialog_execute)
KELO_NATIVE("SaveDialog_get_initialDir_0", SaveDialog_get_initialDir)
KELO_NATIVE("SaveDialog_set_initialDir_1_string", SaveDialog_set_initialDir)
KELO_NATIVE("SaveDialog_get_file_0", SaveDialog_get_file)
KELO_NATIVE("SaveDialog_set_file_1_string", SaveDialog_set_file)
KELO_NATIVE("SaveDialog_op_new_0", SaveDialog_op_new)
KELO_NATIVE("SaveDialog_get_filter_0", SaveDialog_get_filter)
KELO_NATIVE("SaveDialog_set_filter_1_string", SaveDialog_set_filter)

// ---- ColorDialog (kldialogs.cpp) ----
KELO_NATIVE("static_ColorDialog_run_1_string", ColorDialog_run)

// ---- PaneGrp: not built yet (8 natives) ----

// ---- Pane: not built yet (5 natives) ----

// ---- LogPage: not built yet (14 natives) ----

// ---- MetaCanvas: not built yet (4 natives) ----

// ---- ResizeCanvas: not built yet (2 natives) ----

// ---- SubCanvas: not built yet (2 natives) ----

// ---- TextCanvas: not built yet (8 natives) ----

// ---- PageDistribution: not built yet (3 natives) ----

// ---- LogPages: not built yet (14 natives) ----

// ---- MenuItem (klmenuitems.cpp) ----
KELO_NATIVE("MenuItem_get_text_0", MenuItem_get_text)
KELO_NATIVE("MenuItem_set_text_1_string", MenuItem_set_text)
KELO_NATIVE("MenuItem_get_checked_0", MenuItem_get_checked)
KELO_NATIVE("MenuItem_set_checked_1_bool", MenuItem_set_checked)
KELO_NATIVE("MenuItem_get_shortcut_0", MenuItem_get_shortcut)
KELO_NATIVE("MenuItem_set_shortcut_1_string", MenuItem_set_shortcut)
KELO_NATIVE("MenuItem_load_1_XMLNode", MenuItem_load)
KELO_NATIVE("MenuItem_op_new_0", MenuItem_op_new)

// ---- WaitWindow (klmenuitems.cpp) ----
KELO_NATIVE("WaitWindow_show_0", WaitWindow_show)
KELO_NATIVE("WaitWindow_hide_0", WaitWindow_hide)
KELO_NATIVE("WaitWindow_get_msg_0", WaitWindow_get_msg)
KELO_NATIVE("WaitWindow_set_msg_1_string", WaitWindow_set_msg)
KELO_NATIVE("WaitWindow_op_new_0", WaitWindow_op_new)
KELO_NATIVE("WaitWindow_destroy_0", WaitWindow_destroy)

// ---- MidiOut (klmidiout.cpp) ----
KELO_NATIVE("MidiOut_op_new_0", MidiOut_op_new)
KELO_NATIVE("MidiOut_open_0", MidiOut_open)
KELO_NATIVE("MidiOut_message_3_int_int_int", MidiOut_message)
KELO_NATIVE("MidiOut_close_0", MidiOut_close)
KELO_NATIVE("MidiOut_noteOn_3_int_int_int", MidiOut_noteOn)
KELO_NATIVE("MidiOut_noteOff_3_int_int_int", MidiOut_noteOff)
KELO_NATIVE("MidiOut_setInstrument_2_int_int", MidiOut_setInstrument)
