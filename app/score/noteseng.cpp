#include "app/score/noteseng.h"

#include "mabo/com/utils.h"

namespace notes {

static_assert(toninas[0][0] == 11 && toninas[KEYCOUNT - 1][2] == 5, "C-flat and E-sharp keys");

namespace {

// Octaves a step's pitch class in the key lies off its natural: +1 when it
// wrapped into the octave below (C-flat, pitch class 11 on step C).
int stepwrap(int step, int pc) {
  int d = pc - cdur[step];
  return d > 6 ? 1 : d < -6 ? -1 : 0;
}

}  // namespace

void checkkey(int key) {
  if (key < -_posuvky_cnt || key > _posuvky_cnt) throw EMusic(mabo::fmtstr("Key out of range:%d", key));
}

const KeyRow& toninarow(int key) {
  checkkey(key);
  return toninas[key + _posuvky_cnt];
}

void checkdoctava(int octaves) {
  if (octaves < -MAXDOCTAVA || octaves > MAXDOCTAVA)
    throw EMusic(mabo::fmtstr("Octave shift out of range:%d", octaves));
}

int cdurindex(int pc) {
  for (int s = 0; s < 7; ++s)
    if (cdur[s] == pc) return s;
  throw ENoteNotInToninaCdur();
}

ZNOTA::ZNOTA(Tone tone, int akey)
    : step(0), octave(tone.getoctava()), needsaccidental(false), natural(false), key(akey) {
  const KeyRow& row = toninarow(key);
  int pc = tone.getnoteindex();
  for (int s = 0; s < 7; ++s)
    if (row[s] == pc) {
      step = s;
      // C-flat belongs to the octave above: it sits on that octave's C line.
      octave += stepwrap(s, pc);
      return;
    }
  needsaccidental = true;
  if (isincdur(pc)) {
    // The key alters this step; the tone is its natural.
    step = cdurindex(pc);
    natural = true;
    return;
  }
  // A sharp of the step below in sharp keys, a flat of the step above in
  // flat keys.
  pc += key >= 0 ? -1 : 1;
  for (int s = 0; s < 7; ++s)
    if (cdur[s] == pc) {
      step = s;
      return;
    }
  throw mabo::MError("Chyba:ZNOTA::ZNOTA()");
}

int countnoteline(Tone tone, int key, Tone reference, int* kind) {
  ZNOTA r(reference, 0), t(tone, key);
  if (kind) {
    if (!t.needsaccidental)
      *kind = ACCNONE;
    else if (t.natural)
      *kind = ACCNATURAL;
    else
      *kind = key < 0 ? ACCFLAT : ACCSHARP;
  }
  return r.getdiatonic() - t.getdiatonic();
}

Tone tonefromline(int steps, int key, Tone reference, int kind) {
  const KeyRow& row = toninarow(key);
  int d = ZNOTA(reference, 0).getdiatonic() - steps;
  int step = floormod(d, 7);
  int pc = row[step];
  int tone = Tone(pc, floordiv(d, 7) - 4) - 12 * stepwrap(step, pc);
  switch (kind) {
    case ACCSHARP:
      return tone + 1;
    case ACCFLAT:
      return tone - 1;
    case ACCNATURAL:
      return key > 0 ? tone - 1 : key < 0 ? tone + 1 : tone;
    default:
      return tone;
  }
}

int countposuvkaline(Tone tone, int pr) {
  if (pr > _posuvky_cnt || pr < -_posuvky_cnt)
    mabo::raiseerror<EPosuvkaOutOfRange>("noteseng", "countposuvkaline", 39);
  if (pr == 0) throw EPosuvkaOutOfRange();
  int s = pr > 0 ? krizkydeg[pr - 1] : beckadeg[-pr - 1];
  int line = cdurindex(tone.getnoteindex());
  // Engravers keep the signs of a key signature within seven steps, sharps
  // from A up to G and flats from G up to F, in the octave that sets them on
  // the staff: the lowest step lies 1 (sharps) or 2 (flats) steps below the
  // treble clef's middle line H, and 3 or 4 below the bass clef's D.
  int lowest = (pr > 0 ? 1 : 2) + (line == 1 ? 2 : 0);  // step 1: D
  return lowest - floormod(lowest - (line - s), 7);
}

namespace {

struct TactInfo {
  const char* name;
  int len;
};
const TactInfo tacts[] = {{"4/4", WHOLETICKS}, {"3/4", 3 * QUARTERTICKS}, {"2/4", HALFTICKS}, {"6/8", 6 * EIGHTHTICKS}};
const int TACTCOUNT = int(sizeof tacts / sizeof tacts[0]);

}  // namespace

int tacttypelen(TactType code) { return code >= 1 && code <= TACTCOUNT ? tacts[code - 1].len : 0; }

mabo::string tacttypename(TactType code) {
  // Made once, so that asking a name only shares a string.
  static const mabo::string names[TACTCOUNT] = {tacts[0].name, tacts[1].name, tacts[2].name, tacts[3].name};
  return code >= 1 && code <= TACTCOUNT ? names[code - 1] : mabo::string();
}

TactType tacttypefromname(const mabo::string& name) {
  for (int i = 0; i < TACTCOUNT; ++i)
    if (name == tacts[i].name) return i + 1;
  return TACTUNKNOWN;
}

}  // namespace notes
