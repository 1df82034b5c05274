// The Windows headers as the back end includes them. The toolkit's headers
// come first: windows.h defines macros (MB_RIGHT) that would otherwise
// rewrite the toolkit's own names.
#pragma once

// clang-format off
#include "mabo/aws/awsdefs.h"

#include <windows.h>
#include <commdlg.h>
#include <commctrl.h>
// clang-format on

#include <cstddef>

// The records the back end hands to Windows have these sizes in the 32-bit
// program; the 64-bit test build has its own.
#ifndef _WIN64
static_assert(offsetof(OPENFILENAMEW, lpTemplateName) + sizeof(LPCWSTR) == 76, "OPENFILENAME (version 4)");
static_assert(sizeof(CHOOSEFONTW) == 60, "CHOOSEFONT");
static_assert(sizeof(CHOOSECOLORW) == 36, "CHOOSECOLOR");
static_assert(sizeof(PAGESETUPDLGW) == 84, "PAGESETUPDLG");
static_assert(sizeof(DOCINFOW) == 20, "DOCINFO");
static_assert(sizeof(POINT) == 8 && sizeof(SIZE) == 8, "POINT, SIZE");
static_assert(sizeof(LOGFONTA) == 60, "LOGFONTA");
#endif
