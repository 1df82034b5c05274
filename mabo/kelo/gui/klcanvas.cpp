// klCanvas and the Canvas natives. Coordinates are relative to the held
// canvas's origin (the toolkit Canvas adds it); colour texts are read with
// strtocolor and never rejected (an unknown text is NOCOLOR, which draws
// nothing). Errors of the device reach the interpreter unchanged.
#include "mabo/kelo/gui/klcanvas.h"

#include "mabo/com/colors.h"
#include "mabo/kelo/gui/klgraphics.h"
#include "mabo/kelo/gui/klnative.h"
#include "mabo/kelo/std/klstore.h"
#include "mabo/kelo/vm/klrt.h"

namespace kelo {

// interfacename names the script interface that the new object answers to.
klCanvas::klCanvas(Runtime* rt, const aws::Canvas& c, const char* interfacename)
    : klObject(rt, interfacename), canvas(c) {}

const char* klCanvas::classname() const { return "kelo::klCanvas"; }

// Uses the constructor's default interface name.
klCanvas* makecanvas(const aws::Canvas& c, Runtime* rt) { return new klCanvas(rt, c); }

namespace natives {

namespace {

using nativeresult::none;
using nativeresult::number;
using nativeresult::self;

// Returns a reference, so colours, font and pen width set through it stay on the held canvas
// between calls.
aws::Canvas& thiscanvas(Interpreter* ip, int argc) { return thisas<klCanvas>(ip, argc)->canvas; }

// Any value is converted to text before it is parsed.
Color colorarg(klObject* v) { return gr::strtocolor(v->tostring()); }

// The four integers from a[at] on as the corners of a rectangle.
aws::Rect cornersarg(klObject** a, int at = 0) {
  // Takes a[at] to a[at + 3]. For example, 10, 20, 110, 70 gives the corners (10,20) and (110,70).
  return aws::Rect::corners(a[at]->toint(), a[at + 1]->toint(), a[at + 2]->toint(), a[at + 3]->toint());
}

// The text placed in the rectangle: centred both ways and clipped unless the
// options say otherwise (without a Store every option is true).
bool centertext(Interpreter* ip, int argc, klObject** a, klStore* options) {
  // StoreAccess over null gives back each default, which is how the plain form gets all three
  // options true.
  StoreAccess o(options);
  bool clip = o.getbool("clip", true);
  bool centerx = o.getbool("centerx", true);
  bool centery = o.getbool("centery", true);
  // a[0] to a[3] give the rectangle and a[4] the text.
  thiscanvas(ip, argc).drawalignedtext(cornersarg(a), a[4]->tostring(), centerx, centery, clip);
  return self(ip, argc);
}

// The Canvas of the band after one of the given height; this is unchanged.
bool nextband(Interpreter* ip, int argc, int height, const mabo::string& name) {
  // The band is asked of the held canvas, and the result gets its own klCanvas.
  aws::Canvas next = thiscanvas(ip, argc).nextband(height, name);
  // The interface name is given explicitly here, whereas makecanvas relies on the default.
  return nativeresult::result(ip, argc, new klCanvas(ip->runtime, next, "Canvas.instance"));
}

}  // namespace

bool Canvas_line(Interpreter* ip, int argc) {
  // Four coordinates are required. Otherwise acceptlive refuses the call and nothing is drawn.
  klObject** a = acceptlive<klCanvas, AnyArg, AnyArg, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  thiscanvas(ip, argc).drawline(a[0]->toint(), a[1]->toint(), a[2]->toint(), a[3]->toint());
  // Returning self lets script chain drawing calls.
  return self(ip, argc);
}

bool Canvas_rectangle(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klCanvas, AnyArg, AnyArg, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  thiscanvas(ip, argc).drawrect(a[0]->toint(), a[1]->toint(), a[2]->toint(), a[3]->toint());
  return self(ip, argc);
}

bool Canvas_ellipse(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klCanvas, AnyArg, AnyArg, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  thiscanvas(ip, argc).drawellipse(a[0]->toint(), a[1]->toint(), a[2]->toint(), a[3]->toint());
  return self(ip, argc);
}

bool Canvas_fg(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klCanvas, AnyArg>(ip, argc);
  if (!a) return false;
  thiscanvas(ip, argc).setfgcolor(colorarg(a[0]));
  return self(ip, argc);
}

bool Canvas_bg(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klCanvas, AnyArg>(ip, argc);
  if (!a) return false;
  thiscanvas(ip, argc).setbgcolor(colorarg(a[0]));
  return self(ip, argc);
}

bool Canvas_text(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klCanvas, AnyArg, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  // The text is drawn at a point, where centerText draws it in a rectangle.
  thiscanvas(ip, argc).drawtext(a[0]->toint(), a[1]->toint(), a[2]->tostring());
  return self(ip, argc);
}

bool Canvas_textwi(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klCanvas, AnyArg>(ip, argc);
  if (!a) return false;
  // Returns a number, not self, so it ends a chain.
  return number(ip, argc, thiscanvas(ip, argc).gettextwi(a[0]->tostring()));
}

bool Canvas_texthi(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klCanvas, AnyArg>(ip, argc);
  if (!a) return false;
  return number(ip, argc, thiscanvas(ip, argc).gettexthi(a[0]->tostring()));
}

bool Canvas_font(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klCanvas, klFont>(ip, argc);
  if (!a) return false;
  // The canvas gets the raw font pointer held by the klFont.
  thiscanvas(ip, argc).setfont(argas<klFont>(a, 0)->font.get());
  return self(ip, argc);
}

bool Canvas_penwi(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klCanvas, AnyArg>(ip, argc);
  if (!a) return false;
  thiscanvas(ip, argc).setpenwi(a[0]->toint());
  return self(ip, argc);
}

bool Canvas_drawFrame(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klCanvas, AnyArg, AnyArg, AnyArg, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  // Only the exact text "sunken" gives a sunken frame. Any other text, such as "Sunken" or
  // "raised", draws the other style.
  thiscanvas(ip, argc).drawframe(cornersarg(a), a[4]->tostring() == "sunken");
  return self(ip, argc);
}

bool Canvas_centerText_store(Interpreter* ip, int argc) {
  // The sixth argument must be a Store; the five-argument form has none.
  klObject** a = acceptlive<klCanvas, AnyArg, AnyArg, AnyArg, AnyArg, AnyArg, klStore>(ip, argc);
  if (!a) return false;
  return centertext(ip, argc, a, argas<klStore>(a, 5));
}

bool Canvas_centerText(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klCanvas, AnyArg, AnyArg, AnyArg, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  return centertext(ip, argc, a, nullptr);
}

bool Canvas_nextBand(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klCanvas, AnyArg>(ip, argc);
  if (!a) return false;
  // An unnamed band passes an empty name.
  return nextband(ip, argc, a[0]->toint(), mabo::string(""));
}

bool Canvas_nextBand_named(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klCanvas, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  return nextband(ip, argc, a[0]->toint(), a[1]->tostring());
}

bool Canvas_drawRadio(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klCanvas, AnyArg, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  // The third argument is read through tobool.
  thiscanvas(ip, argc).drawradio(a[0]->toint(), a[1]->toint(), a[2]->tobool());
  return self(ip, argc);
}

bool Canvas_drawCheck(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klCanvas, AnyArg, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  thiscanvas(ip, argc).drawcheck(a[0]->toint(), a[1]->toint(), a[2]->tobool());
  return self(ip, argc);
}

bool Canvas_op_get_index(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klCanvas, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  // The pixel colour is returned as text via colortostr.
  return nativeresult::text(ip, argc, gr::colortostr(thiscanvas(ip, argc).getpixel(a[0]->toint(), a[1]->toint())));
}

bool Canvas_op_set_index(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klCanvas, AnyArg, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  mabo::string text = a[2]->tostring();
  // The text is parsed for drawing, but the unparsed text is returned, so the assignment yields
  // what was written even when it parsed to NOCOLOR.
  thiscanvas(ip, argc).drawpixel(a[0]->toint(), a[1]->toint(), gr::strtocolor(text));
  return nativeresult::text(ip, argc, text);
}

bool Canvas_drawSelection(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klCanvas, AnyArg, AnyArg, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  thiscanvas(ip, argc).drawselection(cornersarg(a));
  // Returns no value, unlike the drawing calls above, so it cannot be chained.
  return none(ip, argc);
}

bool Canvas_randomLine(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klCanvas, AnyArg, AnyArg, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  // The toolkit reseeds at every line: each shows the same colours.
  thiscanvas(ip, argc).randomline(a[0]->toint(), a[1]->toint(), a[2]->toint(), a[3]->toint());
  return none(ip, argc);
}

bool Canvas_floodFill(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klCanvas, AnyArg, AnyArg, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  // a[2] goes to floodfill as plain text; only a[3] is read as a colour.
  thiscanvas(ip, argc).floodfill(a[0]->toint(), a[1]->toint(), a[2]->tostring(), colorarg(a[3]));
  return none(ip, argc);
}

}  // namespace natives

}  // namespace kelo
