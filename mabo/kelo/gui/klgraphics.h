// The script Font and Picture: graphics values of the toolkit carried into
// scripts. A Font object owns its font, so no two share one; a Picture
// object shares its picture with every other holder (a speed button's
// image, other Picture objects), and a change through one is seen by all.
// A Font object without a font, or a Picture object without a picture,
// answers no match to every native of its class.
#pragma once

#include "mabo/aws/awsgr.h"
#include "mabo/com/rcobject.h"
#include "mabo/kelo/vm/klobj.h"

namespace kelo {

class klFont : public klObject {
 public:
  // Takes ownership of f (null allowed).
  klFont(Runtime* rt, aws::Font* f, const char* interfacename = "Font.instance");
  // The face name and the size in points: "%s %d".
  mabo::string tostring() override;
  const char* classname() const override;

  mabo::PtrTo<aws::Font> font;
};

class klPicture : public klObject {
 public:
  // Takes a reference on p (null allowed).
  klPicture(Runtime* rt, aws::Picture* p, const char* interfacename = "Picture.instance");
  const char* classname() const override;

  mabo::RefTo<aws::Picture> picture;
};

// A new Font object owning f, one reference for the caller.
klFont* makefont(aws::Font* f, Runtime* rt);

}  // namespace kelo
