// Generated scores for the benchmarks, and the same music written as ABC:
// lines of notes of 72, 144 and 288 ticks with chords of three, ties,
// accidentals and a key of three sharps or flats. The sequence is fixed by a seed, so every
// run measures the same music.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/score/notepart.h"
#include "mabo/com/rng.h"

namespace scoregen {

struct Event {
  int len;
  int tones[3];
  int count;  // 1, or 3 for a chord
  bool tie;   // tied to the next event, which repeats its tones
};

// Calls f(line, event) for about notes notes spread over lines lines.
template <class F>
void generate(int lines, int notes, F f) {
  const int LENS[3] = {72, 144, 288};
  for (int l = 0; l < lines; ++l) {
    mabo::Rng rng(uint32_t(17 + l));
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
  std::vector<int> starts(size_t(lines > 0 ? lines : 0), 0);
  generate(lines, notes, [&](int l, const Event& e) {
    notes::NoteLine* line = part.getline(l);
    for (int i = 0; i < e.count; ++i) {
      notes::NPNote* n = new notes::NPNote(line);
      n->tone = e.tones[i];
      n->len = e.len;
      n->start = starts[size_t(l)];
      n->ligatura = e.tie;
      line->elems.add(n);
    }
    starts[size_t(l)] += e.len;
  });
}

// The music as ABC, one voice per line, laid out as the editor lays it
// out in 4/4: a note that would cross the bar line moves to the next bar
// and leaves an invisible rest behind (a tie over that gap is dropped).
// Accidentals follow the key and the bar, as a person would write them:
// black keys are sharps in the sharp key, flats in the flat key.
class AbcVoice {
 public:
  explicit AbcVoice(int key) : key(key) { newbar(); }

  void add(const Event& e) {
    if (pos + e.len > BAR) {
      text += "x" + std::to_string((BAR - pos) / 72) + " ";
      barline();
    }
    if (e.count > 1) text += '[';
    for (int i = 0; i < e.count; ++i) note(e.tones[i]);
    if (e.count > 1) text += ']';
    text += std::to_string(e.len / 72);
    pos += e.len;
    if (pos == BAR) pos = 0;
    // The tied repetition follows at once unless it has to move.
    if (e.tie && pos + e.len <= BAR) text += '-';
    text += ' ';
    if (pos == 0) barline();
  }
  std::string finish() { return text + "|]\n"; }

 private:
  static constexpr int BAR = 576;

  void barline() {
    text += "| ";
    pos = 0;
    newbar();
  }
  void newbar() {
    for (int& a : barsign) a = NOSIGN;
  }
  // The key's sign on a step: A major sharpens F, C and G; E flat major
  // flattens B, E and A.
  int keysign(int step) const {
    static const int SHARPS[7] = {1, 0, 0, 1, 1, 0, 0}, FLATS[7] = {0, 0, -1, 0, 0, -1, -1};
    return key > 0 ? SHARPS[step] : FLATS[step];
  }
  void note(int tone) {
    // Step (C D E F G A B) and sign of each pitch class.
    static const int SHARPSTEP[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
    static const int FLATSTEP[12] = {0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6};
    static const int WHITE[7] = {0, 2, 4, 5, 7, 9, 11};
    int pc = tone % 12, octave = tone / 12 - 5;  // 0 for the octave of middle C
    int step = key > 0 ? SHARPSTEP[pc] : FLATSTEP[pc];
    int sign = pc - WHITE[step];
    int& current = barsign[(octave + 5) * 7 + step];
    int inforce = current == NOSIGN ? keysign(step) : current;
    if (sign != inforce) {
      text += sign > 0 ? '^' : sign < 0 ? '_' : '=';
      current = sign;
    }
    text += "CDEFGAB"[step];
    if (octave >= 1) {
      text.back() = char(text.back() - 'A' + 'a');
      text.append(size_t(octave - 1), '\'');
    } else {
      text.append(size_t(-octave), ',');
    }
  }

  static constexpr int NOSIGN = 9;
  int key;
  int pos = 0;
  int barsign[11 * 7];  // per staff position of tones 0..131
  std::string text;
};

inline std::string makeabc(int lines, int notes) {
  std::vector<AbcVoice> voices;
  for (int l = 0; l < lines; ++l) voices.emplace_back(l % 2 ? -3 : 3);
  generate(lines, notes, [&](int l, const Event& e) { voices[size_t(l)].add(e); });
  std::string abc = "X:1\nT:bench\nM:4/4\nL:1/8\nQ:1/4=120\nK:A\n";
  for (int l = 0; l < lines; ++l) {
    abc += "V:" + std::to_string(l + 1) + "\n";
    abc += l % 2 ? "K:Eb\n" : "K:A\n";
    abc += voices[size_t(l)].finish();
  }
  return abc;
}

}  // namespace scoregen
