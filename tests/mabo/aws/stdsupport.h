// The standard controls in the toolkit tests: a headless system whose
// creator knows their element names (beside the stand-ins of formsupport.h),
// and a small translation table loaded for one test and emptied after it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "formsupport.h"
#include "mabo/aws/awslist.h"
#include "mabo/aws/awspaint.h"
#include "mabo/aws/awsstdctrls.h"
#include "mabo/aws/headless/hmenu.h"
#include "mabo/aws/headless/huser.h"
#include "mabo/com/langman.h"
#include "mabo/com/strms.h"

namespace stdtest {

using namespace aws;

struct StdTestCreator : Creator {
  Component* create(const mabo::string& n, Component* owner, System* sys) override {
    if (n == "label") return new Label(owner, sys);
    if (n == "wraplabel") return new WrapLabel(owner, sys);
    if (n == "edit") return new Edit(owner, sys);
    if (n == "memo") return new Memo(owner, sys);
    if (n == "button") return new Button(owner, sys);
    if (n == "checkbox") return new CheckBox(owner, sys);
    if (n == "radiogroup") return new RadioGroup(owner, sys);
    if (n == "pagecontrol") return new PageControl(owner, sys);
    if (n == "trackbar") return new TrackBar(owner, sys);
    if (n == "groupbox") return new GroupBox(owner, sys);
    if (n == "place") return new Place(owner, sys);
    if (n == "scrollbox") return new ScrollBox(owner, sys);
    if (n == "paintbox") return new PaintControl(owner, sys);
    if (n == "scrpaint") return new ScrolledPainter(owner, sys);
    if (n == "listbox" || n == "list") return new ListBox(owner, sys);
    if (n == "packedlist" || n == "combobox" || n == "combo") return new PackedList(owner, sys);
    return nullptr;
  }
};

struct StdSystem : formtest::FormSystem {
  StdSystem() { addcreator(new StdTestCreator); }
};

// Loads a language file of "key=text" lines for the test's lifetime.
struct Language {
  explicit Language(const std::string& lines) {
    if (!mabo::LanguageManager::instance) mabo::LanguageManager::init();
    mabo::sFile dir = mabotest::freshfolder("stdlang");
    mabotest::putfile(dir.join("test.lng"), lines);
    mabo::LanguageManager::instance->readfile(dir.join("test.lng").cstr());
  }
  ~Language() { mabo::LanguageManager::instance->readfile(""); }
  Language(const Language&) = delete;
  Language& operator=(const Language&) = delete;
};

// A form on a StdSystem, and the loading of a window from element text.
struct FormFixture : ::testing::Test {
  StdSystem sys;
  Form* form = new Form(&sys, &sys);
  Window* load(const char* text) { return form->loadwindow(formtest::xml(text)); }
};

inline awh::Peer* peerof(Control* c) { return formtest::peerof(c); }

// The control of that name and class in the form, or null.
template <class T>
T* find(Form& form, const char* name) {
  return dynamic_cast<T*>(form.search(name));
}

// The node's XML text, without the prolog.
inline std::string written(const mabo::XMLNode& n) {
  mabo::MEMSTROUT out;
  n.write(out);
  return out.getstring().cstr();
}

}  // namespace stdtest
