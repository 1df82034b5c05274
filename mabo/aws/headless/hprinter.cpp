/*
 * Implements the headless printer: pages go into the in-memory job, the info canvas keeps the same
 * page size as the job, and the settings round-trip through node attributes.
 */
#include "mabo/aws/headless/hprinter.h"

#include "mabo/aws/headless/hsystem.h"
#include "mabo/com/utils.h"

#include <cmath>
#include <cstdlib>
#include <memory>

namespace awh {

const char* const HPrinter::DEFAULTNAME = "Headless printer";

HPrinter::HPrinter(aws::Component* owner, aws::System* sys)
    : Printer(owner, sys), job(DEFAULTWI, DEFAULTHI), info(DEFAULTWI, DEFAULTHI), device(DEFAULTNAME) {}

void HPrinter::enddoc() {
  job.enddoc();
  auto* sys = dynamic_cast<HSystem*>(system);
  // The printed hook sees the finished job only when the system is an HSystem and the hook is set.
  if (sys && sys->printed) sys->printed(job);
}

void HPrinter::setpagesize(int wi, int hi) {
  job.pagewi = info.width = wi;
  job.pagehi = info.height = hi;
  info.clip = Rect(0, 0, wi, hi);
}

void HPrinter::loadproperties(mabo::XMLNode node) {
  device = DEFAULTNAME;
  ppmm = DEFAULTPPMM;
  setpagesize(DEFAULTWI, DEFAULTHI);
  // The defaults are set before anything is read, so a node without a device, or one with
  // attributes missing, never keeps earlier settings.
  if (node.var("device").isempty()) return;
  device = node.var("device");
  auto positive = [&](const char* name, int fallback) {
    int v = node.getvarint(name);
    return v > 0 ? v : fallback;
  };
  double res = std::strtod(node.var("ppmm").cstr(), nullptr);
  // An unreadable value parses as 0 and, like infinities, NaN or negative numbers, keeps the
  // default.
  ppmm = std::isfinite(res) && res > 0 ? res : double(DEFAULTPPMM);
  setpagesize(positive("pagewi", DEFAULTWI), positive("pagehi", DEFAULTHI));
}

void HPrinter::saveproperties(mabo::XMLNode node) {
  node.setvar("device", device);
  node.setvarint("pagewi", job.pagewi);
  node.setvarint("pagehi", job.pagehi);
  // Every digit, so that the settings load back to the same resolution.
  node.setvar("ppmm", mabo::fmtstr("%.17g", ppmm));
}

aws::Font* HPrinter::makefont(aws::Font* f) {
  std::unique_ptr<HFont> copy(new HFont);
  if (f) copy->assign(f);
  // In double: a script may give the printer any resolution.
  copy->setsize(aws::truncint(double(copy->getsize()) * ppmm * 25.4 / 96.0));
  // The caller owns the returned font.
  return copy.release();
}

}  // namespace awh
