// The music registrar and its prelude: the registry's names in their
// order (blocks not built yet marked), and the music prelude read back from
// a runtime that loaded every prelude: the element and note-editor
// sections include what they stand on, and every native is bound where its
// name places it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/bind/klmusic.h"
#include "mabo/kelo/gui/klgui.h"
#include "tests/mabo/kelo/registrytest.h"

using namespace kelo;
using registrytest::Block;

namespace {

// Every music native, by class, in registration order: scores and lines,
// elements, the note editor, tones and time signatures, MIDI.
const std::vector<Block>& blocks() {
  // Built once on the first call and returned by reference, so both tests compare against the same
  // list; the order of the blocks and of the names inside each block is the order the registrar is
  // expected to register them in.
  static const std::vector<Block> all = {
    {"Notepart", true,
     {
      "Notepart_op_new_0", "Notepart_save_1_XMLNode", "Notepart_load_1_XMLNode", "Notepart_clear_0",
      "Notepart_insertLine_1_int", "Notepart_get_count_0", "Notepart_op_get_index_1_int", "Notepart_get_tacttype_0",
      "Notepart_set_tacttype_1_string", "Notepart_get_tempo_0", "Notepart_set_tempo_1_string", "Notepart_repair_0",
      "Notepart_draw_2_Canvas_Store", "Notepart_print_2_Printer_int", "Notepart_saveMidi_1_MidiStream",
      "Notepart_saveMidi_2_MidiStream_int", "Notepart_saveMidi_3_MidiStream_int_int", "Notepart_get_loadRepairs_0"
     }},
    {"NoteLine", true,
     {
      "NoteLine_op_get_index_1_int", "NoteLine_get_elems_0", "NoteLine_addCopy_1_NPElem",
      "NoteLine_get_instrument_0", "NoteLine_set_instrument_1_int", "NoteLine_get_doctava_0",
      "NoteLine_set_doctava_1_string", "NoteLine_get_cleftype_0", "NoteLine_set_cleftype_1_string",
      "NoteLine_get_pr_0", "NoteLine_set_pr_1_string", "NoteLine_get_velocity_0", "NoteLine_set_velocity_1_string",
      "NoteLine_get_pedal_0", "NoteLine_set_pedal_1_string", "NoteLine_get_activePr_0",
      "NoteLine_get_activeVelocity_0", "NoteLine_get_activeDOctava_0", "NoteLine_get_notepart_0",
      "NoteLine_get_index_0", "NoteLine_set_index_1_int", "NoteLine_remove_0"
     }},
    {"NPElem", true,
     {
      "NPElem_get_start_0", "NPElem_set_start_1_int", "NPElem_get_len_0", "NPElem_set_len_1_int", "NPElem_clone_0",
      "NPElem_remove_0", "NPElem_get_line_0"
     }},
    {"NPNote", true,
     {
      "NPNote_get_ligatura_0", "NPNote_set_ligatura_1_bool", "NPNote_get_tone_0", "NPNote_set_tone_1_Object",
      "NPNote_changepr_0", "NPNote_op_new_0"
     }},
    {"NPPause", true,
     {
      "NPPause_op_new_0"
     }},
    {"NoteEditor", true,
     {
      "NoteEditor_elemAt_2_int_int", "NoteEditor_mouseInsertNote_3_int_int_int",
      "NoteEditor_mouseInsertPause_3_int_int_int", "NoteEditor_get_mouseMoveMode_0",
      "NoteEditor_set_mouseMoveMode_1_string", "NoteEditor_get_notepart_0", "NoteEditor_set_notepart_1_Notepart",
      "NoteEditor_get_modified_0", "NoteEditor_set_modified_1_bool", "NoteEditor_get_kbLine_0",
      "NoteEditor_set_kbLine_1_int", "NoteEditor_get_kbStart_0", "NoteEditor_set_kbStart_1_int",
      "NoteEditor_kbInsert_2_NPElem_bool", "NoteEditor_beginMouseSelect_2_int_int", "NoteEditor_get_selBeginLine_0",
      "NoteEditor_get_selEndLine_0", "NoteEditor_get_selBeginPos_0", "NoteEditor_get_selEndPos_0",
      "NoteEditor_get_selBeginStart_0", "NoteEditor_get_selEndStart_0", "NoteEditor_get_wrap_0",
      "NoteEditor_set_wrap_1_bool", "NoteEditor_get_viewSize_0", "NoteEditor_set_viewSize_1_int"
     }},
    {"Tone", true,
     {
      "Tone_op_new_1_int", "static_Tone_fromString_1_string", "Tone_op_new_2_string_int", "Tone_get_note_0",
      "Tone_get_octava_0", "Tone_get_noteIndex_0", "Tone_get_noteSmallIndex_0", "Tone_op_add_1_int",
      "Tone_op_sub_1_int", "Tone_op_inc_0", "Tone_op_dec_0"
     }},
    {"TactType", true,
     {
      "TactType_op_new_1_string", "TactType_get_len_0", "TactType_get_beatCount_0"
     }},
    {"MidiStream", true,
     {
      "MidiStream_op_new_0", "MidiStream_save_1_string", "MidiStream_play_0"
     }},
    {"MidiPlayer", true,
     {
      "MidiPlayer_play_0", "MidiPlayer_get_hasNext_0", "MidiPlayer_get_delay_0", "MidiPlayer_stop_0"
     }},
  };
  return all;
}

// Each KELO_SECTION line of the sections header becomes one Section with its name and what it
// includes, leaving the third field empty.
std::vector<prelude::Section> sections() {
  // The macro exists only for this include and is undefined right after, so the header's entries
  // expand here and nowhere else.
  return {
#define KELO_SECTION(name, include) prelude::Section{name, include, ""},
#include "app/bind/klmusicsections.h"
#undef KELO_SECTION
  };
}

}  // namespace

TEST(MusicRegistry, NativesInOrder) {
  // Ten blocks, so a block dropped from or added to the table fails here before the registry
  // comparison runs.
  EXPECT_EQ(blocks().size(), 10u);
  // The registrar runs against a fresh registry, and the natives it adds are checked against
  // blocks() name by name.
  registrytest::expectregistry(blocks(), 100, notes::registermusicmodule);
}

// Loads the standard, object and GUI natives before the music module, the same stack the music
// prelude builds on.
TEST(MusicPrelude, ReadBackFromALoadedRuntime) {
  Runtime rt;
  registerklstd(&rt);
  registerklobjectnatives(&rt);
  registerguimodule(&rt);
  // The native count before the music module marks where its natives start, so expectprelude looks
  // only at what registermusicmodule added.
  int first = rt.natives.count();
  notes::registermusicmodule(&rt);
  // The music prelude is read once and the same text is both loaded and handed to expectprelude,
  // so the check reads back exactly what was loaded.
  std::string text = registrytest::readtext(MABO_KELO_MUSICPRELUDE);
  // The base prelude, then the GUI prelude, then music: each text stands on interfaces declared by
  // the one before it, such as Control for the note editor.
  registrytest::loadtext(rt, registrytest::readtext(MABO_KELO_PRELUDE));
  registrytest::loadtext(rt, registrytest::readtext(MABO_KELO_GUIPRELUDE));
  registrytest::loadtext(rt, text);
  // Links everything only after all three texts are in, so references across preludes can resolve.
  rt.loadall();

  // Compares the loaded runtime with the music text section by section and checks each native is
  // bound where its name places it.
  registrytest::expectprelude(rt, first, prelude::MUSICMODULE, text, sections());

  // NPElem is the shared base of the score elements; the checks below pin the inheritance the
  // prelude declares.
  Interface* elem = rt.findinterface("NPElem.instance");
  for (const char* c : {"NPNote.instance", "NPPause.instance"}) EXPECT_TRUE(rt.findinterface(c)->derivesfrom(elem)) << c;
  EXPECT_TRUE(rt.findinterface("NoteEditor.instance")->derivesfrom(rt.findinterface("Control.instance")));
  EXPECT_TRUE(elem->derivesfrom(rt.findinterface("Object.instance")));
  // Elements are plain objects, not controls, even though the note editor that shows them is a
  // Control.
  EXPECT_FALSE(elem->derivesfrom(rt.findinterface("Control.instance")));
}
