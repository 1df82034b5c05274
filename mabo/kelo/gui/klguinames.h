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

// ---- Control (klcontrols.cpp) ----
KELO_NATIVE("Control_get_X_0", Control_get_X)
KELO_NATIVE("Control_set_X_1_int", Control_set_X)
KELO_NATIVE("Control_get_Y_0", Control_get_Y)
KELO_NATIVE("Control_set_Y_1_int", Control_set_Y)
KELO_NATIVE("Control_get_W_0", Control_get_W)
KELO_NATIVE("Control_set_W_1_int", Control_set_W)
KELO_NATIVE("Control_get_H_0", Control_get_H)
KELO_NATIVE("Control_set_H_1_int", Control_set_H)
KELO_NATIVE("Control_destroy_0", Control_destroy)
KELO_NATIVE("Control_show_0", Control_show)
KELO_NATIVE("Control_hide_0", Control_hide)
KELO_NATIVE("Control_get_visible_0", Control_get_visible)
KELO_NATIVE("Control_set_visible_1_bool", Control_set_visible)
KELO_NATIVE("Control_get_enabled_0", Control_get_enabled)
KELO_NATIVE("Control_set_enabled_1_bool", Control_set_enabled)
KELO_NATIVE("Control_get_parent_0", Control_get_parent)
KELO_NATIVE("Control_set_parent_1_Control", Control_set_parent)
KELO_NATIVE("Control_get_font_0", Control_get_font)
KELO_NATIVE("Control_set_font_1_Font", Control_set_font)
KELO_NATIVE("Control_loadProps_2_XMLNode_Form", Control_loadProps)
KELO_NATIVE("Control_saveData_1_XMLNode", Control_saveData)
KELO_NATIVE("Control_loadData_1_XMLNode", Control_loadData)
KELO_NATIVE("Control_clearChilds_0", Control_clearChilds)
KELO_NATIVE("Control_get_tag_0", Control_get_tag)
KELO_NATIVE("Control_set_tag_1_string", Control_set_tag)

// ---- Window (klcontrols.cpp) ----
KELO_NATIVE("static_Window_alert_0", static_Window_alert)
KELO_NATIVE("Window_get_text_0", Window_get_text)
KELO_NATIVE("Window_set_text_1_string", Window_set_text)
KELO_NATIVE("Window_op_new_0", Window_op_new)
KELO_NATIVE("Window_showModal_0", Window_showModal)
KELO_NATIVE("Window_show_0", Window_show)
KELO_NATIVE("Window_denyClose_0", Window_denyClose)
KELO_NATIVE("Window_close_0", Window_close)
KELO_NATIVE("Window_get_style_0", Window_get_style)
KELO_NATIVE("Window_set_style_1_string", Window_set_style)
KELO_NATIVE("Window_get_X_0", Window_get_X)
KELO_NATIVE("Window_set_X_1_int", Window_set_X)
KELO_NATIVE("Window_get_Y_0", Window_get_Y)
KELO_NATIVE("Window_set_Y_1_int", Window_set_Y)
KELO_NATIVE("Window_get_W_0", Window_get_W)
KELO_NATIVE("Window_set_W_1_int", Window_set_W)
KELO_NATIVE("Window_get_H_0", Window_get_H)
KELO_NATIVE("Window_set_H_1_int", Window_set_H)
KELO_NATIVE("static_Window_msgbox_2_string_string", static_Window_msgbox)
KELO_NATIVE("static_Window_msgwin_3_string_string_string", static_Window_msgwin)
KELO_NATIVE("static_Window_inputBox_3_string_string_string", static_Window_inputBox)
KELO_NATIVE("static_Window_get_ppmmx_0", static_Window_get_ppmmx)
KELO_NATIVE("static_Window_get_ppmmy_0", static_Window_get_ppmmy)
KELO_NATIVE("Window_loadData_1_XMLNode", Window_loadData)
KELO_NATIVE("Window_saveData_1_XMLNode", Window_saveData)

// ---- Form (klcontrols.cpp) ----
KELO_NATIVE("Form_loadWindow_1_string", Form_loadWindow)
KELO_NATIVE("Form_op_new_0", Form_op_new)
KELO_NATIVE("Form_op_new_1_Component", Form_op_new_Component)
KELO_NATIVE("Form_get_handler_0", Form_get_handler)
KELO_NATIVE("Form_set_handler_1_Object", Form_set_handler)
KELO_NATIVE("Form_search_1_string", Form_search)
KELO_NATIVE("Form_op_get_prop_1_string", Form_op_get_prop)
KELO_NATIVE("Form_destroy_0", Form_destroy)

// ---- Button (klstdctrls.cpp) ----
KELO_NATIVE("Button_get_text_0", Button_get_text)
KELO_NATIVE("Button_set_text_1_string", Button_set_text)
KELO_NATIVE("Button_get_onclick_0", Button_get_onclick)
KELO_NATIVE("Button_set_onclick_1_string", Button_set_onclick)

// ---- RadioGroup (klstdctrls.cpp) ----
KELO_NATIVE("RadioGroup_get_text_0", RadioGroup_get_text)
KELO_NATIVE("RadioGroup_set_text_1_string", RadioGroup_set_text)
KELO_NATIVE("RadioGroup_get_items_0", RadioGroup_get_items)
KELO_NATIVE("RadioGroup_set_items_1_string", RadioGroup_set_items)
KELO_NATIVE("RadioGroup_get_cur_0", RadioGroup_get_cur)
KELO_NATIVE("RadioGroup_set_cur_1_int", RadioGroup_set_cur)

// ---- CheckBox (klstdctrls.cpp) ----
KELO_NATIVE("CheckBox_get_text_0", CheckBox_get_text)
KELO_NATIVE("CheckBox_set_text_1_string", CheckBox_set_text)
KELO_NATIVE("CheckBox_get_checked_0", CheckBox_get_checked)
KELO_NATIVE("CheckBox_set_checked_1_bool", CheckBox_set_checked)

// ---- SpeedButton (klstdctrls.cpp) ----
KELO_NATIVE("SpeedButton_get_text_0", SpeedButton_get_text)
KELO_NATIVE("SpeedButton_set_text_1_string", SpeedButton_set_text)
KELO_NATIVE("SpeedButton_get_onclick_0", SpeedButton_get_onclick)
KELO_NATIVE("SpeedButton_set_onclick_1_string", SpeedButton_set_onclick)
KELO_NATIVE("SpeedButton_get_image_0", SpeedButton_get_image)
KELO_NATIVE("SpeedButton_set_image_1_Picture", SpeedButton_set_image)
KELO_NATIVE("SpeedButton_get_switched_0", SpeedButton_get_switched)
KELO_NATIVE("SpeedButton_set_switched_1_bool", SpeedButton_set_switched)
KELO_NATIVE("SpeedButton_op_new_1_Form", SpeedButton_op_new)
KELO_NATIVE("SpeedButton_get_color_0", SpeedButton_get_color)
KELO_NATIVE("SpeedButton_set_color_1_string", SpeedButton_set_color)

// ---- SpeedGroup (klstdctrls.cpp) ----
KELO_NATIVE("SpeedGroup_get_cur_0", SpeedGroup_get_cur)
KELO_NATIVE("SpeedGroup_set_cur_1_int", SpeedGroup_set_cur)

// ---- ColorTable (klviews.cpp) ----
KELO_NATIVE("ColorTable_get_rows_0", ColorTable_get_rows)
KELO_NATIVE("ColorTable_set_rows_1_int", ColorTable_set_rows)
KELO_NATIVE("ColorTable_get_cols_0", ColorTable_get_cols)
KELO_NATIVE("ColorTable_set_cols_1_int", ColorTable_set_cols)
KELO_NATIVE("ColorTable_op_get_index_2_int_int", ColorTable_op_get_index)
KELO_NATIVE("ColorTable_op_set_index_3_int_int_string", ColorTable_op_set_index)

// ---- ListBox (klstdctrls.cpp) ----
KELO_NATIVE("ListBox_get_items_0", ListBox_get_items)
KELO_NATIVE("ListBox_set_items_1_string", ListBox_set_items)
KELO_NATIVE("ListBox_get_cur_0", ListBox_get_cur)
KELO_NATIVE("ListBox_set_cur_1_int", ListBox_set_cur)
KELO_NATIVE("ListBox_get_multiSelect_0", ListBox_get_multiSelect)
KELO_NATIVE("ListBox_set_multiSelect_1_bool", ListBox_set_multiSelect)
KELO_NATIVE("ListBox_get_selected_0", ListBox_get_selected)
KELO_NATIVE("ListBox_set_selected_1_string", ListBox_set_selected)

// ---- PackedList (klstdctrls.cpp) ----
KELO_NATIVE("PackedList_get_items_0", PackedList_get_items)
KELO_NATIVE("PackedList_set_items_1_string", PackedList_set_items)
KELO_NATIVE("PackedList_get_cur_0", PackedList_get_cur)
KELO_NATIVE("PackedList_set_cur_1_int", PackedList_set_cur)

// ---- Edit (klstdctrls.cpp) ----
KELO_NATIVE("Edit_get_text_0", Edit_get_text)
KELO_NATIVE("Edit_set_text_1_string", Edit_set_text)
KELO_NATIVE("Edit_get_modified_0", Edit_get_modified)
KELO_NATIVE("Edit_set_modified_1_bool", Edit_set_modified)

// ---- Memo (klstdctrls.cpp) ----
KELO_NATIVE("Memo_get_text_0", Memo_get_text)
KELO_NATIVE("Memo_set_text_1_string", Memo_set_text)
KELO_NATIVE("Memo_get_modified_0", Memo_get_modified)
KELO_NATIVE("Memo_set_modified_1_bool", Memo_set_modified)

// ---- Label (klstdctrls.cpp) ----
KELO_NATIVE("Label_get_text_0", Label_get_text)
KELO_NATIVE("Label_set_text_1_string", Label_set_text)

// ---- WrapLabel (klstdctrls.cpp) ----
KELO_NATIVE("WrapLabel_get_text_0", WrapLabel_get_text)
KELO_NATIVE("WrapLabel_set_text_1_string", WrapLabel_set_text)

// ---- TrackBar (klstdctrls.cpp) ----
KELO_NATIVE("TrackBar_get_min_0", TrackBar_get_min)
KELO_NATIVE("TrackBar_set_min_1_int", TrackBar_set_min)
KELO_NATIVE("TrackBar_get_max_0", TrackBar_get_max)
KELO_NATIVE("TrackBar_set_max_1_int", TrackBar_set_max)
KELO_NATIVE("TrackBar_get_cur_0", TrackBar_get_cur)
KELO_NATIVE("TrackBar_set_cur_1_int", TrackBar_set_cur)
KELO_NATIVE("TrackBar_get_frequency_0", TrackBar_get_frequency)
KELO_NATIVE("TrackBar_set_frequency_1_int", TrackBar_set_frequency)

// ---- Table ----
KELO_NATIVE("Table_set_model_1_TableModel", Table_set_model_1_TableModel)
KELO_NATIVE("Table_get_selrow_0", Table_get_selrow_0)
KELO_NATIVE("Table_set_selrow_1_int", Table_set_selrow_1_int)
KELO_NATIVE("Table_get_selcol_0", Table_get_selcol_0)
KELO_NATIVE("Table_set_selcol_1_string", Table_set_selcol_1_string)
KELO_NATIVE("Table_repaint_0", Table_repaint_0)
KELO_NATIVE("Table_repaintLine_1_int", Table_repaintLine_1_int)
KELO_NATIVE("Table_update_0", Table_update_0)

// ---- CheckList (klviews.cpp) ----
KELO_NATIVE("CheckList_get_cur_0", CheckList_get_cur)
KELO_NATIVE("CheckList_set_cur_1_int", CheckList_set_cur)
KELO_NATIVE("CheckList_get_items_0", CheckList_get_items)
KELO_NATIVE("CheckList_set_items_1_string", CheckList_set_items)
KELO_NATIVE("CheckList_get_checked_0", CheckList_get_checked)
KELO_NATIVE("CheckList_set_checked_1_string", CheckList_set_checked)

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

// ---- PaintBox (klviews.cpp) ----
KELO_NATIVE("PaintBox_get_onpaint_0", PaintBox_get_onpaint)
KELO_NATIVE("PaintBox_set_onpaint_1_String", PaintBox_set_onpaint)
KELO_NATIVE("PaintBox_repaint_0", PaintBox_repaint)

// ---- ScrolledPainter (klviews.cpp) ----
KELO_NATIVE("ScrolledPainter_get_onpaint_0", ScrolledPainter_get_onpaint)
KELO_NATIVE("ScrolledPainter_set_onpaint_1_String", ScrolledPainter_set_onpaint)
KELO_NATIVE("ScrolledPainter_setInSize_2_int_int", ScrolledPainter_setInSize)
KELO_NATIVE("ScrolledPainter_repaint_0", ScrolledPainter_repaint)

// ---- PropertyList (klviews.cpp) ----
KELO_NATIVE("PropertyList_save_1_VarList", PropertyList_save)
KELO_NATIVE("PropertyList_load_1_VarList", PropertyList_load)
KELO_NATIVE("PropertyList_addVar_1_string", PropertyList_addVar)
KELO_NATIVE("PropertyList_eraseVar_0", PropertyList_eraseVar)
KELO_NATIVE("PropertyList_get_modified_0", PropertyList_get_modified)
KELO_NATIVE("PropertyList_set_modified_1_bool", PropertyList_set_modified)

// ---- Pager (klviews.cpp) ----
KELO_NATIVE("Pager_get_cur_0", Pager_get_cur)
KELO_NATIVE("Pager_set_cur_1_int", Pager_set_cur)

// ---- Settings (klviews.cpp) ----
KELO_NATIVE("Settings_createAll_0", Settings_createAll)

// ---- HTMLView (klviews.cpp) ----
KELO_NATIVE("HTMLView_get_text_0", HTMLView_get_text)
KELO_NATIVE("HTMLView_set_text_1_string", HTMLView_set_text)
KELO_NATIVE("HTMLView_searchedPicture_2_string_Picture", HTMLView_searchedPicture)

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
KELO_NATIVE("ApplicationClass_runXMLDialog_3_XMLNode_XMLNode_Object", ApplicationClass_runXMLDialog_Object)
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

// ---- Printer (klprint.cpp) ----
KELO_NATIVE("Printer_op_new_0", Printer_op_new)
KELO_NATIVE("Printer_getInfo_0", Printer_getInfo)
KELO_NATIVE("Printer_loadProperties_1_XMLNode", Printer_loadProperties)
KELO_NATIVE("Printer_saveProperties_1_XMLNode", Printer_saveProperties)
KELO_NATIVE("Printer_get_pghi_0", Printer_get_pghi)
KELO_NATIVE("Printer_get_pgwi_0", Printer_get_pgwi)
KELO_NATIVE("Printer_beginPage_0", Printer_beginPage)
KELO_NATIVE("Printer_endPage_0", Printer_endPage)
KELO_NATIVE("Printer_makeFont_1_Font", Printer_makeFont)
KELO_NATIVE("Printer_setup_0", Printer_setup)
KELO_NATIVE("Printer_detailSetup_0", Printer_detailSetup)
KELO_NATIVE("Printer_beginDoc_1_string", Printer_beginDoc)
KELO_NATIVE("Printer_beginFileDoc_2_string_string", Printer_beginFileDoc)
KELO_NATIVE("Printer_endDoc_0", Printer_endDoc)
KELO_NATIVE("Printer_destroy_0", Printer_destroy)
KELO_NATIVE("Printer_get_ppmmx_0", Printer_get_ppmmx)
KELO_NATIVE("Printer_get_ppmmy_0", Printer_get_ppmmy)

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

// ---- PaneGrp (klprint.cpp) ----
KELO_NATIVE("PaneGrp_op_new_0", PaneGrp_op_new)
KELO_NATIVE("PaneGrp_get_canvas_0", PaneGrp_get_canvas)
KELO_NATIVE("PaneGrp_beginDoc_1_Canvas", PaneGrp_beginDoc)
KELO_NATIVE("PaneGrp_endDoc_0", PaneGrp_endDoc)
KELO_NATIVE("PaneGrp_get_count_0", PaneGrp_get_count)
KELO_NATIVE("PaneGrp_op_get_index_1_int", PaneGrp_op_get_index)
KELO_NATIVE("PaneGrp_sheetCount_1_int", PaneGrp_sheetCount)
KELO_NATIVE("PaneGrp_replaceText_2_string_string", PaneGrp_replaceText)

// ---- Pane (klprint.cpp) ----
KELO_NATIVE("Pane_get_isFirst_0", Pane_get_isFirst)
KELO_NATIVE("Pane_get_isLast_0", Pane_get_isLast)
KELO_NATIVE("Pane_get_hi_0", Pane_get_hi)
KELO_NATIVE("Pane_get_parent_0", Pane_get_parent)
KELO_NATIVE("Pane_get_canvas_0", Pane_get_canvas)

// ---- LogPage (klprint.cpp) ----
KELO_NATIVE("LogPage_addPane_1_Pane", LogPage_addPane)
KELO_NATIVE("LogPage_canAddPane_1_Pane", LogPage_canAddPane)
KELO_NATIVE("LogPage_get_hi_0", LogPage_get_hi)
KELO_NATIVE("LogPage_get_isBlocked_0", LogPage_get_isBlocked)
KELO_NATIVE("LogPage_get_isFreeBegin_0", LogPage_get_isFreeBegin)
KELO_NATIVE("LogPage_get_isFreeEnd_0", LogPage_get_isFreeEnd)
KELO_NATIVE("LogPage_get_isLeft_0", LogPage_get_isLeft)
KELO_NATIVE("LogPage_addPaneGrp_1_PaneGrp", LogPage_addPaneGrp)
KELO_NATIVE("LogPage_getExtraPageCount_1_PaneGrp", LogPage_getExtraPageCount)
KELO_NATIVE("LogPage_get_count_0", LogPage_get_count)
KELO_NATIVE("LogPage_op_get_index_1_int", LogPage_op_get_index)
KELO_NATIVE("LogPage_erasePane_2_int_int", LogPage_erasePane)
KELO_NATIVE("LogPage_insertPane_2_int_Pane", LogPage_insertPane)
KELO_NATIVE("LogPage_draw_1_Canvas", LogPage_draw)

// ---- MetaCanvas (klrecorders.cpp) ----
KELO_NATIVE("MetaCanvas_draw_1_Canvas", MetaCanvas_draw)
KELO_NATIVE("MetaCanvas_replaceText_2_string_string", MetaCanvas_replaceText)
KELO_NATIVE("MetaCanvas_get_canvas_0", MetaCanvas_get_canvas)
KELO_NATIVE("MetaCanvas_op_new_0", MetaCanvas_op_new)

// ---- ResizeCanvas (klrecorders.cpp) ----
KELO_NATIVE("ResizeCanvas_op_new_3_Canvas_float_float", ResizeCanvas_op_new)
KELO_NATIVE("ResizeCanvas_get_canvas_0", ResizeCanvas_get_canvas)

// ---- SubCanvas (klrecorders.cpp) ----
KELO_NATIVE("SubCanvas_op_new_3_Canvas_int_int", SubCanvas_op_new)
KELO_NATIVE("SubCanvas_get_canvas_0", SubCanvas_get_canvas)

// ---- TextCanvas (klrecorders.cpp) ----
KELO_NATIVE("TextCanvas_op_new_2_Canvas_int", TextCanvas_op_new_2)
KELO_NATIVE("TextCanvas_op_new_3_Canvas_int_int", TextCanvas_op_new_3)
KELO_NATIVE("TextCanvas_text_1_string", TextCanvas_text)
KELO_NATIVE("TextCanvas_font_1_Font", TextCanvas_font)
KELO_NATIVE("TextCanvas_wrap_0", TextCanvas_wrap)
KELO_NATIVE("TextCanvas_flush_0", TextCanvas_flush)
KELO_NATIVE("TextCanvas_textElemX_3_int_int_string", TextCanvas_textElemX)
KELO_NATIVE("TextCanvas_textElem_2_int_string", TextCanvas_textElem)

// ---- PageDistribution (klprint.cpp) ----
KELO_NATIVE("PageDistribution_get_sheetCount_0", PageDistribution_get_sheetCount)
KELO_NATIVE("PageDistribution_get_freePageCount_0", PageDistribution_get_freePageCount)
KELO_NATIVE("PageDistribution_draw_2_int_Canvas", PageDistribution_draw)

// ---- LogPages (klprint.cpp) ----
KELO_NATIVE("LogPages_op_new_0", LogPages_op_new)
KELO_NATIVE("LogPages_add_1_PaneGrp", LogPages_add)
KELO_NATIVE("LogPages_print_1_Printer", LogPages_print)
KELO_NATIVE("LogPages_loadPropsFrom_1_Printer", LogPages_loadPropsFrom)
KELO_NATIVE("LogPages_setPageSize_2_int_int", LogPages_setPageSize)
KELO_NATIVE("LogPages_complete_2_Array_Array", LogPages_complete)
KELO_NATIVE("LogPages_completeLines_2_Array_Array", LogPages_completeLines)
KELO_NATIVE("LogPages_get_pageHi_0", LogPages_get_pageHi)
KELO_NATIVE("LogPages_get_pageWi_0", LogPages_get_pageWi)
KELO_NATIVE("LogPages_op_get_index_1_int", LogPages_op_get_index)
KELO_NATIVE("LogPages_addPage_0", LogPages_addPage)
KELO_NATIVE("LogPages_get_count_0", LogPages_get_count)
KELO_NATIVE("LogPages_get_last_0", LogPages_get_last)
KELO_NATIVE("LogPages_searchPane_1_Pane", LogPages_searchPane)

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
