// klNotepart, klNoteLine and their natives, with drawing and printing of a
// score from scripts.
#include "app/notobjs/klnotepart.h"

#include <algorithm>

#include "app/glyphs/viewopts.h"
#include "app/notobjs/klmidi.h"
#include "app/notobjs/klnpelem.h"
#include "app/notobjs/notobjs.h"
#include "mabo/kelo/gui/klcanvas.h"
#include "mabo/kelo/gui/klcomponent.h"
#include "mabo/kelo/gui/klnative.h"
#include "mabo/kelo/std/klarray.h"
#include "mabo/kelo/std/klxml.h"
#include "mabo/kelo/vm/klint.h"

namespace notes {

using namespace kelo;
using nativeresult::none;
using nativeresult::number;
using nativeresult::result;
using nativeresult::text;

klNotepart::klNotepart(NotePart* s, Runtime* rt, const char* interfacename) : klObject(rt, interfacename), score(s) {}

const char* klNotepart::classname() const { return "notes::klNotepart"; }

klNoteLine::klNoteLine(NotePart* s, int i, Runtime* rt, const char* interfacename)
    : klObject(rt, interfacename), score(s), index(i) {}

const char* klNoteLine::classname() const { return "notes::klNoteLine"; }

// The size is set first and the glyph set is given and made last, so makeimages builds the glyphs
// for the final size.
void scriptviewopts(NoteViewOpts& opts, int size, int wrapwi) {
  opts.setsize(size);
  opts.leftmargin = opts.rightmargin = 0;
  opts.wrapwi = wrapwi;
  opts.setimages(appimages);
  opts.makeimages();
}

void klNotepart::draw(const aws::Canvas& canvas, klStore* options) {
  StoreAccess o(options);
  NoteViewOpts opts;
  // With "wrap" false the wrap width is 0 and the score is laid out as one system whatever "W"
  // holds; with no "linehi2" and "W" 500, the size unit is 4 and the score wraps at 500.
  scriptviewopts(opts, o.getint("linehi2", 4), o.getbool("wrap", true) ? o.getint("W", 0) : 0);
  // Drops any layout an editor made with its own options, so the draw below lays the score out
  // with these script options.
  score->invalidate();
  try {
    score->draw(canvas, opts);
  } catch (...) {
    score->invalidate();
    throw;
  }
  // Numbers: scripts size their pictures with them.
  o.setnumber("W", score->getwi());
  o.setnumber("H", score->gethi());
  // Drops the script-sized layout, whose sizes were already read into "W" and "H" above.
  score->invalidate();
}

namespace {

// The printer's pages inside the margins the user chose: what is printed
// starts at the top left margin and keeps within the others.
class MarginPages : public aws::Pageable {
 public:
  // The margins are read once, here; margins the printer gets later do not change this object.
  explicit MarginPages(aws::Printer& p) : printer(p), m(p.getmargins()) {}
  // Each page's canvas has its origin moved to the top left margin, so the score drawn at 0,0
  // lands inside the margins.
  aws::Canvas beginpage() override { return aws::Canvas(printer.beginpage(), m.left, m.top); }
  void endpage() override { printer.endpage(); }
  // At least 1 even when the margins are wider than the page: a page 1000 wide with margins 600
  // and 500 gives 1, not -100. Since a wrap width below 1 means one system, a print is always
  // wrapped.
  int getpgwi() override { return std::max(1, printer.getpgwi() - m.left - m.right); }
  int getpghi() override { return std::max(1, printer.getpghi() - m.top - m.bottom); }

 private:
  aws::Printer& printer;
  aws::Printer::Margins m;
};

}  // namespace

// The size unit is the screen's: scaled by the two resolutions, a staff is
// as high on paper as it is on the screen, to the nearest whole unit. The
// printer's resolution is taken unrounded: whole pixels a millimetre would
// print a fifth too small at 150 dpi.
void klNotepart::print(aws::Printer* printer, int size) {
  MarginPages pages(*printer);
  // With no application system the screen resolution counts as 0, and the size is then used
  // unscaled.
  double screen = appsystem ? appsystem->getppmmy() : 0;
  double ppmm = printer->getexactppmmy();
  int printsize = size;
  // Adding 0.5 and truncating rounds to the nearest unit: size 4, screen 4 px/mm and printer 23.6
  // px/mm give 4*23.6/4+0.5 = 24.1, so 24. At least 1: size 1, screen 4 and printer 1 give 0.75,
  // which would be 0.
  if (screen > 0 && ppmm > 0) printsize = std::max(1, aws::truncint(size * ppmm / screen + 0.5));
  NoteViewOpts opts;
  // The wrap width is the page width inside the margins, so each system fits between the left and
  // right margins.
  scriptviewopts(opts, printsize, pages.getpgwi());
  score->print(pages, opts);
}

namespace {

// An unchecked cast: call it only after the native's accept step has taken a klNotepart as "this".
NotePart* scoreof(Interpreter* ip, int argc) { return static_cast<klNotepart*>(ip->getthis(argc))->score.get(); }
// Unchecked like scoreof: only after a klNoteLine was accepted as "this".
klNoteLine* lineobject(Interpreter* ip, int argc) { return static_cast<klNoteLine*>(ip->getthis(argc)); }
// The line the object names; XIndexError when its score has none there.
NoteLine* lineof(Interpreter* ip, int argc) { return lineobject(ip, argc)->getline(); }

// Unchecked: only for an argument the accept step has taken as a klMidiStream.
MidiStream& streamof(klObject* arg) { return static_cast<klMidiStream*>(arg)->stream; }

// An element argument whose element still exists, else null.
NPElem* elemarg(klObject* arg) { return static_cast<klNPElem*>(arg)->getelem(); }

// What a line setter without a notification of its own ends in: the edit
// reaches the viewers, so an editor lays the score out again.
void linechanged(NoteLine* line) { line->changed(); }

}  // namespace

namespace natives {

// ---- Notepart ----

bool Notepart_op_new_0(Interpreter* ip, int argc) {
  if (!acceptnative<NoThis>(ip, argc)) return false;
  // A constructor call with no "this"; the new score's only reference is the one the returned
  // object holds.
  return result(ip, argc, new klNotepart(new NotePart, ip->runtime));
}

bool Notepart_save_1_XMLNode(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klNotepart, klXMLNode>(ip, argc);
  if (!a) return false;
  scoreof(ip, argc)->save(klXMLNode::getnode(static_cast<klXMLNode*>(a[0])));
  return none(ip, argc);
}

// Loading replaces every line: the viewers must hear of it.
bool Notepart_load_1_XMLNode(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klNotepart, klXMLNode>(ip, argc);
  if (!a) return false;
  NotePart* score = scoreof(ip, argc);
  score->load(klXMLNode::getnode(static_cast<klXMLNode*>(a[0])));
  // Invalidated after the load, so a later draw lays out the new lines.
  score->invalidate();
  return none(ip, argc);
}

bool Notepart_get_loadRepairs_0(Interpreter* ip, int argc) {
  if (!acceptnative<klNotepart>(ip, argc)) return false;
  return number(ip, argc, scoreof(ip, argc)->loadrepairs);
}

bool Notepart_clear_0(Interpreter* ip, int argc) {
  if (!acceptnative<klNotepart>(ip, argc)) return false;
  scoreof(ip, argc)->clear();
  return none(ip, argc);
}

bool Notepart_insertLine_1_int(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klNotepart, AnyArg>(ip, argc);
  if (!a) return false;
  scoreof(ip, argc)->insertline(a[0]->toint());
  return none(ip, argc);
}

bool Notepart_get_count_0(Interpreter* ip, int argc) {
  if (!acceptnative<klNotepart>(ip, argc)) return false;
  return number(ip, argc, scoreof(ip, argc)->count());
}

// Any index: the line is looked up when the object is used.
bool Notepart_op_get_index_1_int(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klNotepart, AnyArg>(ip, argc);
  if (!a) return false;
  // The new object holds its own reference on the score, so the score lives at least as long as
  // the line object.
  return result(ip, argc, new klNoteLine(scoreof(ip, argc), a[0]->toint(), ip->runtime));
}

bool Notepart_get_tacttype_0(Interpreter* ip, int argc) {
  if (!acceptnative<klNotepart>(ip, argc)) return false;
  return text(ip, argc, scoreof(ip, argc)->gettacttype());
}

bool Notepart_set_tacttype_1_string(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klNotepart, AnyArg>(ip, argc);
  if (!a) return false;
  scoreof(ip, argc)->settacttype(a[0]->tostring());
  return none(ip, argc);
}

bool Notepart_get_tempo_0(Interpreter* ip, int argc) {
  if (!acceptnative<klNotepart>(ip, argc)) return false;
  return text(ip, argc, scoreof(ip, argc)->gettempo());
}

bool Notepart_set_tempo_1_string(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klNotepart, AnyArg>(ip, argc);
  if (!a) return false;
  NotePart* score = scoreof(ip, argc);
  score->settempo(a[0]->tostring());
  // The tempo setter is followed by the score's change notification, so the viewers see the new
  // tempo.
  score->changed();
  return none(ip, argc);
}

bool Notepart_repair_0(Interpreter* ip, int argc) {
  if (!acceptnative<klNotepart>(ip, argc)) return false;
  scoreof(ip, argc)->repair();
  return none(ip, argc);
}

bool Notepart_draw_2_Canvas_Store(Interpreter* ip, int argc) {
  // acceptlive also requires that "this" and both arguments are still live, so the draw never runs
  // on a gone canvas.
  klObject** a = acceptlive<klNotepart, klCanvas, klStore>(ip, argc);
  if (!a) return false;
  thisas<klNotepart>(ip, argc)->draw(*argas<klCanvas>(a, 0)->getcanvas(), argas<klStore>(a, 1));
  return none(ip, argc);
}

bool Notepart_print_2_Printer_int(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klNotepart, klPrinter, AnyArg>(ip, argc);
  if (!a) return false;
  aws::Printer* printer = argas<klPrinter>(a, 0)->getprinter();
  if (!printer) return false;  // a wrapper of another component kind
  thisas<klNotepart>(ip, argc)->print(printer, a[1]->toint());
  return none(ip, argc);
}

bool Notepart_saveMidi_1_MidiStream(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klNotepart, klMidiStream>(ip, argc);
  if (!a) return false;
  NotePart* score = scoreof(ip, argc);
  // The whole score: from tick 0 to the score's length, as the three-argument form given 0 and
  // that length.
  score->savemidi(streamof(a[0]), 0, score->getlen());
  return none(ip, argc);
}

bool Notepart_saveMidi_2_MidiStream_int(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klNotepart, klMidiStream, AnyArg>(ip, argc);
  if (!a) return false;
  NotePart* score = scoreof(ip, argc);
  // From the given start to the score's end.
  score->savemidi(streamof(a[0]), a[1]->toint(), score->getlen());
  return none(ip, argc);
}

bool Notepart_saveMidi_3_MidiStream_int_int(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klNotepart, klMidiStream, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  // Start and end are passed on exactly as the script gave them.
  scoreof(ip, argc)->savemidi(streamof(a[0]), a[1]->toint(), a[2]->toint());
  return none(ip, argc);
}

// ---- NoteLine ----

bool NoteLine_op_get_index_1_int(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klNoteLine, AnyArg>(ip, argc);
  if (!a) return false;
  // Raises the index error when the score no longer has a line at the object's index.
  NoteLine* line = lineof(ip, argc);
  // wrapelem turns a null element into the script null.
  return result(ip, argc, wrapelem(line->elems.item(a[0]->toint()), ip->runtime));
}

// The line's own notes and rests: the bar lines and line starts of a
// layout are not in its list.
bool NoteLine_get_elems_0(Interpreter* ip, int argc) {
  if (!acceptnative<klNoteLine>(ip, argc)) return false;
  NoteLine* line = lineof(ip, argc);
  Runtime* rt = ip->runtime;
  // Each array item designates its element by id, not by position, so it follows that element
  // through later edits of the line.
  return result(ip, argc, makearray(rt, line->elems.count(), [line, rt](int i) { return wrapelem(line->elems[i], rt); }));
}

bool NoteLine_addCopy_1_NPElem(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klNoteLine, klNPElem>(ip, argc);
  if (!a) return false;
  NPElem* e = elemarg(a[0]);
  // Null when an element argument designates an element its score no longer holds; the call is
  // then not taken.
  if (!e) return false;
  // The line takes a copy, so the argument stays as it was and can be added again.
  lineof(ip, argc)->addcopy(e);
  return none(ip, argc);
}

bool NoteLine_get_instrument_0(Interpreter* ip, int argc) {
  if (!acceptnative<klNoteLine>(ip, argc)) return false;
  return number(ip, argc, lineof(ip, argc)->getinstrument());
}

bool NoteLine_set_instrument_1_int(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klNoteLine, AnyArg>(ip, argc);
  if (!a) return false;
  NoteLine* line = lineof(ip, argc);
  line->setinstrument(a[0]->toint());
  // Called after the setter, so the viewers lay the score out with the new instrument.
  linechanged(line);
  return none(ip, argc);
}

bool NoteLine_get_doctava_0(Interpreter* ip, int argc) {
  if (!acceptnative<klNoteLine>(ip, argc)) return false;
  return text(ip, argc, lineof(ip, argc)->getdoctava());
}

bool NoteLine_set_doctava_1_string(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klNoteLine, AnyArg>(ip, argc);
  if (!a) return false;
  lineof(ip, argc)->setdoctava(a[0]->tostring());
  return none(ip, argc);
}

bool NoteLine_get_cleftype_0(Interpreter* ip, int argc) {
  if (!acceptnative<klNoteLine>(ip, argc)) return false;
  return text(ip, argc, lineof(ip, argc)->getcleftype());
}

bool NoteLine_set_cleftype_1_string(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klNoteLine, AnyArg>(ip, argc);
  if (!a) return false;
  lineof(ip, argc)->setcleftype(a[0]->tostring());
  return none(ip, argc);
}

bool NoteLine_get_pr_0(Interpreter* ip, int argc) {
  if (!acceptnative<klNoteLine>(ip, argc)) return false;
  return text(ip, argc, lineof(ip, argc)->getpr());
}

bool NoteLine_set_pr_1_string(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klNoteLine, AnyArg>(ip, argc);
  if (!a) return false;
  lineof(ip, argc)->setpr(a[0]->tostring());
  return none(ip, argc);
}

bool NoteLine_get_velocity_0(Interpreter* ip, int argc) {
  if (!acceptnative<klNoteLine>(ip, argc)) return false;
  return text(ip, argc, lineof(ip, argc)->getvelocity());
}

bool NoteLine_set_velocity_1_string(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klNoteLine, AnyArg>(ip, argc);
  if (!a) return false;
  NoteLine* line = lineof(ip, argc);
  line->setvelocity(a[0]->tostring());
  linechanged(line);
  return none(ip, argc);
}

bool NoteLine_get_pedal_0(Interpreter* ip, int argc) {
  if (!acceptnative<klNoteLine>(ip, argc)) return false;
  return text(ip, argc, lineof(ip, argc)->getpedal());
}

bool NoteLine_set_pedal_1_string(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klNoteLine, AnyArg>(ip, argc);
  if (!a) return false;
  NoteLine* line = lineof(ip, argc);
  line->setpedal(a[0]->tostring());
  linechanged(line);
  return none(ip, argc);
}

bool NoteLine_get_activePr_0(Interpreter* ip, int argc) {
  if (!acceptnative<klNoteLine>(ip, argc)) return false;
  return number(ip, argc, lineof(ip, argc)->getactivepr(0));
}

bool NoteLine_get_activeVelocity_0(Interpreter* ip, int argc) {
  if (!acceptnative<klNoteLine>(ip, argc)) return false;
  return number(ip, argc, lineof(ip, argc)->getactivevelocity(0));
}

bool NoteLine_get_activeDOctava_0(Interpreter* ip, int argc) {
  if (!acceptnative<klNoteLine>(ip, argc)) return false;
  return number(ip, argc, lineof(ip, argc)->getactivedoctava(0));
}

bool NoteLine_get_notepart_0(Interpreter* ip, int argc) {
  if (!acceptnative<klNoteLine>(ip, argc)) return false;
  // A second script object on the same score, holding its own reference.
  return result(ip, argc, new klNotepart(lineobject(ip, argc)->score.get(), ip->runtime));
}

bool NoteLine_get_index_0(Interpreter* ip, int argc) {
  if (!acceptnative<klNoteLine>(ip, argc)) return false;
  // -1 after remove, or an index the score may no longer have.
  return number(ip, argc, lineobject(ip, argc)->index);
}

// The object follows its line when the exchange took place.
bool NoteLine_set_index_1_int(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klNoteLine, AnyArg>(ip, argc);
  if (!a) return false;
  klNoteLine* l = lineobject(ip, argc);
  int to = a[0]->toint();
  // Only this object's index follows. Another line object that held the target index keeps it, and
  // so now names the line that was moved away: with this object at 2 and 5 given, this one names
  // 5, and one at 5 names the line that was at 2.
  if (l->score->exchangelines(l->index, to)) l->index = to;
  return none(ip, argc);
}

bool NoteLine_remove_0(Interpreter* ip, int argc) {
  if (!acceptnative<klNoteLine>(ip, argc)) return false;
  klNoteLine* l = lineobject(ip, argc);
  // An out-of-range index is not removed. Other line objects with higher indexes now name the next
  // line down.
  if (l->index >= 0 && l->index < l->score->count()) l->score->removeline(l->index);
  // Set in every case, so every later read of the line through this object raises the index error.
  l->index = -1;
  return none(ip, argc);
}

}  // namespace natives

}  // namespace notes
