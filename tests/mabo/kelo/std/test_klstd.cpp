// The standard registrar and the binding prelude: the registry's names in
// their order, the place each native gets in the prelude, and scripts that
// reach native classes through it (class globals, new, static members, is)
// beside script classes.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "mabo/com/strcom.h"
#include "mabo/kelo/std/klprelude.h"
#include "mabo/kelo/std/klstd.h"
#include "mabo/kelo/vm/klintf.h"
#include "mabo/kelo/vm/klrt.h"
#include "tests/mabo/kelo/kelotest.h"

using namespace kelo;

namespace {

// One class's natives as the registry test expects them: classname must match the class
// prelude::place finds for each name, and built decides whether the names go into the expected
// registration list.
struct Block {
  const char* classname;
  bool built;  // false until the class arrives: its names are not registered yet
  // A name starting with "-" is not registered yet although its class is.
  std::vector<std::string> names;
};

// Every standard native, by class, in registration order.
const std::vector<Block>& blocks() {
  // Built once on the first call and returned by reference, so the loops in the tests share one
  // table. Every block here has built set and no name carries the "-" mark, so every listed name
  // is expected to be registered.
  static const std::vector<Block> all = {
    {"Number", true,
     {
      "Number_op_add_1_Number", "Number_op_sub_1_Number", "Number_op_mul_1_Number", "Number_op_div_1_Number",
      "Number_op_mod_1_Number", "Number_op_eq_1_Number", "Number_op_neq_1_Number", "Number_op_lt_1_Number",
      "Number_op_gt_1_Number", "Number_op_let_1_Number", "Number_op_get_1_Number", "Number_op_inc_0",
      "Number_op_dec_0", "Number_op_minus_0", "Number_op_new_1_", "Number_sin_0", "Number_cos_0", "Number_tan_0",
      "Number_asin_0", "Number_acos_0", "Number_atan_0", "Number_log_0", "Number_exp_0", "Number_power_1_float",
      "Number_abs_0", "Number_sgn_0", "Number_round_0", "static_Number_rand_0", "static_Number_rand_1_int",
      "static_Number_compare_2_float_float",
     }},
    {"Math", true,
     {
      "static_Math_get_PI_0", "static_Math_get_E_0", "static_Math_min_0", "static_Math_max_0",
     }},
    {"MultiIndex", true,
     {
      "MultiIndex_op_get_index_1_int", "MultiIndex_op_set_index_2_int_int", "MultiIndex_reverse_0",
      "MultiIndex_add_1_int", "MultiIndex_op_new_0", "MultiIndex_op_new_1_Array", "MultiIndex_toArray_0",
      "MultiIndex_clone_0",
     }},
    {"CharMap", true,
     {
      "CharMap_get_source_0", "CharMap_set_source_1_string", "CharMap_get_target_0", "CharMap_set_target_1_string",
      "CharMap_op_new_0",
     }},
    {"String", true,
     {
      "String_op_add_1_string", "String_op_eq_1_string", "String_op_neq_1_string", "String_op_lt_1_string",
      "String_op_gt_1_string", "String_op_let_1_string", "String_op_get_1_string", "String_op_new_1_Object",
      "String_get_length_0", "String_op_get_index_1_int", "String_beginsWith_1_string", "String_endsWith_1_string",
      "String_charAt_1_int", "String_substr_2_int_int", "String_substring_2_int_int", "String_toUpperCase_0",
      "String_toLowerCase_0", "String_trim_0", "String_indexOf_1_string", "String_mapIndexOf_2_string_CharMap",
      "String_split_1_string", "String_save_1_string", "String_mapBeginsWith_2_string_CharMap",
      "String_replace_2_RegExp_string", "String_replaceAll_2_RegExp_string", "String_replace_2_string_string",
      "String_replaceAll_2_string_string", "String_translate_0", "static_String_compare_2_string_string",
     }},
    {"ArrayIterator", true,
     {
      "ArrayIterator_getValue_0", "ArrayIterator_moveNext_0",
     }},
    {"Array", true,
     {
      "Array_op_get_index_1_int", "Array_op_set_index_2_int_Object", "Array_push_0", "Array_get_length_0",
      "Array_get_count_0", "Array_pop_0", "Array_reverse_0", "Array_shift_0", "Array_join_2_InlineMethod_String",
      "Array_join_1_String", "Array_sort_1_InlineMethod", "Array_sort_1_Object", "Array_sort_0", "Array_op_new_0",
      "Array_erase_2_int_int", "Array_erase_1_int", "Array_insert_2_int_", "Array_search_1_", "Array_remove_1_",
      "Array_removeRef_1_", "Array_reOrder_1_MultiIndex", "Array_clear_0", "Array_get_last_0", "Array_getIterator_0",
      "Array_clone_0", "Array_assign_1_Array", "static_Array_sequence_3_float_float_float", "Array_makeInts_0",
      "Array_makeFloats_0", "Array_makeStrings_0", "Array_makeBools_0", "Array_searchIf_1_",
      "Array_searchIfIndex_1_", "Array_searchIfValue_1_", "Array_searchRef_1_", "Array_searchInt_1_int",
      "Array_searchString_1_string", "Array_searchFloat_1_float", "Array_searchExtrem_2_InlineMethod_InlineMethod",
      "Array_collect_1_InlineMethod", "Array_convert_1_InlineMethod", "Array_addArray_1_Array",
      "Array_exchange_2_int_int", "Array_moveUp_1_int", "Array_moveDown_1_int", "Array_segment_2_int_int",
     }},
    {"Matrix", true,
     {
      "Matrix_op_get_index_0", "Matrix_op_set_index_1_Object", "Matrix_op_new_0", "Matrix_fill_1_",
      "Matrix_search_1_", "Matrix_clone_0",
     }},
    {"StringBuffer", true,
     {
      "StringBuffer_add_1_string", "StringBuffer_erase_2_int_int", "StringBuffer_op_new_0",
     }},
    {"InlineMethod", true,
     {
      "InlineMethod_op_call_0",
     }},
    {"System", true,
     {
      "System_createArray_0", "System_getStackTrace_0", "System_createDelegate_2_string_",
      "System_get_interpretState_0", "System_op_get_prop_1_string", "System_op_set_prop_2_string_Object",
      "System_op_get_index_1_string", "System_createInlineMethod_3___string", "System_get_clock_0",
      "System_command_1_string", "System_createInterruptFunction_2__string",
     }},
    {"Date", true,
     {
      "Date_get_day_0", "Date_set_day_1_int", "Date_get_month_0", "Date_set_month_1_int", "Date_get_year_0",
      "Date_set_year_1_int", "Date_get_hours_0", "Date_set_hours_1_int", "Date_get_minutes_0",
      "Date_set_minutes_1_int", "Date_get_seconds_0", "Date_set_seconds_1_int", "Date_get_ticks_0",
      "Date_set_ticks_1_int", "Date_get_sortString_0", "Date_get_asString_0", "Date_set_asString_1_string",
      "Date_op_new_0", "Date_op_new_1_string", "Date_format_1_string",
     }},
    {"File", true,
     {
      "File_isFile_0", "File_isDirectory_0", "File_op_div_1_string", "File_listFiles_1_string",
      "static_File_get_root_0", "static_File_list_1_string", "File_mkdir_0", "File_mkdirs_0", "File_relTo_1_string",
      "File_getDirectory_0", "File_getFile_0", "File_op_mod_1_string", "File_load_0", "File_copyTo_1_string",
      "File_renameTo_1_string", "File_hasExt_1_string", "File_op_new_1_string",
     }},
    {"StoreIterator", true,
     {
      "StoreIterator_moveNext_0", "StoreIterator_getValue_0",
     }},
    {"Store", true,
     {
      "Store_op_get_prop_1_string", "Store_op_set_prop_2_string_Object", "Store_op_new_0",
      "Store_op_get_index_1_string", "Store_op_set_index_2_string_Object", "Store_getIterator_0",
     }},
    {"RefStore", true,
     {
      "RefStore_op_get_index_1_", "RefStore_op_set_index_2__Object", "RefStore_op_new_0", "RefStore_get_keys_0",
     }},
    {"Exception", true,
     {
      "Exception_op_new_1_string",
     }},
    {"VarListIterator", true,
     {
      "VarListIterator_moveNext_0", "VarListIterator_getValue_0",
     }},
    {"VarList", true,
     {
      "VarList_op_get_prop_1_string", "VarList_op_set_prop_2_string_string", "VarList_getIterator_0",
      "VarList_clear_0", "VarList_eraseVar_1_string", "VarList_op_new_0",
     }},
    {"XMLIterator", true,
     {
      "XMLIterator_getValue_0", "XMLIterator_moveNext_0",
     }},
    {"XMLNode", true,
     {
      "XMLNode_op_get_index_1_XMLPath", "XMLNode_op_get_index_1_MultiIndex", "XMLNode_op_get_index_1_String",
      "XMLNode_get_name_0", "XMLNode_set_name_1_string", "XMLNode_get_text_0", "XMLNode_set_text_1_string",
      "XMLNode_op_get_index_1_int", "XMLNode_getSub_1_string", "XMLNode_at_1_int", "XMLNode_add_0",
      "XMLNode_add_1_string", "XMLNode_forceSub_1_string", "XMLNode_insert_1_int", "XMLNode_eraseAt_1_int",
      "XMLNode_eraseSub_1_string", "XMLNode_assign_1_XMLNode", "XMLNode_get_count_0", "XMLNode_get_varCount_0",
      "XMLNode_varAt_1_int", "XMLNode_varNameAt_1_int", "XMLNode_getVar_1_string", "XMLNode_setVar_2_string_string",
      "static_XMLNode_load_1_string", "XMLNode_sort_1_InlineMethod", "XMLNode_op_get_prop_1_string",
      "XMLNode_op_set_prop_2_string_string", "XMLNode_op_get_elem_1_string", "XMLNode_op_new_0",
      "XMLNode_save_1_string", "XMLNode_clear_0", "XMLNode_load_1_string", "XMLNode_saveVars_1_VarList",
      "XMLNode_loadVars_1_VarList", "XMLNode_clearVars_0", "XMLNode_clearSubs_0", "XMLNode_eraseVar_1_string",
      "XMLNode_nodeAt_1_MultiIndex", "XMLNode_op_eq_1_XMLNode", "XMLNode_op_neq_1_XMLNode",
      "XMLNode_equalTo_1_XMLNode", "XMLNode_weekEqualTo_1_XMLNode", "XMLNode_isVar_1_string",
      "XMLNode_isSub_1_string", "XMLNode_get_parent_0", "XMLNode_remove_0", "XMLNode_get_childs_0",
      "XMLNode_get_varNames_0", "XMLNode_exists_1_XMLPath", "XMLNode_exchange_2_int_int", "XMLNode_getIterator_0",
      "XMLNode_clone_0",
     }},
    {"XMLPath", true,
     {
      "XMLPath_op_new_1_string",
     }},
    {"Delegate", true,
     {
      "Delegate_op_call_0",
     }},
    {"QuickSorter", true,
     {
      "QuickSorter_push_0", "QuickSorter_sort_0", "QuickSorter_op_new_0",
     }},
    {"CharMixer", true,
     {
      "CharMixer_compileFile_1_string", "CharMixer_run_0", "CharMixer_get_globals_0", "CharMixer_op_new_0",
      "CharMixer_op_get_prop_1_string", "CharMixer_op_set_prop_2_string_Object", "CharMixer_hasSub_1_string",
      "CharMixer_callSub_1_string",
     }},
    {"RegExp", true,
     {
      "RegExp_op_new_1_string", "RegExp_match_1_string", "RegExp_op_mul_1_string",
     }},
    {"RegResult", true,
     {
      "RegResult_replace_1_string", "RegResult_op_get_index_1_int", "RegResult_get_match_0", "RegResult_get_text_0",
      "RegResult_begin_1_int", "RegResult_end_1_int", "RegResult_get_count_0",
     }},
    {"InterruptFunction", true,
     {
      "InterruptFunction_op_call_0",
     }},
  };
  return all;
}

// Copies the names of rt.natives in registry order, so comparing the result with a list checks
// both which names are present and their order.
std::vector<std::string> registered(const Runtime& rt) {
  std::vector<std::string> names;
  for (const SubImpl& s : rt.natives) names.push_back(s.name);
  return names;
}

}  // namespace

// Checks the table against itself, then against what registerklstd actually registers, then the
// handlers registered behind those names.
TEST(Registry, StandardNativesInOrder) {
  // total counts every listed name, including those marked "-"; statics counts the names that
  // start with "static_".
  int total = 0, statics = 0;
  std::vector<std::string> expected;
  std::set<std::string> distinct;
  for (const Block& b : blocks()) {
    for (std::string n : b.names) {
      // The "-" mark is stripped before the lookup, so place sees the bare native name.
      bool later = n[0] == '-';
      if (later) n = n.substr(1);
      EXPECT_EQ(prelude::place(n).classname, b.classname) << n;
      // rfind with start position 0 only looks for a match at the beginning, so this is a prefix
      // test.
      statics += n.rfind("static_", 0) == 0;
      distinct.insert(n);
      // Only names whose class is built and which carry no mark are expected from the registrar,
      // in table order.
      if (b.built && !later) expected.push_back(n);
    }
    total += int(b.names.size());
  }
  // 28 blocks with 281 names, 12 of them static. distinct having the same size as total means no
  // name is listed twice.
  EXPECT_EQ(blocks().size(), 28u);
  EXPECT_EQ(total, 281);
  EXPECT_EQ(statics, 12);
  EXPECT_EQ(distinct.size(), 281u);

  // A fresh Runtime holds only what registerklstd adds, so the registry must equal expected
  // exactly, in the same order.
  Runtime rt;
  registerklstd(&rt);
  EXPECT_EQ(registered(rt), expected);
  // A set of handlers whose size equals the number of natives means no two natives share a handler
  // function.
  std::set<NativeHandler> handlers;
  for (const SubImpl& s : rt.natives) handlers.insert(s.handler);
  EXPECT_EQ(handlers.size(), expected.size()) << "a handler of its own for every native";
  EXPECT_EQ(handlers.count(nullptr), 0u);

  // The natives of every object come right after.
  registerklobjectnatives(&rt);
  // items[count() - 1] is the last native registered, so the object natives are added after the
  // standard ones and end with this name.
  EXPECT_EQ(std::string(rt.natives.items[rt.natives.count() - 1].name), "Object_isInstanceOf_1_");
}

// findsub matches whole names only. Each rejected name below differs from a registered one in a
// single part: a missing or extra "static_" prefix, or a dropped parameter type.
TEST(Registry, OnlyTheExactNameIsFound) {
  Runtime rt;
  registerklstd(&rt);
  // This positive case shows that the nullptr results come from the name, not from an empty
  // registry.
  EXPECT_NE(rt.findsub("static_Number_rand_0"), nullptr);
  for (const char* n : {"Number_rand_0", "static_Number_op_add_1_Number", "Math_get_PI_0", "Number_op_add_1_"})
    EXPECT_EQ(rt.findsub(n), nullptr) << n;
  // A script that declares what nobody registered does not load.
  kelotest::expectanal("interface Late.instance\nbegin\nnative rand Number_rand_0\nend\n",
                       [&rt](gram::TextCursor& c) { rt.loadsections(c); }, "Unknown native sub:'Number_rand_0'", 42);
}

// As the cases show, a "static_" prefix or an "op_new" method puts the native in the ".class"
// section and anything else in ".instance". The "op"/"get"/"set" parts join the rest with ":", and
// the count and types are dropped; for example "RefStore_op_set_index_2__Object" becomes
// op:set:index in RefStore.instance.
TEST(Prelude, PlaceOfANative) {
  struct {
    const char* name;
    const char* section;
    const char* method;
  } cases[] = {
      {"static_Math_get_PI_0", "Math.class", "get:PI"},
      {"Number_op_new_1_", "Number.class", "op:new"},
      {"static_Number_compare_2_float_float", "Number.class", "compare"},
      {"Number_op_let_1_Number", "Number.instance", "op:let"},
      {"Number_power_1_float", "Number.instance", "power"},
      {"RefStore_op_set_index_2__Object", "RefStore.instance", "op:set:index"},
      {"RefStore_op_get_index_1_", "RefStore.instance", "op:get:index"},
      {"Store_op_get_prop_1_string", "Store.instance", "op:get:prop"},
      {"Store_op_set_prop_2_string_Object", "Store.instance", "op:set:prop"},
      {"XMLNode_op_get_elem_1_string", "XMLNode.instance", "op:get:elem"},
      {"Matrix_op_get_index_0", "Matrix.instance", "op:get:index"},
      {"System_get_clock_0", "System.instance", "get:clock"},
      {"System_createInlineMethod_3___string", "System.instance", "createInlineMethod"},
      {"CharMap_set_source_1_string", "CharMap.instance", "set:source"},
      {"Array_getIterator_0", "Array.instance", "getIterator"},
      {"static_File_get_root_0", "File.class", "get:root"},
      {"static_XMLNode_load_1_string", "XMLNode.class", "load"},
      {"File_op_div_1_string", "File.instance", "op:div"},
      {"Object_isInstanceOf_1_", "Object.instance", "isInstanceOf"},
  };
  // Streaming the name after each expectation identifies which case failed.
  for (auto& c : cases) {
    prelude::Place p = prelude::place(c.name);
    EXPECT_EQ(p.section, c.section) << c.name;
    EXPECT_EQ(p.method, c.method) << c.name;
  }
}

// The build's prelude is the writer's text for exactly what the steps
// register, and each native is bound where its name places it, in
// registration order.
TEST(Prelude, DeclaresEveryRegisteredNative) {
  // Registers in the same order as the build, standard natives then object natives, so written
  // below is produced from the same name list as the shipped prelude.
  Runtime plain;
  registerklstd(&plain);
  registerklobjectnatives(&plain);
  std::string text = kelotest::preludetext();
  std::string written = prelude::write(registered(plain), "");
  // Both texts are compared from their first newline on, which leaves out the first line; if
  // either text has no newline, find returns npos and substr throws std::out_of_range.
  EXPECT_EQ(text.substr(text.find('\n')), written.substr(written.find('\n')));
  // A prefix test at position 0: the prelude's first line must start with "; ".
  EXPECT_EQ(text.rfind("; ", 0), 0u) << "the first line names the generator";

  // rt is started with the prelude loaded and an empty module, so its interfaces come from the
  // prelude text and not from the registrar calls above.
  Runtime rt;
  kelotest::startstd(rt, "");
  // names and plain.natives share indexes, so index k gives the handler registered for names[k].
  std::vector<std::string> names = registered(plain);
  for (int k = 0; k < int(names.size()); ++k) {
    prelude::Place p = prelude::place(names[k]);
    Interface* i = rt.findinterface(p.section.c_str());
    int found = -1;
    // dynamic_cast yields nullptr for non-native methods, which are skipped. A method counts only
    // when both its name and its handler match, so a name bound to another native's handler fails;
    // the loop stops at the first match.
    for (int m = 0; m < i->methods.count() && found < 0; ++m) {
      NativeMethod* nm = dynamic_cast<NativeMethod*>(i->methods.items[m]);
      if (nm && p.method == nm->name && nm->handler == plain.natives.items[k].handler) found = m;
    }
    EXPECT_GE(found, 0) << names[k];
  }
  // Objects of every native class are objects: their interfaces take in
  // "Object.instance"; the system object answers createIsList.
  Interface* object = rt.findinterface("Object.instance");
  // A sample of native instance interfaces: a class with statics, the system object and a
  // single-native class.
  for (const char* n : {"Number.instance", "Math.instance", "System.instance", "XMLPath.instance"})
    EXPECT_TRUE(rt.findinterface(n)->derivesfrom(object)) << n;
  EXPECT_TRUE(rt.findinterface("System.instance")->hasmethod("createIsList"));
  // The null value's interface is Object.instance itself.
  EXPECT_EQ(rt.getnull()->intf, object);
}

namespace {

// A module M with the classes C and D (D extends C), written as the compiler
// writes modules and classes; its "@init" prints what the body gives.
std::string module(const std::string& body) {
  // Every sub ends with pushnull and doret 1 after its code, so a body that does not return yields
  // null.
  auto sub = [](const std::string& name, int n, const std::string& code) {
    return "sub " + name + " " + std::to_string(n) + "\ncode\n" + code + "pushnull\ndoret 1\nend\n";
  };
  // The prologue that @init and @constructor place before their code.
  const std::string scope = "pushthis\npushlocals\njoin\npolypop 2\n";
  // Creates x's class object, stores it as the system property x, sets its @module to this module,
  // runs its @createclasses, then sets @classname to x and @supername to y; for D this makes
  // @supername "C", as the test prints.
  auto createclass = [](const std::string& x, const std::string& y) {
    return "co " + x + ".class\npushsys\nsetprop " + x + "\npop\npushthis\nxchg 1 2\nsetprop @module\nxchg 1 2\npop\n" +
           "cm @createclasses 0\npop\npushstr \"" + x + "\"\npushsys\ngetprop " + x +
           "\nsetprop @classname\npolypop 2\npushstr \"" + y + "\"\npushsys\ngetprop " + x +
           "\nsetprop @supername\npolypop 2\n";
  };
  // Pushes the class global and passes it to the system's createIsList; the result is popped.
  auto isitem = [](const std::string& x) { return "pushsys\ngetprop " + x + "\npushsys\ncm createIsList 1\npop\n"; };
  // x.instance includes y.instance, and x.class gets an empty @createclasses and an op:new that
  // creates an x.instance and runs @constructor on it.
  auto cls = [&](const std::string& x, const std::string& y, const std::string& members) {
    // Only a class whose parent is not Object runs the parent's @init_instance first; for D that
    // is @init_instance:C.
    std::string base = y == "Object" ? "" : "pushthis\nxcm @init_instance:" + y + " 0\njnx 1\n@1:\npop\n";
    return "interface " + x + ".instance\ninclude=" + y + ".instance\ncreatoras=" + y + ".instance\nbegin\n" +
           sub("getClass", 0, "pushsys\ngetprop " + x + "\ndoret 1\n") +
           sub("@init_instance:" + x, 0, base + scope + "pushnull\ndoret 1\n") + members +
           sub("@constructor", 0, scope + "pushthis\nxcm @init_instance:" + x + " 0\njnx 1\n@1:\npop\npushthis\ndoret 1\n") +
           "end\ninterface " + x + ".class\nbegin\n" + sub("@createclasses", 0, "") +
           sub("op:new", 0,
               "co " + x + ".instance\ndup 2\ngetprop @module\nxchg 1 2\njoin\nxchg 1 3\npolypop 2\ncm @constructor 0\n"
               "doret 1\n") +
           "end\n";
  };
  // @registermodule stores the module as the system property M; @makeislist passes C then D to
  // createIsList; @createclasses builds C over Object and D over C. Only C defines name, so a new
  // D answers "C" through its include.
  return "interface M.module\ninitproc=@init,32\ninitproc=@registermodule,1\ninitproc=@makeislist,3\n"
         "initproc=@createclasses,2\nautocreate=1\nbegin\n" +
         sub("@registermodule", 0, "pushthis\npushsys\nsetprop M\npolypop 2\n") +
         sub("@init", 0, "pushsys\npushthis\njoin\npolypop 2\n" + scope + body) +
         sub("@makeislist", 0, isitem("C") + isitem("D")) +
         sub("@createclasses", 0, createclass("C", "Object") + createclass("D", "C")) + "end\n" +
         cls("C", "Object", sub("name", 0, "pushstr \"C\"\ndoret 1\n")) + cls("D", "C", "");
}

// Prints the value the code leaves.
std::string print(const std::string& code) { return code + "pushsys\ngetprop Print\ncm line 1\npop\n"; }
// x is Y, with the code of x and the global Y.
std::string is(const std::string& x, const std::string& y) {
  // Y is pushed first and x's code last, so the object from x receives isInstanceOf with Y as its
  // one argument; for example is(newof("D"), "C") prints "true".
  return print("pushsys\ngetprop " + y + "\n" + x + "cm isInstanceOf 1\n");
}
// Calls op:new with no arguments on the class global x.
std::string newof(const std::string& x) { return "pushsys\ngetprop " + x + "\ncm op:new 0\n"; }

}  // namespace

// Mixes the module's own classes C and D with the native classes reached through the prelude.
TEST(Scripts, NativeAndScriptClasses) {
  Runtime rt;
  kelotest::startstd(rt, module(print(newof("D") + "cm name 0\n") + print("pushsys\ngetprop D\ngetprop @supername\n") +
                             is(newof("D"), "C") + is(newof("C"), "D") + is(newof("D"), "Object") +
                             is("pushnum 5\n", "Number") + is("pushnum 5\n", "C") + is(newof("C"), "Number") +
                             is("pushnull\n", "Number") + is("pushnum 5\n", "Object") +
                             // Neither a class object: no class to be of.
                             print("pushnum 5\npushnum 5\ncm isInstanceOf 1\n") +
                             // Class globals of native classes: new and static members.
                             print("pushstr \" 2.5e3\"\npushsys\ngetprop Number\ncm op:new 1\n") +
                             print("pushsys\ngetprop Math\ncm get:PI 0\n") +
                             print("pushnum 4\npushstr \"7\"\npushnum 1\npushsys\ngetprop Math\ncm max 3\n") +
                             print("pushnum 1\npushnum 1\npushsys\ngetprop Number\ncm rand 1\ncm op:lt 1\n")));
  // The values in order: name of a new D ("C"), D's @supername, six isInstanceOf checks and the
  // null check, 5 against 5 ("false"), " 2.5e3" made into a Number (2500), PI, max(4, "7", 1)
  // giving 7, and rand(1) < 1 (the result of rand is the receiver of op:lt).
  EXPECT_EQ(kelotest::printed(),
            (std::vector<std::string>{"C", "C", "true", "false", "true", "true", "false", "false", "false", "true",
                                      "false", "2500", "3.141593", "7", "true"}));
}

namespace {

// Circle's constructor sets the readonly name declared in Shape and never calls Shape's
// constructor.
const char* const SHAPES = R"(program module Shapes;
class Shape {
  readonly name;
  constructor(n) { name = n; }
}
class Circle extends Shape {
  var r;
  constructor(radius) { name = "circle"; r = radius; }
  function area() { return Math.PI * r * r; }
}
var c = new Circle(2);
Print.line(c.name);
Print.line(c.area());
Print.line(c is Shape);
Print.line(c is Circle);
Print.line(new Shape("x") is Circle);
Print.line(c is Number);
Print.line(5 is Number);
Print.line(new Number("12abc") + 1);
Print.line(Number.rand(1));
Print.line(Math.max(3, "7", 5));
Print.line(Math.min());
Print.line(-7 % 3);
Print.line((2.5).round());
try {
  Print.line(1 / 0);
} catch (e) {
  Print.line(e);
}
)";

}  // namespace

// The same through the compiler: a source module with classes on the
// standard natives.
TEST(Scripts, SourceModule) {
  Runtime rt;
  kelotest::startsource(rt, "klstdsource", "shapes.kl", SHAPES);
  // Traced values: area is PI * 2 * 2 = 12.566371; "12abc" reads as 12, plus 1 is 13;
  // Number.rand(1) prints 0 and an empty Math.min() prints 0; -7 % 3 keeps the dividend's sign
  // (-1); 2.5 rounds to 3; dividing by zero throws an error that carries a stack line for the
  // module's @init.
  EXPECT_EQ(kelotest::printed(),
            (std::vector<std::string>{"circle", "12.566371", "true", "true", "false", "false", "true", "13", "0", "7", "0",
                                      "-1", "3", "Division by zero\nStack:\nShapes.module ... @init\n"}));
}
