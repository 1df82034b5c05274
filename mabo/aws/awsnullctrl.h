// The null control: a control without a native window. Its peer is made by
// the toolkit itself, remembers the parent it was given and answers every
// geometry and state question with a neutral value, so a component can take
// part in the control tree (parent, name, tag, handler texts, data, events)
// without a window. Visibility, enabled state and cursor keep the peer
// defaults, which raise XCallingOfAbstractMethod.
#pragma once

#include "mabo/aws/awscontrol.h"

namespace aws {

class RealNullControl : public RealControl {
 public:
  ~RealNullControl() override = default;
  // Forgets the parent when it is the component going away.
  void removecomponent(Component* c) override;
  void show() override {}
  void hide() override {}
  bool isshown() override { return false; }
  void setbounds(Point pos, Size size) override {}
  Point getpos() override { return Point(-1, -1); }
  Point getscreenpos() override { return Point(-1, -1); }
  Size getsize() override { return Size(); }
  // Only stored: the parent's peer never lists a null control.
  void setparent(ParentControl* p) override { parent = p; }
  ParentControl* getparent() override { return parent; }
  Font* getfont() override { return nullptr; }
  void setfont(Font* font) override {}
  void lockupdate() override {}
  void unlockupdate() override {}
  bool canupdate() override { return false; }
  // At (-1, -1) with size (0, 0): right and bottom are -2.
  Rect getclientrect() override { return Rect(-1, -1, 0, 0); }
  void getmargins(Rect& margins) override { margins = Rect::corners(0, 0, 0, 0); }
  Size getprefsize() override { return getsize(); }
  mabo::string gethint() override { return mabo::string(); }
  void sethint(mabo::string text) override {}
  void setprop(mabo::string name, mabo::string value) override {}
  mabo::string getprop(mabo::string name) override { return mabo::string(); }
  bool hasprop(mabo::string name) override { return false; }
  void setfocus() override {}

  ParentControl* parent = nullptr;
};

class NullControl : public Control {
 public:
  // The peer is a RealNullControl; the system factory is not asked.
  NullControl(Component* owner, System* system);
  ~NullControl() override = default;
};

}  // namespace aws
