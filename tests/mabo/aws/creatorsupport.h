// A headless system whose first creator is the toolkit's standard one, as
// the application has it, with form folders indexed like formsupport's, and
// the pieces the dialog tests use to reach a dialog while it runs modally.
#pragma once

#include <functional>
#include <string>

#include "formsupport.h"
#include "mabo/aws/awsstdcreator.h"

namespace creatortest {

using namespace aws;

// Installs the standard creator before the system constructor asks for it.
struct Installed {
  Installed() { installstdcreator(); }
};

struct StdCreatorSystem : Installed, formtest::FormSystem {
  // The newest component the system owns (the dialog being run).
  Component* newest() { return components.count() ? components[components.count() - 1] : nullptr; }
  // Runs the steps one per idle pass of the modal loop; an idle pass after
  // the last step fails the loop ("Message loop starved").
  void script(std::vector<std::function<void()>> steps) {
    auto queue = std::make_shared<std::vector<std::function<void()>>>(std::move(steps));
    auto at = std::make_shared<size_t>(0);
    idlehook = [this, queue, at] {
      if (*at < queue->size()) (*queue)[(*at)++]();
    };
  }
};

inline awsKey key(const char* text) { return awsKey::parse(text); }

}  // namespace creatortest
