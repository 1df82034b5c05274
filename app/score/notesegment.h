// The records of a laid-out score: its systems (LineSegment), each with one
// staff row (LineSegmentItem) per note line, and the drawables the layout
// makes for a pass (DrawableElem; NotePartElem for those of the whole
// score). Line breaking builds them anew on every layout; a row owns the
// line-start element it was given, every other element belongs to its line.
#pragma once

#include <cstdint>

#include "app/score/noteseng.h"
#include "mabo/aws/awsgr.h"
#include "mabo/com/arrays.h"
#include "mabo/com/colors.h"
#include "mabo/com/pooled.h"

namespace notes {

class NotePart;
class NoteLine;
class NoteViewOpts;
class NPElem;
class LineSegment;
class NPNote;
class PictureParts;
struct MouseRequest;

class DrawableElem {
 public:
  virtual ~DrawableElem() = default;
  // From the pools by size, as the rows that own them (a beam per group).
  static void* operator new(size_t n) { return mabo::pooledalloc(n); }
  static void operator delete(void* p, size_t n) noexcept { mabo::pooledfree(p, n); }
  virtual void draw(aws::Canvas canvas, const NoteViewOpts& opts) {}
};

// A drawable of the whole score, drawn after the systems at its origin.
class NotePartElem : public DrawableElem {
 public:
  explicit NotePartElem(NotePart* part) : part(part) {}

  NotePart* part;
};

// One beam: a horizontal line of a row, x in the system's coordinates and y
// from the staff's middle line. Drawing leaves its pen width and black set
// on the canvas.
class LinkLine : public DrawableElem {
 public:
  LinkLine(int x1, int y1, int x2, int y2) : x1(x1), y1(y1), x2(x2), y2(y2) {}
  void draw(aws::Canvas canvas, const NoteViewOpts& opts) override;

  int x1, y1, x2, y2;
};

// One staff row of one system.
class LineSegmentItem {
 public:
  // Looks up the line; an index outside the score's lines raises XIndexError.
  LineSegmentItem(NotePart* part, LineSegment* segment, int lineindex);
  LineSegmentItem(const LineSegmentItem&) = delete;
  LineSegmentItem& operator=(const LineSegmentItem&) = delete;
  // Destroys the drawables and the line-start element, which first leaves
  // its line so that its end reports no edit.
  ~LineSegmentItem();

  // From a pool, as the lines (notepart.cpp): a system has a row per line.
  static void* operator new(size_t n);
  static void operator delete(void* p, size_t n) noexcept;

  void clearmark() { markcolor = NOCOLOR; }
  void addelem(NPElem* e) { elems.add(e); }
  // The row with its top left at the canvas origin (partdraw.cpp): staff
  // lines, elements, drawables, then the preview. Bar lines draw with the
  // pen that the calls before them set, so the order is part of the result.
  void draw(aws::Canvas canvas, const NoteViewOpts& opts);
  // Drawing the row leaves the fill colour cleared: a selected note's frame
  // and a rest's preview do.
  bool clearsfill() const;
  // Stage 9 for the row (laybeams.cpp): the notes below a quarter, bar by
  // bar, go to beambar.
  void makebeams(const NoteViewOpts& opts);
  // Forms the beam groups of one bar's candidate notes (in row order; the
  // list is used up): turns their stems one way, stretches them to the beam
  // and adds a LinkLine for every beam level.
  void beambar(const NoteViewOpts& opts, mabo::TCntVec<NPNote*>& notes);
  // The beams of the group [from, to) of a bar's notes whose stems end on
  // beamy: a line per level over each run of stems that need it, a stub
  // where one stem alone needs it, the levels step nearer the heads.
  void addbeams(const NoteViewOpts& opts, const mabo::TCntVec<NPNote*>& notes, int from, int to, int beamy,
                int step);

  // Hit-testing (nphittest.cpp): x inside the system, y from the row's top
  // (toneat: from its middle line).
  // The first element in row order whose box holds the point; null for none.
  NPElem* elemat(int x, int y, const NoteViewOpts& opts) const;
  // The column of the first element of any kind whose extent holds x.
  bool columnat(int x, int y, int& lineindex, int& column, const NoteViewOpts& opts) const;
  // On a note or rest: its start, not between. Else the largest start of
  // those wholly left of x (-1 for none), between.
  void posat(int x, int& tick, bool& between, const NoteViewOpts& opts) const;
  Tone toneat(int y, const NoteViewOpts& opts, int tick) const;

  // Insertion at the pointer (npinsert.cpp). Moves the elements of this row
  // starting at or after from by ticks.
  void shiftelems(int ticks, int from);
  // Deletes the note or rest under the point, or inserts one there.
  void mouseinsert(int x, int y, const MouseRequest& request, const NoteViewOpts& opts);

  // Keyboard cursor (npcursor.cpp): some element has a column; the column of
  // the element nearest to x (the first of equals, -1 for the line start, 0
  // for an empty row).
  bool hascolumns() const;
  int nearestcolumn(int x) const;
  // The hover (npselect.cpp): marks what the point hits, else sets the
  // preview of what a click would insert.
  void markat(int x, int y, const MouseRequest& request, const NoteViewOpts& opts);

  NotePart* part;
  LineSegment* segment;  // the owner
  NoteLine* line;
  int lineindex;
  // Where the row stands, for drawing, the cursor and hit-testing alike:
  // its top lies lineindex * rowhi + shift below its system's y, and its
  // band (the y that finds it) runs from above over its top to below past
  // its rowhi. NotePart::fitsystems spaces the rows by what each draws, so
  // the bands of a system's rows tile its band without overlapping.
  int gettop(const NoteViewOpts& opts) const;
  int shift = 0;
  int above = 0;
  int below = 0;
  mabo::PooledCntVec<NPElem*> elems;  // the line start, then notes and rests, then bar lines
  mabo::PooledObjArray<DrawableElem> drawables;
  NPElem* clef = nullptr;  // the line-start element, owned
  // The hover preview; NOCOLOR shows none.
  int marky = 0;
  int markx = 0;
  Color markcolor = NOCOLOR;
  int markstep = 0;
  char markrest = 0;
};

// One system: a row per note line of the score.
class LineSegment {
 public:
  explicit LineSegment(NotePart* part);
  LineSegment(const LineSegment&) = delete;
  LineSegment& operator=(const LineSegment&) = delete;

  // The band of the system: its staff rows as spaced and the room above and
  // below them (laysystems.cpp).
  int gethi(const NoteViewOpts& opts) const;
  // From the top of the first row to the bottom of the last.
  int rowshi(const NoteViewOpts& opts) const;
  // The top of the row of that line from y; rowhi apart past the rows.
  int rowtop(int line, const NoteViewOpts& opts) const;
  // The system with its top left, before the left margin, at the canvas
  // origin (partdraw.cpp).
  void draw(aws::Canvas canvas, const NoteViewOpts& opts);
  // Only the rows whose drawing may meet the rows top..bottom of the canvas,
  // and the last row when last is set; the canvas is left as the whole
  // system leaves it where that matters (the pen and colour of the last row,
  // the fill colour a skipped row clears).
  void draw(aws::Canvas canvas, const NoteViewOpts& opts, int64_t top, int64_t bottom, bool last,
            PictureParts* parts = nullptr);
  // Stage 9 for every row.
  void makebeams(const NoteViewOpts& opts);

  // Hit-testing (nphittest.cpp) and insertion (npinsert.cpp): x inside the
  // system, y from its top; each asks the row under y.
  NPElem* elemat(int x, int y, const NoteViewOpts& opts) const;
  bool columnat(int x, int y, int& lineindex, int& column, const NoteViewOpts& opts) const;
  void mouseinsert(int x, int y, const MouseRequest& request, const NoteViewOpts& opts);
  // The largest column of the elements of its rows; -1 for none.
  int maxcolumn() const;
  // The row under y, with y made relative to its top; null for none.
  LineSegmentItem* rowat(int& y, const NoteViewOpts& opts) const;
  // Keyboard cursor (npcursor.cpp): some element of a row has the column;
  // its x in the system (maxcolumn + 1: right of the last column; -1 when
  // the system does not hold it).
  bool hascolumn(int column) const;
  int getcolumnx(int column, const NoteViewOpts& opts) const;
  // The hover in the row under y (npselect.cpp); every row's preview off.
  void markat(int x, int y, const MouseRequest& request, const NoteViewOpts& opts);
  void clearmarks();

  int width = 0;  // bars plus the line start, without the left margin
  int y = 0;      // top of the first staff row, from the top of the score
  // Room above the first row and below the last for what the rows draw
  // past them (NotePart::fitsystems): the system's band is top + rows +
  // bottom high and begins top above y.
  int top = 0;
  int bottom = 0;
  NotePart* part;
  mabo::IObjArray<LineSegmentItem> items;
  int clefwi = 0;  // the widest line start of its lines
  int index = -1;  // in the score's systems; -1 until added
  // Where the system was cut, for placing the elements: the bar lines that
  // open and close it (null at the score's ends) and the row x it starts at.
  NPElem* from = nullptr;
  NPElem* to = nullptr;
  int xoffset = 0;
};

}  // namespace notes
