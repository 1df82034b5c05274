// Scores and their staff lines as script objects. A klNotepart holds a
// reference on its score. A klNoteLine names a line by score and index, not
// by the line object: after lines were inserted, removed or exchanged some
// other way it names whatever line then has its index, and an index the
// score no longer has makes every native that reads the line raise the
// index error.
#pragma once

#include "app/score/notepart.h"
#include "mabo/aws/awsgr.h"
#include "mabo/aws/awsprint.h"
#include "mabo/com/rcobject.h"
#include "mabo/kelo/std/klstore.h"
#include "mabo/kelo/vm/klobj.h"

namespace notes {

class klNotepart : public kelo::klObject {
 public:
  klNotepart(NotePart* score, kelo::Runtime* rt, const char* interfacename = "Notepart.instance");
  const char* classname() const override;

  // Draws the score on the canvas with the options of a script Store (null:
  // none): size unit "linehi2" (4), wrapped to "W" (0: one system) unless
  // "wrap" is false, no margins. The laid-out size goes back into "W" and
  // "H"; the score is invalidated before and after, so an editor showing it
  // lays it out again with its own options.
  void draw(const aws::Canvas& canvas, kelo::klStore* options);
  // Prints the score at the size unit, wrapped to the printer's page width,
  // from the top of a page it begins; the document (begin and end) is the
  // script's.
  void print(aws::Printer* printer, int size);

  mabo::RefTo<NotePart> score;
};

class klNoteLine : public kelo::klObject {
 public:
  klNoteLine(NotePart* score, int index, kelo::Runtime* rt, const char* interfacename = "NoteLine.instance");
  const char* classname() const override;

  // XIndexError when the score has no line at the index.
  NoteLine* getline() const { return score->getline(index); }

  mabo::RefTo<NotePart> score;
  int index;  // -1 once removed through this object
};

// The view options of drawing and printing from scripts: the size unit, no
// system margins (the script places the drawing), the run's glyph set
// scaled to the size, and the wrap width (below 1: one system).
void scriptviewopts(NoteViewOpts& opts, int size, int wrapwi);

}  // namespace notes
