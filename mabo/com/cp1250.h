// Windows-1250 text and UTF-16: the one pair of conversions through which
// every text and file name of the program crosses into Windows' wide
// functions and comes back. The table is the code page's own, so the result
// does not depend on the machine's ANSI code page; a character that
// Windows-1250 lacks comes back as '?', never as a look-alike (no best fit,
// so a file name cannot turn into another one).
#pragma once

#include <filesystem>
#include <string>

#include "mabo/com/mstring.h"

namespace mabo {

// len < 0: up to the terminating zero.
std::wstring cp1250towide(const char* text, int len = -1);
string widetocp1250(const wchar_t* text, int len = -1);
inline string widetocp1250(const std::wstring& text) { return widetocp1250(text.c_str(), int(text.size())); }

// The path of a backslash-separated name for the standard file system (wide
// through Windows-1250 on Windows, the bytes as they are elsewhere), and a
// path's text back in Windows-1250.
std::filesystem::path fspath(const char* path);
string fsname(const std::filesystem::path& path);

}  // namespace mabo
