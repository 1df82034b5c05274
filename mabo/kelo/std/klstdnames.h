// The standard natives in registration order, one KELO_NATIVE(registered
// name, handler) per native: the registrar expands it into its addsub
// calls and the binding-prelude generator into the declarations scripts
// reach the natives through, so the two cannot drift apart. The includer
// defines KELO_NATIVE; there is no include guard.
//
// Each class is one block, in this order: Number, Math, MultiIndex, CharMap,
// String, ArrayIterator, Array, Matrix, StringBuffer, InlineMethod, System,
// Date, File, StoreIterator, Store, RefStore, Exception, VarListIterator,
// VarList, XMLIterator, XMLNode, XMLPath, Delegate, QuickSorter, CharMixer,
// RegExp, RegResult, InterruptFunction. A class that arrives adds its block
// in its place. Within a block the order is the overload order: the first
// native of a method name that accepts a call takes it.

// ---- Number (klnumber.cpp) ----
KELO_NATIVE("Number_op_add_1_Number", Number_op_add)
KELO_NATIVE("Number_op_sub_1_Number", Number_op_sub)
KELO_NATIVE("Number_op_mul_1_Number", Number_op_mul)
KELO_NATIVE("Number_op_div_1_Number", Number_op_div)
KELO_NATIVE("Number_op_mod_1_Number", Number_op_mod)
KELO_NATIVE("Number_op_eq_1_Number", Number_op_eq)
KELO_NATIVE("Number_op_neq_1_Number", Number_op_neq)
KELO_NATIVE("Number_op_lt_1_Number", Number_op_lt)
KELO_NATIVE("Number_op_gt_1_Number", Number_op_gt)
KELO_NATIVE("Number_op_let_1_Number", Number_op_let)
KELO_NATIVE("Number_op_get_1_Number", Number_op_get)
KELO_NATIVE("Number_op_inc_0", Number_op_inc)
KELO_NATIVE("Number_op_dec_0", Number_op_dec)
KELO_NATIVE("Number_op_minus_0", Number_op_minus)
KELO_NATIVE("Number_op_new_1_", Number_op_new)
KELO_NATIVE("Number_sin_0", Number_sin)
KELO_NATIVE("Number_cos_0", Number_cos)
KELO_NATIVE("Number_tan_0", Number_tan)
KELO_NATIVE("Number_asin_0", Number_asin)
KELO_NATIVE("Number_acos_0", Number_acos)
KELO_NATIVE("Number_atan_0", Number_atan)
KELO_NATIVE("Number_log_0", Number_log)
KELO_NATIVE("Number_exp_0", Number_exp)
KELO_NATIVE("Number_power_1_float", Number_power)
KELO_NATIVE("Number_abs_0", Number_abs)
KELO_NATIVE("Number_sgn_0", Number_sgn)
KELO_NATIVE("Number_round_0", Number_round)
KELO_NATIVE("static_Number_rand_0", Number_rand)
KELO_NATIVE("static_Number_rand_1_int", Number_randn)
KELO_NATIVE("static_Number_compare_2_float_float", Number_compare)

// ---- Math (klnumber.cpp) ----
KELO_NATIVE("static_Math_get_PI_0", Math_get_PI)
KELO_NATIVE("static_Math_get_E_0", Math_get_E)
KELO_NATIVE("static_Math_min_0", Math_min)
KELO_NATIVE("static_Math_max_0", Math_max)

// ---- MultiIndex (klmultiindex.cpp) ----
KELO_NATIVE("MultiIndex_op_get_index_1_int", MultiIndex_op_get_index)
KELO_NATIVE("MultiIndex_op_set_index_2_int_int", MultiIndex_op_set_index)
KELO_NATIVE("MultiIndex_reverse_0", MultiIndex_reverse)
KELO_NATIVE("MultiIndex_add_1_int", MultiIndex_add)
KELO_NATIVE("MultiIndex_op_new_0", MultiIndex_op_new)
KELO_NATIVE("MultiIndex_op_new_1_Array", MultiIndex_op_new_Array)
KELO_NATIVE("MultiIndex_toArray_0", MultiIndex_toArray)
KELO_NATIVE("MultiIndex_clone_0", MultiIndex_clone)

// ---- CharMap (klstring.cpp) ----
KELO_NATIVE("CharMap_get_source_0", CharMap_get_source)
KELO_NATIVE("CharMap_set_source_1_string", CharMap_set_source)
KELO_NATIVE("CharMap_get_target_0", CharMap_get_target)
KELO_NATIVE("CharMap_set_target_1_string", CharMap_set_target)
KELO_NATIVE("CharMap_op_new_0", CharMap_op_new)

// ---- String (klstring.cpp) ----
KELO_NATIVE("String_op_add_1_string", String_op_add)
KELO_NATIVE("String_op_eq_1_string", String_op_eq)
KELO_NATIVE("String_op_neq_1_string", String_op_neq)
KELO_NATIVE("String_op_lt_1_string", String_op_lt)
KELO_NATIVE("String_op_gt_1_string", String_op_gt)
KELO_NATIVE("String_op_let_1_string", String_op_let)
KELO_NATIVE("String_op_get_1_string", String_op_get)
KELO_NATIVE("String_op_new_1_Object", String_op_new)
KELO_NATIVE("String_get_length_0", String_get_length)
KELO_NATIVE("String_op_get_index_1_int", String_op_get_index)
KELO_NATIVE("String_beginsWith_1_string", String_beginsWith)
KELO_NATIVE("String_endsWith_1_string", String_endsWith)
KELO_NATIVE("String_charAt_1_int", String_charAt)
KELO_NATIVE("String_substr_2_int_int", String_substr)
KELO_NATIVE("String_substring_2_int_int", String_substring)
KELO_NATIVE("String_toUpperCase_0", String_toUpperCase)
KELO_NATIVE("String_toLowerCase_0", String_toLowerCase)
KELO_NATIVE("String_trim_0", String_trim)
KELO_NATIVE("String_indexOf_1_string", String_indexOf)
KELO_NATIVE("String_mapIndexOf_2_string_CharMap", String_mapIndexOf)
KELO_NATIVE("String_split_1_string", String_split)
KELO_NATIVE("String_save_1_string", String_save)
KELO_NATIVE("String_mapBeginsWith_2_string_CharMap", String_mapBeginsWith)
// The RegExp forms first: the text forms accept any first argument.
KELO_NATIVE("String_replace_2_RegExp_string", String_replace_RegExp)
KELO_NATIVE("String_replaceAll_2_RegExp_string", String_replaceAll_RegExp)
KELO_NATIVE("String_replace_2_string_string", String_replace)
KELO_NATIVE("String_replaceAll_2_string_string", String_replaceAll)
KELO_NATIVE("String_translate_0", String_translate)
KELO_NATIVE("static_String_compare_2_string_string", String_compare)

// ---- ArrayIterator (klarray.cpp) ----
KELO_NATIVE("ArrayIterator_getValue_0", ArrayIterator_getValue)
KELO_NATIVE("ArrayIterator_moveNext_0", ArrayIterator_moveNext)

// ---- Array (klarray.cpp, klsearch.cpp, klcollect.cpp, klsort.cpp) ----
KELO_NATIVE("Array_op_get_index_1_int", Array_op_get_index)
KELO_NATIVE("Array_op_set_index_2_int_Object", Array_op_set_index)
KELO_NATIVE("Array_push_0", Array_push)
KELO_NATIVE("Array_get_length_0", Array_get_length)
KELO_NATIVE("Array_get_count_0", Array_get_count)
KELO_NATIVE("Array_pop_0", Array_pop)
KELO_NATIVE("Array_reverse_0", Array_reverse)
KELO_NATIVE("Array_shift_0", Array_shift)
KELO_NATIVE("Array_join_2_InlineMethod_String", Array_join_InlineMethod)
KELO_NATIVE("Array_join_1_String", Array_join)
KELO_NATIVE("Array_sort_1_InlineMethod", Array_sort_InlineMethod)
KELO_NATIVE("Array_sort_1_Object", Array_sort_Object)
KELO_NATIVE("Array_sort_0", Array_sort)
KELO_NATIVE("Array_op_new_0", Array_op_new)
KELO_NATIVE("Array_erase_2_int_int", Array_erase_n)
KELO_NATIVE("Array_erase_1_int", Array_erase)
KELO_NATIVE("Array_insert_2_int_", Array_insert)
KELO_NATIVE("Array_search_1_", Array_search)
KELO_NATIVE("Array_remove_1_", Array_remove)
KELO_NATIVE("Array_removeRef_1_", Array_removeRef)
KELO_NATIVE("Array_reOrder_1_MultiIndex", Array_reOrder)
KELO_NATIVE("Array_clear_0", Array_clear)
KELO_NATIVE("Array_get_last_0", Array_get_last)
KELO_NATIVE("Array_getIterator_0", Array_getIterator)
KELO_NATIVE("Array_clone_0", Array_clone)
KELO_NATIVE("Array_assign_1_Array", Array_assign)
KELO_NATIVE("static_Array_sequence_3_float_float_float", Array_sequence)
KELO_NATIVE("Array_makeInts_0", Array_makeInts)
KELO_NATIVE("Array_makeFloats_0", Array_makeFloats)
KELO_NATIVE("Array_makeStrings_0", Array_makeStrings)
KELO_NATIVE("Array_makeBools_0", Array_makeBools)
KELO_NATIVE("Array_searchIf_1_", Array_searchIf)
KELO_NATIVE("Array_searchIfIndex_1_", Array_searchIfIndex)
KELO_NATIVE("Array_searchIfValue_1_", Array_searchIfValue)
KELO_NATIVE("Array_searchRef_1_", Array_searchRef)
KELO_NATIVE("Array_searchInt_1_int", Array_searchInt)
KELO_NATIVE("Array_searchString_1_string", Array_searchString)
KELO_NATIVE("Array_searchFloat_1_float", Array_searchFloat)
KELO_NATIVE("Array_searchExtrem_2_InlineMethod_InlineMethod", Array_searchExtrem)
KELO_NATIVE("Array_collect_1_InlineMethod", Array_collect)
KELO_NATIVE("Array_convert_1_InlineMethod", Array_convert)
KELO_NATIVE("Array_addArray_1_Array", Array_addArray)
KELO_NATIVE("Array_exchange_2_int_int", Array_exchange)
KELO_NATIVE("Array_moveUp_1_int", Array_moveUp)
KELO_NATIVE("Array_moveDown_1_int", Array_moveDown)
KELO_NATIVE("Array_segment_2_int_int", Array_segment)

// ---- Matrix (klmatrix.cpp) ----
KELO_NATIVE("Matrix_op_get_index_0", Matrix_op_get_index)
KELO_NATIVE("Matrix_op_set_index_1_Object", Matrix_op_set_index)
KELO_NATIVE("Matrix_op_new_0", Matrix_op_new)
KELO_NATIVE("Matrix_fill_1_", Matrix_fill)
KELO_NATIVE("Matrix_search_1_", Matrix_search)
KELO_NATIVE("Matrix_clone_0", Matrix_clone)

// ---- StringBuffer (klstring.cpp) ----
KELO_NATIVE("StringBuffer_add_1_string", StringBuffer_add)
KELO_NATIVE("StringBuffer_erase_2_int_int", StringBuffer_erase)
KELO_NATIVE("StringBuffer_op_new_0", StringBuffer_op_new)

// ---- InlineMethod (klcallable.cpp) ----
KELO_NATIVE("InlineMethod_op_call_0", InlineMethod_op_call)

// ---- System (klsystem.cpp) ----
KELO_NATIVE("System_createArray_0", System_createArray)
KELO_NATIVE("System_getStackTrace_0", System_getStackTrace)
KELO_NATIVE("System_createDelegate_2_string_", System_createDelegate)
KELO_NATIVE("System_get_interpretState_0", System_get_interpretState)
KELO_NATIVE("System_op_get_prop_1_string", System_op_get_prop)
KELO_NATIVE("System_op_set_prop_2_string_Object", System_op_set_prop)
KELO_NATIVE("System_op_get_index_1_string", System_op_get_index)
KELO_NATIVE("System_createInlineMethod_3___string", System_createInlineMethod)
KELO_NATIVE("System_get_clock_0", System_get_clock)
KELO_NATIVE("System_command_1_string", System_command)
KELO_NATIVE("System_createInterruptFunction_2__string", System_createInterruptFunction)

// ---- Date (kldate.cpp) ----
KELO_NATIVE("Date_get_day_0", Date_get_day)
KELO_NATIVE("Date_set_day_1_int", Date_set_day)
KELO_NATIVE("Date_get_month_0", Date_get_month)
KELO_NATIVE("Date_set_month_1_int", Date_set_month)
KELO_NATIVE("Date_get_year_0", Date_get_year)
KELO_NATIVE("Date_set_year_1_int", Date_set_year)
KELO_NATIVE("Date_get_hours_0", Date_get_hours)
KELO_NATIVE("Date_set_hours_1_int", Date_set_hours)
KELO_NATIVE("Date_get_minutes_0", Date_get_minutes)
KELO_NATIVE("Date_set_minutes_1_int", Date_set_minutes)
KELO_NATIVE("Date_get_seconds_0", Date_get_seconds)
KELO_NATIVE("Date_set_seconds_1_int", Date_set_seconds)
KELO_NATIVE("Date_get_ticks_0", Date_get_ticks)
KELO_NATIVE("Date_set_ticks_1_int", Date_set_ticks)
KELO_NATIVE("Date_get_sortString_0", Date_get_sortString)
KELO_NATIVE("Date_get_asString_0", Date_get_asString)
KELO_NATIVE("Date_set_asString_1_string", Date_set_asString)
KELO_NATIVE("Date_op_new_0", Date_op_new)
KELO_NATIVE("Date_op_new_1_string", Date_op_newtext)
KELO_NATIVE("Date_format_1_string", Date_format)

// ---- File (klfile.cpp) ----
KELO_NATIVE("File_isFile_0", File_isFile)
KELO_NATIVE("File_isDirectory_0", File_isDirectory)
KELO_NATIVE("File_op_div_1_string", File_op_div)
KELO_NATIVE("File_listFiles_1_string", File_listFiles)
KELO_NATIVE("static_File_get_root_0", File_get_root)
KELO_NATIVE("static_File_list_1_string", File_list)
KELO_NATIVE("File_mkdir_0", File_mkdir)
KELO_NATIVE("File_mkdirs_0", File_mkdirs)
KELO_NATIVE("File_relTo_1_string", File_relTo)
KELO_NATIVE("File_getDirectory_0", File_getDirectory)
KELO_NATIVE("File_getFile_0", File_getFile)
KELO_NATIVE("File_op_mod_1_string", File_op_mod)
KELO_NATIVE("File_load_0", File_load)
KELO_NATIVE("File_copyTo_1_string", File_copyTo)
KELO_NATIVE("File_renameTo_1_string", File_renameTo)
KELO_NATIVE("File_hasExt_1_string", File_hasExt)
KELO_NATIVE("File_op_new_1_string", File_op_new)

// ---- StoreIterator (klstore.cpp) ----
KELO_NATIVE("StoreIterator_moveNext_0", StoreIterator_moveNext)
KELO_NATIVE("StoreIterator_getValue_0", StoreIterator_getValue)

// ---- Store (klstore.cpp) ----
KELO_NATIVE("Store_op_get_prop_1_string", Store_op_get_prop)
KELO_NATIVE("Store_op_set_prop_2_string_Object", Store_op_set_prop)
KELO_NATIVE("Store_op_new_0", Store_op_new)
KELO_NATIVE("Store_op_get_index_1_string", Store_op_get_index)
KELO_NATIVE("Store_op_set_index_2_string_Object", Store_op_set_index)
KELO_NATIVE("Store_getIterator_0", Store_getIterator)

// ---- RefStore (klstore.cpp) ----
KELO_NATIVE("RefStore_op_get_index_1_", RefStore_op_get_index)
KELO_NATIVE("RefStore_op_set_index_2__Object", RefStore_op_set_index)
KELO_NATIVE("RefStore_op_new_0", RefStore_op_new)
KELO_NATIVE("RefStore_get_keys_0", RefStore_get_keys)

// ---- Exception (klsystem.cpp) ----
KELO_NATIVE("Exception_op_new_1_string", Exception_op_new)

// ---- VarListIterator (klvarlist.cpp) ----
KELO_NATIVE("VarListIterator_moveNext_0", VarListIterator_moveNext)
KELO_NATIVE("VarListIterator_getValue_0", VarListIterator_getValue)

// ---- VarList (klvarlist.cpp) ----
KELO_NATIVE("VarList_op_get_prop_1_string", VarList_op_get_prop)
KELO_NATIVE("VarList_op_set_prop_2_string_string", VarList_op_set_prop)
KELO_NATIVE("VarList_getIterator_0", VarList_getIterator)
KELO_NATIVE("VarList_clear_0", VarList_clear)
KELO_NATIVE("VarList_eraseVar_1_string", VarList_eraseVar)
KELO_NATIVE("VarList_op_new_0", VarList_op_new)

// ---- XMLIterator (klxml.cpp) ----
KELO_NATIVE("XMLIterator_getValue_0", XMLIterator_getValue)
KELO_NATIVE("XMLIterator_moveNext_0", XMLIterator_moveNext)

// ---- XMLNode (klxml.cpp) ----
KELO_NATIVE("XMLNode_op_get_index_1_XMLPath", XMLNode_op_get_index_XMLPath)
KELO_NATIVE("XMLNode_op_get_index_1_MultiIndex", XMLNode_op_get_index_MultiIndex)
KELO_NATIVE("XMLNode_op_get_index_1_String", XMLNode_op_get_index_String)
KELO_NATIVE("XMLNode_get_name_0", XMLNode_get_name)
KELO_NATIVE("XMLNode_set_name_1_string", XMLNode_set_name)
KELO_NATIVE("XMLNode_get_text_0", XMLNode_get_text)
KELO_NATIVE("XMLNode_set_text_1_string", XMLNode_set_text)
KELO_NATIVE("XMLNode_op_get_index_1_int", XMLNode_op_get_index_int)
KELO_NATIVE("XMLNode_getSub_1_string", XMLNode_getSub)
KELO_NATIVE("XMLNode_at_1_int", XMLNode_at)
KELO_NATIVE("XMLNode_add_0", XMLNode_add)
KELO_NATIVE("XMLNode_add_1_string", XMLNode_add_name)
KELO_NATIVE("XMLNode_forceSub_1_string", XMLNode_forceSub)
KELO_NATIVE("XMLNode_insert_1_int", XMLNode_insert)
KELO_NATIVE("XMLNode_eraseAt_1_int", XMLNode_eraseAt)
KELO_NATIVE("XMLNode_eraseSub_1_string", XMLNode_eraseSub)
KELO_NATIVE("XMLNode_assign_1_XMLNode", XMLNode_assign)
KELO_NATIVE("XMLNode_get_count_0", XMLNode_get_count)
KELO_NATIVE("XMLNode_get_varCount_0", XMLNode_get_varCount)
KELO_NATIVE("XMLNode_varAt_1_int", XMLNode_varAt)
KELO_NATIVE("XMLNode_varNameAt_1_int", XMLNode_varNameAt)
KELO_NATIVE("XMLNode_getVar_1_string", XMLNode_getVar)
KELO_NATIVE("XMLNode_setVar_2_string_string", XMLNode_setVar)
KELO_NATIVE("static_XMLNode_load_1_string", XMLNode_static_load)
KELO_NATIVE("XMLNode_sort_1_InlineMethod", XMLNode_sort)
KELO_NATIVE("XMLNode_op_get_prop_1_string", XMLNode_op_get_prop)
KELO_NATIVE("XMLNode_op_set_prop_2_string_string", XMLNode_op_set_prop)
KELO_NATIVE("XMLNode_op_get_elem_1_string", XMLNode_op_get_elem)
KELO_NATIVE("XMLNode_op_new_0", XMLNode_op_new)
KELO_NATIVE("XMLNode_save_1_string", XMLNode_save)
KELO_NATIVE("XMLNode_clear_0", XMLNode_clear)
KELO_NATIVE("XMLNode_load_1_string", XMLNode_load)
KELO_NATIVE("XMLNode_saveVars_1_VarList", XMLNode_saveVars)
KELO_NATIVE("XMLNode_loadVars_1_VarList", XMLNode_loadVars)
KELO_NATIVE("XMLNode_clearVars_0", XMLNode_clearVars)
KELO_NATIVE("XMLNode_clearSubs_0", XMLNode_clearSubs)
KELO_NATIVE("XMLNode_eraseVar_1_string", XMLNode_eraseVar)
KELO_NATIVE("XMLNode_nodeAt_1_MultiIndex", XMLNode_nodeAt)
KELO_NATIVE("XMLNode_op_eq_1_XMLNode", XMLNode_op_eq)
KELO_NATIVE("XMLNode_op_neq_1_XMLNode", XMLNode_op_neq)
KELO_NATIVE("XMLNode_equalTo_1_XMLNode", XMLNode_equalTo)
KELO_NATIVE("XMLNode_weekEqualTo_1_XMLNode", XMLNode_weekEqualTo)
KELO_NATIVE("XMLNode_isVar_1_string", XMLNode_isVar)
KELO_NATIVE("XMLNode_isSub_1_string", XMLNode_isSub)
KELO_NATIVE("XMLNode_get_parent_0", XMLNode_get_parent)
KELO_NATIVE("XMLNode_remove_0", XMLNode_remove)
KELO_NATIVE("XMLNode_get_childs_0", XMLNode_get_childs)
KELO_NATIVE("XMLNode_get_varNames_0", XMLNode_get_varNames)
KELO_NATIVE("XMLNode_exists_1_XMLPath", XMLNode_exists)
KELO_NATIVE("XMLNode_exchange_2_int_int", XMLNode_exchange)
KELO_NATIVE("XMLNode_getIterator_0", XMLNode_getIterator)
KELO_NATIVE("XMLNode_clone_0", XMLNode_clone)

// ---- XMLPath (klxml.cpp) ----
KELO_NATIVE("XMLPath_op_new_1_string", XMLPath_op_new)

// ---- Delegate (klcallable.cpp) ----
KELO_NATIVE("Delegate_op_call_0", Delegate_op_call)

// ---- QuickSorter (klsort.cpp) ----
KELO_NATIVE("QuickSorter_push_0", QuickSorter_push)
KELO_NATIVE("QuickSorter_sort_0", QuickSorter_sort)
KELO_NATIVE("QuickSorter_op_new_0", QuickSorter_op_new)

// ---- CharMixer (forwarders in klstd.cpp; handlers in templates/klhost/klcharmixer.cpp) ----
KELO_NATIVE("CharMixer_compileFile_1_string", CharMixer_compileFile)
KELO_NATIVE("CharMixer_run_0", CharMixer_run)
KELO_NATIVE("CharMixer_get_globals_0", CharMixer_get_globals)
KELO_NATIVE("CharMixer_op_new_0", CharMixer_op_new)
KELO_NATIVE("CharMixer_op_get_prop_1_string", CharMixer_op_get_prop)
KELO_NATIVE("CharMixer_op_set_prop_2_string_Object", CharMixer_op_set_prop)
KELO_NATIVE("CharMixer_hasSub_1_string", CharMixer_hasSub)
KELO_NATIVE("CharMixer_callSub_1_string", CharMixer_callSub)

// ---- RegExp (klregexp.cpp) ----
KELO_NATIVE("RegExp_op_new_1_string", RegExp_op_new)
KELO_NATIVE("RegExp_match_1_string", RegExp_match)
KELO_NATIVE("RegExp_op_mul_1_string", RegExp_op_mul)

// ---- RegResult (klregexp.cpp) ----
KELO_NATIVE("RegResult_replace_1_string", RegResult_replace)
KELO_NATIVE("RegResult_op_get_index_1_int", RegResult_op_get_index)
KELO_NATIVE("RegResult_get_match_0", RegResult_get_match)
KELO_NATIVE("RegResult_get_text_0", RegResult_get_text)
KELO_NATIVE("RegResult_begin_1_int", RegResult_begin)
KELO_NATIVE("RegResult_end_1_int", RegResult_end)
KELO_NATIVE("RegResult_get_count_0", RegResult_get_count)

// ---- InterruptFunction (klcallable.cpp) ----
KELO_NATIVE("InterruptFunction_op_call_0", InterruptFunction_op_call)
