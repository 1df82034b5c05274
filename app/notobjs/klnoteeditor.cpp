// BrevistType, klNoteEditor and the note editor's natives. The natives only
// call the editor: it defers layout, drawing and cursor work to its paint.
#include "app/notobjs/klnoteeditor.h"

#include <memory>
#include <type_traits>

#include "app/notobjs/klnotepart.h"
#include "app/notobjs/klnpelem.h"
#include "app/notobjs/notobjs.h"
#include "mabo/kelo/gui/klcontrols.h"
#include "mabo/kelo/gui/klnative.h"
#include "mabo/kelo/vm/klint.h"

namespace notes {

using aws::NoteEditor;
using namespace kelo;
using nativeresult::none;
using nativeresult::number;
using nativeresult::result;
using nativeresult::text;
using nativeresult::truth;

mabo::string BrevistType::gettypename() { return "brevist"; }

klComponent* BrevistType::makewrapper(aws::Component* c, Runtime* rt) {
  if (!dynamic_cast<NoteEditor*>(c)) return nullptr;
  return new klNoteEditor(rt, klwProp::obtain(c), "NoteEditor.instance");
}

aws::Component* BrevistType::create(aws::Component* parent, aws::System* system) {
  std::unique_ptr<NoteEditor> editor(new NoteEditor(parent, system));
  editor->setimages(appimages);
  return editor.release();
}

namespace {

// The shared steps with a live editor as "this": the editor, or null when
// the call is not taken.
template <class... Args>
NoteEditor* accepteditor(Interpreter* ip, int argc, klObject**& a) {
  return acceptwrapped<klNoteEditor, &klNoteEditor::geteditor, Args...>(ip, argc, a);
}

// A value of the editor: a field, or what an operation gives.
template <auto Read>
auto readfrom(NoteEditor* ed) {
  if constexpr (std::is_member_function_pointer_v<decltype(Read)>)
    return (ed->*Read)();
  else
    return ed->*Read;
}

// A field stored, or an operation called with the value.
template <auto Write, class V>
void writeto(NoteEditor* ed, V value) {
  if constexpr (std::is_member_function_pointer_v<decltype(Write)>)
    (ed->*Write)(value);
  else
    ed->*Write = value;
}

template <auto Read>
bool getnumber(Interpreter* ip, int argc) {
  klObject** a;
  NoteEditor* ed = accepteditor(ip, argc, a);
  return ed && number(ip, argc, readfrom<Read>(ed));
}

template <auto Read>
bool gettruth(Interpreter* ip, int argc) {
  klObject** a;
  NoteEditor* ed = accepteditor(ip, argc, a);
  return ed && truth(ip, argc, readfrom<Read>(ed));
}

template <auto Write>
bool setint(Interpreter* ip, int argc) {
  klObject** a;
  NoteEditor* ed = accepteditor<AnyArg>(ip, argc, a);
  if (!ed) return false;
  writeto<Write>(ed, a[0]->toint());
  return none(ip, argc);
}

template <auto Write>
bool setbool(Interpreter* ip, int argc) {
  klObject** a;
  NoteEditor* ed = accepteditor<AnyArg>(ip, argc, a);
  if (!ed) return false;
  writeto<Write>(ed, a[0]->tobool());
  return none(ip, argc);
}

// An operation at a point, with a length in ticks.
template <void (NoteEditor::*Insert)(int, int, int)>
bool atpoint(Interpreter* ip, int argc) {
  klObject** a;
  NoteEditor* ed = accepteditor<AnyArg, AnyArg, AnyArg>(ip, argc, a);
  if (!ed) return false;
  (ed->*Insert)(a[0]->toint(), a[1]->toint(), a[2]->toint());
  return none(ip, argc);
}

// One end of the selection, read after the editor has ordered the ends.
template <int NoteEditor::*End>
bool selectionend(Interpreter* ip, int argc) {
  klObject** a;
  NoteEditor* ed = accepteditor(ip, argc, a);
  if (!ed) return false;
  ed->sortselection();
  return number(ip, argc, ed->*End);
}

}  // namespace

namespace natives {

bool NoteEditor_elemAt_2_int_int(Interpreter* ip, int argc) {
  klObject** a;
  NoteEditor* ed = accepteditor<AnyArg, AnyArg>(ip, argc, a);
  return ed && result(ip, argc, wrapelem(ed->elemat(a[0]->toint(), a[1]->toint()), ip->runtime));
}

// Both set the modified flag.
bool NoteEditor_mouseInsertNote_3_int_int_int(Interpreter* ip, int argc) {
  return atpoint<&NoteEditor::mouseinsertnote>(ip, argc);
}

bool NoteEditor_mouseInsertPause_3_int_int_int(Interpreter* ip, int argc) {
  return atpoint<&NoteEditor::mouseinsertpause>(ip, argc);
}

bool NoteEditor_get_mouseMoveMode_0(Interpreter* ip, int argc) {
  klObject** a;
  NoteEditor* ed = accepteditor(ip, argc, a);
  return ed && text(ip, argc, ed->mousemovemode);
}

// Read at the next pointer move; nothing is repainted now.
bool NoteEditor_set_mouseMoveMode_1_string(Interpreter* ip, int argc) {
  klObject** a;
  NoteEditor* ed = accepteditor<AnyArg>(ip, argc, a);
  if (!ed) return false;
  ed->mousemovemode = a[0]->tostring();
  return none(ip, argc);
}

bool NoteEditor_get_notepart_0(Interpreter* ip, int argc) {
  klObject** a;
  NoteEditor* ed = accepteditor(ip, argc, a);
  return ed && result(ip, argc, new klNotepart(ed->getnotepart(), ip->runtime));
}

// The editor becomes one more viewer of the score.
bool NoteEditor_set_notepart_1_Notepart(Interpreter* ip, int argc) {
  klObject** a;
  NoteEditor* ed = accepteditor<klNotepart>(ip, argc, a);
  if (!ed) return false;
  ed->setnotepart(argas<klNotepart>(a, 0)->score.get());
  return none(ip, argc);
}

bool NoteEditor_get_modified_0(Interpreter* ip, int argc) { return gettruth<&NoteEditor::modified>(ip, argc); }

bool NoteEditor_set_modified_1_bool(Interpreter* ip, int argc) { return setbool<&NoteEditor::modified>(ip, argc); }

bool NoteEditor_get_kbLine_0(Interpreter* ip, int argc) { return getnumber<&NoteEditor::getkbline>(ip, argc); }

// Applied and held inside the score's lines now, or after a pending
// relayout.
bool NoteEditor_set_kbLine_1_int(Interpreter* ip, int argc) { return setint<&NoteEditor::setkbline>(ip, argc); }

bool NoteEditor_get_kbStart_0(Interpreter* ip, int argc) { return getnumber<&NoteEditor::getkbstart>(ip, argc); }

bool NoteEditor_set_kbStart_1_int(Interpreter* ip, int argc) { return setint<&NoteEditor::setkbstart>(ip, argc); }

// The insertion gives the element it copies the cursor's start: a detached
// element is the script's own and takes it, but an element of a score goes
// in through a clone, so that it never moves behind its score's back.
bool NoteEditor_kbInsert_2_NPElem_bool(Interpreter* ip, int argc) {
  klObject** a;
  NoteEditor* ed = accepteditor<klNPElem, AnyArg>(ip, argc, a);
  if (!ed) return false;
  NPElem* e = argas<klNPElem>(a, 0)->getelem();
  mabo::PtrTo<NPElem> clone;
  if (e->part) {
    clone = e->clone(nullptr);
    e = clone.get();
  }
  ed->kbinsert(e, a[1]->tobool());
  return none(ip, argc);
}

bool NoteEditor_beginMouseSelect_2_int_int(Interpreter* ip, int argc) {
  klObject** a;
  NoteEditor* ed = accepteditor<AnyArg, AnyArg>(ip, argc, a);
  if (!ed) return false;
  ed->beginmouseselect(a[0]->toint(), a[1]->toint());
  return none(ip, argc);
}

bool NoteEditor_get_selBeginLine_0(Interpreter* ip, int argc) {
  return selectionend<&NoteEditor::selbeginline>(ip, argc);
}

bool NoteEditor_get_selEndLine_0(Interpreter* ip, int argc) { return selectionend<&NoteEditor::selendline>(ip, argc); }

bool NoteEditor_get_selBeginPos_0(Interpreter* ip, int argc) {
  return selectionend<&NoteEditor::selbegincolumn>(ip, argc);
}

bool NoteEditor_get_selEndPos_0(Interpreter* ip, int argc) {
  return selectionend<&NoteEditor::selendcolumn>(ip, argc);
}

// Both order the ends first.
bool NoteEditor_get_selBeginStart_0(Interpreter* ip, int argc) {
  return getnumber<&NoteEditor::getselbeginstart>(ip, argc);
}

bool NoteEditor_get_selEndStart_0(Interpreter* ip, int argc) {
  return getnumber<&NoteEditor::getselendstart>(ip, argc);
}

bool NoteEditor_get_wrap_0(Interpreter* ip, int argc) { return gettruth<&NoteEditor::wrap>(ip, argc); }

// Both setters derive the view options again and lay the score out anew.
bool NoteEditor_set_wrap_1_bool(Interpreter* ip, int argc) { return setbool<&NoteEditor::setwrap>(ip, argc); }

bool NoteEditor_get_viewSize_0(Interpreter* ip, int argc) { return getnumber<&NoteEditor::viewsize>(ip, argc); }

bool NoteEditor_set_viewSize_1_int(Interpreter* ip, int argc) { return setint<&NoteEditor::setviewsize>(ip, argc); }

}  // namespace natives

}  // namespace notes
