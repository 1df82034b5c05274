// klTone, klTactType and their natives.
#include "app/notobjs/kltone.h"

#include <cctype>
#include <cstring>

#include "app/notobjs/notobjs.h"
#include "mabo/kelo/vm/klint.h"

namespace notes {

using namespace kelo;
using nativeresult::number;
using nativeresult::result;
using nativeresult::text;

// The getters and tostring index it with getnoteindex's result.
const char* const TONENAMES[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "H"};

namespace {

// Upper case, in the order tried: an altered or longer name before the
// name it begins with.
struct NoteName {
  const char* prefix;
  int pitchclass;
};
// The first prefix that matches wins, so each longer or altered name stands before the name it
// begins with: "Ces" meets CES before C and gives 11, "As" gives 8 rather than A's 9, and "Bb"
// gives 10 through BB before B.
const NoteName NOTENAMES[] = {
    {"C#", 1},  {"CES", 11}, {"C", 0},  {"D#", 3}, {"DES", 1}, {"D", 2},   {"ES", 3},  {"E", 4},
    {"F#", 6},  {"FES", 4},  {"F", 5},  {"G#", 8}, {"GES", 6}, {"G", 7},   {"A#", 10}, {"AS", 8},
    {"A", 9},   {"BB", 10},  {"B", 10}, {"HES", 10}, {"H#", 0}, {"H", 11},
};

// The step on the staff of each pitch class, a sharp counted with the note
// below it.
const int SMALLINDEX[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};

// Saturates instead of wrapping: a 64-bit value above INT32_MAX becomes INT32_MAX.
int32_t clampint(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v); }

// A text shorter than the prefix fails at its terminator, since toupper of '\0' never equals a
// prefix letter, so no character past the end is read.
bool startswithname(const char* text, const char* prefix) {
  for (; *prefix; ++prefix, ++text)
    if (std::toupper((unsigned char)*text) != *prefix) return false;
  return true;
}

// Every tone value goes through the clamp, so sums and differences from the natives saturate at
// the int ends.
klObject* maketone(int64_t value, Runtime* rt) { return new klTone(clampint(value), rt); }

// Relies on acceptnative having checked that this is a klTone; the static_cast does no check of
// its own.
int toneof(Interpreter* ip, int argc) { return static_cast<klTone*>(ip->getthis(argc))->value; }

}  // namespace

// Octave 0 begins at 48: (1, 0) gives 60 and (-1, 11) gives 47.
int tonevalue(int64_t octave, int64_t pitchclass) { return clampint(octave * 12 + pitchclass + 48); }

int parsenotename(const char* text, const char** rest) {
  for (const NoteName& n : NOTENAMES)
    if (startswithname(text, n.prefix)) {
      // rest points just past the matched letters, at the octave digits.
      if (rest) *rest = text + std::strlen(n.prefix);
      return n.pitchclass;
    }
  // Without a match, rest is left as it was.
  return 0;
}

int tonefromstring(const char* text) {
  // Starts as the empty text, so when no name matches, none of the input's digits are read.
  const char* rest = "";
  int pitchclass = parsenotename(text, &rest);
  // "Des1": DES gives 1 and rest "1", so tonevalue(1, 1) is 61.
  return tonevalue(mabo::strtoint(rest), pitchclass);
}

// ---- klTone, klTactType ----

klTone::klTone(int v, Runtime* rt, const char* interfacename) : klObject(rt, interfacename), value(v) {}

mabo::string klTone::tostring() {
  Tone t(value);
  // The pitch-class name followed by the octave number, with no separator.
  return mabo::string(TONENAMES[t.getnoteindex()]) + mabo::inttostr(t.getoctava());
}

const char* klTone::classname() const { return "notes::klTone"; }

klTactType::klTactType(TactType c, Runtime* rt, const char* interfacename) : klObject(rt, interfacename), code(c) {}

mabo::string klTactType::tostring() { return tacttypename(code); }

const char* klTactType::classname() const { return "notes::klTactType"; }

// ---- natives ----

namespace natives {

// Accepts any argument and takes its toint, so a Tone passed in yields a new Tone of the same
// value.
bool Tone_op_new_1_int(Interpreter* ip, int argc) {
  klObject** a = acceptnative<NoThis, AnyArg>(ip, argc);
  if (!a) return false;
  return result(ip, argc, maketone(a[0]->toint(), ip->runtime));
}

bool static_Tone_fromString_1_string(Interpreter* ip, int argc) {
  klObject** a = acceptnative<NoThis, AnyArg>(ip, argc);
  if (!a) return false;
  return result(ip, argc, maketone(tonefromstring(a[0]->tostring().cstr()), ip->runtime));
}

// No rest is asked for, so anything after the name in the first argument is ignored: ("F#", 2)
// gives 6 + 24 + 48 = 78.
bool Tone_op_new_2_string_int(Interpreter* ip, int argc) {
  klObject** a = acceptnative<NoThis, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  int pitchclass = parsenotename(a[0]->tostring().cstr());
  return result(ip, argc, maketone(tonevalue(a[1]->toint(), pitchclass), ip->runtime));
}

bool Tone_get_note_0(Interpreter* ip, int argc) {
  if (!acceptnative<klTone>(ip, argc)) return false;
  return text(ip, argc, TONENAMES[Tone(toneof(ip, argc)).getnoteindex()]);
}

bool Tone_get_octava_0(Interpreter* ip, int argc) {
  if (!acceptnative<klTone>(ip, argc)) return false;
  return number(ip, argc, Tone(toneof(ip, argc)).getoctava());
}

bool Tone_get_noteIndex_0(Interpreter* ip, int argc) {
  if (!acceptnative<klTone>(ip, argc)) return false;
  return number(ip, argc, Tone(toneof(ip, argc)).getnoteindex());
}

bool Tone_get_noteSmallIndex_0(Interpreter* ip, int argc) {
  if (!acceptnative<klTone>(ip, argc)) return false;
  // A sharp shares the step of the note below it: F# (6) and F (5) both give 3.
  return number(ip, argc, SMALLINDEX[Tone(toneof(ip, argc)).getnoteindex()]);
}

bool Tone_op_add_1_int(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klTone, AnyArg>(ip, argc);
  if (!a) return false;
  // Widened to 64 bits before the addition, so INT32_MAX + 1 clamps to INT32_MAX instead of
  // overflowing.
  return result(ip, argc, maketone(int64_t(toneof(ip, argc)) + a[0]->toint(), ip->runtime));
}

bool Tone_op_sub_1_int(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klTone, AnyArg>(ip, argc);
  if (!a) return false;
  return result(ip, argc, maketone(int64_t(toneof(ip, argc)) - a[0]->toint(), ip->runtime));
}

bool Tone_op_inc_0(Interpreter* ip, int argc) {
  if (!acceptnative<klTone>(ip, argc)) return false;
  // Returns a new Tone one semitone higher and leaves this one unchanged.
  return result(ip, argc, maketone(int64_t(toneof(ip, argc)) + 1, ip->runtime));
}

bool Tone_op_dec_0(Interpreter* ip, int argc) {
  if (!acceptnative<klTone>(ip, argc)) return false;
  return result(ip, argc, maketone(int64_t(toneof(ip, argc)) - 1, ip->runtime));
}

bool TactType_op_new_1_string(Interpreter* ip, int argc) {
  klObject** a = acceptnative<NoThis, AnyArg>(ip, argc);
  if (!a) return false;
  // An unknown name still makes an object; its code then has an empty name.
  return result(ip, argc, new klTactType(tacttypefromname(a[0]->tostring()), ip->runtime));
}

bool TactType_get_len_0(Interpreter* ip, int argc) {
  if (!acceptnative<klTactType>(ip, argc)) return false;
  return number(ip, argc, tacttypelen(static_cast<klTactType*>(ip->getthis(argc))->code));
}

// Quarter-note beats: the bar's ticks over a quarter's, a 6/8 bar counted
// as three; an unknown code counts as 4/4.
bool TactType_get_beatCount_0(Interpreter* ip, int argc) {
  if (!acceptnative<klTactType>(ip, argc)) return false;
  int len = tacttypelen(static_cast<klTactType*>(ip->getthis(argc))->code);
  return number(ip, argc, len > 0 ? len / QUARTERTICKS : 4);
}

}  // namespace natives

}  // namespace notes
