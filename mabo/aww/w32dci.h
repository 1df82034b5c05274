// Window classes and window texts. Classes and texts are wide: a text
// crosses into Windows and back through the Windows-1250 pair of
// mabo/com/cp1250.h, so Czech shows rightly whatever the machine's code page.
#pragma once

#include "mabo/aww/winapi.h"
#include "mabo/com/mstring.h"

namespace wlib {

// Registers a class of the back end's windows: double clicks, redrawn when
// resized, the arrow cursor and a light-grey background, or none when the
// options contain "[nobrush]". True when the registration succeeded.
bool w32registerclass(const char* name, WNDPROC proc, const char* options);

// The height of a one-line control in the font: its text height and the
// borders.
int w32textheight(HFONT font);

int w32textlength(HWND wnd);
mabo::string w32gettext(HWND wnd);
void w32settext(HWND wnd, const char* text);

}  // namespace wlib
