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
