// The elements of a staff line: notes (NPNote), rests (NPPause), the line
// start that shows clef, key and time signature (NPClef) and the bar lines
// the layout generates (NPTmpTakt). An element made in a line registers with
// the line's score under a fresh id and unregisters when it is destroyed; it
// does not enter the line's element list by itself: its creator appends it.
// Every layout field starts at zero (column at -1) and is meaningful only
// after its layout stage has run in the current pass.
#pragma once

#include "app/score/noteseng.h"
#include "mabo/aws/awsgr.h"
#include "mabo/com/dvslist.h"
#include "mabo/com/xml.h"

namespace notes {

class NotePart;
class NoteLine;
class LineSegment;
class MidiStream;
class NoteViewOpts;
class NoteImage;
class NPNote;
class NPPause;
class NPClef;
class NPTmpTakt;

// Pointer modes of the note editor.
enum MouseMode { MOUSENONE = 0, MOUSEINSNOTE = 1, MOUSEINSPAUSE = 2, MOUSESELECT = 3 };

// A pointer action the note editor passes to the score: the mode and, for
// an insertion, the length in ticks of what to insert.
struct MouseRequest {
  bool isinsert() const { return mode == MOUSEINSNOTE || mode == MOUSEINSPAUSE; }

  int mode = MOUSENONE;
  int len = QUARTERTICKS;
};

// Kind orders: at one start a bar line sorts before the line start, and that
// before notes and rests.
enum { KINDBAR = 6, KINDCLEF = 8, KINDNOTE = 10 };

// The pitch key of a rest: after every note of its chord.
inline constexpr int PAUSEPITCH = 2147483647;

// Lengths whose note head is a glyph of its own: 1..144 (filled, with
// flags), 216, 288, 432 and 576.
bool isheadlen(int len);
// The length whose head a note of this length shows: itself when it has one
// (and for lengths below 1), else the nearest of 144, 216, 288, 432 and 576
// (a tie goes to the shorter), 576 above that.
int headlen(int len);
// A length that is not one of 576, 288, 144, ... 1, 0 halved down from a
// whole note (every length above 576 too) shows one dot; a negative one none.
bool isdotted(int len);

class NPElem : public mabo::DVSElem {
 public:
  // Registers with the line's score; a null line makes a detached element
  // (id 0, no score).
  explicit NPElem(NoteLine* line);
  NPElem(const NPElem&) = delete;
  NPElem& operator=(const NPElem&) = delete;
  // Unregisters, leaves the line's element list and reports the edit
  // through the line; in a score being destroyed it only drops its links.
  ~NPElem() override { leave(true); }

  // Elements come from pools of their kind's size: a score's elements lie
  // side by side in the order they were made, and a close gives them back
  // without a heap call each (npelem.cpp).
  static void* operator new(size_t n);
  static void operator delete(void* p, size_t n) noexcept;

  virtual void clearmarks() {}
  // Last key of comparestartlenpitch.
  virtual int getpitch() const { return 0; }
  // Fills a node the line appended for the element and names it.
  virtual void save(mabo::XMLNode node) const {}
  virtual void load(const mabo::XMLNode& node) {}
  virtual bool isnoteorpause() const { return false; }
  virtual NPNote* asnote() { return nullptr; }
  virtual NPPause* aspause() { return nullptr; }
  virtual NPClef* asclef() { return nullptr; }
  virtual NPTmpTakt* asbar() { return nullptr; }
  // A copy made in line (registered there, not yet in its list); null for
  // the kinds that do not copy themselves.
  virtual NPElem* clone(NoteLine* line) const { return nullptr; }

  // What the layers above the score do with an element at a view size.
  // Each calls the same member of the element's own kind (asnote, ...), or
  // does nothing for a kind without it, so that no virtual function of the
  // element classes is defined above the score. The metrics of notes and
  // rests (countprivdata, layout stage 5), tie resolution and MIDI export
  // exist on NPNote and NPPause alone.
  // The width of the element's column (laymetrics.cpp).
  int getwi(const NoteViewOpts& opts) const;
  // The canvas origin lies at the element's x on the top of its staff row
  // (npdraw.cpp, as the three below).
  void draw(aws::Canvas canvas, const NoteViewOpts& opts);
  // Marks the element when (x, y) hits it; a hit clears cont. x counts from
  // the element's x, y from the staff's middle line, downwards.
  void markat(int x, int y, int mode, const NoteViewOpts& opts, bool& cont);
  bool hittest(int x, int y, const NoteViewOpts& opts) const;
  // -1, 0 or 1 for a row x left of, inside or right of the element.
  int comparex(int x, const NoteViewOpts& opts) const;
  // Widens [top, bottom] (y from the staff's middle line) to all that draw
  // puts on the canvas but the pointer marks, so that the rows can be
  // spaced to keep each one's symbols off the others (laysystems.cpp; kept
  // in step with npdraw.cpp).
  void reach(const NoteViewOpts& opts, int& top, int& bottom) const;

  // A copy of the canvas moved right by the element's x.
  aws::Canvas getcanvas(const aws::Canvas& canvas) const;
  // Where the element lies in the drawing of the whole score.
  int getviewx(const NoteViewOpts& opts) const;
  int getviewy(const NoteViewOpts& opts) const;
  // A red cross (insertion) or a green outline (selection) of w x h pixels
  // centred on (cx, y + midy).
  void drawinsmark(int cx, int y, int w, int h, aws::Canvas canvas, const NoteViewOpts& opts) const;
  void drawselmark(int cx, int y, int w, int h, aws::Canvas canvas, const NoteViewOpts& opts) const;

  // The line's active values at the element's start.
  int getactivepr() const;
  int getactivevelocity() const;
  Tone getcleftone() const;
  mabo::string getactivecleftype() const;
  mabo::string gettacttype() const;

  int start = 0;               // ticks from the beginning of the line
  int len = 0;                 // ticks
  NotePart* part = nullptr;    // the score, null when detached
  NoteLine* line = nullptr;    // null when detached
  int kindorder = KINDNOTE;
  int id = 0;                  // unique in the score for its life
  int raise = 0;               // 1: second voice, a rest is drawn raised
  int x = 0;                   // column x, then the x inside its system
  int column = -1;             // shared by equal start and kind across lines
  int columnx = 0;             // x in the one unbroken row of columns
  int barindex = 0;            // the bar the element lies in
  LineSegment* segment = nullptr;  // the system line breaking put it in
  int slot = -1;                   // in its line's element list (elemlist.h)

 protected:
  // What the destructor does, once: unregister, leave the element list when
  // the element can be in it, report the edit through the line.
  void leave(bool listed);
};

class NPNote : public NPElem {
 public:
  explicit NPNote(NoteLine* line);

  void clearmarks() override {
    insmark = false;
    selmark = false;
  }
  // The note's own metrics for a view size (layout stage 5, laymetrics.cpp).
  void countprivdata(const NoteViewOpts& opts);
  void draw(aws::Canvas canvas, const NoteViewOpts& opts);
  int getwi(const NoteViewOpts& opts) const { return width; }
  int getpitch() const override { return tone; }
  void save(mabo::XMLNode node) const override;
  void load(const mabo::XMLNode& node) override;
  void markat(int x, int y, int mode, const NoteViewOpts& opts, bool& cont);
  bool hittest(int x, int y, const NoteViewOpts& opts) const;
  int comparex(int x, const NoteViewOpts& opts) const;
  void reach(const NoteViewOpts& opts, int& top, int& bottom) const;
  bool isnoteorpause() const override { return true; }
  NPNote* asnote() override { return this; }
  NPElem* clone(NoteLine* line) const override;
  // Tie resolution (layties.cpp): resolveties follows tiecandidate, which
  // NoteLine::resolveties sets for every note of the line first.
  void resetties();
  void resolveties();
  // The note on its line's channel when it starts in [from, to) and sounds
  // (midiexport.cpp).
  void savemidi(MidiStream& stream, int from, int to);

  // One semitone up or down on the staff step of the last metrics pass (a
  // toggle between the natural and the altered form); the edit is reported
  // also when the tone stays.
  void changepr();

  Tone tone = 0;
  bool ligatura = false;          // tied to the next note of the same tone
  NoteImage* image = nullptr;     // head glyph
  int left = 0;                   // head's left edge; a down stem hangs here
  int heady = 0;                  // head y from the middle line
  int right = 0;                  // head's right edge; an up stem rises here
  int width = 0;
  int stem = 0;                   // pixels: up positive, down negative, 0 none
  bool stemfixed = false;         // the two-voice rule chose the direction
  bool chordmember = false;
  int steps = 0;                  // staff steps below the middle line
  bool beamed = false;
  int flagcount = 0;
  NPNote* tiednext = nullptr;     // the note this one is tied to
  bool tieresolved = false;
  int soundlen = 0;               // ticks sounding, tied notes added
  NPNote* tiecandidate = nullptr; // next note of the tone, whether tied or not
  NPNote* farnote = nullptr;      // chord note at the other end of the stem
  bool dot = false;
  int doty = 0;
  int shownacc = ACCNONE;         // accidental drawn
  int accx = 0;                   // its x: its column among the chord's
  int headx = 0;                  // head's left edge on the usual side of an up stem
  int sidewi = 0;                 // room right of headx's head for heads beside the stem
  int headsright = 0;             // right edge of the chord's heads
  int dotx = 0;
  int keyacc = ACCNONE;           // accidental the key asks for
  int boxtop = 0;                 // head extent from the middle line
  int boxbottom = 0;
  bool insmark = false;
  bool selmark = false;
};

class NPPause : public NPElem {
 public:
  explicit NPPause(NoteLine* line);

  void clearmarks() override { insmark = false; }
  // The rest's own metrics for a view size (layout stage 5, laymetrics.cpp).
  void countprivdata(const NoteViewOpts& opts);
  void draw(aws::Canvas canvas, const NoteViewOpts& opts);
  int getwi(const NoteViewOpts& opts) const { return width; }
  int getpitch() const override { return PAUSEPITCH; }
  void save(mabo::XMLNode node) const override;
  void load(const mabo::XMLNode& node) override;
  void markat(int x, int y, int mode, const NoteViewOpts& opts, bool& cont);
  bool hittest(int x, int y, const NoteViewOpts& opts) const;
  int comparex(int x, const NoteViewOpts& opts) const;
  void reach(const NoteViewOpts& opts, int& top, int& bottom) const;
  // How far above the middle line the rest is drawn: raised in the second
  // voice, moved by shift off the heads that start with it.
  int getlift(const NoteViewOpts& opts) const;
  bool isnoteorpause() const override { return true; }
  NPPause* aspause() override { return this; }
  NPElem* clone(NoteLine* line) const override;

  NoteImage* image = nullptr;  // null: a length without a rest glyph, not drawn
  int width = 0;
  int boxtop = 0;
  int boxbottom = 0;
  int shift = 0;  // pixels up (negative: down) past its voice's place (laychords.cpp)
  bool insmark = false;
};

// The start of a staff row: clef, key signature and time signature.
class NPClef : public NPElem {
 public:
  explicit NPClef(NoteLine* line);

  NPClef* asclef() override { return this; }
  void draw(aws::Canvas canvas, const NoteViewOpts& opts);
  void reach(const NoteViewOpts& opts, int& top, int& bottom) const;
  int getwi(const NoteViewOpts& opts) const { return 30; }

  // The x of the time signature, set by the system so that the time
  // signatures of its rows line up after the widest key signature; the
  // time signature never stands closer than its own line's key end.
  int timex = 0;
};

// A bar line, generated by the layout at the end of bar barindex.
class NPTmpTakt : public NPElem {
 public:
  // Takes the next id of the line's score (NotePart::numberbar), found
  // through its line rather than the score's table.
  NPTmpTakt(NoteLine* line, int start, int barindex);
  // A bar line lives in its line's temporary list only: leaving skips the
  // search of the element list, which made clearing the bar lines quadratic.
  ~NPTmpTakt() override { leave(false); }

  NPTmpTakt* asbar() override { return this; }
  void draw(aws::Canvas canvas, const NoteViewOpts& opts);
  int getwi(const NoteViewOpts& opts) const;
};

}  // namespace notes
