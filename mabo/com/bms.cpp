/*
 * Byte streams behind the BINWRITE and BINREAD interfaces: one growable buffer that is both
 * written and read, a chain of blocks whose bytes never move, and file readers and writers. The
 * memory streams set fail once no unread byte remains. Writes check their 32-bit sizes before any
 * memory changes.
 */
#include "mabo/com/bms.h"

#include <cstdlib>
#include <cstring>
#include <exception>

namespace mabo {

// Only the bytes that arrived are written, so a short read gives a short copy. The buffer is freed
// on the throwing path too.
int BINWRITE::copyfrom(BINREAD& r, int asize) {
  if (asize <= 0) return 0;
  char* buf = challoc(asize);
  int got = r.readdata(buf, asize);
  int written = 0;
  try {
    written = writedata(buf, got);
  } catch (...) {
    std::free(buf);
    throw;
  }
  std::free(buf);
  return written;
}

// Example: n=600 reads 256, 256, then 88. A read shorter than a full piece ends the loop, and so
// does the last, smaller piece.
bool BINREAD::skip(int n) {
  char buf[256];
  while (n > 0) {
    int piece = n < 256 ? n : 256;
    int got = readdata(buf, piece);
    n -= got;
    if (got < 256) break;
  }
  return fail;
}

void BINREAD::raiseshortread() {
  throwreported(XBINREAD(assertmessage("readed==sizeof(T)", locationtext("strms", "BINREAD::rr<T>", 37), false)));
}

MEMORYSTREAM::~MEMORYSTREAM() { std::free(data); }

// Room grows 256 bytes past the request, so a run of small writes seldom reallocates.
void MEMORYSTREAM::reserve(int n) {
  if (capa >= n) return;
  data = chrealloc(data, n + 256);
  capa = n + 256;
}

int MEMORYSTREAM::writedata(const void* adata, int asize) {
  if (asize <= 0) return 0;
  // Guard the sum against overflow of the 32-bit counts.
  if (asize > 0x7fffffff - 256 - size) raiseerror<XNoMemory>("bms", "MEMORYSTREAM::reserve", 60, &typeid(*this));
  reserve(size + asize);
  std::memcpy(data + size, adata, size_t(asize));
  size += asize;
  // A write behind the read position clears fail.
  fail = readpos >= size;
  return asize;
}

int MEMORYSTREAM::readdata(void* adata, int asize) {
  int n = size - readpos;
  if (asize < n) n = asize;
  if (n < 0) n = 0;
  if (n) std::memcpy(adata, data + readpos, size_t(n));
  readpos += n;
  // fail is set once the read position reaches the end, even when this call got every byte it
  // asked for.
  fail = readpos >= size;
  return n;
}

void MEMORYSTREAM::writeto(BINWRITE& w) const { w.writedata(data, size); }

void BLOCKMEMORYSTREAM::BLOCK::write(const void* data, int size) {
  if (!(size <= capa - writepos)) raiseassert("bms", "BLOCKMEMORYSTREAM::BLOCK::write", 31, "size<=capa-writepos");
  std::memcpy(bytes() + writepos, data, size_t(size));
  writepos += size;
}

void BLOCKMEMORYSTREAM::allocblock(int n) {
  if (!(freebytes() == 0))
    raiseassert("bms", "BLOCKMEMORYSTREAM::allocblock", 41, "freebytes()==0", &typeid(*this));
  // Example: with blocksize 4096, a 10000-byte request gets a single block of 10000 bytes.
  int c = n > blocksize ? n : blocksize;
  if (c > 0x7fffffff - int(sizeof(BLOCK)))
    raiseerror<XNoMemory>("bms", "BLOCKMEMORYSTREAM::allocblock", 43, &typeid(*this));
  // The header and its bytes share one allocation: bytes() points just past the header, and clear
  // frees both at once.
  BLOCK* b = reinterpret_cast<BLOCK*>(challoc(int(sizeof(BLOCK)) + c));
  b->next = nullptr;
  b->capa = c;
  b->writepos = 0;
  b->start = total;
  if (tail)
    tail->next = b;
  else
    head = b;
  tail = b;
}

int BLOCKMEMORYSTREAM::writedata(const void* data, int asize) {
  if (asize <= 0) return 0;
  if (asize > 0x7fffffff - total) raiseerror<XNoMemory>("bms", "BLOCKMEMORYSTREAM::writedata", 50, &typeid(*this));
  const char* p = static_cast<const char*>(data);
  // The tail's free room is filled first. The rest goes to one new block, which allocblock accepts
  // because the tail is then full. Example: blocksize 100, 30 bytes free, a 50-byte write: 30 go
  // to the tail, 20 to a new block of 100.
  int first = freebytes();
  if (first > asize) first = asize;
  if (first) {
    tail->write(p, first);
    total += first;
  }
  // The new block starts where the bytes already written end.
  if (int rest = asize - first) {
    allocblock(rest);
    tail->write(p + first, rest);
    total += rest;
  }
  return asize;
}

int BLOCKMEMORYSTREAM::readdata(void* data, int asize) {
  // Reading begins at the block that holds readpos; the first read finds it
  // from the head.
  if (!readblock) {
    for (BLOCK* b = head; b; b = b->next)
      if (readpos < b->start + b->writepos) {
        readblock = b;
        break;
      }
  }
  char* d = static_cast<char*>(data);
  int got = 0;
  while (readblock && got < asize) {
    int avail = readblock->start + readblock->writepos - readpos;
    int n = asize - got < avail ? asize - got : avail;
    if (n > 0) {
      std::memcpy(d + got, readblock->bytes() + (readpos - readblock->start), size_t(n));
      got += n;
      readpos += n;
    }
    // After the last block readblock becomes null and fail is set. The next call then searches
    // from the head again and finds any block written since.
    if (readpos >= readblock->start + readblock->writepos) readblock = readblock->next;
  }
  if (!readblock) fail = 1;
  return got;
}

void BLOCKMEMORYSTREAM::writeto(BINWRITE& w) const {
  for (BLOCK* b = head; b; b = b->next)
    if (b->writepos) w.writedata(b->bytes(), b->writepos);
}

void BLOCKMEMORYSTREAM::clear() {
  BLOCK* b = head;
  while (b) {
    BLOCK* n = b->next;
    std::free(b);
    b = n;
  }
  head = tail = readblock = nullptr;
  total = 0;
  readpos = 0;
}

BINRFILE::BINRFILE(const char* name, const char* mode) {
  fr = mfopen(name, mode);
  if (!fr) {
    fail = 1;
    string m("Cannot open file for read:");
    m << (name ? name : "");
    throw MError(m);
  }
}

BINRFILE::~BINRFILE() {
  if (fr) std::fclose(fr);
}

int BINRFILE::readdata(void* data, int asize) {
  if (asize <= 0) return 0;
  int got = int(std::fread(data, 1, size_t(asize), fr));
  fail = got < asize;
  return got;
}

bool BINRFILE::skip(int n) {
  std::fseek(fr, n, SEEK_CUR);
  long pos = std::ftell(fr);
  // Standing exactly at the end counts as failure.
  fail = pos < 0 || pos >= filesize(fr);
  return fail;
}

char* BINRFILE::readall(int* count) {
  long pos = std::ftell(fr);
  long rest = filesize(fr) - (pos < 0 ? 0 : pos);
  if (rest < 0) rest = 0;
  // Keeps rest + 1, the size with the terminator, within an int.
  if (rest > 0x7fffffffL - 16) raiseerror<XNoMemory>("strms", "BINRFILE::readall", 150, &typeid(*this));
  char* buf = challoc(int(rest) + 1);
  int got = readdata(buf, int(rest) + 1);
  // A file that grew meanwhile: keep the bytes measured, the last slot is
  // the terminator's.
  if (got > int(rest)) got = int(rest);
  buf[got] = 0;
  if (count) *count = got;
  return buf;
}

// unwinding counts the exceptions in flight at construction, so the destructor can tell whether a
// newer one is unwinding it.
BINWFILE::BINWFILE(const char* aname) : name(aname ? aname : ""), unwinding(std::uncaught_exceptions()) {
  if (!fw.open(aname, "wb")) {
    string m("Cannot open file for write:");
    m << name;
    throw MError(m);
  }
}

int BINWFILE::writedata(const void* data, int asize) {
  if (!fw.isopen()) raiseassert("strms", "BINWFILE::writedata", 172, "fw", &typeid(*this));
  if (asize <= 0) return 0;
  return fw.write(data, size_t(asize)) ? asize : 0;
}

void BINWFILE::close() {
  if (!fw.isopen()) return;
  if (!fw.commit()) {
    string m("Cannot write file:");
    m << name;
    throw MError(m);
  }
}

BINWFILE::~BINWFILE() {
  if (!fw.isopen()) return;
  // Discarding the temporary file leaves the old target untouched.
  if (std::uncaught_exceptions() > unwinding) {
    fw.discard();
    return;
  }
  // A destructor must not throw, so a failed commit here is only reported.
  if (!fw.commit()) errprintf("Cannot write file:%s\n", name.cstr());
}

}  // namespace mabo
