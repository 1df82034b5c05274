// Musical arithmetic under the score model: ticks, tones, the key tables,
// the decomposition of a tone into a staff step and an accidental under a
// key, the staff positions of key-signature accidentals, the time-signature
// codes and the music errors. Every layout pass decomposes every note, so
// the tables are built at compile time and every operation is a look-up over
// at most seven entries; only the failure paths allocate.
#pragma once

#include <array>
#include <cstdint>

#include "mabo/com/mstring.h"
#include "mabo/com/xerror.h"

namespace notes {

// Lengths in ticks, the time unit of scores and MIDI.
inline constexpr int QUARTERTICKS = 144;
inline constexpr int WHOLETICKS = 576;
inline constexpr int HALFTICKS = 288;
inline constexpr int EIGHTHTICKS = 72;
inline constexpr int SIXTEENTHTICKS = 36;
inline constexpr int DOTTEDHALFTICKS = 432;
inline constexpr int DOTTEDQUARTERTICKS = 216;
// The longest note a score can need: the maxima, the longest value notation
// writes, eight whole notes. Anything longer is a damaged value; a longer
// sound is written as tied notes.
inline constexpr int MAXNOTETICKS = 8 * WHOLETICKS;
// The last tick a line may reach once laid out. Half the int range, so that
// a start plus a length or a bar, or the shift of an edit, still fits in an
// int; it holds over 200,000 maximas, weeks of music at an ordinary tempo.
inline constexpr int MAXLINETICKS = INT32_MAX / 2;

// Floor division and modulo: negative values stay in the octave or scale
// below instead of folding towards zero.
constexpr int floordiv(int a, int b) { return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0); }
// From the remainder, not from the quotient: floordiv(a, b) * b can pass the
// int range (a = INT_MIN) where the result cannot.
constexpr int floormod(int a, int b) { return a % b != 0 && (a % b < 0) != (b < 0) ? a % b + b : a % b; }

// A pitch: octave * 12 + pitch class + 48, the MIDI key number (middle C is
// 60, pitch class 0 is C ... 11 is H). Converts to and from its int freely.
class Tone {
 public:
  constexpr Tone() : value(-1) {}
  constexpr Tone(int v) : value(v) {}  // NOLINT: a tone is its int
  constexpr Tone(int pitchclass, int octave) : value(octave * 12 + pitchclass + 48) {}
  constexpr operator int() const { return value; }  // NOLINT

  // Pitch class 0..11 and octave agree for every value: tone -1 is the H of
  // octave -5.
  constexpr int getnoteindex() const { return floormod(value, 12); }
  constexpr int getoctava() const { return floordiv(value, 12) - 4; }

  int32_t value;
};

// Keys: sharps positive, flats negative, -_posuvky_cnt.._posuvky_cnt.
inline constexpr int _posuvky_cnt = 6;
inline constexpr int KEYCOUNT = 2 * _posuvky_cnt + 1;

// Octave shifts of a line the layout draws: up to three octaves either way,
// as the 8va, 15ma and 22ma lines of engraving. Further off, the notes sit
// under tens of ledger lines, and an absurd shift makes the layout work in
// proportion to it.
inline constexpr int MAXDOCTAVA = 3;

// Accidental kinds.
inline constexpr int ACCNONE = 0;
inline constexpr int ACCSHARP = 1;
inline constexpr int ACCFLAT = 2;
inline constexpr int ACCNATURAL = 3;

// Steps 0..6 are C D E F G A H. Pitch classes of the C major steps, and the
// steps that carry a key signature's sharps and flats in the order added.
inline constexpr int cdur[7] = {0, 2, 4, 5, 7, 9, 11};
inline constexpr int krizkydeg[_posuvky_cnt] = {3, 0, 4, 1, 5, 2};
inline constexpr int beckadeg[_posuvky_cnt] = {6, 2, 5, 1, 4, 0};

// Adds n semitones to a pitch class in place, wrapping into 0..11.
constexpr int& addsemitones(int& pc, int n) {
  int64_t s = int64_t(pc) + n;
  pc = int((s % 12 + 12) % 12);
  return pc;
}

typedef std::array<int, 7> KeyRow;
typedef std::array<KeyRow, KEYCOUNT> KeyTable;

// The pitch classes of the seven steps of each major key, row key + 6:
// C major with the key's first sharps raised or flats lowered.
constexpr KeyTable maketoninas() {
  KeyTable t{};
  for (int k = 0; k <= _posuvky_cnt; ++k) {
    KeyRow sharps{}, flats{};
    for (int s = 0; s < 7; ++s) sharps[s] = flats[s] = cdur[s];
    for (int i = 0; i < k; ++i) {
      addsemitones(sharps[krizkydeg[i]], 1);
      addsemitones(flats[beckadeg[i]], -1);
    }
    t[_posuvky_cnt + k] = sharps;
    t[_posuvky_cnt - k] = flats;
  }
  return t;
}
// Built by the compiler: ready before any code runs, whatever the order of
// static initialisation.
inline constexpr KeyTable toninas = maketoninas();

// Raises EMusic "Key out of range:%d" (not reported: the caller that ends the
// user action does) for a key without a row in toninas.
void checkkey(int key);
// The key's row of toninas, after checkkey.
const KeyRow& toninarow(int key);
// Raises EMusic "Octave shift out of range:%d" (not reported, as checkkey)
// for a shift beyond MAXDOCTAVA octaves.
void checkdoctava(int octaves);

constexpr bool isincdur(int pc) {
  for (int c : cdur)
    if (c == pc) return true;
  return false;
}
// The step of a C major pitch class; ENoteNotInToninaCdur (silent) otherwise.
int cdurindex(int pc);

// A tone written under a key: its step (of the key's scale, or of C major
// when it needs an accidental), octave, whether it needs an accidental and
// whether that is a natural.
struct ZNOTA {
  // MError "Chyba:ZNOTA::ZNOTA()" when no step fits; EMusic for a bad key.
  ZNOTA(Tone tone, int key);
  // Staff steps upward: tone 0 in C major is 0, middle C is 35.
  int getdiatonic() const { return octave * 7 + step + 28; }

  int step;
  int octave;
  bool needsaccidental;
  bool natural;
  int key;
};

// Staff steps the tone lies below the reference tone when written in the
// key; kind, when given, receives the accidental kind it needs there.
int countnoteline(Tone tone, int key, Tone reference, int* kind = nullptr);
// The tone written steps below the reference tone in the key, altered by the
// accidental kind: the inverse of countnoteline.
Tone tonefromline(int steps, int key, Tone reference, int kind);
// Steps below the tone's line (negative: above) of the |pr|-th accidental of
// key signature pr, where engravers set it on a staff whose middle line is
// the tone (H: treble clef, D: bass clef). EPosuvkaOutOfRange: silent for pr
// 0, reported beyond _posuvky_cnt.
int countposuvkaline(Tone tone, int pr);

// Time-signature codes; 0 is an unknown name.
typedef int TactType;
inline constexpr TactType TACTUNKNOWN = 0;
inline constexpr TactType TACT44 = 1;
inline constexpr TactType TACT34 = 2;
inline constexpr TactType TACT24 = 3;
inline constexpr TactType TACT68 = 4;

// Ticks per bar; 0 for any other code.
int tacttypelen(TactType code);
// "4/4", "3/4", "2/4", "6/8"; empty for any other code.
mabo::string tacttypename(TactType code);
// Exact, case-sensitive; 0 for any other text.
TactType tacttypefromname(const mabo::string& name);

// The music errors: XErrors that carry only their message.
class EMusic : public mabo::XError {
 public:
  EMusic() : XError(mabo::string()) {}
  explicit EMusic(const mabo::string& msg) : XError(msg) {}
};

// A key-signature accidental asked of a key with none or too many.
class EPosuvkaOutOfRange : public EMusic {
 public:
  using EMusic::EMusic;
};

// A pitch class that is no step of C major.
class ENoteNotInToninaCdur : public EMusic {
 public:
  using EMusic::EMusic;
};

}  // namespace notes
