// Shared pieces of the MIDI tests: messages in one readable line each, the
// bytes of a written stream in hex, and small scores to export.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/midi/midifile.h"
#include "app/midi/notplay.h"
#include "app/score/notepart.h"
#include "mabo/aws/headless/hsystem.h"
#include "mabo/com/bms.h"
#include "mabo/com/sfile.h"
#include "scoretest.h"

namespace miditest {

// "time order kind data1 data2 data3", data1 in hex for channel messages.
inline std::vector<std::string> messages(const notes::MidiStream& s) {
  std::vector<std::string> out;
  for (int i = 0; i < s.count(); ++i) {
    const notes::MidiMessage& m = s.at(i);
    char buf[96];
    if (m.kind == notes::MIDICHANNEL)
      std::snprintf(buf, sizeof buf, "%d %d %d %X %d %d", m.time, m.order, m.kind, m.data1, m.data2, m.data3);
    else
      std::snprintf(buf, sizeof buf, "%d %d %d %d %d %d", m.time, m.order, m.kind, m.data1, m.data2, m.data3);
    out.push_back(buf);
  }
  return out;
}

// "4D 54 ..." of what was written.
inline std::string hex(const mabo::MEMORYSTREAM& m) {
  std::string out;
  for (int i = 0; i < m.getsize(); ++i) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02X", uint8_t(m.getdata()[i]));
    if (!out.empty()) out += ' ';
    out += buf;
  }
  return out;
}

// The standard MIDI file of the whole score, written into m.
inline void exportto(notes::NotePart& part, mabo::MEMORYSTREAM& m) {
  notes::MidiStream s(nullptr);
  part.savemidi(s, 0, part.getlen());
  notes::MidiFile f;
  s.tofile(f);
  f.write(m);
}

// What the headless MIDI output logged since the last call, then cleared.
inline std::vector<std::string> logged(awh::HSystem& sys) {
  std::vector<std::string> out;
  for (int i = 0; i < sys.midilog.count(); ++i) out.push_back(sys.midilog[i].cstr());
  sys.midilog.clear();
  return out;
}

// All Notes Off and All Sound Off on each channel, as the log shows what a
// device hears before it closes.
inline std::vector<std::string> silencing() {
  std::vector<std::string> out;
  char buf[16];
  for (int c = 0; c < 16; ++c)
    for (int controller : {0x7b, 0x78}) {
      std::snprintf(buf, sizeof buf, "%02x %02x 00", 0xb0 + c, controller);
      out.push_back(buf);
    }
  return out;
}

// One line: a quarter note of tone 60 at tick 0, tempo empty, instrument 1,
// velocity empty.
inline void onenote(notes::NotePart& part) {
  notes::NoteLine* l = part.appendline();
  scoretest::addnote(l, 60, 144);
}

#ifndef _WIN32
inline bool hasmidicsv() { return std::system("command -v midicsv >/dev/null 2>&1") == 0; }

// The rows midicsv prints for a MIDI file (hasmidicsv first).
inline std::vector<std::string> midicsvrows(const mabo::sFile& path) {
  std::vector<std::string> rows;
  std::string cmd = std::string("midicsv '") + mabo::nativepath(path.cstr()).cstr() + "'";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return rows;
  char line[256];
  while (std::fgets(line, sizeof line, p)) {
    std::string r(line);
    while (!r.empty() && (r.back() == '\n' || r.back() == '\r')) r.pop_back();
    rows.push_back(r);
  }
  EXPECT_EQ(pclose(p), 0) << cmd;
  return rows;
}
#endif

}  // namespace miditest
