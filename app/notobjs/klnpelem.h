// Notes and rests as script objects. An element object either designates
// an element that lies in a score, by the score and the element's id, and
// finds it again by id at every call (so it follows its element through
// re-timing, layout and editing, and answers no match once the element is
// gone), or owns a detached element that belongs to no score: a new note or
// rest, a clone, or an element removed from its score. Lines and the note
// editor insert copies of detached elements, so one can be inserted many
// times; an object never goes back into a score.
#pragma once

#include "app/score/notepart.h"
#include "mabo/com/rcobject.h"
#include "mabo/kelo/vm/klobj.h"

namespace notes {

class klNPElem : public kelo::klObject {
 public:
  // An element in a score: holds a reference on the score, owns nothing.
  klNPElem(NotePart* score, int id, kelo::Runtime* rt, const char* interfacename);
  // A detached element (no score, id -1), owned from now on.
  klNPElem(NPElem* element, kelo::Runtime* rt, const char* interfacename);
  const char* classname() const override;

  // The owned element, or the score's element of the id; null once the score
  // no longer holds it.
  NPElem* getelem() const;
  // Takes the element out of its score and keeps a detached copy of it;
  // false, with nothing changed, when the object is detached already.
  bool remove();

  int id;
  mabo::RefTo<NotePart> score;
  mabo::PtrTo<NPElem> owned;
};

class klNPNote : public klNPElem {
 public:
  klNPNote(NotePart* score, int id, kelo::Runtime* rt) : klNPElem(score, id, rt, "NPNote.instance") {}
  klNPNote(NPElem* element, kelo::Runtime* rt) : klNPElem(element, rt, "NPNote.instance") {}
  const char* classname() const override;
};

class klNPPause : public klNPElem {
 public:
  klNPPause(NotePart* score, int id, kelo::Runtime* rt) : klNPElem(score, id, rt, "NPPause.instance") {}
  klNPPause(NPElem* element, kelo::Runtime* rt) : klNPElem(element, rt, "NPPause.instance") {}
  const char* classname() const override;
};

// An element object stands for something while its element exists: the
// liveness test of the shared native pattern (kelo::acceptlive) for "this"
// and for element arguments.
inline bool islive(klNPElem* e) { return e->getelem() != nullptr; }

// A new object, with one reference, designating an element of a score: a
// klNPNote for a note, a klNPPause for a rest, the script null for a null
// element or any other kind.
kelo::klObject* wrapelem(NPElem* element, kelo::Runtime* rt);
// A new object owning a detached element (which must belong to no score),
// as wrapelem chooses the class; the element is deleted when it is of no
// script class.
kelo::klObject* createNPElem(NPElem* element, kelo::Runtime* rt);

}  // namespace notes
