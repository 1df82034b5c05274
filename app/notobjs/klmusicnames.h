// The music natives in registration order, one KELO_NATIVE(registered name,
// handler) per native: the registrar expands them into its addsub calls and
// the binding-prelude generator into the declarations scripts reach the
// natives through. The includer defines KELO_NATIVE; no include guard.
//
// Each class is one block, in this order: Notepart, NoteLine, NPElem,
// NPNote, NPPause, NoteEditor, Tone, TactType, MidiStream, MidiPlayer. A
// block is filled in its place when its natives arrive; within a block the
// order is the overload order.

// ---- Notepart (klnotepart.cpp) ----
KELO_NATIVE("Notepart_op_new_0", Notepart_op_new_0)
KELO_NATIVE("Notepart_save_1_XMLNode", Notepart_save_1_XMLNode)
KELO_NATIVE("Notepart_load_1_XMLNode", Notepart_load_1_XMLNode)
KELO_NATIVE("Notepart_clear_0", Notepart_clear_0)
KELO_NATIVE("Notepart_insertLine_1_int", Notepart_insertLine_1_int)
KELO_NATIVE("Notepart_get_count_0", Notepart_get_count_0)
KELO_NATIVE("Notepart_op_get_index_1_int", Notepart_op_get_index_1_int)
KELO_NATIVE("Notepart_get_tacttype_0", Notepart_get_tacttype_0)
KELO_NATIVE("Notepart_set_tacttype_1_string", Notepart_set_tacttype_1_string)
KELO_NATIVE("Notepart_get_tempo_0", Notepart_get_tempo_0)
KELO_NATIVE("Notepart_set_tempo_1_string", Notepart_set_tempo_1_string)
KELO_NATIVE("Notepart_repair_0", Notepart_repair_0)
KELO_NATIVE("Notepart_draw_2_Canvas_Store", Notepart_draw_2_Canvas_Store)
KELO_NATIVE("Notepart_print_2_Printer_int", Notepart_print_2_Printer_int)
KELO_NATIVE("Notepart_saveMidi_1_MidiStream", Notepart_saveMidi_1_MidiStream)
KELO_NATIVE("Notepart_saveMidi_2_MidiStream_int", Notepart_saveMidi_2_MidiStream_int)
KELO_NATIVE("Notepart_saveMidi_3_MidiStream_int_int", Notepart_saveMidi_3_MidiStream_int_int)
KELO_NATIVE("Notepart_get_loadRepairs_0", Notepart_get_loadRepairs_0)

// ---- NoteLine (klnotepart.cpp) ----
KELO_NATIVE("NoteLine_op_get_index_1_int", NoteLine_op_get_index_1_int)
KELO_NATIVE("NoteLine_get_elems_0", NoteLine_get_elems_0)
KELO_NATIVE("NoteLine_addCopy_1_NPElem", NoteLine_addCopy_1_NPElem)
KELO_NATIVE("NoteLine_get_instrument_0", NoteLine_get_instrument_0)
KELO_NATIVE("NoteLine_set_instrument_1_int", NoteLine_set_instrument_1_int)
KELO_NATIVE("NoteLine_get_doctava_0", NoteLine_get_doctava_0)
KELO_NATIVE("NoteLine_set_doctava_1_string", NoteLine_set_doctava_1_string)
KELO_NATIVE("NoteLine_get_cleftype_0", NoteLine_get_cleftype_0)
KELO_NATIVE("NoteLine_set_cleftype_1_string", NoteLine_set_cleftype_1_string)
KELO_NATIVE("NoteLine_get_pr_0", NoteLine_get_pr_0)
KELO_NATIVE("NoteLine_set_pr_1_string", NoteLine_set_pr_1_string)
KELO_NATIVE("NoteLine_get_velocity_0", NoteLine_get_velocity_0)
KELO_NATIVE("NoteLine_set_velocity_1_string", NoteLine_set_velocity_1_string)
KELO_NATIVE("NoteLine_get_pedal_0", NoteLine_get_pedal_0)
KELO_NATIVE("NoteLine_set_pedal_1_string", NoteLine_set_pedal_1_string)
KELO_NATIVE("NoteLine_get_activePr_0", NoteLine_get_activePr_0)
KELO_NATIVE("NoteLine_get_activeVelocity_0", NoteLine_get_activeVelocity_0)
KELO_NATIVE("NoteLine_get_activeDOctava_0", NoteLine_get_activeDOctava_0)
KELO_NATIVE("NoteLine_get_notepart_0", NoteLine_get_notepart_0)
KELO_NATIVE("NoteLine_get_index_0", NoteLine_get_index_0)
KELO_NATIVE("NoteLine_set_index_1_int", NoteLine_set_index_1_int)
KELO_NATIVE("NoteLine_remove_0", NoteLine_remove_0)

// ---- NPElem (klnpelem.cpp) ----
KELO_NATIVE("NPElem_get_start_0", NPElem_get_start_0)
KELO_NATIVE("NPElem_set_start_1_int", NPElem_set_start_1_int)
KELO_NATIVE("NPElem_get_len_0", NPElem_get_len_0)
KELO_NATIVE("NPElem_set_len_1_int", NPElem_set_len_1_int)
KELO_NATIVE("NPElem_clone_0", NPElem_clone_0)
KELO_NATIVE("NPElem_remove_0", NPElem_remove_0)
KELO_NATIVE("NPElem_get_line_0", NPElem_get_line_0)

// ---- NPNote (klnpelem.cpp) ----
KELO_NATIVE("NPNote_get_ligatura_0", NPNote_get_ligatura_0)
KELO_NATIVE("NPNote_set_ligatura_1_bool", NPNote_set_ligatura_1_bool)
KELO_NATIVE("NPNote_get_tone_0", NPNote_get_tone_0)
KELO_NATIVE("NPNote_set_tone_1_Object", NPNote_set_tone_1_Object)
KELO_NATIVE("NPNote_changepr_0", NPNote_changepr_0)
KELO_NATIVE("NPNote_op_new_0", NPNote_op_new_0)

// ---- NPPause (klnpelem.cpp) ----
KELO_NATIVE("NPPause_op_new_0", NPPause_op_new_0)

// ---- NoteEditor (klnoteeditor.cpp) ----
KELO_NATIVE("NoteEditor_elemAt_2_int_int", NoteEditor_elemAt_2_int_int)
KELO_NATIVE("NoteEditor_mouseInsertNote_3_int_int_int", NoteEditor_mouseInsertNote_3_int_int_int)
KELO_NATIVE("NoteEditor_mouseInsertPause_3_int_int_int", NoteEditor_mouseInsertPause_3_int_int_int)
KELO_NATIVE("NoteEditor_get_mouseMoveMode_0", NoteEditor_get_mouseMoveMode_0)
KELO_NATIVE("NoteEditor_set_mouseMoveMode_1_string", NoteEditor_set_mouseMoveMode_1_string)
KELO_NATIVE("NoteEditor_get_notepart_0", NoteEditor_get_notepart_0)
KELO_NATIVE("NoteEditor_set_notepart_1_Notepart", NoteEditor_set_notepart_1_Notepart)
KELO_NATIVE("NoteEditor_get_modified_0", NoteEditor_get_modified_0)
KELO_NATIVE("NoteEditor_set_modified_1_bool", NoteEditor_set_modified_1_bool)
KELO_NATIVE("NoteEditor_get_kbLine_0", NoteEditor_get_kbLine_0)
KELO_NATIVE("NoteEditor_set_kbLine_1_int", NoteEditor_set_kbLine_1_int)
KELO_NATIVE("NoteEditor_get_kbStart_0", NoteEditor_get_kbStart_0)
KELO_NATIVE("NoteEditor_set_kbStart_1_int", NoteEditor_set_kbStart_1_int)
KELO_NATIVE("NoteEditor_kbInsert_2_NPElem_bool", NoteEditor_kbInsert_2_NPElem_bool)
KELO_NATIVE("NoteEditor_beginMouseSelect_2_int_int", NoteEditor_beginMouseSelect_2_int_int)
KELO_NATIVE("NoteEditor_get_selBeginLine_0", NoteEditor_get_selBeginLine_0)
KELO_NATIVE("NoteEditor_get_selEndLine_0", NoteEditor_get_selEndLine_0)
KELO_NATIVE("NoteEditor_get_selBeginPos_0", NoteEditor_get_selBeginPos_0)
KELO_NATIVE("NoteEditor_get_selEndPos_0", NoteEditor_get_selEndPos_0)
KELO_NATIVE("NoteEditor_get_selBeginStart_0", NoteEditor_get_selBeginStart_0)
KELO_NATIVE("NoteEditor_get_selEndStart_0", NoteEditor_get_selEndStart_0)
KELO_NATIVE("NoteEditor_get_wrap_0", NoteEditor_get_wrap_0)
KELO_NATIVE("NoteEditor_set_wrap_1_bool", NoteEditor_set_wrap_1_bool)
KELO_NATIVE("NoteEditor_get_viewSize_0", NoteEditor_get_viewSize_0)
KELO_NATIVE("NoteEditor_set_viewSize_1_int", NoteEditor_set_viewSize_1_int)

// ---- Tone (kltone.cpp) ----
KELO_NATIVE("Tone_op_new_1_int", Tone_op_new_1_int)
KELO_NATIVE("static_Tone_fromString_1_string", static_Tone_fromString_1_string)
KELO_NATIVE("Tone_op_new_2_string_int", Tone_op_new_2_string_int)
KELO_NATIVE("Tone_get_note_0", Tone_get_note_0)
KELO_NATIVE("Tone_get_octava_0", Tone_get_octava_0)
KELO_NATIVE("Tone_get_noteIndex_0", Tone_get_noteIndex_0)
KELO_NATIVE("Tone_get_noteSmallIndex_0", Tone_get_noteSmallIndex_0)
KELO_NATIVE("Tone_op_add_1_int", Tone_op_add_1_int)
KELO_NATIVE("Tone_op_sub_1_int", Tone_op_sub_1_int)
KELO_NATIVE("Tone_op_inc_0", Tone_op_inc_0)
KELO_NATIVE("Tone_op_dec_0", Tone_op_dec_0)

// ---- TactType (kltone.cpp) ----
KELO_NATIVE("TactType_op_new_1_string", TactType_op_new_1_string)
KELO_NATIVE("TactType_get_len_0", TactType_get_len_0)
KELO_NATIVE("TactType_get_beatCount_0", TactType_get_beatCount_0)

// ---- MidiStream (klmidi.cpp) ----
KELO_NATIVE("MidiStream_op_new_0", MidiStream_op_new_0)
KELO_NATIVE("MidiStream_save_1_string", MidiStream_save_1_string)
KELO_NATIVE("MidiStream_play_0", MidiStream_play_0)

// ---- MidiPlayer (klmidi.cpp) ----
KELO_NATIVE("MidiPlayer_play_0", MidiPlayer_play_0)
KELO_NATIVE("MidiPlayer_get_hasNext_0", MidiPlayer_get_hasNext_0)
KELO_NATIVE("MidiPlayer_get_delay_0", MidiPlayer_get_delay_0)
KELO_NATIVE("MidiPlayer_stop_0", MidiPlayer_stop_0)
