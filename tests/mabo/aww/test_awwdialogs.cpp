/*
 * Tests the Win32 file and colour dialogs of aww in two layers. Free helpers turn a filter string
 * into the zero-separated buffer, pick a default extension, size the file buffer and read a
 * multiple selection back. FakeDialogs, installed through CommonDialogs::set, answers in place of
 * the user, so the tests can read the record each dialog fills and what the dialog keeps on
 * cancel. The last tests run the real system dialogs and answer them from a thread timer that
 * finds the visible dialog and posts commands to it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mabo/aws/awswindow.h"
#include "mabo/aww/awwcontrol.h"
#include "mabo/aww/awwdialogs.h"
#include "mabo/aww/awwsystem.h"
#include "mabo/com/cp1250.h"

using aww::CommonDialogs;
using mabo::string;

namespace {

// Turns a wide string into the vector form the buffer helpers return; embedded zeros survive
// because each expected string is built with an explicit length.
std::vector<wchar_t> wide(const std::wstring& s) { return std::vector<wchar_t>(s.begin(), s.end()); }

TEST(AwwFilter, TurnsBothSeparatorsIntoZerosAndEndsWithTwo) {
  // Length 22 counts each part with its zero: Scores 7, *.xml 6, All 4, *.* 4, plus the closing
  // zero.
  const std::wstring expected(L"Scores\0*.xml\0All\0*.*\0\0", 22);
  for (const char* filter : {"Scores|*.xml|All|*.*", "Scores~*.xml~All~*.*", "Scores|*.xml~All|*.*"})
    EXPECT_EQ(aww::filterbuffer(filter, false), wide(expected)) << filter;
  // An empty filter still yields the two zeros that end the list.
  EXPECT_EQ(aww::filterbuffer("", false), wide(std::wstring(L"\0\0", 2)));
}

// The program's own filters are one pattern, which lists those files and
// gives a save dialog the extension of a name typed without one.
TEST(AwwFilter, LonePatternIsItsOwnDescriptionAndGivesTheExtension) {
  // A lone pattern is doubled: 5+1 as description, 5+1 as pattern and one closing zero make 13;
  // below, the unpaired trailing *.mid is doubled the same way, giving 26.
  EXPECT_EQ(aww::filterbuffer("*.xml", false), wide(std::wstring(L"*.xml\0*.xml\0\0", 13)));
  EXPECT_EQ(aww::filterbuffer("Scores|*.xml|*.mid", false), wide(std::wstring(L"Scores\0*.xml\0*.mid\0*.mid\0\0", 26)));
  const struct {
    const char* filter;
    const wchar_t* ext;
  } cases[] = {
      {"*.xml", L"xml"}, {"Scores|*.mid|All|*.*", L"mid"}, {"All|*.*", L""}, {"*.xml;*.frm", L""}, {"", L""},
  };
  // The extension comes from the first pattern only when that pattern names one extension: *.*
  // gives none, a list joined by a semicolon gives none, and so does the empty filter.
  for (const auto& c : cases) EXPECT_EQ(aww::defaultextension(c.filter), c.ext) << c.filter;
}

TEST(AwwFilter, ExpandsKeysOnlyWhenAsked) {
  // A key without an entry reads as itself with its hyphens as spaces.
  EXPECT_EQ(aww::filterbuffer("$All-scores|*.xml", true), wide(std::wstring(L"All scores\0*.xml\0\0", 18)));
  // Without expansion the dollar key stays as written, hyphen included, so 11+1+5+1+1 makes 19.
  EXPECT_EQ(aww::filterbuffer("$All-scores|*.xml", false), wide(std::wstring(L"$All-scores\0*.xml\0\0", 19)));
}

TEST(AwwFileBuffer, HoldsTheStartNameAndCutsALongOneSafely) {
  std::vector<wchar_t> b = aww::filebuffer("C:\\noty\\a.xml");
  ASSERT_EQ(b.size(), size_t(aww::FILEBUFFERSIZE));
  EXPECT_EQ(aww::buffertext(b), string("C:\\noty\\a.xml"));
  string longname;
  for (int i = 0; i < 40000; ++i) longname.addchar('x');
  b = aww::filebuffer(longname);
  ASSERT_EQ(b.size(), size_t(aww::FILEBUFFERSIZE));
  // A 40000-character name is cut so the last slot stays a terminating zero and the text fills
  // every slot before it.
  EXPECT_EQ(b.back(), L'\0');
  EXPECT_EQ(aww::buffertext(b).length(), aww::FILEBUFFERSIZE - 1);
}

TEST(AwwMultiSelection, ReadsFolderAndNamesOrOnePath) {
  struct Case {
    std::wstring buffer;
    const char* files;
  };
  // A folder followed by names gives each name joined to the folder, each ending in a newline; a
  // single path with nothing after it comes back as it is, with no newline.
  const Case cases[] = {
      {std::wstring(L"C:\\a\0x.xml\0y.xml\0\0", 19), "C:\\a\\x.xml\nC:\\a\\y.xml\n"},
      {std::wstring(L"C:\\a\0x.xml\0\0", 13), "C:\\a\\x.xml\n"},
      {std::wstring(L"C:\\a\\x.xml\0\0", 12), "C:\\a\\x.xml"},
      {std::wstring(L"\0\0", 2), ""},
  };
  for (const Case& c : cases) {
    // Each case is copied into the front of a full-size buffer, so its own double zero ends the
    // reading.
    std::vector<wchar_t> b = aww::filebuffer("");
    std::copy(c.buffer.begin(), c.buffer.end(), b.begin());
    EXPECT_EQ(aww::multiselection(b), string(c.files)) << c.files;
  }
  // A buffer filled to its end is read no further than its end.
  std::vector<wchar_t> full(8, L'z');
  // With no zero anywhere, the eight characters are read as one path.
  EXPECT_EQ(aww::multiselection(full), string("zzzzzzzz"));
}

// Answers in place of the user and keeps what the dialog was given.
class FakeDialogs : public CommonDialogs {
 public:
  // Open and save share take, which differs only in the saving flag it records.
  bool open(OPENFILENAMEW& o) override { return take(o, false); }
  bool save(OPENFILENAMEW& o) override { return take(o, true); }
  // Keeps the record as received, then writes the chosen colour into it only when answering yes,
  // as a confirmed dialog would.
  bool choosecolor(CHOOSECOLORW& cc) override {
    colorrecord = cc;
    if (answer) cc.rgbResult = chosencolor;
    return answer;
  }
  // Copies the record and turns its wide strings into Windows-1250 text so the tests compare plain
  // strings.
  bool take(OPENFILENAMEW& o, bool save) {
    ofn = o;
    saving = save;
    startname = mabo::widetocp1250(o.lpstrFile);
    initialdir = mabo::widetocp1250(o.lpstrInitialDir);
    // A null default extension is recorded as "(none)" to tell it apart from an empty one.
    defext = o.lpstrDefExt ? o.lpstrDefExt : L"(none)";
    const wchar_t* f = o.lpstrFilter;
    // Walks the zero-separated filter list, joining its parts with slashes, and stops at the empty
    // string the double zero forms.
    while (*f) {
      filter.append(mabo::widetocp1250(f));
      filter.addchar('/');
      f += wcslen(f) + 1;
    }
    // The answer must carry its own terminating zero, since only its characters are copied over
    // the start name in the buffer.
    if (answer) std::copy(result.begin(), result.end(), o.lpstrFile);
    return answer;
  }
  bool answer = true;
  std::wstring result;
  Color chosencolor = 0;
  OPENFILENAMEW ofn = {};
  CHOOSECOLORW colorrecord = {};
  bool saving = false;
  string startname, initialdir, filter;
  std::wstring defext;
};

class AwwDialogs : public testing::Test {
 protected:
  // Routes every dialog through the fake for this test; resetting in TearDown leaves no pointer to
  // the fake, which dies with the fixture.
  void SetUp() override { CommonDialogs::set(&fake); }
  void TearDown() override { CommonDialogs::set(nullptr); }
  aww::awwSystem sys;
  FakeDialogs fake;
};

TEST_F(AwwDialogs, OpenFillsTheRecordAndTakesTheChosenPath) {
  aww::awwOpenDialog d(&sys);
  d.setfile("start.xml");
  d.setfilter("$All-files|*.*");
  fake.result = std::wstring(L"C:\\m\\chosen.xml\0", 16);
  EXPECT_TRUE(d.execute());
  EXPECT_EQ(d.getfile(), string("C:\\m\\chosen.xml"));
  // The record gets the older structure size, which on 32-bit builds is 76 bytes.
  EXPECT_EQ(fake.ofn.lStructSize, DWORD(OPENFILENAME_SIZE_VERSION_400W));
#ifndef _WIN64
  EXPECT_EQ(fake.ofn.lStructSize, 76u);
#endif
  // With no main window yet, the application window owns the dialog.
  EXPECT_EQ(fake.ofn.hwndOwner, sys.appwindow);
  EXPECT_EQ(fake.ofn.nMaxFile, 32767u);
  EXPECT_EQ(fake.ofn.Flags, DWORD(OFN_EXPLORER | OFN_NOREADONLYRETURN | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST));
  ASSERT_NE(fake.ofn.lpstrDefExt, nullptr);
  // This filter names no single extension, so the default extension is empty rather than null.
  EXPECT_EQ(fake.ofn.lpstrDefExt[0], L'\0');
  EXPECT_EQ(fake.ofn.nFilterIndex, 0u);
  EXPECT_EQ(fake.startname, string("start.xml"));
  EXPECT_EQ(fake.initialdir, string(""));
  // The open dialog expands the dollar key, so the description reaches the record as "All files".
  EXPECT_EQ(fake.filter, string("All files/*.*/"));
  EXPECT_FALSE(fake.saving);
}

TEST_F(AwwDialogs, OpenWithMultipleChoiceLeavesTheFileField) {
  aww::awwOpenDialog d(&sys);
  d.setmultiselect(true);
  d.setfile("start.xml");
  d.setinitialdir("C:\\m");
  fake.result = std::wstring(L"C:\\a\0x.xml\0y.xml\0\0", 19);
  EXPECT_TRUE(d.execute());
  EXPECT_TRUE(fake.ofn.Flags & OFN_ALLOWMULTISELECT);
  EXPECT_EQ(fake.initialdir, string("C:\\m"));
  EXPECT_EQ(d.getfiles(), string("C:\\a\\x.xml\nC:\\a\\y.xml\n"));
  // With multiple choice the selection goes to getfiles and the single file stays at the start
  // name.
  EXPECT_EQ(d.getfile(), string("start.xml"));
}

TEST_F(AwwDialogs, SaveKeepsItsFilterAndTheStartNameOnCancel) {
  auto* main = new aws::Window(&sys, &sys);
  main->show();
  aws::SaveDialog* d = sys.createsavedialog();
  d->setfile("piece.xml");
  d->setfilter("$All-files|*.xml");
  fake.answer = false;
  EXPECT_FALSE(d->execute());
  EXPECT_EQ(d->getfile(), string("piece.xml"));
  EXPECT_TRUE(fake.saving);
  // The save dialog the system creates passes the key as written and takes xml from the lone
  // pattern as its default extension.
  EXPECT_EQ(fake.filter, string("$All-files/*.xml/"));
  EXPECT_EQ(fake.defext, L"xml");
  EXPECT_EQ(fake.ofn.Flags, DWORD(OFN_EXPLORER | OFN_NOREADONLYRETURN | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT));
  // The main window owns the dialogs once there is one.
  EXPECT_EQ(fake.ofn.hwndOwner, dynamic_cast<aww::awwWindow*>(main->getrealwindow())->hwnd);
  delete static_cast<aww::awwSaveDialog*>(d);
  delete main;
}

TEST_F(AwwDialogs, ColourStartsWhiteKeepsItOnCancelAndSharesTheCustomColours) {
  aws::ColorDialog* d = sys.createcolordialog();
  // A colour dialog starts on white, and a cancelled run leaves it there.
  EXPECT_EQ(d->getcolor(), Color(0xFFFFFF));
  fake.answer = false;
  EXPECT_FALSE(d->execute());
  EXPECT_EQ(d->getcolor(), Color(0xFFFFFF));
  EXPECT_EQ(fake.colorrecord.lStructSize, DWORD(sizeof(CHOOSECOLORW)));
  EXPECT_EQ(fake.colorrecord.Flags, DWORD(CC_FULLOPEN | CC_RGBINIT));
  EXPECT_EQ(fake.colorrecord.rgbResult, COLORREF(0xFFFFFF));
  // The custom colours come from the array customcolors returns, not from storage of this dialog.
  EXPECT_EQ(fake.colorrecord.lpCustColors, aww::customcolors());
  fake.answer = true;
  fake.chosencolor = 0x123456;
  EXPECT_TRUE(d->execute());
  EXPECT_EQ(d->getcolor(), Color(0x123456));
  delete static_cast<aww::awwColorDialog*>(d);
}

// ---- the system's dialogs, answered by a timer ----

// Runs step on the dialog of this thread once it is up.
std::function<void(HWND)> step;

// Stores the first visible window of the dialog class into the HWND that out points at and returns
// FALSE to stop the walk there.
BOOL CALLBACK finddialog(HWND wnd, LPARAM out) {
  wchar_t cls[32] = {};
  GetClassNameW(wnd, cls, 32);
  if (std::wstring(cls) == L"#32770" && IsWindowVisible(wnd)) {
    *reinterpret_cast<HWND*>(out) = wnd;
    return FALSE;
  }
  return TRUE;
}

// Fires from the message loop the modal dialog runs while execute blocks. Until the dialog is up
// it returns and waits for the next tick, 200 ms later; then it kills the timer and clears step
// before running a copy, so the step runs once and its function object stays alive while it runs.
void CALLBACK ontimer(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dlg = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), finddialog, LPARAM(&dlg));
  if (!dlg || !step) return;
  KillTimer(nullptr, id);
  auto s = step;
  step = nullptr;
  s(dlg);
}

class SystemDialogs : public testing::Test {
 protected:
  void answer(std::function<void(HWND)> s) {
    step = s;
    // A thread timer with no window; its id reaches ontimer, which kills it.
    SetTimer(nullptr, 0, 200, ontimer);
  }
  aww::awwSystem sys;
};

// Posting IDCANCEL closes the dialog as its Cancel button would.
void cancel(HWND dlg) { PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0); }

TEST_F(SystemDialogs, ColourDialogCancelledKeepsWhite) {
  aww::awwColorDialog d(&sys);
  answer(cancel);
  EXPECT_FALSE(d.execute());
  EXPECT_EQ(d.getcolor(), Color(0xFFFFFF));
}

TEST_F(SystemDialogs, SaveDialogCancelledKeepsTheStartName) {
  aww::awwSaveDialog d(&sys);
  d.setfile("nic.xml");
  d.setfilter("Scores|*.xml");
  answer(cancel);
  EXPECT_FALSE(d.execute());
  EXPECT_EQ(d.getfile(), string("nic.xml"));
}

std::wstring temppath(const wchar_t* name) {
  wchar_t temp[MAX_PATH];
  // The temp path ends with a backslash, so the name is appended directly.
  GetTempPathW(MAX_PATH, temp);
  return std::wstring(temp) + name;
}

// Types the path into the dialog's name field and confirms it.
std::function<void(HWND)> typed(const std::wstring& path) {
  return [path](HWND dlg) {
    // The name field: an edit, or the edit inside a combo box.
    HWND field = GetDlgItem(dlg, 0x480);
    // Whichever field exists gets the path; IDOK is then posted so the dialog reads the field as
    // on its OK button.
    if (!field) field = GetDlgItem(dlg, 0x47c);
    SetWindowTextW(field, path.c_str());
    PostMessageW(dlg, WM_COMMAND, IDOK, 0);
  };
}

TEST_F(SystemDialogs, OpenDialogTakesATypedPath) {
  std::wstring path = temppath(L"awwopen.xml");
  // The open dialog requires the file to exist, so an empty one is created and closed first; it is
  // deleted before the checks so a failing check leaves nothing behind.
  HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  CloseHandle(f);
  aww::awwOpenDialog d(&sys);
  d.setfilter("All|*.*");
  answer(typed(path));
  bool ok = d.execute();
  DeleteFileW(path.c_str());
  EXPECT_TRUE(ok);
  EXPECT_EQ(mabo::cp1250towide(d.getfile().cstr()), path);
}

// The system gives a name typed without extension the filter's, so its
// question about replacing a file is about the file that is written.
TEST_F(SystemDialogs, SaveDialogGivesATypedNameTheExtension) {
  std::wstring path = temppath(L"awwsaved");
  // A file from an earlier run is removed so no replace question comes up, which no step would
  // answer.
  DeleteFileW((path + L".xml").c_str());
  aww::awwSaveDialog d(&sys);
  d.setfilter("*.xml");
  answer(typed(path));
  EXPECT_TRUE(d.execute());
  EXPECT_EQ(mabo::cp1250towide(d.getfile().cstr()), path + L".xml");
}

}  // namespace
