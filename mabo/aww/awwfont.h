// Fonts of the Win32 back end. An awwFont is light: a colour, a resolution
// and a reference to a shared WinFont, one font description (LOGFONTA, the
// face name in Windows-1250) with its GDI handle. The system's font cache
// lists every WinFont, so fonts whose descriptions are byte for byte equal
// share one GDI font; a change moves the font to another WinFont and never
// changes a shared description.
#pragma once

#include "mabo/aws/awsgr.h"
#include "mabo/aww/winapi.h"
#include "mabo/com/arrays.h"
#include "mabo/com/rcobject.h"

namespace aww {

class awwSystem;

// A list of shared GDI resources found by their description. It holds no
// references: each resource adds itself when made and leaves when it ends.
// Resources still alive when the list goes are told so and leave nothing.
template <class T, class D>
class WinResMan {
 public:
  WinResMan() = default;
  WinResMan(const WinResMan&) = delete;
  WinResMan& operator=(const WinResMan&) = delete;
  ~WinResMan() {
    for (T* r : items) r->manager = nullptr;
  }

  // The first resource of that description; the hash is compared first.
  T* find(const D& desc, unsigned hash) const {
    for (T* r : items)
      if (r->hash == hash && r->matches(desc)) return r;
    return nullptr;
  }
  void add(T* r) { items.add(r); }
  // The last entry takes the place of the one that leaves.
  void remove(T* r) {
    int i = items.find(r);
    if (i >= 0) items.quickerase(i);
  }
  int count() const { return items.count(); }

 private:
  mabo::TCntVec<T*> items;
};

class WinFont;
typedef WinResMan<WinFont, LOGFONTA> WinFontMan;

class WinFont : public mabo::RCObject {
 public:
  // An owned font of that description; its handle is made on first use.
  WinFont(WinFontMan* manager, const LOGFONTA& desc);
  // A font on a handle it does not own (a stock font): the description is
  // read back from the handle.
  WinFont(WinFontMan* manager, HFONT handle);
  ~WinFont() override;
  WinFont(const WinFont&) = delete;
  WinFont& operator=(const WinFont&) = delete;

  bool matches(const LOGFONTA& desc) const;
  HFONT gethandle();

  LOGFONTA logfont;
  unsigned hash;
  WinFontMan* manager;
  bool owned;

 private:
  HFONT font = nullptr;
};

class awwFont : public aws::Font {
 public:
  // Takes a reference on the description (none: a font without one, which
  // measures nothing until a font is assigned to it).
  awwFont(WinFont* desc, awwSystem* system);
  ~awwFont() override = default;

  int gethi() override;
  int getwi(const mabo::string& text) override;
  // 0 on a device that is not a GDI canvas.
  int gethi(aws::RealCanvas* device) override;
  int getwi(aws::RealCanvas* device, const mabo::string& text) override;
  int getsize() override;
  void setsize(int points) override;
  Color getcolor() override { return color; }
  void setcolor(Color c) override { color = c; }
  mabo::string getname() override;
  // The face name field holds 31 characters; a longer name is cut.
  void setname(const mabo::string& name) override;
  bool getunderline() override { return desc().lfUnderline != 0; }
  void setunderline(bool on) override;
  bool getbold() override { return desc().lfWeight >= FW_BOLD; }
  void setbold(bool on) override;
  bool getitalic() override { return desc().lfItalic != 0; }
  void setitalic(bool on) override;
  bool getstrikeout() override { return desc().lfStrikeOut != 0; }
  void setstrikeout(bool on) override;
  // From another Win32 font only: shares its description, takes its colour
  // and resolution. A font of another back end changes nothing.
  void assign(aws::Font* other) override;
  // The font dialog; true when the user confirmed.
  bool edit() override;
  aws::Font* clone() override;

  // The shared handle, made on first use; null for a font without a
  // description.
  HFONT handle();
  // A new resolution (dots per inch): the height follows it, truncated
  // toward zero.
  void rescale(int newresolution);
  // The description in use; a zeroed one for a font without one.
  const LOGFONTA& desc() const;
  // Moves the font to the cache entry of that description, made when there
  // is none.
  void resolve(const LOGFONTA& d);

  awwSystem* system;
  int resolution;
  Color color = 0;
  mabo::RefTo<WinFont> font;

 protected:
  // Shows the dialog over the record; false when cancelled or failed.
  virtual bool choosefont(CHOOSEFONTW& record);

 private:
  void setflag(BYTE LOGFONTA::*field, bool on);
};

// Description and face name between the wide calls and the 60-byte record:
// the name crosses through Windows-1250, cut to 31 characters.
LOGFONTW widefont(const LOGFONTA& d);
LOGFONTA narrowfont(const LOGFONTW& w);
void setfacename(LOGFONTA& d, const char* name);

}  // namespace aww
