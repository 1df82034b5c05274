/*
 * Tests the Win32 system services: Windows-1250 conversion against the system's code page, message
 * boxes whose caption and text pass through the language table, file dialogs built from a name
 * pattern, file listing and copying, code-page comparison and case change, and the device-context
 * wrapper that selects and frees GDI objects. RecordingSystem and DialogSystem override the points
 * where WSystem would show a box or a dialog, so the answer for every button can be checked
 * without a window. Real boxes and dialogs are answered by ModalDriver, a thread timer that finds
 * the visible dialog of this thread and posts a button to it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "mabo/aww/w32gr.h"
#include "mabo/com/cp1250.h"
#include "mabo/com/langman.h"
#include "mabo/com/utils.h"
#include "support/testsupport.h"

using mabo::string;

namespace {

// Turns Windows-1250 text into UTF-16 so expected captions can be compared with the wide fields of
// BoxArgs.
std::wstring wide(const char* text) { return mabo::cp1250towide(text); }

TEST(W32Text, TheWindows1250PairAgreesWithTheSystemsCodePage) {
  // Byte 0 is left out. Each other single byte must give the same UTF-16 unit as
  // MultiByteToWideChar with code page 1250.
  for (int b = 1; b < 256; ++b) {
    char c = char(b);
    wchar_t mine = mabo::cp1250towide(&c, 1)[0];
    wchar_t theirs = 0;
    ASSERT_EQ(MultiByteToWideChar(1250, 0, &c, 1, &theirs, 1), 1);
    EXPECT_EQ(int(mine), int(theirs)) << b;
  }
}

// The caption keys of the boxes, translated by a small table.
class W32Boxes : public testing::Test {
 protected:
  void SetUp() override {
    // Adds the keys to the shared language table; TearDown erases them again so no other test
    // finds them.
    mabo::VarList& t = mabo::LanguageManager::instance->table;
    t.set(string("information"), string("informace"));
    t.set(string("error"), string("chyba"));
    t.set(string("warning"), string("varov\xe1n\xed"));
    t.set(string("question"), string("ot\xe1zka"));
    t.set(string("save-it"), string("Ulo\x9eit?"));
  }
  void TearDown() override {
    mabo::VarList& t = mabo::LanguageManager::instance->table;
    for (const char* k : {"information", "error", "warning", "question", "save-it"}) t.erase(string(k));
  }
};

TEST_F(W32Boxes, CaptionAndTextPassThroughTheTranslation) {
  // A leading $ marks a key to translate; the expected results show that the caption key's case
  // does not matter and that the caption comes back with a capital first letter, while the flags
  // pass unchanged.
  wlib::BoxArgs a = wlib::boxargs("$Question", string("$save-it"), MB_YESNO);
  EXPECT_EQ(a.caption, wide("Ot\xe1zka"));
  EXPECT_EQ(a.text, wide("Ulo\x9eit?"));
  EXPECT_EQ(a.flags, UINT(MB_YESNO));
}

// Records the boxes instead of showing them and answers with a fixed button.
class RecordingSystem : public wlib::WSystem {
 public:
  int answer = 0;
  std::vector<wlib::BoxArgs> boxes;

 protected:
  // Replaces the real box: the arguments are kept for inspection and the fixed answer is returned.
  int messagebox(const wlib::BoxArgs& a) override {
    boxes.push_back(a);
    return answer;
  }
};

TEST_F(W32Boxes, EachOperationHasItsCaptionButtonsAndAnswers) {
  RecordingSystem sys;
  sys.showinfo(string("i"));
  sys.showerror(string("e"));
  sys.showwarning(string("w"));
  ASSERT_EQ(sys.boxes.size(), 3u);
  EXPECT_EQ(sys.boxes[0].caption, wide("Informace"));
  EXPECT_EQ(sys.boxes[0].flags, UINT(MB_OK | MB_ICONINFORMATION));
  EXPECT_EQ(sys.boxes[1].caption, wide("Chyba"));
  EXPECT_EQ(sys.boxes[1].flags, UINT(MB_OK | MB_ICONERROR));
  EXPECT_EQ(sys.boxes[2].caption, wide("Varov\xe1n\xed"));
  EXPECT_EQ(sys.boxes[2].flags, UINT(MB_OK | MB_ICONWARNING));

  // askyesnocancel answers 0 for Yes, 1 for No and 2 for any other button, Retry, OK and a failed
  // box included; each other ask is true only for its own positive button.
  struct Case {
    int button;
    bool yesno, retry, ok;
    int yesnocancel;
  } cases[] = {
      {IDYES, true, false, false, 0},     {IDNO, false, false, false, 1},
      {IDCANCEL, false, false, false, 2}, {IDRETRY, false, true, false, 2},
      {IDOK, false, false, true, 2},      {0, false, false, false, 2},  // the box could not be shown
  };
  for (const Case& c : cases) {
    sys.answer = c.button;
    sys.boxes.clear();
    EXPECT_EQ(sys.askyesno(string("q")), c.yesno) << c.button;
    EXPECT_EQ(sys.askretry(string("q")), c.retry) << c.button;
    EXPECT_EQ(sys.askok(string("q")), c.ok) << c.button;
    EXPECT_EQ(sys.askyesnocancel(string("q")), c.yesnocancel) << c.button;
    // The list is cleared each round, so the four asks must leave exactly four boxes, all with the
    // question caption.
    ASSERT_EQ(sys.boxes.size(), 4u);
    for (const wlib::BoxArgs& b : sys.boxes) EXPECT_EQ(b.caption, wide("Ot\xe1zka"));
    EXPECT_EQ(sys.boxes[0].flags, UINT(MB_YESNO));
    EXPECT_EQ(sys.boxes[1].flags, UINT(MB_RETRYCANCEL));
    EXPECT_EQ(sys.boxes[2].flags, UINT(MB_OKCANCEL));
    EXPECT_EQ(sys.boxes[3].flags, UINT(MB_YESNOCANCEL));
  }
}

// A thread timer that answers the next modal dialog of this thread: it
// reads the dialog's caption, then runs the given action on it.
// A thread timer that answers the next modal dialog of this thread: it
// reads the dialog's caption, then runs the given action on it. A dialog
// still open a second later (an error box the action caused) is cancelled
// and counted, so a wrong answer fails the test instead of hanging it.
struct ModalDriver {
  // A timer callback has no user pointer, so the constructor stores the driver here and the
  // destructor clears it; a second live driver would replace the first.
  static ModalDriver* active;
  std::wstring caption;
  void (*action)(HWND dlg) = nullptr;
  bool done = false;
  // lingering counts ticks that still find a dialog after the action ran; leftover counts dialogs
  // closed by force.
  int lingering = 0;
  int leftover = 0;
  UINT_PTR timer = 0;

  explicit ModalDriver(void (*act)(HWND)) : action(act) {
    active = this;
    // A thread timer with no window: its tick runs only while this thread pumps messages, which
    // the modal loop of a box or dialog does.
    timer = SetTimer(nullptr, 0, 100, tick);
  }
  ~ModalDriver() {
    KillTimer(nullptr, timer);
    active = nullptr;
  }

  // EnumThreadWindows callback: stops at the first visible window of the standard dialog class and
  // writes its handle through out; returning TRUE goes on searching.
  static BOOL CALLBACK finddialog(HWND wnd, LPARAM out) {
    wchar_t cls[16] = {};
    GetClassNameW(wnd, cls, 16);
    // The buffer holds 16 characters, so a longer class name is cut and cannot equal the dialog
    // class.
    if (std::wstring(cls) != L"#32770" || !IsWindowVisible(wnd)) return TRUE;
    *reinterpret_cast<HWND*>(out) = wnd;
    return FALSE;
  }
  static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD) {
    ModalDriver* d = active;
    if (!d) return;
    HWND dlg = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), finddialog, reinterpret_cast<LPARAM>(&dlg));
    // No dialog yet: the modal call may not have opened it, so the next tick looks again.
    if (!dlg) return;
    if (d->done) {
      // With 100 ms ticks, ten ticks make about a second before the dialog is closed by force.
      if (++d->lingering < 10) return;
      d->lingering = 0;
      ++d->leftover;
      PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
      PostMessageW(dlg, WM_CLOSE, 0, 0);
      return;
    }
    // done is set before the action runs, so any dialog found later, one the action itself caused
    // included, is counted as lingering and never answered.
    d->done = true;
    wchar_t text[128] = {};
    GetWindowTextW(dlg, text, 128);
    d->caption = text;
    d->action(dlg);
  }
};
ModalDriver* ModalDriver::active = nullptr;

TEST_F(W32Boxes, RealBoxesAreAnsweredByTheirButtons) {
  // A real WSystem: its boxes are shown on screen and answered by the driver's posted button.
  wlib::WSystem sys;
  {
    // Each driver lives in its own block, so its destructor kills the timer before the next driver
    // starts.
    ModalDriver d([](HWND box) { PostMessageW(box, WM_COMMAND, IDYES, 0); });
    EXPECT_TRUE(sys.askyesno(string("$save-it")));
    EXPECT_TRUE(d.done);
    EXPECT_EQ(d.caption, wide("Ot\xe1zka"));
  }
  {
    ModalDriver d([](HWND box) { PostMessageW(box, WM_COMMAND, IDRETRY, 0); });
    EXPECT_TRUE(sys.askretry(string("again?")));
  }
  {
    ModalDriver d([](HWND box) { PostMessageW(box, WM_COMMAND, IDNO, 0); });
    EXPECT_EQ(sys.askyesnocancel(string("three ways")), 1);
  }
  {
    // Closing a yes/no/cancel box is cancelling it.
    ModalDriver d([](HWND box) { PostMessageW(box, WM_CLOSE, 0, 0); });
    EXPECT_EQ(sys.askyesnocancel(string("closed")), 2);
  }
  {
    ModalDriver d([](HWND box) { PostMessageW(box, WM_COMMAND, IDOK, 0); });
    sys.showwarning(string("careful"));
    EXPECT_EQ(d.caption, wide("Varov\xe1n\xed"));
  }
}

TEST(W32FileDialog, BuildsItsRecordFromThePattern) {
  HWND owner = reinterpret_cast<HWND>(0x1234);
  wlib::FileDialogArgs open("*.xml", "C:\\scores", false, owner);
  // The record is sized as the version-4 OPENFILENAMEW.
  EXPECT_EQ(open.ofn.lStructSize, DWORD(OPENFILENAME_SIZE_VERSION_400W));
  EXPECT_EQ(open.ofn.hwndOwner, owner);
  // The filter holds the pattern twice, as display text and as filter, each ending in a zero:
  // "*.xml" has 5 characters, so 5 + 1 + 5 + 1 + 1 = 13, which is 2 * 5 + 3 as checked below.
  const wchar_t filter[] = L"*.xml\0*.xml\0";  // and the literal's own zero
  ASSERT_EQ(open.filter.size(), sizeof filter / sizeof filter[0]);
  EXPECT_EQ(std::wmemcmp(open.filter.data(), filter, open.filter.size()), 0);
  EXPECT_EQ(open.ofn.lpstrFilter, open.filter.data());
  // The chosen name goes into the record's own 512-character buffer, which starts empty.
  EXPECT_EQ(open.ofn.lpstrFile, open.name);
  EXPECT_EQ(open.name[0], L'\0');
  EXPECT_EQ(open.ofn.nMaxFile, DWORD(512));
  EXPECT_EQ(std::wstring(open.ofn.lpstrInitialDir), L"C:\\scores");
  ASSERT_NE(open.ofn.lpstrDefExt, nullptr);
  EXPECT_EQ(open.ofn.lpstrDefExt[0], L'\0');
  // Opening requires the file to exist; saving below drops that flag and asks before overwriting
  // instead.
  EXPECT_EQ(open.ofn.Flags, DWORD(OFN_EXPLORER | OFN_NOREADONLYRETURN | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST));

  wlib::FileDialogArgs save("*.xml", nullptr, true, nullptr);
  // A null folder gives an empty initial directory, not a null pointer.
  EXPECT_EQ(std::wstring(save.ofn.lpstrInitialDir), L"");
  EXPECT_EQ(save.ofn.Flags, DWORD(OFN_EXPLORER | OFN_NOREADONLYRETURN | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT));

  // No length limit: the filter is sized from the pattern.
  std::string longpattern(3000, 'a');
  longpattern += ".xml";
  wlib::FileDialogArgs big(longpattern.c_str(), "", false, nullptr);
  // 3004 characters give 2 * 3004 + 3 = 6011 wide characters.
  EXPECT_EQ(big.filter.size(), 2 * longpattern.size() + 3);
}

TEST(W32FileDialog, SaveNamesGetThePatternsExtensionOnlyWhenTheyHaveNone) {
  struct Case {
    const char* chosen;
    const char* pattern;
    const char* result;
  } cases[] = {
      {"C:\\a\\song", "*.xml", "C:\\a\\song.xml"},
      {"C:\\a\\song.xml", "*.xml", "C:\\a\\song.xml"},
      {"C:\\a\\song.mid", "*.xml", "C:\\a\\song.mid"},  // typed with an extension: kept
      {"C:\\a\\song", "*.*", "C:\\a\\song"},            // never "song.*"
      {"C:\\a\\song", "*.xml;*.frm", "C:\\a\\song"},    // never ".frm"
      {"C:\\a\\song", "*", "C:\\a\\song"},
      {"C:\\a\\song", "C:\\x.y\\*.mid", "C:\\a\\song.mid"},
      {"C:\\a.b\\song", "*.mid", "C:\\a.b\\song.mid"},  // a dot in the folder is no extension
      {"C:\\a\\song", "song?.x?l", "C:\\a\\song"},
  };
  // The pattern's extension is added only when it is one concrete extension after the last
  // backslash and the chosen name's last part has no dot; wildcards, lists and patterns without an
  // extension add nothing.
  for (const Case& c : cases)
    EXPECT_EQ(wlib::savename(c.chosen, c.pattern), string(c.result)) << c.chosen << " " << c.pattern;
}

// Records the dialogs and answers with a fixed name.
class DialogSystem : public wlib::WSystem {
 public:
  // The name every dialog returns; null is answered as a cancelled dialog.
  const wchar_t* answer = nullptr;

 protected:
  // Replaces the native dialog: copies the answer into the record's name buffer as the user's
  // choice, or answers false as a cancel; the answer has to fit the 512-character buffer.
  bool rundialog(wlib::FileDialogArgs& args, bool) override {
    if (!answer) return false;
    std::wcscpy(args.name, answer);
    return true;
  }
};

TEST(W32FileDialog, AnswersTheChosenNameAndLeavesTheTextWhenCancelled) {
  DialogSystem sys;
  string out("before");
  // Cancelled dialogs answer false and leave out as it was.
  EXPECT_FALSE(sys.openfiledialog(string("*.xml"), "", out));
  EXPECT_FALSE(sys.savefiledialog(string("*.xml"), "", out));
  EXPECT_EQ(out, string("before"));
  std::wstring czech = wide("C:\\P\xedse\xf2");
  sys.answer = czech.c_str();
  EXPECT_TRUE(sys.openfiledialog(string("*.xml"), "", out));
  EXPECT_EQ(out, string("C:\\P\xedse\xf2"));
  // Saving adds .xml from the pattern because the chosen name has none; the Windows-1250 letters
  // survive the round trip through UTF-16.
  EXPECT_TRUE(sys.savefiledialog(string("*.xml"), "", out));
  EXPECT_EQ(out, string("C:\\P\xedse\xf2.xml"));
}

// Global because the driver's action is a plain function pointer and cannot capture a local.
std::wstring typedname;

TEST(W32FileDialog, ARealOpenDialogTakesATypedPath) {
  // The file must exist for the open dialog to accept it; its full path is typed, so the dialog's
  // current folder does not matter.
  mabo::sFile dir = mabotest::freshfolder("dialog");
  mabo::sFile file = dir.join("P\xedse\xf2.xml");
  ASSERT_TRUE(mabo::writefile(file.cstr(), "<a/>"));
  wchar_t full[MAX_PATH] = {};
  GetFullPathNameW(wide(file.cstr()).c_str(), MAX_PATH, full, nullptr);
  typedname = full;
  wlib::WSystem sys;
  string out;
  {
    ModalDriver d([](HWND dlg) {
      // The path is typed into the name box, then OK is posted, as a user would do.
      SendMessageW(dlg, CDM_SETCONTROLTEXT, 0x47c /* cmb13, the name box */,
                   reinterpret_cast<LPARAM>(typedname.c_str()));
      PostMessageW(dlg, WM_COMMAND, IDOK, 0);
    });
    ASSERT_TRUE(sys.openfiledialog(string("*.xml"), dir.cstr(), out));
    EXPECT_TRUE(d.done);
    // No dialog lingered after OK, so the typed path was accepted without an error box.
    EXPECT_EQ(d.leftover, 0);
  }
  EXPECT_EQ(out, mabo::widetocp1250(typedname));
  {
    string kept("kept");
    // Cancel must leave the string as it was.
    ModalDriver d([](HWND dlg) { PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_FALSE(sys.openfiledialog(string("*.xml"), dir.cstr(), kept));
    EXPECT_EQ(kept, string("kept"));
  }
}

// Each test gets a real WSystem and its own new folder to list and change.
class W32Services : public testing::Test {
 protected:
  wlib::WSystem sys;
  mabo::sFile dir = mabotest::freshfolder("services");
};

TEST_F(W32Services, ListsFindsCopiesAndMakesFolders) {
  // Made in reverse name order and with mixed case; the listings below expect A.xml before b.xml,
  // an order that ignores case.
  mabotest::putfile(dir.join("b.xml"), "b");
  mabotest::putfile(dir.join("A.xml"), "a");
  ASSERT_TRUE(sys.makedirectory(dir.join("sub").cstr()));
  EXPECT_FALSE(sys.makedirectory(dir.join("sub").cstr()));  // it exists
  // A missing parent folder makes the call fail: only the last level is created.
  EXPECT_FALSE(sys.makedirectory(dir.join("no\\such\\place").cstr()));

  // listfiles answers every name found, folders and the . and .. entries included, each followed
  // by a semicolon; listfolders keeps only folders, and no match or a missing folder gives the
  // empty string.
  EXPECT_EQ(sys.listfiles(dir.join("*").cstr()), string(".;..;A.xml;b.xml;sub;"));
  EXPECT_EQ(sys.listfolders(dir.join("*").cstr()), string(".;..;sub;"));
  EXPECT_EQ(sys.listfiles(dir.join("*.xml").cstr()), string("A.xml;b.xml;"));
  EXPECT_EQ(sys.listfiles(dir.join("*.none").cstr()), string(""));
  EXPECT_EQ(sys.listfiles(dir.join("missing\\*").cstr()), string(""));

  mabo::TCntVec<mabo::FileRec> recs;
  // findfiles leaves out . and .., keeping the two files and sub, with isdir 1 only for sub and
  // reserved zeroed in every record.
  sys.findfiles(dir.join("*").cstr(), recs);
  ASSERT_EQ(recs.count(), 3);
  EXPECT_STREQ(recs[0].name, "A.xml");
  EXPECT_EQ(recs[0].isdir, 0);
  EXPECT_STREQ(recs[2].name, "sub");
  EXPECT_EQ(recs[2].isdir, 1);
  for (int i = 0; i < recs.count(); ++i) EXPECT_EQ(recs[i].reserved, 0);

  // Copying overwrites an existing target.
  EXPECT_TRUE(sys.copyfile(dir.join("A.xml").cstr(), dir.join("b.xml").cstr()));
  EXPECT_EQ(mabotest::getfile(dir.join("b.xml")), "a");
  EXPECT_FALSE(sys.copyfile(dir.join("missing.xml").cstr(), dir.join("c.xml").cstr()));
}

TEST_F(W32Services, ComparesAndChangesCaseInTheCodePage) {
  // exact and nocase are the expected signs: -1, 0 or 1. The lowercase-first pair answers -1
  // although its first byte, 0xe8, is greater than 0xc8, so the order follows the code page's
  // letters, not the bytes.
  struct Case {
    const char *a, *b;
    int exact, nocase;
  } cases[] = {
      {"abc", "abc", 0, 0},
      {"abc", "abd", -1, -1},
      {"b", "a", 1, 1},
      {"ABC", "abc", 1, 0},
      {"", "a", -1, -1},
      {"\xe8"
       "aj",
       "\xc8"
       "AJ",
       -1, 0},  // čaj, ČAJ
      {"ca",
       "\xe8"
       "a",
       -1, -1},  // ca before ča
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sys.compare(c.a, c.b), c.exact) << c.a << " " << c.b;
    EXPECT_EQ(sys.comparenocase(c.a, c.b), c.nocase) << c.a << " " << c.b;
  }
  char text[] =
      "\x9elu\x9d"
      "ou\xe8k\xfd k\xf9\xf2 \xb5";  // žluťoučký kůň µ
  // Case is changed in place by Windows-1250 letters; the last byte comes back unchanged from both
  // calls.
  sys.makeupper(text);
  EXPECT_STREQ(text, "\x8eLU\x8dOU\xc8K\xdd K\xd9\xd2 \xb5");
  sys.makelower(text);
  EXPECT_STREQ(text, "\x9elu\x9dou\xe8k\xfd k\xf9\xf2 \xb5");
  // The caller owns the new block, freed here by unique_ptr; its size is the size asked for.
  std::unique_ptr<mabo::MMemBlock> block(sys.newmemblock(10));
  EXPECT_EQ(block->getsize(), 10);
}

TEST(W32DC, SlotsPutTheOriginalObjectsBackAndDeleteWhatTheyMade) {
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  HGDIOBJ pen0 = GetCurrentObject(dc, OBJ_PEN), brush0 = GetCurrentObject(dc, OBJ_BRUSH),
          font0 = GetCurrentObject(dc, OBJ_FONT);
  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0)), blue = CreatePen(PS_SOLID, 2, RGB(0, 0, 255));
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  HFONT font = CreateFontW(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
  {
    wlib::WinDC w(dc);
    // A new WinDC marks colors and pen width as -1, not yet set.
    EXPECT_EQ(w.pencolor, -1);
    EXPECT_EQ(w.penwidth, -1);
    EXPECT_EQ(w.brushcolor, -1);
    // own selects the object and takes it to delete later; the first selection on a slot stores
    // the DC's original object in saved.
    w.pen.own(red);
    EXPECT_EQ(w.pen.saved, pen0);
    w.pen.own(blue);  // the red pen goes, the saved pen stays the first one
    EXPECT_EQ(GetObjectType(red), DWORD(0));
    EXPECT_EQ(w.pen.saved, pen0);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), blue);
    // select does not take the object, so the stock brush is not deleted, and saved keeps the
    // original brush.
    w.brush.select(GetStockObject(WHITE_BRUSH));
    w.brush.own(green);
    EXPECT_EQ(w.brush.saved, brush0);
    w.font.own(font);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
    w.pencolor = 0xff;
    w.penwidth = 2;
    w.brushcolor = 0xff00;

    // Moving to another DC lets the first go as it was and keeps the values.
    HDC other = CreateCompatibleDC(nullptr);
    // attach gives the first DC back its originals, deletes the owned objects and points every
    // slot at the new DC with nothing saved, while colors and width stay.
    w.attach(other);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen0);
    EXPECT_EQ(GetObjectType(blue), DWORD(0));
    EXPECT_EQ(w.dc, other);
    EXPECT_EQ(w.pen.dc, other);
    EXPECT_EQ(w.pen.saved, nullptr);
    EXPECT_EQ(w.pencolor, 0xff);
    EXPECT_EQ(w.penwidth, 2);
    EXPECT_EQ(w.brushcolor, 0xff00);
    w.attach(dc);
    DeleteDC(other);
    // attach deleted the blue pen, so a new one is made to check that the end of the scope deletes
    // it.
    blue = CreatePen(PS_SOLID, 2, RGB(0, 0, 255));
    w.pen.own(blue);
  }
  // Leaving the scope puts back the original pen, brush and font and deletes every owned object.
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen0);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush0);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font0);
  EXPECT_EQ(GetObjectType(blue), DWORD(0));
  EXPECT_EQ(GetObjectType(green), DWORD(0));
  EXPECT_EQ(GetObjectType(font), DWORD(0));
  DeleteDC(dc);
}

// Draws a text on a small white bitmap and answers its pixels.
template <class Draw>
std::string drawnpixels(Draw draw) {
  // A 32-bit DIB section of 40 by 20 lets the pixels be read straight from bits; GdiFlush makes
  // sure batched drawing has reached memory before 40 * 20 * 4 = 3200 bytes are copied.
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = 40;
  bi.bmiHeader.biHeight = 20;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bmp);
  PatBlt(dc, 0, 0, 40, 20, WHITENESS);
  draw(dc);
  GdiFlush();
  std::string r(static_cast<const char*>(bits), 40 * 20 * 4);
  SelectObject(dc, old);
  DeleteObject(bmp);
  DeleteDC(dc);
  return r;
}

TEST(W32DC, TextIsDrawnInWindows1250) {
  // "č" must not come out as "è", the same byte in the Western code page.
  std::string mine = drawnpixels([](HDC dc) {
    wlib::WinDC w(dc);
    w.textout(2, 2, "\xe8\x9a");
  });
  std::string czech = drawnpixels([](HDC dc) { TextOutW(dc, 2, 2, L"\u010d\u0161", 2); });
  std::string western = drawnpixels([](HDC dc) { TextOutW(dc, 2, 2, L"\u00e8\u0161", 2); });
  EXPECT_EQ(mine, czech);
  EXPECT_NE(mine, western);
  std::string boxed = drawnpixels([](HDC dc) {
    wlib::WinDC w(dc);
    // drawtext in a rectangle starting at 2,2 must put the text exactly where TextOutW did.
    w.drawtext(RECT{2, 2, 38, 18}, "\xe8\x9a");
  });
  EXPECT_EQ(boxed, czech);
}

}  // namespace
