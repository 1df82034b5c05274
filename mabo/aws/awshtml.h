// The HTML view: a scrolled painter that shows formatted text written in
// the small markup of awshtmldoc.h, with pictures the program registers and
// links the user presses. Setting the text parses it at once; the next
// paint lays it out at the control's width and records the drawing of the
// lines a few screens around what it shows, and later paints only replay
// the recording (a paint beyond those lines records the whole once), so
// scrolling and repainting never measure text. Images the document names are resolved while it is parsed:
// an unregistered one raises "onfindpicture", a press on a link "onlink".
#pragma once

#include "mabo/aws/awshtmldoc.h"
#include "mabo/aws/awspaint.h"

namespace aws {

class HTMLView;

// Styles of the built-in sheet and the document's way to its view.
class HTMLViewMain : public HTMLData {
 public:
  explicit HTMLViewMain(HTMLView* v) : view(v) {}

  // The first "basestyle" child of root and every "style" child in order.
  void loadstyles(const mabo::XMLNode& root);
  HTMLStyle* findstyle(const mabo::string& name) override;
  Picture* findpicture(const mabo::string& src) override;
  HTMLStyle* basestyle() override { return &base; }

  mabo::IObjArray<HTMLStyle> styles;
  HTMLStyle base;
  HTMLView* view;
};

// A registered picture; pictures are shared by reference count.
struct PictureItem {
  mabo::string name;
  mabo::RefBase<Picture> picture;
};

// "onfindpicture": src names an image the document needs.
struct FindPictureEvent : BaseEvent {
  FindPictureEvent();
  char src[256] = {};
};

// "onlink": the user pressed a link whose target is href.
struct LinkEvent : BaseEvent {
  LinkEvent();
  char href[256] = {};
};

extern rtti::Class findpictureeventclass;
extern rtti::Class linkeventclass;

// Registers the two record classes once; every system object runs it
// through System::addrecordsetup.
void inithtmlviewevents();

// The built-in style sheet every view parses when it is made.
extern const char* const htmlstylesheet;

class HTMLView : public ScrolledPainter {
 public:
  HTMLView(Component* owner, System* system);
  ~HTMLView() override;

  void settext(const mabo::string& t);
  mabo::string gettext() const { return text; }
  // Parses the text into the document again and marks the layout stale.
  // A parse error ("Identifier expected", "Markup nested too deeply")
  // leaves here, with the nodes read before it kept. A text that an
  // "onfindpicture" handler sets meanwhile is parsed whole, and this parse
  // stops there.
  void parsetext();
  // The first registration of a name stays; a null picture registers
  // nothing.
  void addpicture(const mabo::string& name, Picture* p);
  Picture* findpicture(const mabo::string& name);
  // A registered picture, else the one that "onfindpicture"'s handler
  // registers, else null.
  Picture* requestpicture(const mabo::string& src);
  // Lays the document out for canvas; answers its height.
  int layout(Canvas* canvas);
  // The same layout (areas, height), drawing only the lines a few screens
  // around clip: a first paint's. A paint beyond them lays out again.
  int layoutnear(Canvas* canvas, const Rect& clip);
  void firelink(const mabo::string& href);

  // "onfindpicture" and "onlink" after the painter's own.
  void loadprops(mabo::XMLNode element, Form* form) override;
  void onmousedown(int x, int y, MouseButton button, ShiftState shift, awsEvent* message) override;
  // The hand cursor (8) over a link, the arrow (0) elsewhere.
  void onmousemove(int x, int y, ShiftState shift, awsEvent* message) override;
  // A change of width parses the text again (so "onfindpicture" may come
  // again) and lays it out at the next paint; a change of height alone
  // changes nothing.
  void onresize(int w, int h) override;
  // Fills the clip white, lays out when stale and replays the lines of the
  // recording that may show in the clip; raises no "onpaint".
  void paint(Canvas* canvas, awsEvent* message) override;
  // Replays the lines that may draw inside clip: every line whose rows,
  // widened by its own height for glyphs reaching past their cells, meet
  // it; all of the recording when the lines do not cover it. After
  // layoutnear only a clip inside its window shows every line.
  void replay(Canvas* canvas, const Rect& clip);

 private:
  // The layout at width w (the control's width less the scroll bar),
  // drawing only the lines near window when there is one.
  int layout(Canvas* canvas, int w, const Rect* window);

 public:

  EventValue onfindpicture;
  EventValue onlink;
  mabo::IObjArray<PictureItem> pictures;
  HTMLPoly root;
  MetaCanvas recording;
  std::vector<HTMLBand> bands;  // of the recording, in its order
  bool banded = false;          // the bands cover the recording
  // A first paint records only the lines near what it shows: the recording
  // holds every line that may draw inside this window (all when whole).
  bool whole = true;
  Rect recorded;
  HTMLMeasures measures;
  HTMLViewMain main;
  mabo::string text;
  bool laidout = false;
  int width = 0;
  unsigned parses = 0;  // parsetext calls so far
  int parsing = 0;      // of them running
};

}  // namespace aws
