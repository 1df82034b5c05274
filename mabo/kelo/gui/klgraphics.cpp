// klFont, klPicture and their natives. A picture's load, save and resize
// turn an error of the MException family into a script exception with its
// text (nothing is pushed then); XErrors pass. Drawing a picture onto a Canvas
// needs a valid Canvas: a kept paint canvas answers no match.
#include "mabo/kelo/gui/klgraphics.h"

#include "mabo/com/utils.h"
#include "mabo/com/xerror.h"
#include "mabo/kelo/gui/klcreate.h"
#include "mabo/kelo/gui/klgui.h"
#include "mabo/kelo/gui/klnative.h"
#include "mabo/kelo/std/klxml.h"
#include "mabo/kelo/vm/klrt.h"

namespace kelo {

// ---- klFont ----

klFont::klFont(Runtime* rt, aws::Font* f, const char* interfacename) : klObject(rt, interfacename) { font = f; }

// Without a font the base class text is used.
mabo::string klFont::tostring() {
  if (!font) return klObject::tostring();
  // The font's name, then its size, so a font "Sans" of size 10 gives "Sans 10".
  return mabo::fmtstr("%s %d", font->getname().cstr(), font->getsize());
}

const char* klFont::classname() const { return "kelo::klFont"; }

klFont* makefont(aws::Font* f, Runtime* rt) { return new klFont(rt, f); }

// ---- klPicture ----

klPicture::klPicture(Runtime* rt, aws::Picture* p, const char* interfacename)
    : klObject(rt, interfacename), picture(p) {}

const char* klPicture::classname() const { return "kelo::klPicture"; }

namespace natives {

namespace {

using nativeresult::none;
using nativeresult::number;
using nativeresult::result;
using nativeresult::truth;

// acceptlive, then the font this object owns: no match without one.
template <class... Args>
klObject** acceptfont(Interpreter* ip, int argc, aws::Font*& font) {
  // An accepted call on an object with no font still gives null, so it is not taken.
  klObject** a = acceptlive<klFont, Args...>(ip, argc);
  font = a ? thisas<klFont>(ip, argc)->font.get() : nullptr;
  return font ? a : nullptr;
}

// acceptlive, then the picture this object holds: no match without one.
template <class... Args>
klObject** acceptpicture(Interpreter* ip, int argc, aws::Picture*& picture) {
  // The same holds for a Picture object whose picture is null.
  klObject** a = acceptlive<klPicture, Args...>(ip, argc);
  picture = a ? thisas<klPicture>(ip, argc)->picture.get() : nullptr;
  return picture ? a : nullptr;
}

// A getter of a font's flag and its setter.
bool getflag(Interpreter* ip, int argc, bool (aws::Font::*get)()) {
  aws::Font* f;
  if (!acceptfont(ip, argc, f)) return false;
  // The flag comes back as a script truth value.
  return truth(ip, argc, (f->*get)());
}

bool setflag(Interpreter* ip, int argc, void (aws::Font::*set)(bool)) {
  aws::Font* f;
  klObject** a = acceptfont<AnyArg>(ip, argc, f);
  if (!a) return false;
  (f->*set)(a[0]->tobool());
  return none(ip, argc);
}

// Loading, saving and resizing: an MException becomes the script exception
// with its text, and the call is taken without a result; an XError passes.
template <class F>
bool fileop(Interpreter* ip, int argc, F op) {
  try {
    op();
  } catch (mabo::MException& e) {
    // The message becomes the script error; any other kind of exception leaves the native.
    ip->seterror(e.getmessage());
  }
  // unlesserror decides from the error state, so a failed op gives no null result.
  return nativeresult::unlesserror(ip, argc, makenull(ip->runtime));
}

// A picture operation without arguments or result.
bool pictureop(Interpreter* ip, int argc, void (aws::Picture::*op)()) {
  aws::Picture* p;
  // A call on an object without a picture is not taken, and op is never reached.
  if (!acceptpicture(ip, argc, p)) return false;
  (p->*op)();
  return none(ip, argc);
}

}  // namespace

// ---- Font ----

bool Font_get_name(Interpreter* ip, int argc) {
  aws::Font* f;
  if (!acceptfont(ip, argc, f)) return false;
  // The font's name as a script text.
  return nativeresult::text(ip, argc, f->getname());
}

bool Font_set_name(Interpreter* ip, int argc) {
  aws::Font* f;
  klObject** a = acceptfont<AnyArg>(ip, argc, f);
  if (!a) return false;
  // Any argument is taken as the new name, in its text form.
  f->setname(a[0]->tostring());
  return none(ip, argc);
}

bool Font_get_size(Interpreter* ip, int argc) {
  aws::Font* f;
  if (!acceptfont(ip, argc, f)) return false;
  return number(ip, argc, f->getsize());
}

bool Font_set_size(Interpreter* ip, int argc) {
  aws::Font* f;
  klObject** a = acceptfont<AnyArg>(ip, argc, f);
  if (!a) return false;
  // The size is whatever toint makes of the argument.
  f->setsize(a[0]->toint());
  return none(ip, argc);
}

bool Font_get_bold(Interpreter* ip, int argc) { return getflag(ip, argc, &aws::Font::getbold); }
bool Font_set_bold(Interpreter* ip, int argc) { return setflag(ip, argc, &aws::Font::setbold); }
bool Font_get_underline(Interpreter* ip, int argc) { return getflag(ip, argc, &aws::Font::getunderline); }
bool Font_set_underline(Interpreter* ip, int argc) { return setflag(ip, argc, &aws::Font::setunderline); }
bool Font_get_strikeout(Interpreter* ip, int argc) { return getflag(ip, argc, &aws::Font::getstrikeout); }
bool Font_set_strikeout(Interpreter* ip, int argc) { return setflag(ip, argc, &aws::Font::setstrikeout); }
bool Font_get_italic(Interpreter* ip, int argc) { return getflag(ip, argc, &aws::Font::getitalic); }
bool Font_set_italic(Interpreter* ip, int argc) { return setflag(ip, argc, &aws::Font::setitalic); }
// edit has the same shape as a flag getter, so its answer comes back as the call's truth value.
bool Font_edit(Interpreter* ip, int argc) { return getflag(ip, argc, &aws::Font::edit); }

bool Font_op_new(Interpreter* ip, int argc) {
  // The constructor takes no "this"; the font is the system's default.
  if (!acceptlive<NoThis>(ip, argc)) return false;
  return result(ip, argc, newfont(ip->runtime));
}

bool Font_load(Interpreter* ip, int argc) {
  aws::Font* f;
  // Exactly one XMLNode argument; any other kind of argument does not match.
  klObject** a = acceptfont<klXMLNode>(ip, argc, f);
  if (!a) return false;
  // The font reads its settings from the node that the script object wraps.
  f->load(klXMLNode::getnode(argas<klXMLNode>(a, 0)));
  return none(ip, argc);
}

bool Font_save(Interpreter* ip, int argc) {
  aws::Font* f;
  klObject** a = acceptfont<klXMLNode>(ip, argc, f);
  if (!a) return false;
  // The font writes its settings into the wrapped node.
  f->save(klXMLNode::getnode(argas<klXMLNode>(a, 0)));
  return none(ip, argc);
}

bool Font_getHeight(Interpreter* ip, int argc) {
  aws::Font* f;
  if (!acceptfont(ip, argc, f)) return false;
  // The font's height, as a script number.
  return number(ip, argc, f->gethi());
}

bool Font_getWidth(Interpreter* ip, int argc) {
  aws::Font* f;
  klObject** a = acceptfont<AnyArg>(ip, argc, f);
  if (!a) return false;
  // The width of the argument's text in this font.
  return number(ip, argc, f->getwi(a[0]->tostring()));
}

// ---- Picture ----

bool Picture_load(Interpreter* ip, int argc) {
  aws::Picture* p;
  klObject** a = acceptpicture<AnyArg>(ip, argc, p);
  if (!a) return false;
  // The name is read before fileop, so an error in tostring leaves the native instead of becoming
  // the script exception.
  mabo::string name = a[0]->tostring();
  return fileop(ip, argc, [&] { p->load(name); });
}

bool Picture_save(Interpreter* ip, int argc) {
  aws::Picture* p;
  klObject** a = acceptpicture<AnyArg>(ip, argc, p);
  if (!a) return false;
  mabo::string name = a[0]->tostring();
  return fileop(ip, argc, [&] { p->save(name); });
}

bool Picture_get_canvas(Interpreter* ip, int argc) {
  aws::Picture* p;
  if (!acceptpicture(ip, argc, p)) return false;
  // Each read makes a new Canvas object on the picture's canvas.
  return result(ip, argc, new klCanvas(ip->runtime, p->getcanvas(), "Canvas.instance"));
}

bool Picture_draw(Interpreter* ip, int argc) {
  aws::Picture* p;
  klObject** a = acceptpicture<AnyArg, AnyArg, klCanvas>(ip, argc, p);
  if (!a) return false;
  // The target is a Canvas built from the third argument's canvas with the first two as its
  // offsets, so draw(10, 20, c) puts the picture at 10, 20.
  p->drawto(aws::Canvas(argas<klCanvas>(a, 2)->canvas, a[0]->toint(), a[1]->toint()));
  return none(ip, argc);
}

bool Picture_stretch(Interpreter* ip, int argc) {
  aws::Picture* p;
  klObject** a = acceptpicture<AnyArg, AnyArg, AnyArg, AnyArg, klCanvas>(ip, argc, p);
  if (!a) return false;
  aws::Rect dst(a[0]->toint(), a[1]->toint(), a[2]->toint(), a[3]->toint());
  // The whole picture is the source, from 0, 0 to its width and height, drawn in "copy" mode.
  p->stretch(argas<klCanvas>(a, 4)->canvas, dst, aws::Rect(0, 0, p->getwi(), p->gethi()), "copy", 0);
  return none(ip, argc);
}

bool Picture_stretchRectangle(Interpreter* ip, int argc) {
  aws::Picture* p;
  // Nine arguments: four for the destination, four for the source, and the Canvas last.
  klObject** a = acceptpicture<AnyArg, AnyArg, AnyArg, AnyArg, AnyArg, AnyArg, AnyArg, AnyArg, klCanvas>(ip, argc, p);
  if (!a) return false;
  // The destination comes first, then the part of the picture.
  aws::Rect dst(a[0]->toint(), a[1]->toint(), a[2]->toint(), a[3]->toint());
  aws::Rect src(a[4]->toint(), a[5]->toint(), a[6]->toint(), a[7]->toint());
  // Only the given part of the picture is stretched into the destination.
  p->stretch(argas<klCanvas>(a, 8)->canvas, dst, src, "copy", 0);
  return none(ip, argc);
}

bool Picture_hflip(Interpreter* ip, int argc) { return pictureop(ip, argc, &aws::Picture::hflip); }
bool Picture_vflip(Interpreter* ip, int argc) { return pictureop(ip, argc, &aws::Picture::vflip); }
bool Picture_transp(Interpreter* ip, int argc) { return pictureop(ip, argc, &aws::Picture::transp); }
bool Picture_invert(Interpreter* ip, int argc) { return pictureop(ip, argc, &aws::Picture::invert); }

bool Picture_get_W(Interpreter* ip, int argc) {
  aws::Picture* p;
  if (!acceptpicture(ip, argc, p)) return false;
  // The picture's width, as a script number.
  return number(ip, argc, p->getwi());
}

bool Picture_set_W(Interpreter* ip, int argc) {
  aws::Picture* p;
  klObject** a = acceptpicture<AnyArg>(ip, argc, p);
  if (!a) return false;
  // The size is read before fileop, so a conversion error is not turned into a script exception.
  const int size = a[0]->toint();
  // A failing resize becomes the script exception, as a failing load does.
  return fileop(ip, argc, [&] { p->setwi(size); });
}

bool Picture_get_H(Interpreter* ip, int argc) {
  aws::Picture* p;
  if (!acceptpicture(ip, argc, p)) return false;
  // The picture's height, as a script number.
  return number(ip, argc, p->gethi());
}

bool Picture_set_H(Interpreter* ip, int argc) {
  aws::Picture* p;
  klObject** a = acceptpicture<AnyArg>(ip, argc, p);
  if (!a) return false;
  const int size = a[0]->toint();
  // Same as the width setter, for the height.
  return fileop(ip, argc, [&] { p->sethi(size); });
}

// A new picture of the system object of the same width and height (the
// depth stays the back end's default) with the source drawn onto it.
bool Picture_clone(Interpreter* ip, int argc) {
  aws::Picture* p;
  if (!acceptpicture(ip, argc, p)) return false;
  // The RefTo holds the new picture while it is sized and drawn on.
  mabo::RefTo<aws::Picture> copy(guisystem()->createpicture());
  copy->setwi(p->getwi());
  copy->sethi(p->gethi());
  // Both sizes are set first, so the whole source fits on the copy's canvas.
  p->drawto(copy->getcanvas());
  // The copy's canvas is released once the drawing is done.
  copy->releasecanvas();
  // The Picture object shares the copy.
  return result(ip, argc, wrappicture(copy.get(), ip->runtime));
}

bool Picture_op_new(Interpreter* ip, int argc) {
  // No "this": each new Picture starts from a new picture of the system object.
  if (!acceptlive<NoThis>(ip, argc)) return false;
  return result(ip, argc, newpicture(ip->runtime));
}

}  // namespace natives

}  // namespace kelo
