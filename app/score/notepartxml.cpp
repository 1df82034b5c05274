// The score's XML form: "notepart" > "lines" > "line" > "elems" > "note" /
// "pause". Attributes are written in a fixed order and texts even when
// empty. Loading takes defaults for whatever is missing; it drops notes and
// rests without a length, cuts lengths to the maxima, brings tones into
// 0..127 and takes out what the first layout would, with one line in
// "stderr" for each: the score then holds nothing a layout would lose
// before the user is told (loadrepairs).
#include <cstring>

#include "app/score/notepart.h"
#include "app/score/notevoices.h"
#include "mabo/com/utils.h"

using mabo::string;
using mabo::XMLNode;

namespace notes {

namespace {

// " name=\"value\"" for every attribute of the node, as the file held them.
string attributetext(const XMLNode& node) {
  string r;
  for (int i = 0; i < node.varcount(); ++i)
    r << " " << node.varname(i) << "=\"" << mabo::xmlescape(node.varvalue(i)) << "\"";
  return r;
}

void reportload(const NoteLine* line, const XMLNode& node, const char* what) {
  ++line->part->loadrepairs;
  string text = mabo::fmtstr("Score load: line %d: ", line->part->indexof(line));
  text << node.getname() << attributetext(node) << ": " << what << "\n";
  mabo::errwrite(text.cstr());
}

// The attribute's text, held as one of the lines loaded just before holds
// it when the texts are equal (most lines repeat a setting of their
// neighbours'), and empty without a block of its own: a block per line and
// setting made a close of a score of many lines go through the heap once
// more for each.
string neartext(const XMLNode& node, const char* name, const string NoteLine::*field, const NoteLine* const* near,
                int nearcount) {
  const char* v = node.getvarptr(name);
  if (!*v) return string();
  for (int i = 0; i < nearcount; ++i)
    if (std::strcmp(v, (near[i]->*field).cstr()) == 0) return near[i]->*field;
  return string(v);
}

}  // namespace

void NotePart::save(XMLNode node) const {
  node.clear();
  node.setname("notepart");
  node.setvar("version", "2.0");
  node.setvar("tempo", tempo);
  node.setvar("tacttype", tacttype);
  XMLNode ls = node.add("lines");
  for (NoteLine* l : lines) l->save(ls.add());
}

void NotePart::load(const XMLNode& node) {
  tempo = node.var("tempo");
  tacttype = node.var("tacttype");
  loadrepairs = 0;
  // From the last line, so no line moves up for the next one to go.
  while (count() > 0) removeline(count() - 1);
  XMLNode ls = node["lines"];
  for (int i = 0; i < ls.getcount(); ++i) appendline()->load(ls[i]);
  state = 0;
}

void NoteLine::save(XMLNode node) const {
  node.setname("line");
  node.setvar("pr", pr);
  node.setvar("cleftype", cleftype);
  node.setvar("doactava", doctava);
  node.setvar("velocity", velocity);
  node.setvarint("instrument", instrument);
  XMLNode es = node.add("elems");
  for (NPElem* e : elems) e->save(es.add());
}

void NoteLine::load(const XMLNode& node) {
  // The two lines before and this one as it was.
  const NoteLine* near[3];
  int nearcount = 0;
  for (int i = part->indexof(this) - 1; i >= 0 && nearcount < 2; --i) near[nearcount++] = part->lines.items[i];
  near[nearcount++] = this;
  pr = neartext(node, "pr", &NoteLine::pr, near, nearcount);
  cleftype = neartext(node, "cleftype", &NoteLine::cleftype, near, nearcount);
  doctava = neartext(node, "doactava", &NoteLine::doctava, near, nearcount);
  velocity = neartext(node, "velocity", &NoteLine::velocity, near, nearcount);
  instrument = node.getvarint("instrument");
  clear();
  XMLNode es = node["elems"];
  for (int i = 0; i < es.getcount(); ++i) {
    mabo::PtrTo<NPElem> e(createelem(this, es[i]));
    if (!e) continue;
    elems.add(e.get());
    e.detach();
  }
  // What the first layout would take out (a third voice, or what would
  // end past the last tick) goes now, counted, so the score holds no
  // element that only waits to disappear unannounced.
  mabo::TCntVec<NPElem*> loaded;
  elems.appendto(loaded);
  mabo::TCntVec<VoiceEntry> entries = voiceentries(elems);
  mabo::TCntVec<int> thirds, past;
  settleline(entries, tacttypelen(tacttypefromname(gettacttype(0))), MAXLINETICKS, thirds, past);
  for (int tag : thirds) takeout(loaded.items[tag], "Score load");
  for (int tag : past) takeout(loaded.items[tag], "Score load", "past the last tick of a line");
  part->loadrepairs += thirds.count() + past.count();
  for (const VoiceEntry& v : entries) loaded.items[v.tag]->start = v.start;
}

NPElem* NoteLine::createelem(NoteLine* line, const XMLNode& node) {
  bool isnote = node.hasname("note");
  if (!isnote && !node.hasname("pause")) return nullptr;
  // Nothing can show or play an element without a length.
  if (node.getvarint("len") <= 0) {
    reportload(line, node, "length not positive, dropped");
    return nullptr;
  }
  NPElem* e = isnote ? static_cast<NPElem*>(new NPNote(line)) : new NPPause(line);
  e->load(node);
  if (e->len > MAXNOTETICKS) {
    // A damaged value: kept, it would run the line past its last tick or
    // fill it with bar lines.
    e->len = MAXNOTETICKS;
    reportload(line, node, mabo::fmtstr("length above %d, set to %d", MAXNOTETICKS, MAXNOTETICKS).cstr());
  }
  NPNote* n = e->asnote();
  if (n && (n->tone < 0 || n->tone > 127)) {
    n->tone = n->tone < 0 ? 0 : 127;
    reportload(line, node, n->tone == 0 ? "tone below 0, set to 0" : "tone above 127, set to 127");
  }
  return e;
}

void NPNote::save(XMLNode node) const {
  node.setvarint("ton", tone);
  node.setvarint("len", len);
  node.setvarint("start", start);
  node.setvarbool("ligatura", ligatura);
  node.setname("note");
}

void NPNote::load(const XMLNode& node) {
  tone = node.getvarint("ton");
  len = node.getvarint("len");
  start = node.getvarint("start");
  ligatura = node.getvarint("ligatura") != 0;
}

void NPPause::save(XMLNode node) const {
  node.setvarint("len", len);
  node.setvarint("start", start);
  node.setname("pause");
}

void NPPause::load(const XMLNode& node) {
  len = node.getvarint("len");
  start = node.getvarint("start");
}

}  // namespace notes
