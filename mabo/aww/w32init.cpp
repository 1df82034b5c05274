#include "mabo/aww/w32init.h"

#include "mabo/com/cp1250.h"

namespace wlib {

namespace {

HINSTANCE moduleinstance = nullptr;

struct NamedKey {
  WPARAM vk;
  aws::KeyCode code;
};

const NamedKey NAMEDKEYS[] = {
    {VK_RETURN, aws::KC_ENTER},  {VK_ESCAPE, aws::KC_ESC},    {VK_SPACE, aws::KC_SPACE}, {VK_UP, aws::KC_UP},
    {VK_LEFT, aws::KC_LEFT},     {VK_DOWN, aws::KC_DOWN},     {VK_RIGHT, aws::KC_RIGHT}, {VK_HOME, aws::KC_HOME},
    {VK_END, aws::KC_END},       {VK_PRIOR, aws::KC_PGUP},    {VK_NEXT, aws::KC_PGDN},   {VK_BACK, aws::KC_BACK},
    {VK_DELETE, aws::KC_DELETE}, {VK_INSERT, aws::KC_INSERT}, {VK_TAB, aws::KC_TAB},
};

aws::KeyCode namedcode(WPARAM vk) {
  if (vk >= VK_F1 && vk <= VK_F12) return aws::KeyCode(aws::KC_F1 + (vk - VK_F1));
  for (const NamedKey& k : NAMEDKEYS)
    if (k.vk == vk) return k.code;
  return aws::KC_NONE;
}

// The character a key types without Shift, in Windows-1250; 0 when it types
// none or one the code page lacks.
char keychar(WPARAM vk) {
  // The top bit marks a dead key; the accent it would put on the next
  // letter is still its character.
  UINT c = MapVirtualKeyW(UINT(vk), MAPVK_VK_TO_CHAR) & 0x7fffffffu;
  if (!c && vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) c = UINT('0' + (vk - VK_NUMPAD0));
  if (!c || c > 0xffff) return 0;
  wchar_t w = wchar_t(c);
  mabo::string s = mabo::widetocp1250(&w, 1);
  return (s[0] == '?' && w != L'?') ? 0 : s[0];
}

bool isdown(int vk) { return GetKeyState(vk) < 0; }

}  // namespace

WStdGrObjs* WStdGrObjs::instance = nullptr;

WStdGrObjs::WStdGrObjs() {
  LOGBRUSH lb = {};
  lb.lbStyle = BS_NULL;
  lb.lbColor = 0x1fffffff;
  nullbrush = CreateBrushIndirect(&lb);
}

WStdGrObjs::~WStdGrObjs() {
  if (nullbrush) DeleteObject(nullbrush);
}

void w32init(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  moduleinstance = instance;
  if (!WStdGrObjs::instance) WStdGrObjs::instance = new WStdGrObjs;
}

void w32exit() {
  delete WStdGrObjs::instance;
  WStdGrObjs::instance = nullptr;
}

HINSTANCE w32instance() { return moduleinstance; }

aws::awsKey w32getkey(WPARAM vk, LPARAM data) {
  aws::awsKey key;
  aws::KeyCode code = namedcode(vk);
  if (code != aws::KC_NONE) {
    key.setcode(code);
  } else if (char c = keychar(vk)) {
    key.setchar(c);
  }
  int bits = 0;
  if (isdown(VK_SHIFT)) bits |= aws::SS_SHIFT;
  if (isdown(VK_CONTROL)) bits |= aws::SS_CTRL;
  // The context code: Alt was held when the key went down.
  if (data & (LPARAM(1) << 29)) bits |= aws::SS_ALT;
  key.addshift(bits);
  int sides = 0;
  if (isdown(VK_LSHIFT)) sides |= aws::SS_LSHIFT;
  if (isdown(VK_RSHIFT)) sides |= aws::SS_RSHIFT;
  if (isdown(VK_LCONTROL)) sides |= aws::SS_LCTRL;
  if (isdown(VK_RCONTROL)) sides |= aws::SS_RCTRL;
  key.shift.sides = uint8_t(sides);
  return key;
}

}  // namespace wlib
