// Bytes as hexadecimal text and back: "AB " groups, a line feed every
// linewidth bytes.
#pragma once

#include <cstdint>

#include "mabo/com/strms.h"

namespace mabo {

class HEXWRITE : public BINWRITE {
 public:
  // linewidth: bytes per line; -1 never breaks the line.
  explicit HEXWRITE(STROUT& aout, int alinewidth = 16) : out(&aout), linewidth(alinewidth) {}
  int writedata(const void* data, int asize) override;
  void setlinewidth(int n) { linewidth = n; }
  int getlinewidth() const { return linewidth; }

 private:
  STROUT* out;
  int32_t linewidth;
  int32_t online = 0;
};

// A HEXWRITE onto its own text builder.
class MEMHEXWRITE : public HEXWRITE {
 public:
  explicit MEMHEXWRITE(int alinewidth = 16) : HEXWRITE(text, alinewidth) {}
  string getstring() { return text.getstring(); }

 private:
  MEMSTROUT text;
};

// Reads pairs of hex digits, with any blanks and line breaks around them.
// A lone last digit or the end of the text stops reading and sets fail.
class HEXREAD : public BINREAD {
 public:
  explicit HEXREAD(const string& atext);
  int readdata(void* data, int asize) override;

 private:
  string text;
  const char* cur;
};

}  // namespace mabo
