// Byte streams: the writer and reader interfaces, memory streams in one
// buffer or in a chain of blocks, and file streams.
#pragma once

#include <cstdint>
#include <cstdio>
#include <typeinfo>

#include "mabo/com/mstring.h"
#include "mabo/com/utils.h"
#include "mabo/com/xerror.h"

namespace mabo {

class BINREAD;

// Something bytes can be written to.
class BINWRITE {
 public:
  virtual ~BINWRITE() = default;
  // Writes asize bytes; returns the number written.
  virtual int writedata(const void* data, int asize) = 0;
  // Reads up to asize bytes from r and writes what arrived.
  virtual int copyfrom(BINREAD& r, int asize);

  void writebyte(int b) {
    uint8_t c = uint8_t(b);
    writedata(&c, 1);
  }
  // Big-endian: high byte first.
  void writebeword(int v) {
    writebyte((v >> 8) & 0xff);
    writebyte(v & 0xff);
  }
  void writebedword(uint32_t v) {
    writebyte(int(v / 16777216u));
    writebyte(int((v >> 16) & 0xff));
    writebyte(int((v >> 8) & 0xff));
    writebyte(int(v & 0xff));
  }
};

// Something bytes can be read from; fail is set by a short read.
class BINREAD {
 public:
  virtual ~BINREAD() = default;
  // Reads up to asize bytes; returns the number read.
  virtual int readdata(void* data, int asize) = 0;
  // Skips n bytes; returns fail.
  virtual bool skip(int n);

  // Exactly sizeof(T) bytes or XBINREAD.
  template <class T>
  T rr() {
    T v;
    int readed = readdata(&v, int(sizeof(T)));
    if (readed != int(sizeof(T))) raiseshortread();
    return v;
  }

  uint8_t fail = 0;

 private:
  [[noreturn]] static void raiseshortread();
};

// Both directions over one growing buffer.
class MEMORYSTREAM : public BINWRITE, public BINREAD {
 public:
  MEMORYSTREAM() = default;
  MEMORYSTREAM(const MEMORYSTREAM&) = delete;
  MEMORYSTREAM& operator=(const MEMORYSTREAM&) = delete;
  ~MEMORYSTREAM() override;

  int writedata(const void* adata, int asize) override;
  int readdata(void* adata, int asize) override;
  void reserve(int n);
  int getsize() const { return size; }
  const char* getdata() const { return data; }
  // The whole content, whatever has been read, in one call.
  void writeto(BINWRITE& w) const;

  char* data = nullptr;
  int32_t capa = 0;
  int32_t size = 0;
  int32_t readpos = 0;
};

// A chain of blocks: written bytes never move.
class BLOCKMEMORYSTREAM : public BINREAD, public BINWRITE {
 public:
  struct BLOCK {
    BLOCK* next;
    int32_t capa;
    int32_t writepos;
    int32_t start;
    char* bytes() { return reinterpret_cast<char*>(this + 1); }
    void write(const void* data, int size);
  };

  explicit BLOCKMEMORYSTREAM(int ablocksize) : blocksize(ablocksize) {}
  BLOCKMEMORYSTREAM(const BLOCKMEMORYSTREAM&) = delete;
  BLOCKMEMORYSTREAM& operator=(const BLOCKMEMORYSTREAM&) = delete;
  ~BLOCKMEMORYSTREAM() override { clear(); }

  int readdata(void* data, int asize) override;
  int writedata(const void* data, int asize) override;
  int freebytes() const { return tail ? tail->capa - tail->writepos : 0; }
  void allocblock(int n);
  void writeto(BINWRITE& w) const;
  void clear();
  int gettotal() const { return total; }

  int32_t blocksize;
  int32_t total = 0;
  int32_t readpos = 0;
  BLOCK* head = nullptr;
  BLOCK* tail = nullptr;
  BLOCK* readblock = nullptr;
};

// A file opened for reading; the callers pass "rb".
class BINRFILE : public BINREAD {
 public:
  BINRFILE(const char* name, const char* mode);
  BINRFILE(const BINRFILE&) = delete;
  BINRFILE& operator=(const BINRFILE&) = delete;
  ~BINRFILE() override;

  int readdata(void* data, int asize) override;
  bool skip(int n) override;
  // The rest of the file in a new challoc'd buffer (NUL after the bytes, which
  // the count does not include); the caller frees it.
  char* readall(int* count = nullptr);

  FILE* fr = nullptr;
};

// A file written through a temporary file beside it: the target changes only
// when everything was written. close() commits and raises MError on a failed
// write; the destructor commits too, but drops the file when it runs because
// of an exception, so an interrupted write never replaces the old file.
class BINWFILE : public BINWRITE {
 public:
  explicit BINWFILE(const char* name);
  BINWFILE(const BINWFILE&) = delete;
  BINWFILE& operator=(const BINWFILE&) = delete;
  ~BINWFILE() override;

  int writedata(const void* data, int asize) override;
  void close();
  bool isopen() const { return fw.isopen(); }

 private:
  SafeFile fw;
  string name;
  int unwinding;
};

}  // namespace mabo
