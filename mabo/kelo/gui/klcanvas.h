// The script Canvas: the one script value every drawing surface reaches
// scripts as (a paint event's canvas, a picture's, a printed page's, a
// recorder's). It holds a toolkit Canvas handle, an origin and a shared
// handle on the device, and never ends the device itself. The device may
// end first (a paint is over, a picture changed, a document ended): the
// object then stays alive but is no longer valid, and every Canvas native
// answers no match.
#pragma once

#include "mabo/aws/awsgr.h"
#include "mabo/kelo/vm/klobj.h"

namespace kelo {

class klCanvas : public klObject {
 public:
  // A copy of the handle: the origin, and a reference on the device.
  klCanvas(Runtime* rt, const aws::Canvas& c, const char* interfacename = "Canvas.instance");
  const char* classname() const override;

  // The held canvas, or null once its device has ended.
  aws::Canvas* getcanvas() { return canvas.isnull() ? nullptr : &canvas; }

  aws::Canvas canvas;
};

// A new "Canvas.instance" on a copy of c, one reference for the caller.
klCanvas* makecanvas(const aws::Canvas& c, Runtime* rt);

}  // namespace kelo
