// The note editor: the toolkit control in which the user edits a score. A
// scrolled, owner-drawn area that watches one score, lays it out to its own
// width and paints it on white with a grey selection, keeps a keyboard
// cursor shown as a caret, turns arrow and editing keys into cursor
// requests and follows the pointer with the hover preview. It never inserts
// on a click itself: the scripts' handlers call its operations.
//
// Work is deferred to the paint: a change of the score or of the view only
// requests a relayout and a repaint; the paint lays the score out while
// drawing it and then carries out the pending cursor update on the new
// layout. Cursor requests made while no relayout is pending run at once.
// A change of the score, the hover or the selection invalidates one pixel
// of the view; the paint that follows finds what the change altered in the
// control's picture and invalidates only that, so an edit costs what it
// changes in the window, not the window.
#pragma once

#include <array>
#include <vector>

#include "app/draw/picturekeys.h"
#include "app/glyphs/viewopts.h"
#include "app/score/notepart.h"
#include "mabo/aws/awspaint.h"

namespace aws {

class NoteEditor : public ScrolledPainter, public notes::NotePartViewer {
 public:
  // Shows an empty score of its own, view size 4, wrapping, a caret at
  // line 0, column 0. The wrap width stays 0 until the first resize.
  NoteEditor(Component* owner, System* system);
  ~NoteEditor() override;

  // ---- for the scripts ----
  // Shows another score; null shows a new empty one. It is laid out
  // afresh, with the cursor at its start, no selection and no scrolling.
  void setnotepart(notes::NotePart* p);
  notes::NotePart* getnotepart() const { return score.get(); }
  // The glyph set: kept, the base of the options, scaled to the view size.
  void setimages(notes::NoteImages* set);
  // Applies the view size and the wrap setting; the cursor returns to 0, 0.
  void updateviewopts();
  void setviewsize(int size);
  void setwrap(bool on);
  void updatecursor();
  // Carries out every pending cursor request.
  void applycursor();
  // The start tick at the cursor, 0 for a score without lines.
  int getkbstart();
  void setkbstart(int tick);
  int getkbline() const { return cursorline; }
  void setkbline(int line);
  bool hasselection() const;
  void beginmouseselect(int x, int y);
  // A copy of e joins the cursor line at the cursor's tick; without join
  // the line's notes and rests from that tick on move one tick later. A
  // refused copy (EMusic, reported) leaves the line and e unchanged.
  void kbinsert(notes::NPElem* e, bool join);
  notes::NPElem* elemat(int x, int y);
  // The pointer action of the score; modified only when it changed the
  // score (a click where nothing is inserted or deleted leaves it clean).
  // The deletion of Delete and Back marks it the same way.
  void mouseinsertnote(int x, int y, int length);
  void mouseinsertpause(int x, int y, int length);
  void sortselection();
  int getselbeginstart();
  int getselendstart();

  // The score or what marks it changed: a paint lays it out and repaints
  // what changed.
  void relayout();
  // The view changed: the whole control is painted again.
  void repaintall();
  void setkbcursor(bool on);
  void applykbcursor();

  // ---- overrides ----
  void loadprops(mabo::XMLNode element, Form* form) override;
  void onmousedown(int x, int y, MouseButton button, ShiftState shift, awsEvent* message) override;
  void onmouseup(int x, int y, MouseButton button, ShiftState shift, awsEvent* message) override;
  void onmousemove(int x, int y, ShiftState shift, awsEvent* message) override;
  void onkeydown(awsKey key, awsEvent* message) override;
  void onchar(char ch, awsEvent* message) override;
  void onresize(int w, int h) override;
  // Repeats layout, drawing and the pending cursor update while a relayout
  // is pending. A relayout asked for meanwhile (the layout's own
  // notifications, the cursor update) is drawn by that loop and does not
  // invalidate the control. Then the picture of the control's area is
  // taken as keys of its parts (picturekeys.h) and compared with the last
  // paint's: what changed outside this paint's clip is invalidated, so an
  // edit repaints the rows it changed and those that moved, not the
  // control. A paint that scrolled asks for all of it again. An error there
  // is reported once, except a layout's refusal of the score's values
  // (EMusic), which is not reported at all; until the score or the view
  // changes, later paints draw only the background, and then the layout is
  // tried again.
  void paint(Canvas* canvas, awsEvent* message) override;
  void partchanged() override;
  void partresized() override;

  mabo::RefTo<notes::NoteImages> images;
  notes::NoteViewOpts options;
  mabo::RefTo<notes::NotePart> score;
  mabo::string mousemovemode;
  bool modified = false;
  bool innersizedirty = true;
  bool updatepending = false;
  bool relayoutpending = false;
  bool careton = false;  // setkbcursor(true) ends the construction
  int cursorcolumn = 0;
  int cursorline = 0;
  int linemove = 0;
  int columnmove = 0;
  bool deleterequest = false;
  bool backspacerequest = false;
  bool insertionadjust = false;
  bool mouseselecting = false;
  bool extendselection = false;
  bool scorechanged = false;
  int anchorline = 0;
  int endline = 0;
  int anchorcolumn = 0;
  int endcolumn = 0;
  int pendingtick = -1;
  bool keyboardmoved = false;
  bool scrollcursor = false;
  int selbeginline = 0;
  int selbegincolumn = 0;
  int selendline = 0;
  int selendcolumn = 0;
  bool wrap = true;
  int viewsize = 4;

  // A paint failed: later paints draw only the background until the score
  // or the view changes.
  bool paintfailed = false;
  // A pass is repeated only when its picture would change: the score
  // changed outside the layout, the selection moved or a cursor update
  // waits. Off, every pending relayout gets its pass.
  bool coalesce = true;
  // Counted for tests and benchmarks.
  int paintpasses = 0;
  int fulldraws = 0;
  // The picture the last paint left, as parts, and the area it covered (in
  // the score's coordinates); none until a paint of the whole view.
  std::vector<notes::PicturePart> shown;
  Rect shownarea;
  bool shownvalid = false;
  bool picturestale = true;  // a relayout was asked for since it was taken

 private:
  void mouseinsert(int x, int y, int mode, int length);
  // The cursor line held inside the score's lines.
  int clampedline() const;
  void paintpass(Canvas& k);
  // The end of a pass: the scroll area's size, the pending cursor update.
  void finishpass();
  void background(Canvas& k);
  // The sorted selection, or zeros without one.
  std::array<int, 5> selectionkey();

  // The control's area in the score's coordinates.
  Rect visiblearea();
  // The parts of the picture a paint of the area draws, sorted.
  std::vector<notes::PicturePart> pictureof(const Rect& area);
  // Invalidates what of the control's picture changed since the last
  // paint and the clip of this one did not hold.
  void repaintchanged(const Rect& clip);

  bool painting = false;     // relayout asks the paint's loop, not the window
  Rect probe;                // the pixel a relayout invalidated
  bool probing = false;      // and no paint came since
  bool probeonly = false;    // this paint covers that pixel alone
  bool hovering = false;    // the hover's notification is no change
  bool inlayout = false;    // notifications come from the layout itself
  bool changedoutside = false;
  int changes = 0;          // partchanged calls: did an action change the score
};

}  // namespace aws
