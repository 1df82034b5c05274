// The bottom of the Win32 back end: the module instance, the process-wide
// stock of shared GDI objects, and the translation of key messages into the
// toolkit's keys. Only this folder sees windows.h.
#pragma once

#include "mabo/aww/winapi.h"

namespace wlib {

// Shared GDI objects, made once by w32init and deleted by w32exit. Canvases
// only select them, never delete them.
class WStdGrObjs {
 public:
  WStdGrObjs();
  ~WStdGrObjs();
  WStdGrObjs(const WStdGrObjs&) = delete;
  WStdGrObjs& operator=(const WStdGrObjs&) = delete;

  // Draws nothing: selected where the fill colour is "no colour".
  HBRUSH nullbrush;

  static WStdGrObjs* instance;
};

// Keeps the instance every class registration, window and resource load
// uses, and makes the shared GDI objects.
void w32init(HINSTANCE instance, HINSTANCE previous, LPSTR cmdline, int show);
void w32exit();
HINSTANCE w32instance();

// The toolkit key of a key message (virtual-key code, key data). Named keys
// get their codes, other keys the character they carry unshifted (letters
// as capitals); a key that types nothing, such as Shift alone, is the empty
// key with its shift bits.
aws::awsKey w32getkey(WPARAM vk, LPARAM data);

}  // namespace wlib
