// Generated scores for the benchmarks, and the same music written as ABC:
// lines of notes of 72, 144 and 288 ticks with chords of three, ties and a
// key of three sharps or flats. The sequence is fixed by a seed, so every
// run measures the same music.
#pragma once

#include <cstdint>
#include <string>

#include "app/notepart.h"

namespace scoregen {

struct Event {
  int len;
  int tones[3];
  int count;  // 1, or 3 for a chord
  bool tie;   // tied to the next event, which repeats its tones
};

// Deterministic pseudo-random numbers (a linear congruential generator).
class Rng {
 public:
  explicit Rng(uint32_t seed) : state(seed) {}
  int next(int n) {
    state = state * 1664525u + 1013904223u;
    return int((state >> 8) % uint32_t(n));
  }

 private:
  uint32_t state;
};

// Calls f(line, event) for about notes notes spread over lines lines.
template <class F>
void generate(int lines, int notes, F f) {
  const int LENS[3] = {72, 144, 288};
  for (int l = 0; l < lines; ++l) {
    Rng rng(uint32_t(17 + l));
    int made = 0;
    Event prev{0, {0, 0, 0}, 0, false};
    while (made < notes / lines) {
      Event e;
      if (prev.tie) {
        e = prev;
        e.tie = false;
      } else {
        e.len = LENS[rng.next(3)];
        e.count = rng.next(5) == 0 ? 3 : 1;
        int base = 48 + 12 * (l % 3) + rng.next(12);
        for (int i = 0; i < 3; ++i) e.tones[i] = base + 4 * i;
        e.tie = rng.next(7) == 0;
      }
      f(l, e);
      made += e.count;
      prev = e;
    }
  }
}

inline void makescore(notes::NotePart& part, int lines, int notes) {
  for (int l = 0; l < lines; ++l) part.appendline()->setpr(l % 2 ? "-3" : "3");
  int starts[64] = {};
  generate(lines, notes, [&](int l, const Event& e) {
    notes::NoteLine* line = part.getline(l);
    for (int i = 0; i < e.count; ++i) {
      notes::NPNote* n = new notes::NPNote(line);
      n->tone = e.tones[i];
      n->len = e.len;
      n->start = starts[l];
      n->ligatura = e.tie;
      line->elems.add(n);
    }
    starts[l] += e.len;
  });
}

// A tone with its accidental written out, so the key changes nothing.
inline std::string abcnote(int tone) {
  static const char* const NAMES[12] = {"=C", "^C", "=D", "^D", "=E", "=F", "^F", "=G", "^G", "=A", "^A", "=B"};
  int octave = tone / 12 - 5;  // 0 for the octave of middle C
  std::string s = NAMES[tone % 12];
  if (octave >= 1) {
    s[1] = char(s[1] - 'A' + 'a');
    s.append(size_t(octave - 1), '\'');
  } else {
    s.append(size_t(-octave), ',');
  }
  return s;
}

inline std::string makeabc(int lines, int notes) {
  std::string voices[64];
  generate(lines, notes, [&](int l, const Event& e) {
    std::string& v = voices[l];
    if (e.count > 1) v += '[';
    for (int i = 0; i < e.count; ++i) v += abcnote(e.tones[i]);
    if (e.count > 1) v += ']';
    v += std::to_string(e.len / 72);
    if (e.tie) v += '-';
    v += ' ';
  });
  std::string abc = "X:1\nT:bench\nM:none\nL:1/8\nQ:1/4=120\nK:A\n";
  for (int l = 0; l < lines; ++l) {
    abc += "V:" + std::to_string(l + 1) + "\n";
    abc += l % 2 ? "K:Eb\n" : "K:A\n";
    abc += voices[l] + "\n";
  }
  return abc;
}

}  // namespace scoregen
