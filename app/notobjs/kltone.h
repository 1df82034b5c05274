// Tone and TactType: the two small immutable values of the music scripts.
// A Tone is a MIDI note number and behaves as that number wherever a script
// wants one (its toint and tofloat), so notes take a Tone or a Number alike;
// its text is the German pitch-class name and the octave ("C#1", "H0"). A
// TactType is a time-signature code. Every native makes a new object; none
// changes one.
#pragma once

#include <cstdint>

#include "app/score/noteseng.h"
#include "mabo/com/mstring.h"
#include "mabo/kelo/vm/klobj.h"

namespace notes {

class klTone : public kelo::klObject {
 public:
  klTone(int value, kelo::Runtime* rt, const char* interfacename = "Tone.instance");

  mabo::string tostring() override;
  int32_t toint() override { return value; }
  double tofloat() override { return value; }
  const char* classname() const override;

  int value;
};

class klTactType : public kelo::klObject {
 public:
  klTactType(TactType code, kelo::Runtime* rt, const char* interfacename = "TactType.instance");

  // The name of the code; empty for an unknown one.
  mabo::string tostring() override;
  const char* classname() const override;

  TactType code;
};

// The pitch-class names by pitch class, H for the note below C.
extern const char* const TONENAMES[12];

// The pitch class of the note name the text begins with, compared without
// case against the names in a fixed order (longer and altered names before
// the plain ones, so "Ces" is not read as "C"); rest, when given, receives
// the first character after the name. No name gives 0 and leaves rest
// unchanged. The enharmonic names keep the written octave: "Ces" is 11 and
// "H#" 0.
int parsenotename(const char* text, const char** rest = nullptr);
// The tone of a name and the octave that follows it as atol reads it
// ("C1" 60, "Des1" 61, "H0" 59). Without a name the digits are not read:
// "X5" is 48. Values beyond the int range are held at its ends.
int tonefromstring(const char* text);
// octave * 12 + pitch class + 48, held in the int range.
int tonevalue(int64_t octave, int64_t pitchclass);

}  // namespace notes
