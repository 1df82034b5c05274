// The score model: a NotePart owns its staff lines (NoteLine) in display
// order, a line owns its notes and rests (npelem.h), and the score keeps
// every element it has under an id unique for its life, the state of its
// staged layout (0..12, 12 complete) and the viewers that show it. Every
// edit ends in NotePart::changed, which tells the viewers and sends the
// layout back to stage 0.
//
// The score finds elements by id through a table (elemindex.h) and keeps all
// of them on an intrusive list, so registering and unregistering an element
// take the same short time however large the score is, and a score closes
// in one pass over what it holds.
#pragma once

#include <memory>

#include "app/score/elemindex.h"
#include "app/score/elemlist.h"
#include "app/score/notesegment.h"
#include "app/score/noteseng.h"
#include "app/score/npelem.h"
#include "mabo/com/arrays.h"
#include "mabo/com/dvslist.h"
#include "mabo/com/mstring.h"
#include "mabo/com/rcobject.h"
#include "mabo/com/xml.h"

namespace aws {
class Pageable;
}

namespace notes {

class NotePart;
// What the layout keeps of a line and a score between passes (layout.h).
struct LineMemo;
struct PartMemo;
class PictureParts;

// What shows a score (the note editor). It must leave the score (detach)
// before it dies; its destructor does so.
class NotePartViewer {
 public:
  NotePartViewer() = default;
  NotePartViewer(const NotePartViewer&) = delete;
  NotePartViewer& operator=(const NotePartViewer&) = delete;

  // The score changed: cheap, called from inside every edit.
  virtual void partchanged() = 0;
  // A layout pass gave the score a new width or height.
  virtual void partresized() = 0;
  virtual ~NotePartViewer() { detach(); }

  void detach();

  NotePart* part = nullptr;  // watched score, not owned
};

// One staff.
class NoteLine {
 public:
  // Lines are made by NotePart::insertline.
  explicit NoteLine(NotePart* part);
  NoteLine(const NoteLine&) = delete;
  NoteLine& operator=(const NoteLine&) = delete;
  ~NoteLine();

  // Lines come from a pool, as elements do (npelem.cpp): a score's lines lie
  // side by side and a close gives them back without a heap call each.
  static void* operator new(size_t n);
  static void operator delete(void* p, size_t n) noexcept;

  // Deletes the elements, last to first; each deletion reports an edit.
  void clear();
  // Asks the memory for the line's lists and layout memo, and for its
  // elements (the lists read), ahead of a walk that reaches them (a close).
  void prefetchrecords() const;
  void prefetchelems() const;
  // Deletes the generated bar lines, last to first; each reports an edit.
  void clearbars();
  void changed();

  mabo::string getpr() const { return pr; }
  void setpr(const mabo::string& s);
  mabo::string getcleftype() const { return cleftype; }
  void setcleftype(const mabo::string& s);
  // The octave shift moves every note of the staff: its setter reports an
  // edit, as the key's and the clef's do.
  mabo::string getdoctava() const { return doctava; }
  void setdoctava(const mabo::string& s);
  // These only store: nothing laid out depends on them.
  mabo::string getvelocity() const { return velocity; }
  void setvelocity(const mabo::string& s) { velocity = s; }
  mabo::string getpedal() const { return pedal; }
  void setpedal(const mabo::string& s) { pedal = s; }
  int getinstrument() const { return instrument; }
  void setinstrument(int i) { instrument = i; }

  // The numeric readings; the tick is for a later change within a line and
  // is ignored. getactivepr raises EMusic (unreported) for a key beyond
  // -6..+6, whatever text the line holds. A number beyond the int range
  // reads as its end, so it never wraps into range.
  int getactivepr(int tick) const;
  int getactivedoctava(int tick) const;
  int getactivevelocity(int tick) const;  // 127 for 0
  mabo::string getactivecleftype(int tick) const;  // "violin" for an empty text
  // The middle staff line's tone: D (50) for "bas", else H (71), moved by
  // the octave shift. Raises EMusic (unreported) for a shift beyond
  // -MAXDOCTAVA..+MAXDOCTAVA: the layout and drawing refuse the line.
  Tone getcleftone(int tick) const;
  mabo::string gettacttype(int tick) const;

  // Appends a copy of a note or rest made in this line. Refuses, with EMusic
  // reported and nothing changed, any other kind, a note whose length is not
  // positive or has no head of its own, a tone outside 0..127 and a rest
  // whose length is not positive, and a copy after which re-timing would
  // take any element out of the line.
  void addcopy(NPElem* elem);
  // Deletes the elements laid out in that column.
  void removecolumn(int column);
  // 0 for tick 0; else the column of the first element starting there, or
  // maxcolumn when none does.
  int getcolumnat(int tick) const;
  // The largest column among the line's own elements; -1 for none.
  int maxcolumn() const;
  // Keyboard navigation over the line's notes and rests (npcursor.cpp): the
  // next larger and the previous smaller column (-1 for none), the start of
  // the first in a column (maxstart + 1 for none), the largest start (0 for
  // none).
  int nextcolumn(int column) const;
  int prevcolumn(int column) const;
  int getcolumnstart(int column) const;
  int maxstart() const;
  // Clears the hover marks of the line's notes and rests (npselect.cpp).
  void clearmarks();

  // XML "line" (notepartxml.cpp).
  void save(mabo::XMLNode node) const;
  // Only on a line made for it.
  void load(const mabo::XMLNode& node);
  // A note or rest re-created from a child of "elems", or null (skipped).
  static NPElem* createelem(NoteLine* line, const mabo::XMLNode& node);

  // MIDI export (midiexport.cpp): the largest end of a note or rest (the
  // written length, not the tied sounding one), 0 for an empty line; the
  // program change and the notes of the tick range [from, to).
  int getlen() const;
  void savemidi(MidiStream& stream, int from, int to);

  // Layout stages of one line (layretime.cpp, laybars.cpp, layties.cpp).
  void retime();
  void makebars();
  // A new bar line at the end of the bar list.
  void addbar(int start, int index);
  void resolveties();
  // The voice check over the line's notes and rests, plus extra when given:
  // the entries re-timing would take out (tags: element indexes, extra last).
  mabo::TCntVec<int> thirdvoices(NPElem* extra = nullptr) const;
  // Takes the element out of the line and deletes it without telling the
  // viewers or touching the layout state; one "stderr" line names it and
  // says why.
  void takeout(NPElem* e, const char* who, const char* why = "a third voice");
  // Stage 5 for the line's own elements (laymetrics.cpp); the generated bar
  // lines have no metrics.
  void countprivdata(const NoteViewOpts& opts);
  // The heads and accidentals of each chord of the line (layheads.cpp):
  // accidental columns, room for heads beside the stem, and the widths.
  void spacechords(const NoteViewOpts& opts);
  // Appends the line's elements, then its generated bar lines, in order.
  void getallelems(mabo::TCntVec<NPElem*>& list) const;
  // Width of the line start (laysystems.cpp): the clef, the key's
  // accidentals and the time signature, side by side. A time signature
  // without a glyph counts 0, as the line start then draws none.
  int countclefwi(int tick, const NoteViewOpts& opts) const;
  // Where the key signature ends: the clef, the key's accidentals and, after
  // a key with accidentals, a staff space so the last one stands clear of
  // the time signature (laysystems.cpp).
  int countkeyend(int tick, const NoteViewOpts& opts) const;
  // Stage 8 for the line (laychords.cpp): chord stems, raise flags and the
  // two-voice stems. True when it destroyed a third voice, which it then
  // has done as an edit of the line.
  bool makechords(const NoteViewOpts& opts);
  // Stage 10 for the line's notes (layflags.cpp): flags and dots.
  void makeflags(const NoteViewOpts& opts);
  // Stage 11 (layaccid.cpp): the accidentals shown, bar by bar. makenearpr
  // takes the notes of one bar sorted with comparestartlenpitch; a natural
  // on a step the key does not alter raises MError.
  void makeallnearpr(const NoteViewOpts& opts);
  void makenearpr(NPElem* const* notes, int count, const NoteViewOpts& opts);

  NotePart* part;
  int index = 0;                       // position in the score, from layout stage 0
  ElemList elems;                      // notes and rests in insertion order, owned
  mabo::PooledObjArray<NPElem> tempelems;  // bar lines of the current layout
  // The bar lines have their ids, in order one after another, from the
  // layout's stage 3 until stage 2 of the next pass lets them go.
  bool barsnumbered = false;
  int barcount = 0;
  mabo::string pr;        // key: sharps positive, flats negative
  mabo::string cleftype;  // "bas" or a treble clef
  mabo::string doctava;   // octave shift (XML "doactava")
  mabo::string velocity;
  mabo::string pedal;     // kept for scripts only: not saved
  int instrument = 1;     // MIDI program
  std::shared_ptr<LineMemo> memo;  // made and read by the layout only
};

class NotePart : public mabo::RCObject {
 public:
  NotePart() = default;
  NotePart(const NotePart&) = delete;
  NotePart& operator=(const NotePart&) = delete;
  ~NotePart() override;

  // Tells the viewers, then layout state 0.
  void changed();
  // Layout state 0, then tells the viewers: the view changed, not the score.
  void invalidate();
  void firepartchanged();
  void firepartresized();
  // The viewer leaves the score it watched first.
  void addviewer(NotePartViewer* v);
  // The last viewer moves into the gap.
  void removeviewer(NotePartViewer* v);

  int count() const { return lines.count(); }
  // XIndexError outside 0..count-1.
  NoteLine* getline(int index) const { return lines.item(index); }
  // At 0..count; a negative index fails "index>=0", a larger one the
  // array's index check (both reported) and nothing is inserted.
  NoteLine* insertline(int index);
  NoteLine* appendline() { return insertline(count()); }
  // Out of range changes nothing but still reports an edit.
  void removeline(int index);
  // False, without an edit, when an index is out of range.
  bool exchangelines(int i, int j);
  void clear();
  // Null when no element has that id.
  NPElem* getelembyid(int id) const;
  // The line's place among the lines, -1 for none: its index where that
  // still holds, else searched from the last line, where loading appends.
  int indexof(const NoteLine* line) const;

  mabo::string gettacttype() const { return tacttype; }
  // "", "4/4", "3/4", "2/4" or "6/8"; any other name raises EMusic
  // (reported) and changes nothing.
  void settacttype(const mabo::string& name);
  mabo::string gettempo() const { return tempo; }
  void settempo(const mabo::string& t) { tempo = t; }
  mabo::string getactivetacttype(int tick) const;  // "4/4" for an empty text
  int getactivetempo(int tick) const;              // 120 unless positive

  int getwi() const { return width; }
  int gethi() const { return height; }
  int getstate() const { return state; }
  void setstate(int s) { state = s; }

  // Runs layout stages until the state is target (layout.cpp). Stages that
  // need view options do not run with null options.
  void layout(const NoteViewOpts* opts, int target);
  // The musical side only: state 5.
  void repair();
  void completelayout(const NoteViewOpts& opts) { layout(&opts, 12); }
  // MIDI export (midiexport.cpp), both after repair: the largest line
  // length (0 without lines); the tempo, then every line's events of the
  // tick range [from, to). Lines from the seventeenth on have no channel
  // and add nothing.
  int getlen();
  void savemidi(MidiStream& stream, int from, int to);
  // Stages 0 to 4.
  void numberlines();
  void retime();
  void cleartemporary();
  void makebars();
  void resolveties();
  // Stages 5 to 7: metrics (laymetrics.cpp), columns (laycolumns.cpp) and
  // systems (laysystems.cpp).
  void countprivdata(const NoteViewOpts& opts);
  void makecolumns(const NoteViewOpts& opts);
  void makesegments(const NoteViewOpts& opts);
  // Stage 11: accidentals (layaccid.cpp).
  void makenearpr(const NoteViewOpts& opts);
  // Builds one system between two bar lines of the bar list (null: the
  // score's start or end) with a line-start element in every row and its
  // begin line, and appends it. Its elements are placed by placeelems.
  LineSegment* makesegment(NPElem* from, NPElem* to, int barswi, int y, int xoffset, const NoteViewOpts& opts);
  // Puts every element of every line into the system that holds its
  // position, with its x inside that system; one walk over each line.
  void placeelems();
  // How far the line's notes and rests reach in the unbroken row of columns;
  // without any, one empty bar of the time signature, so that a new score
  // has a bar to click into.
  int rowextent(const NoteViewOpts& opts) const;
  // The widest line start of all lines; 0 without lines.
  int maxclefwi(int tick, const NoteViewOpts& opts) const;
  // After the flags and dots (laysystems.cpp): the rows of each system
  // spaced by what each draws, each system's room above and below its rows
  // for what reaches past them, the systems' y and the score's height; the
  // viewers hear when that room changes.
  void fitsystems(const NoteViewOpts& opts);
  // Stages 8 to 10: chord stems (laychords.cpp; ends in state 0 when it
  // destroyed an element, so that the layout starts over), beams
  // (laybeams.cpp), flags and dots (layflags.cpp).
  void makechords(const NoteViewOpts& opts);
  void makebeams(const NoteViewOpts& opts);
  void makeflags(const NoteViewOpts& opts);

  // Hit-testing on the laid-out score (nphittest.cpp), in the coordinates in
  // which the score is drawn. The system under the point, or null.
  LineSegment* segmentat(int x, int y, const NoteViewOpts& opts) const;
  // Only in layout state 12; they never lay the score out. columnat writes
  // its outputs only when it finds a column.
  NPElem* elemat(int x, int y, const NoteViewOpts& opts) const;
  bool columnat(int x, int y, int& lineindex, int& column, const NoteViewOpts& opts) const;

  // Insertion (npinsert.cpp). A note or rest appended to the line's list;
  // layout state 0, no notification (the caller tells the viewers). Refused
  // with EMusic (reported), nothing changed, for a length that is not
  // positive, a note length without a head of its own, a tone outside
  // 0..127 and an element re-timing would make a third voice of.
  NPNote* insertnote(int lineindex, int start, int len, Tone tone);
  NPPause* insertpause(int lineindex, int start, int len);
  // The pointer action at a point, only in layout state 12.
  void mouseinsert(int x, int y, const MouseRequest& request, const NoteViewOpts& opts);
  // The keyboard cursor (npcursor.cpp). Queries that read the systems answer
  // as for a score without them unless the layout is complete (state 12):
  // after an edit the systems still list elements that may be gone. The
  // largest column of the lines' notes and rests (-1 for none); the first
  // system holding a column; the End key's column; where the cursor is drawn,
  // (-1, -1) when no system holds the column. The moves change only line and
  // column; scrolllineoversegment asserts a step of -1 or +1.
  int maxcolumn() const;
  LineSegment* segmentofcolumn(int column) const;
  int segmentendcolumn(int line, int column) const;
  aws::Point getcursorpos(int line, int column, const NoteViewOpts& opts) const;
  void moveline(int& line, int& column, int d, const NoteViewOpts& opts) const;
  void movelines(int& line, int& column, int n, const NoteViewOpts& opts) const;
  void movelineinsegment(int& line, int& column, int d, const NoteViewOpts& opts) const;
  void scrolllineoversegment(int& line, int& column, int d, const NoteViewOpts& opts) const;
  // Hover marks and the selection (npselect.cpp). markat acts only in state
  // 12 and tells the viewers without touching the state. getcolumnstart
  // gives -1 for a column no element has. drawselection fills the rows of the
  // lines firstline..lastline over the half-open column range, those that
  // meet the canvas's clip.
  void markat(int x, int y, const MouseRequest& request, const NoteViewOpts& opts);
  void clearmarks();
  // Whoever sets a mark (an element's insmark or selmark, a row's preview)
  // registers it here, so that clearing the marks and finding what clears
  // the fill colour of a paint take no walk of the score.
  void addmark(NPElem* e);
  void addmark(LineSegmentItem* row);
  // A registered mark of a system before the one of that index clears the
  // fill colour when drawn (LineSegmentItem::clearsfill).
  bool clearsfillbefore(int systemindex) const;
  int getcolumnstart(int column) const;
  void drawselection(aws::Canvas canvas, int firstline, int lastline, int begin, int end, Color color,
                     const NoteViewOpts& opts) const;
  // Drawing and printing (partdraw.cpp). draw lays the score out to state
  // 12 and draws its systems stacked by their heights from the canvas
  // origin, then the begin lines at their own y. print lays the score out
  // anew with the print options, puts whole systems on the pages and leaves
  // state 0 with the viewers told, also when it fails; a begun page is
  // always ended. With a clip rectangle (in the canvas's coordinates, on a
  // screen or bitmap canvas, whose bands follow one another) only the
  // systems whose drawn extent may meet it are drawn, found without a walk
  // of the others; the pixels inside it stay those of the whole drawing.
  void draw(aws::Canvas canvas, const NoteViewOpts& opts);
  // Given parts, each staff row and begin line drawn is told to it first.
  void draw(aws::Canvas canvas, const NoteViewOpts& opts, const aws::Rect& clip, PictureParts* parts = nullptr);
  void print(aws::Pageable& pages, const NoteViewOpts& opts);

  // XML "notepart" (notepartxml.cpp). save replaces what the node held;
  // load replaces the score's content and never fails on content.
  void save(mabo::XMLNode node) const;
  void load(const mabo::XMLNode& node);
  // Notes and rests the last load dropped or changed (each reported in
  // "stderr"), so the user can be told the file was not taken whole.
  int loadrepairs = 0;

  // Called by the element constructor and destructor.
  void registerelem(NPElem* e);
  // A bar line takes the next id, as registerelem gives it, without entering
  // the table or the list of all elements: a layout numbers all bar lines of
  // a line one after another (each pass anew), so getelembyid finds them
  // through their line, and a pass does not move thousands of entries.
  void numberbar(NPElem* bar);
  void unregisterelem(NPElem* e);
  // unregisterelem without the layout state: the element is simply gone.
  void forgetelem(NPElem* e);
  // Deletes a line already taken out of lines, as leaving meanwhile.
  void letgo(NoteLine* line);

  NPElem* lastinserted = nullptr;          // by the pointer; cleared when it dies
  mabo::TCntVec<NPElem*> markedelems;      // hover marks; each leaves when it dies
  mabo::TCntVec<LineSegmentItem*> markedrows;  // rows with a preview; each leaves when it dies
  mabo::string tacttype;                   // empty means "4/4"
  mabo::string tempo;                      // empty or not positive means 120
  int barcount = 0;                        // the most bars of any line
  mabo::IObjArray<NoteLine> lines;
  // A line being removed: out of lines, its elements dying one by one; the
  // viewers told of each still find the others by id.
  const NoteLine* leaving = nullptr;
  int state = 0;                           // layout state 0..12
  int idcounter = 0;                       // never reset
  mabo::TCntVec<NotePartViewer*> viewers;  // not owned
  mabo::IObjArray<LineSegment> systems;
  mabo::TCntVec<NPElem*> barlist;          // bar lines of the line with the most bars
  mabo::IObjArray<NotePartElem> tempdrawables;
  mabo::TDVSList<NPElem> allelems;         // in order of construction
  ElemIndex byid;
  int width = 0;                           // laid out, in pixels
  int height = 0;
  int padheight = 0;                       // of height, the systems' room past their rows
  // Set while the score is destroyed: its elements die without the
  // bookkeeping of an edit (NPElem::leave).
  bool closing = false;
  // The next layout lays every line out again (a change of the view, a
  // load); otherwise only the lines whose content changed.
  bool layoutall = true;
  std::shared_ptr<PartMemo> memo;          // made and read by the layout only
};

}  // namespace notes
