// The print model and the canvas recorders as script objects. A page
// group, a pane and a page set are shared toolkit objects, so a script
// object holds a counted reference and several may stand for one. A script
// LogPage holds its page set and an index, never the page: it is resolved
// at every use, so one made for a page still to come works once the page
// exists. The recorders own their toolkit canvas and hand scripts Canvas
// objects on it.
#pragma once

#include <cstdint>

#include "mabo/aws/awsprint.h"
#include "mabo/aws/awstextcanvas.h"
#include "mabo/com/arrays.h"
#include "mabo/com/rcobject.h"
#include "mabo/kelo/vm/klobj.h"

namespace kelo {

class klPaneGrp : public klObject {
 public:
  klPaneGrp(Runtime* rt, aws::PaneGrp* g);
  const char* classname() const override;
  mabo::RefTo<aws::PaneGrp> grp;
};

class klPane : public klObject {
 public:
  klPane(Runtime* rt, aws::Pane* p);
  const char* classname() const override;
  mabo::RefTo<aws::Pane> pane;
};

class klLogPages : public klObject {
 public:
  klLogPages(Runtime* rt, aws::LogPages* p);
  const char* classname() const override;
  mabo::RefTo<aws::LogPages> pages;
};

class klLogPage : public klObject {
 public:
  klLogPage(Runtime* rt, aws::LogPages* p, int index);
  const char* classname() const override;
  // XIndexError while the index is outside the set.
  aws::LogPage* getpage() const { return pages->getpage(index); }

  mabo::RefTo<aws::LogPages> pages;
  int32_t index;
};

class klPageDistribution : public klObject {
 public:
  explicit klPageDistribution(Runtime* rt);
  const char* classname() const override;
  // The sides of the sheets, recorded now: later changes to the pages do
  // not reach them.
  void complete(aws::LogPages* from, const mabo::TCntVec<int>& xs, const mabo::TCntVec<int>& ys) {
    fill(from, xs, ys, false);
  }
  void completelines(aws::LogPages* from, const mabo::TCntVec<int>& xs, const mabo::TCntVec<int>& ys) {
    fill(from, xs, ys, true);
  }

  aws::RealPages pages;
  mabo::PtrTo<aws::PageDistrib> distrib;

 private:
  void fill(aws::LogPages* from, const mabo::TCntVec<int>& xs, const mabo::TCntVec<int>& ys, bool sequential);
};

class klMetaCanvas : public klObject {
 public:
  explicit klMetaCanvas(Runtime* rt);
  const char* classname() const override;
  aws::MetaCanvas canvas;
};

class klResizeCanvas : public klObject {
 public:
  // Over c's device; the origin is c's divided by the factors, so the
  // scaled canvas starts where c does.
  klResizeCanvas(Runtime* rt, const aws::Canvas& c, float fx, float fy);
  const char* classname() const override;
  aws::Canvas getcanvas() { return aws::Canvas(canvas.getsmartptr(), x, y); }

  aws::ResizeCanvas canvas;
  int32_t x;
  int32_t y;
};

class klSubCanvas : public klObject {
 public:
  klSubCanvas(Runtime* rt, const aws::Canvas& c);
  const char* classname() const override;
  aws::Canvas canvas;
};

class klTextCanvas : public klObject {
 public:
  klTextCanvas(Runtime* rt, const aws::Canvas& target, int width, int maxheight);
  const char* classname() const override;
  aws::TextCanvas canvas;
};

}  // namespace kelo
