#include "mabo/aws/awshtml.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "mabo/aws/system.h"

namespace aws {

using mabo::string;

const char* const htmlstylesheet =
    "<?xml version='1.0' encoding='Windows-1250'?><styles><basestyle font.name='Times New Roman' "
    "font.size='12'/><style name='h1' wrap='1' font.size='24' font.bold='1'/><style name='h2' wrap='1' "
    "font.size='20' font.bold='1'/><style name='h3' wrap='1' font.size='16' font.bold='1'/><style "
    "name='h4' wrap='1' font.size='14' font.bold='1'/><style name='h5' wrap='1' font.size='12' "
    "font.bold='1'/><style name='h6' wrap='1' font.size='10' font.bold='1'/><style name='b' "
    "font.bold='1'/><style name='i' font.italic='1'/><style name='u' font.underline='1'/><style "
    "name='tt' font.name='Courier New'/><style name='a' font.color='blue' font.underline='1' "
    "link='href'/></styles>";

// ---- records ---------------------------------------------------------------

rtti::Class findpictureeventclass;
rtti::Class linkeventclass;

FindPictureEvent::FindPictureEvent() : BaseEvent(&findpictureeventclass) {}
LinkEvent::LinkEvent() : BaseEvent(&linkeventclass) {}

// The records derive from BaseEvent, which makes them non-standard-layout in
// the language's terms; their layout is still the plain one offsetof gives.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#endif

void inithtmlviewevents() {
  static bool done = false;
  if (done) return;
  done = true;
  rtti::initbasictypes();
  findpictureeventclass.define<FindPictureEvent>("FindPictureEvent");
  findpictureeventclass.addfield("src", int(offsetof(FindPictureEvent, src)), rtti::charclass.maketype(256));
  linkeventclass.define<LinkEvent>("LinkEvent");
  linkeventclass.addfield("href", int(offsetof(LinkEvent, href)), rtti::charclass.maketype(256));
}

#if defined(_WIN32) && !defined(_WIN64)
static_assert(offsetof(FindPictureEvent, src) == 24 && sizeof(FindPictureEvent) == 280, "FindPictureEvent");
static_assert(offsetof(LinkEvent, href) == 24 && sizeof(LinkEvent) == 280, "LinkEvent");
#endif
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace {

// Every system object made after this unit is linked registers the records.
const bool registered = (System::addrecordsetup(&inithtmlviewevents), true);

}  // namespace

// ---- HTMLViewMain ----------------------------------------------------------

void HTMLViewMain::loadstyles(const mabo::XMLNode& root) {
  bool havebase = false;
  for (int i = 0; i < root.getcount(); ++i) {
    mabo::XMLNode e = root.child(i);
    if (!havebase && e.hasname("basestyle")) {
      base.load(e);
      havebase = true;
    } else if (e.hasname("style")) {
      HTMLStyle* s = new HTMLStyle;
      styles.add(s);
      s->load(e);
    }
  }
}

HTMLStyle* HTMLViewMain::findstyle(const string& name) {
  for (HTMLStyle* s : styles)
    if (s->name == name) return s;
  return nullptr;
}

namespace {

// Thrown past the nodes of a parse whose text a handler replaced.
struct TextReplaced {};

}  // namespace

Picture* HTMLViewMain::findpicture(const string& src) {
  const unsigned before = view->parses;
  Picture* p = view->requestpicture(src);
  // The handler set a text, which was parsed whole: this parse is over.
  if (view->parses != before && view->parsing > 0) throw TextReplaced();
  return p;
}

// ---- HTMLView --------------------------------------------------------------

HTMLView::HTMLView(Component* o, System* s) : ScrolledPainter(o, s), root(nullptr), main(this) {
  (void)registered;
  root.data = &main;
  mabo::XMLNode sheet;
  sheet.parse(htmlstylesheet);
  main.loadstyles(sheet);
}

HTMLView::~HTMLView() = default;

void HTMLView::settext(const string& t) {
  text = t;
  parsetext();
}

void HTMLView::parsetext() {
  laidout = false;
  // The drawing of the old text holds its words: it goes first, so the old
  // document's memory is free for the new one.
  recording.clear();
  bands.clear();
  banded = false;
  ++parses;
  // The handle keeps the characters alive should a handler set another
  // text while this one is read.
  string reading = text;
  HTMLCursor c(reading.cstr());
  ++parsing;
  try {
    root.parse(c, true);
  } catch (const TextReplaced&) {
    // The document is the new text's; its parse has asked for a paint.
    --parsing;
    return;
  } catch (...) {
    --parsing;
    throw;
  }
  --parsing;
  repaint();
}

void HTMLView::addpicture(const string& name, Picture* p) {
  // An empty entry would hide every later registration of the name.
  if (!p || findpicture(name)) return;
  pictures.add(new PictureItem{name, p});
}

Picture* HTMLView::findpicture(const string& name) {
  for (PictureItem* item : pictures)
    if (item->name == name) return item->picture;
  return nullptr;
}

Picture* HTMLView::requestpicture(const string& src) {
  if (Picture* p = findpicture(src)) return p;
  FindPictureEvent e;
  copyfield(e.src, src.cstr());
  firenamed(&e, "onfindpicture", onfindpicture.ifset());
  return findpicture(src);
}

namespace {

// More texts than a long document has words kept measured: the table
// starts again.
const int MEASURESKEPT = 200000;

}  // namespace

int HTMLView::layout(Canvas* canvas) { return layout(canvas, getsize().w, nullptr); }

int HTMLView::layout(Canvas* canvas, int w, const Rect* window) {
  width = w;
  laidout = true;
  recording.clear();
  bands.clear();
  banded = false;
  whole = !window;
  if (window) recorded = *window;
  if (measures.count() > MEASURESKEPT) measures.clear();
  HTMLCanvas state(canvas->real, Canvas(recording.getsmartptr(), 0, 0), width - 32, system, &main, &measures);
  state.notebands(&recording, &bands);
  if (window) state.drawonly(*window);
  root.render(state);
  int height = state.finish();
  // Banded when the bands follow each other and what lies between them is
  // the drawing state of lines left out.
  int at = 0;
  int64_t between = 0;
  for (const HTMLBand& b : bands) {
    if (b.from.at < at) return height;
    between += b.from.at - at;
    at = b.to;
  }
  between += recording.getcount() - at;
  banded = between == state.unbanded();
  return height;
}

// The whole layout for the document's height, the drawing only for two
// screens either side of the clip.
int HTMLView::layoutnear(Canvas* canvas, const Rect& clip) {
  int64_t margin = 2 * int64_t(std::max(getsize().h, clip.bottom - clip.top + 1));
  Rect near = Rect::corners(clip.left, mabo::clampint(clip.top - margin), clip.right,
                            mabo::clampint(clip.bottom + margin));
  int h = layout(canvas, getsize().w, &near);
  if (!banded) h = layout(canvas, width, nullptr);
  return h;
}

void HTMLView::replay(Canvas* canvas, const Rect& clip) {
  if (!banded) {
    recording.draw(canvas);
    return;
  }
  auto meets = [&clip](const HTMLBand& b) { return HTMLBand::meets(b.top, b.bottom, clip); };
  size_t n = bands.size();
  for (size_t i = 0; i < n;) {
    if (!meets(bands[i])) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j + 1 < n && meets(bands[j + 1])) ++j;
    recording.draw(canvas, bands[i].from, bands[j].to);
    i = j + 1;
  }
}

void HTMLView::firelink(const string& href) {
  LinkEvent e;
  copyfield(e.href, href.cstr());
  firenamed(&e, "onlink", onlink.ifset());
}

void HTMLView::loadprops(mabo::XMLNode element, Form* form) {
  ScrolledPainter::loadprops(element, form);
  onfindpicture.load(element, "onfindpicture");
  onlink.load(element, "onlink");
}

void HTMLView::onmousedown(int x, int y, MouseButton button, ShiftState shift, awsEvent* message) {
  Control::onmousedown(x, y, button, shift, message);
  string link = root.getlinkat(x, y);
  if (!link.isempty()) firelink(link);
}

void HTMLView::onmousemove(int x, int y, ShiftState shift, awsEvent* message) {
  Control::onmousemove(x, y, shift, message);
  setcursor(root.getlinkat(x, y).isempty() ? 0 : 8);
}

void HTMLView::onresize(int w, int h) {
  if (w != width) parsetext();
  Control::onresize(w, h);
}

void HTMLView::paint(Canvas* canvas, awsEvent*) {
  Rect clip = canvas->getcliprect();
  canvas->setbgcolor(0xFFFFFF);
  canvas->setfgcolor(NOCOLOR);
  canvas->drawrect(clip);
  if (!laidout) {
    int h = layoutnear(canvas, clip);
    setinsize(Size(width - 32, h));
  } else if (!whole && (clip.top < recorded.top || clip.bottom > recorded.bottom)) {
    layout(canvas, width, nullptr);
  }
  replay(canvas, clip);
}

}  // namespace aws
