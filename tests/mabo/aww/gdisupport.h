// A small white bitmap in a memory DC whose pixels the tests read directly,
// the way the canvas tests and picture tests look at what was drawn.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "mabo/aww/winapi.h"

namespace mabotest {

class MemDC {
 public:
  MemDC(int w = 40, int h = 30) : w(w), h(h) {
    dc = CreateCompatibleDC(nullptr);
    BITMAPINFO bi;
    std::memset(&bi, 0, sizeof bi);
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;  // top-down: row 0 is the top
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* p = nullptr;
    bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
    bits = static_cast<uint32_t*>(p);
    old = SelectObject(dc, bmp);
    clear();
  }
  ~MemDC() {
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
  }
  MemDC(const MemDC&) = delete;
  MemDC& operator=(const MemDC&) = delete;

  void clear() { PatBlt(dc, 0, 0, w, h, WHITENESS); }
  // The pixel as a COLORREF (red in the low byte).
  COLORREF at(int x, int y) {
    GdiFlush();
    uint32_t v = bits[y * w + x];
    return RGB((v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff);
  }
  // All pixels, for comparing two drawings.
  std::vector<uint32_t> pixels() {
    GdiFlush();
    return std::vector<uint32_t>(bits, bits + w * h);
  }
  // Rows of '#' (not white) and '.' (white), for reading shapes.
  std::string picture(int x0, int y0, int x1, int y1) {
    std::string s;
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) s += at(x, y) == RGB(255, 255, 255) ? '.' : '#';
      s += '\n';
    }
    return s;
  }

  int w, h;
  HDC dc;
  HBITMAP bmp;
  HGDIOBJ old;
  uint32_t* bits;
};

}  // namespace mabotest
