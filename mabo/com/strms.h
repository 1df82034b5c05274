// Buffered text output onto any byte writer, and its two ready pairings:
// MEMSTROUT (text kept in memory) and FILESTROUT (a text file).
#pragma once

#include <cstdint>

#include "mabo/com/bms.h"

namespace mabo {

// Characters and numbers collect in a 256-byte buffer; texts and strings go
// to the target directly after a flush, so output keeps the call order.
class STROUT {
 public:
  explicit STROUT(BINWRITE* atarget) : target(atarget), act(buf) {}
  STROUT(const STROUT&) = delete;
  STROUT& operator=(const STROUT&) = delete;
  ~STROUT() { flush(); }

  STROUT& flush() {
    if (act != buf) {
      int n = int(act - buf);
      act = buf;
      target->writedata(buf, n);
    }
    return *this;
  }
  STROUT& putchar(char c) {
    if (act >= buf + sizeof buf) flush();
    *act++ = c;
    return *this;
  }
  STROUT& putstr(const char* text);
  STROUT& putstring(const string& s);
  STROUT& putint(int v);
  // Like putstr and putstring, but a text that fits the buffer's free room
  // is buffered: many short pieces make few calls on the target.
  STROUT& puttext(const char* text, int n);
  STROUT& puttext(const char* text);
  STROUT& puttext(const string& s) { return puttext(s.cstr(), s.length()); }
  // The text between quotes, with line feeds, quotes and backslashes escaped.
  STROUT& putquoted(const char* text, char quote);
  int freeroom() const { return int(buf + sizeof buf - act); }

 protected:
  // Drops what is buffered (the target is gone or its content was cleared).
  void discardbuffer() { act = buf; }

 private:
  BINWRITE* target;
  char buf[256];
  char* act;
};

// Text built in memory; getstring gives everything written so far.
class MEMSTROUT : public STROUT {
 public:
  // Blocks of at least `blocksize` bytes; a large text wants larger ones.
  explicit MEMSTROUT(int blocksize = 256) : STROUT(&stream), stream(blocksize) {}
  ~MEMSTROUT() { discardbuffer(); }

  MEMSTROUT& putstr(const char* text) {
    STROUT::putstr(text);
    return *this;
  }
  string getstring();
  void clear() {
    stream.clear();
    discardbuffer();
  }

 private:
  BLOCKMEMORYSTREAM stream;
};

// A text file written byte for byte ("wb": a line feed stays one byte).
// close() flushes and commits the file, raising MError when a write failed.
class FILESTROUT : public STROUT {
 public:
  explicit FILESTROUT(const char* name) : STROUT(&file), file(name) {}
  ~FILESTROUT() { flush(); }
  void close() {
    flush();
    file.close();
  }

 private:
  BINWFILE file;
};

// Writes into a caller's fixed memory area.
class BUFWRITER : public BINWRITE {
 public:
  BUFWRITER(char* area, int asize) : buf(area), act(area), size(asize) {}
  int writedata(const void* data, int asize) override;
  int written() const { return int(act - buf); }

 private:
  char* buf;
  char* act;
  int32_t size;
};

}  // namespace mabo
