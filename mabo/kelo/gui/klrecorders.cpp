// The canvas recorders: MetaCanvas records and replays, ResizeCanvas scales
// onto another device, SubCanvas moves an origin, TextCanvas sets running
// text. Each hands scripts ordinary Canvas objects, which stop matching once
// the recorder is gone.
#include <cmath>
#include <climits>

#include "mabo/kelo/gui/klcreate.h"
#include "mabo/kelo/gui/klnative.h"
#include "mabo/kelo/gui/klprint.h"
#include "mabo/kelo/vm/klrt.h"

namespace kelo {

namespace {

// The origin axis that the scaling maps back to v. A quotient that is no
// int (a factor of 0, or one so small that v / f leaves the range) gives
// 0: a clamped origin would overflow as soon as a coordinate is added.
int32_t unscaled(int v, float f) {
  // The quotient is taken in float, so a factor of 0 yields an infinity or NaN instead of
  // trapping: v = 100 with f = 2.0 gives q = 50, with f = 0 gives +inf, and v = 0 with f = 0 gives
  // NaN.
  float q = float(v) / f;
  // float(INT_MAX) rounds up to 2147483648.0f, which is outside int, so the test uses >= to refuse
  // it; float(INT_MIN) is exactly -2147483648.0f and <= refuses it as well, keeping every accepted
  // q strictly inside the int range.
  if (!std::isfinite(q) || q >= float(INT_MAX) || q <= float(INT_MIN)) return 0;
  // Reached only with a finite q strictly between the two limits, so the conversion to int32_t has
  // room.
  return aws::truncint(q);
}

}  // namespace

// The recorder starts empty; scripts draw into it only through the Canvas that
// MetaCanvas_get_canvas makes on its smart pointer.
klMetaCanvas::klMetaCanvas(Runtime* rt) : klObject(rt, "MetaCanvas.instance") {}
const char* klMetaCanvas::classname() const { return "kelo::klMetaCanvas"; }

// The toolkit ResizeCanvas is built on c.real, c's device, while x and y keep c's origin unscaled;
// getcanvas pairs them again. For c at (100, 40) with fx = 2 and fy = 0.5, x = 50 and y = 80; a
// factor of 0 gives 0 on that axis.
klResizeCanvas::klResizeCanvas(Runtime* rt, const aws::Canvas& c, float fx, float fy)
    : klObject(rt, "ResizeCanvas.instance"), canvas(c.real, fx, fy), x(unscaled(c.x, fx)), y(unscaled(c.y, fy)) {}
const char* klResizeCanvas::classname() const { return "kelo::klResizeCanvas"; }

// Copies c, origin included; SubCanvas_op_new has already applied the offsets, so this object only
// holds the result.
klSubCanvas::klSubCanvas(Runtime* rt, const aws::Canvas& c) : klObject(rt, "SubCanvas.instance"), canvas(c) {}
const char* klSubCanvas::classname() const { return "kelo::klSubCanvas"; }

klTextCanvas::klTextCanvas(Runtime* rt, const aws::Canvas& target, int width, int maxheight)
    : klObject(rt, "TextCanvas.instance"), canvas(target, width, maxheight) {}
const char* klTextCanvas::classname() const { return "kelo::klTextCanvas"; }

namespace natives {

namespace {

using nativeresult::none;
using nativeresult::result;

// Used only after acceptlive has accepted a klCanvas at position i; it hands back the wrapped
// canvas by reference, not a copy.
aws::Canvas& canvasarg(klObject** a, int i) { return argas<klCanvas>(a, i)->canvas; }
// Used only after acceptlive has accepted a live klTextCanvas as "this".
aws::TextCanvas& thistext(Interpreter* ip, int argc) { return thisas<klTextCanvas>(ip, argc)->canvas; }

// A word refused for want of room is the script exception "TextCanvasPage",
// which a script catches to start a new page.
bool placed(Interpreter* ip, int argc, bool fitted) {
  // The error is set before unlesserror is called so that it sees it; a word that fitted gives the
  // script null.
  if (!fitted) ip->seterror("TextCanvasPage");
  return nativeresult::unlesserror(ip, argc, makenull(ip->runtime));
}

}  // namespace

// ---- MetaCanvas ----

bool MetaCanvas_draw(Interpreter* ip, int argc) {
  // A null a means acceptlive refused the call, and false goes back to the interpreter; the same
  // pattern guards each native below.
  klObject** a = acceptlive<klMetaCanvas, klCanvas>(ip, argc);
  if (!a) return false;
  // The argument's canvas goes by address, and the recording is drawn onto it at that canvas's own
  // origin.
  thisas<klMetaCanvas>(ip, argc)->canvas.draw(&canvasarg(a, 0));
  return none(ip, argc);
}

bool MetaCanvas_replaceText(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klMetaCanvas, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  // Any script values are accepted, both turned into text with tostring and passed in argument
  // order.
  thisas<klMetaCanvas>(ip, argc)->canvas.replacetext(a[0]->tostring(), a[1]->tostring());
  return none(ip, argc);
}

bool MetaCanvas_get_canvas(Interpreter* ip, int argc) {
  if (!acceptlive<klMetaCanvas>(ip, argc)) return false;
  aws::MetaCanvas& m = thisas<klMetaCanvas>(ip, argc)->canvas;
  // Each call makes a new Canvas object at origin (0, 0) sharing the recorder's smart pointer, so
  // drawing through any of them lands in the same recording.
  return result(ip, argc, makecanvas(aws::Canvas(m.getsmartptr(), 0, 0), ip->runtime));
}

bool MetaCanvas_op_new(Interpreter* ip, int argc) {
  // NoThis: the constructor takes no receiver and, here, no arguments.
  if (!acceptlive<NoThis>(ip, argc)) return false;
  return result(ip, argc, new klMetaCanvas(ip->runtime));
}

// ---- ResizeCanvas ----

bool ResizeCanvas_op_new(Interpreter* ip, int argc) {
  klObject** a = acceptlive<NoThis, klCanvas, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  // Factors of any script type go through tofloat and then narrow to float; 0 or tiny factors are
  // accepted and left to unscaled.
  float fx = float(a[1]->tofloat()), fy = float(a[2]->tofloat());
  return result(ip, argc, new klResizeCanvas(ip->runtime, canvasarg(a, 0), fx, fy));
}

bool ResizeCanvas_get_canvas(Interpreter* ip, int argc) {
  if (!acceptlive<klResizeCanvas>(ip, argc)) return false;
  // getcanvas rebuilds the Canvas each call from the recorder and its stored unscaled origin.
  return result(ip, argc, makecanvas(thisas<klResizeCanvas>(ip, argc)->getcanvas(), ip->runtime));
}

// ---- SubCanvas ----

bool SubCanvas_op_new(Interpreter* ip, int argc) {
  klObject** a = acceptlive<NoThis, klCanvas, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  // The two offsets are converted with toint and the moved Canvas is built before the object,
  // which only copies it.
  aws::Canvas moved(canvasarg(a, 0), a[1]->toint(), a[2]->toint());
  return result(ip, argc, new klSubCanvas(ip->runtime, moved));
}

bool SubCanvas_get_canvas(Interpreter* ip, int argc) {
  if (!acceptlive<klSubCanvas>(ip, argc)) return false;
  return result(ip, argc, makecanvas(thisas<klSubCanvas>(ip, argc)->canvas, ip->runtime));
}

// ---- TextCanvas ----

bool TextCanvas_op_new_2(Interpreter* ip, int argc) {
  klObject** a = acceptlive<NoThis, klCanvas, AnyArg>(ip, argc);
  if (!a) return false;
  // The two-argument form passes the klCanvas object itself with a width and no height limit.
  return result(ip, argc, newtextcanvas(argas<klCanvas>(a, 0), a[1]->toint(), ip->runtime));
}

bool TextCanvas_op_new_3(Interpreter* ip, int argc) {
  klObject** a = acceptlive<NoThis, klCanvas, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  // The three-argument form adds the maximum height as the third argument.
  return result(ip, argc, newtextcanvas(argas<klCanvas>(a, 0), a[1]->toint(), a[2]->toint(), ip->runtime));
}

bool TextCanvas_text(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klTextCanvas, AnyArg>(ip, argc);
  if (!a) return false;
  // The truth value from text decides, through placed, whether the script gets null or the
  // TextCanvasPage exception.
  return placed(ip, argc, thistext(ip, argc).text(a[0]->tostring()));
}

bool TextCanvas_font(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klTextCanvas, klFont>(ip, argc);
  if (!a) return false;
  // The raw font pointer is handed over; the klFont object keeps its own reference.
  thistext(ip, argc).setfont(argas<klFont>(a, 0)->font.get());
  return none(ip, argc);
}

bool TextCanvas_wrap(Interpreter* ip, int argc) {
  if (!acceptlive<klTextCanvas>(ip, argc)) return false;
  thistext(ip, argc).wrap();
  return none(ip, argc);
}

bool TextCanvas_flush(Interpreter* ip, int argc) {
  if (!acceptlive<klTextCanvas>(ip, argc)) return false;
  thistext(ip, argc).flush();
  return none(ip, argc);
}

bool TextCanvas_textElemX(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klTextCanvas, AnyArg, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  // Both integers and the text pass in argument order; a refusal raises TextCanvasPage like text
  // does.
  return placed(ip, argc, thistext(ip, argc).textelemx(a[0]->toint(), a[1]->toint(), a[2]->tostring()));
}

bool TextCanvas_textElem(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klTextCanvas, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  // Same as textElemX with a single integer position.
  return placed(ip, argc, thistext(ip, argc).textelem(a[0]->toint(), a[1]->tostring()));
}

}  // namespace natives

}  // namespace kelo
