// The GUI registrar and its prelude: the registry's names in their order
// (every block built), the model creators, and the GUI prelude
// read back from a loaded runtime: the wrappers' sections with their
// includes, the class globals, every native bound where its name places
// it, and the Application object filling the interface made for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mabo/kelo/gui/klcomponent.h"
#include "mabo/kelo/gui/klgui.h"
#include "tests/mabo/kelo/gui/guitest.h"
#include "tests/mabo/kelo/registrytest.h"

using namespace kelo;
using registrytest::Block;

namespace {

// Every GUI native, by class, in registration order; the two model
// creators ("TableModel.creator", "TreeSource.creator") come between the
// TableCols and the Tree blocks.
const std::vector<Block>& blocks() {
  // Built once, on the first call, and shared by every later call, so the two calls in
  // NativesInOrder read the same table. Each entry holds a class name, a flag that is true in
  // every entry, and that class's native names in the order they are expected to be registered.
  // The names put the argument count after the member name and then one type per argument, as in
  // "Canvas_line_4_int_int_int_int"; some names begin with "static_".
  static const std::vector<Block> all = {
    {"Control", true,
     {
      "Control_get_X_0", "Control_set_X_1_int", "Control_get_Y_0", "Control_set_Y_1_int", "Control_get_W_0",
      "Control_set_W_1_int", "Control_get_H_0", "Control_set_H_1_int", "Control_destroy_0", "Control_show_0",
      "Control_hide_0", "Control_get_visible_0", "Control_set_visible_1_bool", "Control_get_enabled_0",
      "Control_set_enabled_1_bool", "Control_get_parent_0", "Control_set_parent_1_Control", "Control_get_font_0",
      "Control_set_font_1_Font", "Control_loadProps_2_XMLNode_Form", "Control_saveData_1_XMLNode",
      "Control_loadData_1_XMLNode", "Control_clearChilds_0", "Control_get_tag_0", "Control_set_tag_1_string"
     }},
    {"Window", true,
     {
      "static_Window_alert_0", "Window_get_text_0", "Window_set_text_1_string", "Window_op_new_0",
      "Window_showModal_0", "Window_show_0", "Window_denyClose_0", "Window_close_0", "Window_get_style_0",
      "Window_set_style_1_string", "Window_get_X_0", "Window_set_X_1_int", "Window_get_Y_0", "Window_set_Y_1_int",
      "Window_get_W_0", "Window_set_W_1_int", "Window_get_H_0", "Window_set_H_1_int",
      "static_Window_msgbox_2_string_string", "static_Window_msgwin_3_string_string_string",
      "static_Window_inputBox_3_string_string_string", "static_Window_get_ppmmx_0", "static_Window_get_ppmmy_0",
      "Window_loadData_1_XMLNode", "Window_saveData_1_XMLNode"
     }},
    {"Form", true,
     {
      "Form_loadWindow_1_string", "Form_op_new_0", "Form_op_new_1_Component", "Form_get_handler_0",
      "Form_set_handler_1_Object", "Form_search_1_string", "Form_op_get_prop_1_string", "Form_destroy_0"
     }},
    {"Button", true,
     {
      "Button_get_text_0", "Button_set_text_1_string", "Button_get_onclick_0", "Button_set_onclick_1_string"
     }},
    {"RadioGroup", true,
     {
      "RadioGroup_get_text_0", "RadioGroup_set_text_1_string", "RadioGroup_get_items_0",
      "RadioGroup_set_items_1_string", "RadioGroup_get_cur_0", "RadioGroup_set_cur_1_int"
     }},
    {"CheckBox", true,
     {
      "CheckBox_get_text_0", "CheckBox_set_text_1_string", "CheckBox_get_checked_0", "CheckBox_set_checked_1_bool"
     }},
    {"SpeedButton", true,
     {
      "SpeedButton_get_text_0", "SpeedButton_set_text_1_string", "SpeedButton_get_onclick_0",
      "SpeedButton_set_onclick_1_string", "SpeedButton_get_image_0", "SpeedButton_set_image_1_Picture",
      "SpeedButton_get_switched_0", "SpeedButton_set_switched_1_bool", "SpeedButton_op_new_1_Form",
      "SpeedButton_get_color_0", "SpeedButton_set_color_1_string"
     }},
    {"SpeedGroup", true,
     {
      "SpeedGroup_get_cur_0", "SpeedGroup_set_cur_1_int"
     }},
    {"ColorTable", true,
     {
      "ColorTable_get_rows_0", "ColorTable_set_rows_1_int", "ColorTable_get_cols_0", "ColorTable_set_cols_1_int",
      "ColorTable_op_get_index_2_int_int", "ColorTable_op_set_index_3_int_int_string"
     }},
    {"ListBox", true,
     {
      "ListBox_get_items_0", "ListBox_set_items_1_string", "ListBox_get_cur_0", "ListBox_set_cur_1_int",
      "ListBox_get_multiSelect_0", "ListBox_set_multiSelect_1_bool", "ListBox_get_selected_0",
      "ListBox_set_selected_1_string"
     }},
    {"PackedList", true,
     {
      "PackedList_get_items_0", "PackedList_set_items_1_string", "PackedList_get_cur_0", "PackedList_set_cur_1_int"
     }},
    {"Edit", true,
     {
      "Edit_get_text_0", "Edit_set_text_1_string", "Edit_get_modified_0", "Edit_set_modified_1_bool"
     }},
    {"Memo", true,
     {
      "Memo_get_text_0", "Memo_set_text_1_string", "Memo_get_modified_0", "Memo_set_modified_1_bool"
     }},
    {"Label", true,
     {
      "Label_get_text_0", "Label_set_text_1_string"
     }},
    {"WrapLabel", true,
     {
      "WrapLabel_get_text_0", "WrapLabel_set_text_1_string"
     }},
    {"TrackBar", true,
     {
      "TrackBar_get_min_0", "TrackBar_set_min_1_int", "TrackBar_get_max_0", "TrackBar_set_max_1_int",
      "TrackBar_get_cur_0", "TrackBar_set_cur_1_int", "TrackBar_get_frequency_0", "TrackBar_set_frequency_1_int"
     }},
    {"Table", true,
     {
      "Table_set_model_1_TableModel", "Table_get_selrow_0", "Table_set_selrow_1_int", "Table_get_selcol_0",
      "Table_set_selcol_1_string", "Table_repaint_0", "Table_repaintLine_1_int", "Table_update_0"
     }},
    {"CheckList", true,
     {
      "CheckList_get_cur_0", "CheckList_set_cur_1_int", "CheckList_get_items_0", "CheckList_set_items_1_string",
      "CheckList_get_checked_0", "CheckList_set_checked_1_string"
     }},
    {"TableCols", true,
     {
      "TableCols_add_2_string_string", "TableCols_add_3_string_string_string"
     }},
    {"Tree", true,
     {
      "Tree_set_source_1_TreeSource", "Tree_update_0", "Tree_get_active_0", "Tree_set_active_1_MultiIndex",
      "Tree_expand_1_MultiIndex", "Tree_collapse_1_MultiIndex"
     }},
    {"PaintBox", true,
     {
      "PaintBox_get_onpaint_0", "PaintBox_set_onpaint_1_String", "PaintBox_repaint_0"
     }},
    {"ScrolledPainter", true,
     {
      "ScrolledPainter_get_onpaint_0", "ScrolledPainter_set_onpaint_1_String",
      "ScrolledPainter_setInSize_2_int_int", "ScrolledPainter_repaint_0"
     }},
    {"PropertyList", true,
     {
      "PropertyList_save_1_VarList", "PropertyList_load_1_VarList", "PropertyList_addVar_1_string",
      "PropertyList_eraseVar_0", "PropertyList_get_modified_0", "PropertyList_set_modified_1_bool"
     }},
    {"Pager", true,
     {
      "Pager_get_cur_0", "Pager_set_cur_1_int"
     }},
    {"Settings", true,
     {
      "Settings_createAll_0"
     }},
    {"HTMLView", true,
     {
      "HTMLView_get_text_0", "HTMLView_set_text_1_string", "HTMLView_searchedPicture_2_string_Picture"
     }},
    {"Canvas", true,
     {
      "Canvas_line_4_int_int_int_int", "Canvas_rectangle_4_int_int_int_int", "Canvas_ellipse_4_int_int_int_int",
      "Canvas_fg_1_string", "Canvas_bg_1_string", "Canvas_text_3_int_int_string", "Canvas_textwi_1_string",
      "Canvas_texthi_1_string", "Canvas_font_1_Font", "Canvas_penwi_1_int",
      "Canvas_drawFrame_5_int_int_int_int_string", "Canvas_centerText_6_int_int_int_int_string_Store",
      "Canvas_centerText_5_int_int_int_int_string", "Canvas_nextBand_1_int", "Canvas_nextBand_2_int_string",
      "Canvas_drawRadio_3_int_int_bool", "Canvas_drawCheck_3_int_int_bool", "Canvas_op_get_index_2_int_int",
      "Canvas_op_set_index_3_int_int_string", "Canvas_drawSelection_4_int_int_int_int",
      "Canvas_randomLine_4_int_int_int_int", "Canvas_floodFill_4_int_int_string_string"
     }},
    {"Font", true,
     {
      "Font_get_name_0", "Font_set_name_1_string", "Font_get_size_0", "Font_set_size_1_int", "Font_get_bold_0",
      "Font_set_bold_1_bool", "Font_get_underline_0", "Font_set_underline_1_bool", "Font_get_strikeout_0",
      "Font_set_strikeout_1_bool", "Font_get_italic_0", "Font_set_italic_1_bool", "Font_edit_0", "Font_op_new_0",
      "Font_load_1_XMLNode", "Font_save_1_XMLNode", "Font_getHeight_0", "Font_getWidth_1_string"
     }},
    {"Picture", true,
     {
      "Picture_load_1_string", "Picture_save_1_string", "Picture_get_canvas_0", "Picture_draw_3_int_int_Canvas",
      "Picture_stretch_5_int_int_int_int_Canvas",
      "Picture_stretchRectangle_9_int_int_int_int_int_int_int_int_Canvas", "Picture_hflip_0", "Picture_vflip_0",
      "Picture_transp_0", "Picture_get_W_0", "Picture_set_W_1_int", "Picture_get_H_0", "Picture_set_H_1_int",
      "Picture_invert_0", "Picture_clone_0", "Picture_op_new_0"
     }},
    {"ApplicationClass", true,
     {
      "ApplicationClass_run_0", "ApplicationClass_exit_0", "ApplicationClass_loadResource_1_string",
      "ApplicationClass_get_options_0", "ApplicationClass_addSearchPath_1_string",
      "ApplicationClass_setOptionFile_1_string", "ApplicationClass_runXMLDialog_2_XMLNode_XMLNode",
      "ApplicationClass_runXMLDialog_3_XMLNode_XMLNode_Object", "ApplicationClass_findResource_1_string", "ApplicationClass_runSettingsDialog_2_string_XMLNode",
      "ApplicationClass_get_title_0", "ApplicationClass_set_title_1_string", "ApplicationClass_get_systemMenu_0",
      "ApplicationClass_set_systemMenu_1_Object", "ApplicationClass_get_handler_0",
      "ApplicationClass_set_handler_1_Object", "ApplicationClass_get_onIdle_0",
      "ApplicationClass_set_onIdle_1_string", "ApplicationClass_get_onDesktopMouseDown_0",
      "ApplicationClass_set_onDesktopMouseDown_1_string", "ApplicationClass_get_onDesktopMouseUp_0",
      "ApplicationClass_set_onDesktopMouseUp_1_string", "ApplicationClass_get_onDesktopMouseMove_0",
      "ApplicationClass_set_onDesktopMouseMove_1_string", "ApplicationClass_get_desktopW_0",
      "ApplicationClass_get_desktopH_0", "ApplicationClass_get_shiftState_0"
     }},
    {"Printer", true,
     {
      "Printer_op_new_0", "Printer_getInfo_0", "Printer_loadProperties_1_XMLNode",
      "Printer_saveProperties_1_XMLNode", "Printer_get_pghi_0", "Printer_get_pgwi_0", "Printer_beginPage_0",
      "Printer_endPage_0", "Printer_makeFont_1_Font", "Printer_setup_0", "Printer_detailSetup_0",
      "Printer_beginDoc_1_string", "Printer_beginFileDoc_2_string_string", "Printer_endDoc_0", "Printer_destroy_0",
      "Printer_get_ppmmx_0", "Printer_get_ppmmy_0"
     }},
    {"Console", true,
     {
      "Console_print_0", "Console_println_0", "Console_readln_0", "Console_close_0", "Console_op_new_0",
      "Console_wait_0", "static_Console_get_std_0", "Console_destroy_0"
     }},
    {"Key", true,
     {
      "Key_op_eq_1_string", "Key_op_neq_1_string", "Key_op_new_1_string", "Key_get_shift_0", "Key_get_alt_0",
      "Key_get_ctrl_0", "Key_get_lshift_0", "Key_get_rshift_0", "Key_get_key_0"
     }},
    {"ShiftState", true,
     {
      "ShiftState_get_shift_0", "ShiftState_get_alt_0", "ShiftState_get_ctrl_0", "ShiftState_get_lshift_0",
      "ShiftState_get_rshift_0"
     }},
    {"Timer", true,
     {
      "Timer_op_new_0", "Timer_get_handler_0", "Timer_set_handler_1_Object", "Timer_start_0", "Timer_stop_0",
      "Timer_get_running_0", "Timer_get_interval_0", "Timer_set_interval_1_float", "static_Timer_timer_2_float_"
     }},
    {"OpenDialog", true,
     {
      "static_OpenDialog_run_1_string", "OpenDialog_execute_0", "OpenDialog_get_file_0",
      "OpenDialog_set_file_1_string", "OpenDialog_get_initialDir_0", "OpenDialog_set_initialDir_1_string",
      "OpenDialog_get_files_0", "OpenDialog_get_filter_0", "OpenDialog_set_filter_1_string",
      "OpenDialog_get_multiSelect_0", "OpenDialog_set_multiSelect_1_bool", "OpenDialog_op_new_0"
     }},
    {"SaveDialog", true,
     {
      "static_SaveDialog_run_1_string", "SaveDialog_execute_0", "SaveDialog_get_initialDir_0",
      "SaveDialog_set_initialDir_1_string", "SaveDialog_get_file_0", "SaveDialog_set_file_1_string",
      "SaveDialog_op_new_0", "SaveDialog_get_filter_0", "SaveDialog_set_filter_1_string"
     }},
    {"ColorDialog", true,
     {
      "static_ColorDialog_run_1_string"
     }},
    {"PaneGrp", true,
     {
      "PaneGrp_op_new_0", "PaneGrp_get_canvas_0", "PaneGrp_beginDoc_1_Canvas", "PaneGrp_endDoc_0",
      "PaneGrp_get_count_0", "PaneGrp_op_get_index_1_int", "PaneGrp_sheetCount_1_int",
      "PaneGrp_replaceText_2_string_string"
     }},
    {"Pane", true,
     {
      "Pane_get_isFirst_0", "Pane_get_isLast_0", "Pane_get_hi_0", "Pane_get_parent_0", "Pane_get_canvas_0"
     }},
    {"LogPage", true,
     {
      "LogPage_addPane_1_Pane", "LogPage_canAddPane_1_Pane", "LogPage_get_hi_0", "LogPage_get_isBlocked_0",
      "LogPage_get_isFreeBegin_0", "LogPage_get_isFreeEnd_0", "LogPage_get_isLeft_0",
      "LogPage_addPaneGrp_1_PaneGrp", "LogPage_getExtraPageCount_1_PaneGrp", "LogPage_get_count_0",
      "LogPage_op_get_index_1_int", "LogPage_erasePane_2_int_int", "LogPage_insertPane_2_int_Pane",
      "LogPage_draw_1_Canvas"
     }},
    {"MetaCanvas", true,
     {
      "MetaCanvas_draw_1_Canvas", "MetaCanvas_replaceText_2_string_string", "MetaCanvas_get_canvas_0",
      "MetaCanvas_op_new_0"
     }},
    {"ResizeCanvas", true,
     {
      "ResizeCanvas_op_new_3_Canvas_float_float", "ResizeCanvas_get_canvas_0"
     }},
    {"SubCanvas", true,
     {
      "SubCanvas_op_new_3_Canvas_int_int", "SubCanvas_get_canvas_0"
     }},
    {"TextCanvas", true,
     {
      "TextCanvas_op_new_2_Canvas_int", "TextCanvas_op_new_3_Canvas_int_int", "TextCanvas_text_1_string",
      "TextCanvas_font_1_Font", "TextCanvas_wrap_0", "TextCanvas_flush_0", "TextCanvas_textElemX_3_int_int_string",
      "TextCanvas_textElem_2_int_string"
     }},
    {"PageDistribution", true,
     {
      "PageDistribution_get_sheetCount_0", "PageDistribution_get_freePageCount_0",
      "PageDistribution_draw_2_int_Canvas"
     }},
    {"LogPages", true,
     {
      "LogPages_op_new_0", "LogPages_add_1_PaneGrp", "LogPages_print_1_Printer", "LogPages_loadPropsFrom_1_Printer",
      "LogPages_setPageSize_2_int_int", "LogPages_complete_2_Array_Array", "LogPages_completeLines_2_Array_Array",
      "LogPages_get_pageHi_0", "LogPages_get_pageWi_0", "LogPages_op_get_index_1_int", "LogPages_addPage_0",
      "LogPages_get_count_0", "LogPages_get_last_0", "LogPages_searchPane_1_Pane"
     }},
    {"MenuItem", true,
     {
      "MenuItem_get_text_0", "MenuItem_set_text_1_string", "MenuItem_get_checked_0", "MenuItem_set_checked_1_bool",
      "MenuItem_get_shortcut_0", "MenuItem_set_shortcut_1_string", "MenuItem_load_1_XMLNode", "MenuItem_op_new_0"
     }},
    {"WaitWindow", true,
     {
      "WaitWindow_show_0", "WaitWindow_hide_0", "WaitWindow_get_msg_0", "WaitWindow_set_msg_1_string",
      "WaitWindow_op_new_0", "WaitWindow_destroy_0"
     }},
    {"MidiOut", true,
     {
      "MidiOut_op_new_0", "MidiOut_open_0", "MidiOut_message_3_int_int_int", "MidiOut_close_0",
      "MidiOut_noteOn_3_int_int_int", "MidiOut_noteOff_3_int_int_int", "MidiOut_setInstrument_2_int_int"
     }},
  };
  // The reference stays valid for the life of the program because the vector is a function-local
  // static.
  return all;
}

// Both are registered, in this order, between
// "TableCols_add_3_string_string_string" and "Tree_set_source_1_TreeSource".
constexpr bool CREATORSBUILT = true;

// The wrappers' sections, then the sections the creators name.
std::vector<prelude::Section> sections() {
  // Built fresh on each call. Every KELO_SECTION entry in klguisections.h expands to a Section
  // with its name and include and an empty creator. The two model sections come last, each with an
  // empty include and the name of its creator. The order of this list is the order handed to
  // expectprelude.
  return {
#define KELO_SECTION(name, include) prelude::Section{name, include, ""},
#include "mabo/kelo/gui/klguisections.h"
#undef KELO_SECTION
      prelude::Section{"TableModel.instance", "", "TableModel.creator"},
      prelude::Section{"TreeSource.instance", "", "TreeSource.creator"},
  };
}

}  // namespace

// Checks the table's shape, the registration order and count of the natives, and whether the two
// model creators were built.
TEST(GuiRegistry, NativesInOrder) {
  // Guards the table itself: there are fifty class blocks, from Control to MidiOut, so dropping or
  // duplicating a block fails here before the registry is compared.
  EXPECT_EQ(blocks().size(), 50u);
  // 398 is the sum of the block sizes: Control 25, Window 25, Form 8, and so on down to MidiOut 7.
  // A native added to or removed from the table without changing this count fails here.
  registrytest::expectregistry(blocks(), 398, registerguimodule);
  // A separate runtime with nothing but the GUI module registered, so the creator lookups below
  // depend on registerguimodule alone.
  Runtime rt;
  registerguimodule(&rt);
  // With CREATORSBUILT true, each lookup must give a non-null creator; the streamed name tells
  // which of the two failed.
  for (const char* c : {"TableModel.creator", "TreeSource.creator"})
    EXPECT_EQ(rt.findcreator(c) != nullptr, CREATORSBUILT) << c;
}

// Loads the standard and GUI preludes into one runtime and checks the classes, globals and
// Application object they leave behind.
TEST(GuiPrelude, ReadBackFromALoadedRuntime) {
  Runtime rt;
  guitest::System sys;
  // The standard and object natives go in first, so that the GUI natives registered afterwards can
  // be told apart from them by index.
  registerklstd(&rt);
  registerklobjectnatives(&rt);
  // The native count before the GUI module is registered; expectprelude receives it as the index
  // where the GUI natives begin.
  int first = rt.natives.count();
  registerguimodule(&rt);
  // Registers the Application object for the harness system before any prelude text is loaded.
  registerapplicationobject(&rt, &sys);
  // Kept from before loading; later checks require the same pointer, so the prelude must fill this
  // interface rather than build a new one.
  Interface* application = rt.findinterface("ApplicationClass.instance");
  std::string text = guitest::guipreludetext();
  // The standard prelude text is loaded before the GUI text, and both are loaded before loadall
  // runs.
  registrytest::loadtext(rt, kelotest::preludetext());
  registrytest::loadtext(rt, text);
  rt.loadall();

  // Compares the loaded runtime against the GUI prelude text and the section list, starting from
  // the first GUI native counted above.
  registrytest::expectprelude(rt, first, prelude::GUIMODULE, text, sections());

  // The root every section must derive from; it is also used below as the reference method count
  // for Component.
  Interface* object = rt.findinterface("Object.instance");
  // Walks every section, including the two model sections; SCOPED_TRACE adds the section name to
  // any failure inside the loop.
  for (const prelude::Section& s : sections()) {
    SCOPED_TRACE(s.name);
    // findinterface throws MError for an unknown name, as StandardLoaderUnaffected shows, so a
    // missing section fails with an exception here and never yields a null pointer.
    Interface* i = rt.findinterface(s.name.c_str());
    EXPECT_TRUE(i->derivesfrom(object));
    // The model sections have an empty include, so for them only the derivation from Object is
    // checked.
    if (!s.include.empty()) {
      EXPECT_TRUE(i->derivesfrom(rt.findinterface(s.include.c_str())));
    }
    // Every class has its class object as a global.
    std::string classname = s.name.substr(0, s.name.rfind('.'));
    // The class name is the section name up to its last dot, so "TableModel.instance" gives
    // "TableModel", and the global of that name must have the interface "TableModel.class".
    klObject* global = rt.getsystem()->getprop(classname.c_str());
    // ASSERT ends the whole test at the first class whose global is missing, rather than moving on
    // to the next section.
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(std::string(global->intf->name), classname + ".class");
  }
  // Four classes that must derive from Control, followed by four that must not, so the prelude's
  // includes put each class on the right side.
  Interface* control = rt.findinterface("Control.instance");
  // The streamed name tells which class broke the expected derivation.
  for (const char* c : {"Window.instance", "Button.instance", "Settings.instance", "PaintBox.instance"})
    EXPECT_TRUE(rt.findinterface(c)->derivesfrom(control)) << c;
  // Form, Timer, ApplicationClass and MenuItem must stay outside the Control hierarchy even though
  // they are GUI classes.
  for (const char* c : {"Form.instance", "Timer.instance", "ApplicationClass.instance", "MenuItem.instance"})
    EXPECT_FALSE(rt.findinterface(c)->derivesfrom(control)) << c;
  // Classes that extend the models get their objects from the creators.
  for (const char* c : {"TableModel", "TreeSource"})
    EXPECT_EQ(rt.findinterface((std::string(c) + ".instance").c_str())->creator.get(),
              rt.findcreator((std::string(c) + ".creator").c_str()))
        << c;
  // "Component.instance" has no natives of its own.
  EXPECT_EQ(rt.findinterface("Component.instance")->methods.count(), object->methods.count());

  // The Application global is the system object's wrapper, whose interface
  // the prelude filled.
  klObject* app = rt.getsystem()->getprop("Application");
  // ASSERT stops the test here, because every check after it dereferences the global.
  ASSERT_NE(app, nullptr);
  // The global's interface is the one captured before the preludes were loaded.
  EXPECT_EQ(app->intf, application);
  // Looking the name up again after loading still gives that same pointer, so loading did not
  // replace it.
  EXPECT_EQ(rt.findinterface("ApplicationClass.instance"), application);
  // Through the prelude, the Application's interface derives from Component.
  EXPECT_TRUE(application->derivesfrom(rt.findinterface("Component.instance")));
  // The wrapper holds the harness's system object that was passed to registerapplicationobject.
  EXPECT_EQ(dynamic_cast<klApplicationClass*>(app)->getsystem(), &sys);
  // Two references hold the wrapper: the system's "Application" property and its "klwProp"
  // property.
  EXPECT_EQ(app->refcnt, 2) << "the global's and the klwProp's";
  // Removing the "klwProp" property drops exactly one reference, leaving only the global's.
  sys.removeprop("klwProp");
  EXPECT_EQ(app->refcnt, 1);
}

// The standard loader still runs on the standard prelude alone.
TEST(GuiPrelude, StandardLoaderUnaffected) {
  // A runtime started with the standard loader and an empty extra text, with no GUI module
  // registered.
  Runtime rt;
  kelotest::startstd(rt, "");
  // With no GUI prelude loaded, Component.instance is unknown, and findinterface reports this by
  // throwing MError.
  EXPECT_THROW(rt.findinterface("Component.instance"), mabo::MError);
}
