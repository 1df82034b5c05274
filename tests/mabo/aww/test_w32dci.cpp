/*
 * Checks the thin Win32 helpers: class registration with a chosen background, window text
 * exchanged in Windows-1250 while the window holds UTF-16, and a line height computed from a font.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "mabo/aww/w32dci.h"
#include "mabo/aww/w32init.h"
#include "mabo/com/cp1250.h"

using mabo::string;

namespace {

TEST(W32Dci, RegistersClassesOnceWithTheirBackground) {
  wlib::w32init(GetModuleHandleW(nullptr), nullptr, nullptr, SW_SHOW);
  // An empty option string gives the light gray stock brush, "[nobrush]" gives the null brush, and
  // registering a name twice answers false.
  EXPECT_TRUE(wlib::w32registerclass("t69Plain", DefWindowProcW, ""));
  EXPECT_TRUE(wlib::w32registerclass("t69Bare", DefWindowProcW, "[nobrush]"));
  EXPECT_FALSE(wlib::w32registerclass("t69Plain", DefWindowProcW, ""));  // registered already
  WNDCLASSW wc = {};
  ASSERT_TRUE(GetClassInfoW(wlib::w32instance(), L"t69Plain", &wc));
  // Double clicks are delivered, and the whole window repaints when its width or height changes.
  EXPECT_EQ(wc.style, UINT(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW));
  EXPECT_EQ(wc.hbrBackground, GetStockObject(LTGRAY_BRUSH));
  EXPECT_NE(wc.hCursor, nullptr);
  ASSERT_TRUE(GetClassInfoW(wlib::w32instance(), L"t69Bare", &wc));
  EXPECT_EQ(wc.hbrBackground, GetStockObject(NULL_BRUSH));
  wlib::w32exit();
}

TEST(W32Dci, WindowTextsKeepCzechLetters) {
  wlib::w32registerclass("t69Text", DefWindowProcW, "");
  HWND w = CreateWindowExW(0, L"t69Text", L"", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(wlib::w32gettext(w), string(""));
  const char* title = "P\xedse\xf2 \x9elu\x9dou\xe8k\xe9ho kon\xec";  // Píseň žluťoučkého koně
  wlib::w32settext(w, title);
  // The length is counted in Windows-1250 bytes, one per letter, so it equals strlen of the text.
  EXPECT_EQ(wlib::w32textlength(w), int(std::strlen(title)));
  EXPECT_EQ(wlib::w32gettext(w), string(title));
  wchar_t raw[64] = {};
  GetWindowTextW(w, raw, 64);
  EXPECT_EQ(std::wstring(raw), mabo::cp1250towide(title));
  DestroyWindow(w);
}

TEST(W32Dci, TextHeightIsTheFontsHeightAndTheBorders) {
  HFONT small = CreateFontW(10, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
  HFONT big = CreateFontW(30, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
  // The expected height is the font's height plus eight borders of SM_CYBORDER each: with
  // one-pixel borders a font of 10 gives 18.
  int border = 8 * GetSystemMetrics(SM_CYBORDER);
  EXPECT_EQ(wlib::w32textheight(small), 10 + border);
  EXPECT_EQ(wlib::w32textheight(big), 30 + border);
  DeleteObject(small);
  DeleteObject(big);
}

}  // namespace
