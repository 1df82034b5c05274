// The platform floor of the benchmarks under Wine: a small Win32 program
// doing with the system alone what each case asks of the editor, logging
// the same timestamps to "timing.log" beside it. A benchmark fixture, never
// installed.
//
//   winpeer.exe glyphs IMAGEFOLDER   loads every BMP of the folder and blits them
//   winpeer.exe table                a virtual list view of 100,000 rows
//   winpeer.exe text TEXTFILE        a key press sets the UTF-8 text, word-wrapped
//   winpeer.exe notes IMAGEFOLDER    a click adds a note, drawn with the staff
//                                    lines and 16,000 glyphs from one memory DC
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "mabo/aww/awwtiming.h"

namespace {

const int ROWS = 100000;
const int NOTES = 16000;
// The client width of the word-wrapped text: that of the HTML view's form.
const int TEXTWIDTH = 632;

enum class Mode { glyphs, table, text, notes };
Mode mode;
std::vector<HBITMAP> glyphs;
std::vector<SIZE> glyphsizes;
std::wstring texts[2];
int shown = -1;
HWND list = nullptr;
WNDPROC listproc = nullptr;
HDC cache = nullptr;
std::vector<POINT> notes;

void loadglyphs(const std::wstring& folder) {
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((folder + L"\\*.bmp").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    auto bmp = static_cast<HBITMAP>(
        LoadImageW(nullptr, (folder + L"\\" + fd.cFileName).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    if (!bmp) continue;
    BITMAP info;
    GetObjectW(bmp, sizeof info, &info);
    glyphs.push_back(bmp);
    glyphsizes.push_back(SIZE{info.bmWidth, info.bmHeight});
  } while (FindNextFileW(h, &fd));
  FindClose(h);
}

std::wstring readutf8(const std::wstring& path) {
  std::wstring out;
  FILE* f = _wfopen(path.c_str(), L"rb");
  if (!f) return out;
  std::string bytes;
  char buf[65536];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
  std::fclose(f);
  int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), int(bytes.size()), nullptr, 0);
  out.resize(size_t(n));
  MultiByteToWideChar(CP_UTF8, 0, bytes.data(), int(bytes.size()), out.data(), n);
  return out;
}

// The glyphs side by side in rows, each from its own memory DC as the
// pictures are first drawn.
void paintglyphs(HDC dc) {
  HDC mem = CreateCompatibleDC(dc);
  int x = 4, y = 4, rowh = 0;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    if (x + glyphsizes[i].cx > 600) x = 4, y += rowh + 4, rowh = 0;
    HGDIOBJ old = SelectObject(mem, glyphs[i]);
    BitBlt(dc, x, y, glyphsizes[i].cx, glyphsizes[i].cy, mem, 0, 0, SRCAND);
    SelectObject(mem, old);
    x += glyphsizes[i].cx + 4;
    rowh = glyphsizes[i].cy > rowh ? glyphsizes[i].cy : rowh;
  }
  DeleteDC(mem);
}

// Staff lines and the notes' glyphs, all from the one cached memory DC that
// holds the note head, as a score of many notes is drawn.
void paintnotes(HDC dc, const RECT& clip) {
  if (glyphs.empty()) return;
  if (!cache) {
    cache = CreateCompatibleDC(dc);
    SelectObject(cache, glyphs[0]);
  }
  const int perline = 40, gap = 24, staff = 80;
  for (int y = 40; y < clip.bottom; y += staff)
    for (int k = 0; k < 5; ++k) {
      MoveToEx(dc, 0, y + k * 8, nullptr);
      LineTo(dc, perline * gap + 20, y + k * 8);
    }
  SIZE s = glyphsizes[0];
  for (size_t i = 0; i < notes.size(); ++i) {
    int x = notes[i].x, y = notes[i].y;
    if (y + s.cy < clip.top || y > clip.bottom) continue;
    BitBlt(dc, x, y, s.cx, s.cy, cache, 0, 0, SRCAND);
  }
}

LRESULT CALLBACK listwndproc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  AWW_TIMING_DISPATCH(msg, wnd);
  return CallWindowProcW(listproc, wnd, msg, wp, lp);
}

LRESULT CALLBACK wndproc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  AWW_TIMING_DISPATCH(msg, wnd);
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(wnd, &ps);
      if (mode == Mode::glyphs) paintglyphs(dc);
      if (mode == Mode::notes) paintnotes(dc, ps.rcPaint);
      if (mode == Mode::text && shown >= 0) {
        RECT r = {0, 0, TEXTWIDTH, 1 << 20};
        DrawTextW(dc, texts[shown].c_str(), int(texts[shown].size()), &r, DT_WORDBREAK | DT_NOPREFIX);
      }
      EndPaint(wnd, &ps);
      return 0;
    }
    case WM_KEYDOWN:
      if (mode == Mode::text) {
        shown = shown == 0 ? 1 : 0;
        InvalidateRect(wnd, nullptr, TRUE);
      }
      return 0;
    case WM_LBUTTONDOWN:
      if (mode == Mode::notes) {
        int x = short(LOWORD(lp)), y = short(HIWORD(lp));
        notes.push_back(POINT{x, y});
        RECT r = {x - 8, y - 8, x + 40, y + 60};
        InvalidateRect(wnd, &r, TRUE);
      }
      return 0;
    case WM_SIZE:
      if (list) MoveWindow(list, 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
      return 0;
    case WM_NOTIFY: {
      auto* h = reinterpret_cast<NMHDR*>(lp);
      if (h->code == LVN_GETDISPINFOW) {
        auto* d = reinterpret_cast<NMLVDISPINFOW*>(lp);
        if (d->item.mask & LVIF_TEXT)
          _snwprintf(d->item.pszText, size_t(d->item.cchTextMax), L"%d:%d", d->item.iSubItem, d->item.iItem);
      }
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(wnd, msg, wp, lp);
}

void makelist(HWND parent) {
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&icc);
  RECT rc;
  GetClientRect(parent, &rc);
  list = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL, 0, 0,
                         rc.right, rc.bottom, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  const wchar_t* names[] = {L"No.", L"Title", L"Done", L"Note"};
  for (int i = 0; i < 4; ++i) {
    LVCOLUMNW col = {};
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.cx = 140;
    col.pszText = const_cast<wchar_t*>(names[i]);
    SendMessageW(list, LVM_INSERTCOLUMNW, WPARAM(i), LPARAM(&col));
  }
  SendMessageW(list, LVM_SETITEMCOUNT, ROWS, 0);
  ListView_SetItemState(list, 0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
  listproc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(list, GWLP_WNDPROC, LONG_PTR(listwndproc)));
  SetFocus(list);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int show) {
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::wstring what = argc > 1 ? argv[1] : L"";
  std::wstring arg = argc > 2 ? argv[2] : L"";
  const wchar_t* title = L"";
  if (what == L"glyphs" && argc > 2) {
    mode = Mode::glyphs, title = L"peer glyphs";
    loadglyphs(arg);
  } else if (what == L"table") {
    mode = Mode::table, title = L"peer table";
  } else if (what == L"text" && argc > 2) {
    mode = Mode::text, title = L"peer text";
    texts[0] = readutf8(arg);
    texts[1] = texts[0] + L" ";
  } else if (what == L"notes" && argc > 2) {
    mode = Mode::notes, title = L"peer notes";
    loadglyphs(arg);
    // 16,000 notes on staves of 40, most of them below the window.
    for (int i = 0; i < NOTES; ++i) notes.push_back(POINT{20 + (i % 40) * 24, 40 + (i / 40) * 80 + (i % 9) * 4});
  } else {
    MessageBoxW(nullptr, L"winpeer glyphs|table|text|notes [file or folder]", L"winpeer", MB_OK);
    return 2;
  }
  WNDCLASSW wc = {};
  wc.lpfnWndProc = wndproc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = L"peerWindow";
  RegisterClassW(&wc);
  RECT r = {0, 0, TEXTWIDTH, 480};
  AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
  HWND wnd = CreateWindowW(L"peerWindow", title, WS_OVERLAPPEDWINDOW, 20, 20, r.right - r.left, r.bottom - r.top,
                           nullptr, nullptr, instance, nullptr);
  if (mode == Mode::table) makelist(wnd);
  ShowWindow(wnd, show);
  UpdateWindow(wnd);
  // The loop of the editor's back end: a pass drains the queue.
  for (;;) {
    MSG msg;
    bool taken = false;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return 0;
      taken = true;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    AWW_TIMING_PASS(taken);
    if (!taken) MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
  }
}
