// klNPElem, klNPNote, klNPPause and their natives.
#include "app/notobjs/klnpelem.h"

#include "app/notobjs/klnotepart.h"
#include "app/notobjs/kltone.h"
#include "app/notobjs/notobjs.h"
#include "mabo/com/xerror.h"
#include "mabo/kelo/gui/klnative.h"
#include "mabo/kelo/vm/klint.h"

namespace notes {

using namespace kelo;
using nativeresult::none;
using nativeresult::number;
using nativeresult::result;
using nativeresult::truth;

klNPElem::klNPElem(NotePart* s, int i, Runtime* rt, const char* interfacename)
    : klObject(rt, interfacename), id(i), score(s) {}

// Score null and id -1: getelem then returns the owned element only.
klNPElem::klNPElem(NPElem* element, Runtime* rt, const char* interfacename)
    : klObject(rt, interfacename), id(-1), owned(element) {}

const char* klNPElem::classname() const { return "notes::klNPElem"; }
const char* klNPNote::classname() const { return "notes::klNPNote"; }
const char* klNPPause::classname() const { return "notes::klNPPause"; }

// An owned element wins. Otherwise the element is looked up by id on every call, and the result is
// null without a score or once the id has no match.
NPElem* klNPElem::getelem() const {
  if (owned) return owned.get();
  return score ? score->getelembyid(id) : nullptr;
}

bool klNPElem::remove() {
  NPElem* e = getelem();
  // False as well when the designated element is already gone, with nothing changed.
  if (owned || !e) return false;
  // The copy is made first: when copying fails the element stays in place.
  mabo::PtrTo<NPElem> copy(e->clone(nullptr));
  delete e;  // leaves its line and the score's list; the viewers hear of it
  // The object switches from designating to owning: the score reference is dropped, the id cleared
  // and the copy held from here on.
  score = nullptr;
  id = -1;
  owned = copy.detach();
  return true;
}

klObject* wrapelem(NPElem* element, Runtime* rt) {
  if (!element) return makenull(rt);
  // The object records the score and id, not the pointer, so it finds the element again after
  // edits.
  if (element->asnote()) return new klNPNote(element->part, element->id, rt);
  if (element->aspause()) return new klNPPause(element->part, element->id, rt);
  return makenull(rt);
}

klObject* createNPElem(NPElem* element, Runtime* rt) {
  if (!element) return makenull(rt);
  // An element of a score stays the score's.
  if (element->part) mabo::raiseassert("notobjs/klnpelem", "createNPElem", __LINE__, "elem->notepart==0");
  // Held so that the element is deleted if an object constructor throws or the kind has no script
  // class; detach hands it to the new object only once that object exists.
  mabo::PtrTo<NPElem> held(element);
  klObject* made = nullptr;
  if (element->asnote())
    made = new klNPNote(element, rt);
  else if (element->aspause())
    made = new klNPPause(element, rt);
  else
    return makenull(rt);
  held.detach();
  return made;
}

namespace {

// The shared steps with the element's existence, and the element.
template <class This, class... Args>
klObject** acceptelem(Interpreter* ip, int argc, NPElem*& element) {
  klObject** a = acceptlive<This, Args...>(ip, argc);
  // On failure the element is left unset; callers must test the result before using it.
  if (a) element = thisas<klNPElem>(ip, argc)->getelem();
  return a;
}

// A change of an element in a score is an edit of the score; a detached
// element changes alone.
void edited(NPElem* e) {
  if (e->part) e->part->changed();
}

// The line's index in its score, found by identity: the line's own index
// is current only after a layout pass.
int lineindex(const NoteLine* line) {
  // A linear search, -1 when the line is not among its score's lines; a klNoteLine made with -1
  // raises the index error when used.
  for (int i = 0; i < line->part->count(); ++i)
    if (line->part->lines.items[i] == line) return i;
  return -1;
}

}  // namespace

namespace natives {

bool NPElem_get_start_0(Interpreter* ip, int argc) {
  NPElem* e;
  if (!acceptelem<klNPElem>(ip, argc, e)) return false;
  return number(ip, argc, e->start);
}

bool NPElem_set_start_1_int(Interpreter* ip, int argc) {
  NPElem* e;
  klObject** a = acceptelem<klNPElem, AnyArg>(ip, argc, e);
  if (!a) return false;
  e->start = a[0]->toint();
  // The value is stored without a range check, and then the score is told of the edit.
  edited(e);
  return none(ip, argc);
}

bool NPElem_get_len_0(Interpreter* ip, int argc) {
  NPElem* e;
  if (!acceptelem<klNPElem>(ip, argc, e)) return false;
  return number(ip, argc, e->len);
}

bool NPElem_set_len_1_int(Interpreter* ip, int argc) {
  NPElem* e;
  klObject** a = acceptelem<klNPElem, AnyArg>(ip, argc, e);
  if (!a) return false;
  e->len = a[0]->toint();
  edited(e);
  return none(ip, argc);
}

bool NPElem_clone_0(Interpreter* ip, int argc) {
  NPElem* e;
  if (!acceptelem<klNPElem>(ip, argc, e)) return false;
  // The clone belongs to no score, so createNPElem's check passes and the new object owns it.
  return result(ip, argc, createNPElem(e->clone(nullptr), ip->runtime));
}

bool NPElem_remove_0(Interpreter* ip, int argc) {
  NPElem* e;
  if (!acceptelem<klNPElem>(ip, argc, e)) return false;
  if (!static_cast<klNPElem*>(ip->getthis(argc))->remove()) {
    // The failure becomes a script error set on the interpreter, and the native still returns true
    // with no result of its own.
    ip->seterror("Cannot remove NotePart element from notepart");
    return true;
  }
  return none(ip, argc);
}

bool NPElem_get_line_0(Interpreter* ip, int argc) {
  NPElem* e;
  if (!acceptelem<klNPElem>(ip, argc, e)) return false;
  // A detached element, or one not on a line, gives the script null.
  if (!e->line || !e->part) return result(ip, argc, makenull(ip->runtime));
  return result(ip, argc, new klNoteLine(e->part, lineindex(e->line), ip->runtime));
}

bool NPNote_get_ligatura_0(Interpreter* ip, int argc) {
  NPElem* e;
  // The accept step checks that "this" is a note object, and asnote checks that the element found
  // by id is a note.
  if (!acceptelem<klNPNote>(ip, argc, e) || !e->asnote()) return false;
  return truth(ip, argc, e->asnote()->ligatura);
}

bool NPNote_set_ligatura_1_bool(Interpreter* ip, int argc) {
  NPElem* e;
  klObject** a = acceptelem<klNPNote, AnyArg>(ip, argc, e);
  if (!a || !e->asnote()) return false;
  e->asnote()->ligatura = a[0]->tobool();
  edited(e);
  return none(ip, argc);
}

bool NPNote_get_tone_0(Interpreter* ip, int argc) {
  NPElem* e;
  if (!acceptelem<klNPNote>(ip, argc, e) || !e->asnote()) return false;
  return result(ip, argc, new klTone(e->asnote()->tone, ip->runtime));
}

// A Tone is its value and a Number its nearest integer.
bool NPNote_set_tone_1_Object(Interpreter* ip, int argc) {
  NPElem* e;
  klObject** a = acceptelem<klNPNote, AnyArg>(ip, argc, e);
  if (!a || !e->asnote()) return false;
  e->asnote()->tone = a[0]->toint();
  edited(e);
  return none(ip, argc);
}

bool NPNote_changepr_0(Interpreter* ip, int argc) {
  NPElem* e;
  if (!acceptelem<klNPNote>(ip, argc, e) || !e->asnote()) return false;
  e->asnote()->changepr();
  return none(ip, argc);
}

bool NPNote_op_new_0(Interpreter* ip, int argc) {
  if (!acceptnative<NoThis>(ip, argc)) return false;
  // Made with no score, so createNPElem's check passes and the object owns the note.
  return result(ip, argc, createNPElem(new NPNote(nullptr), ip->runtime));
}

bool NPPause_op_new_0(Interpreter* ip, int argc) {
  if (!acceptnative<NoThis>(ip, argc)) return false;
  return result(ip, argc, createNPElem(new NPPause(nullptr), ip->runtime));
}

}  // namespace natives

}  // namespace notes
