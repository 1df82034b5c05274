#include "app/bind/appmain.h"

#include "app/bind/klmusic.h"
#include "app/glyphs/noteimages.h"
#include "app/notobjs/klnoteeditor.h"
#include "mabo/aws/awsstdcreator.h"
#include "mabo/com/msystem.h"
#include "mabo/com/utils.h"
#include "mabo/com/xerror.h"
#include "mabo/com/xmlrep.h"
#include "mabo/kelo/gui/klevent.h"
#include "mabo/kelo/gui/klgui.h"
#include "mabo/kelo/gui/kltable.h"
#include "mabo/kelo/gui/klwprop.h"
#include "mabo/kelo/gui/klwrap.h"
#include "mabo/kelo/std/klstd.h"
#include "mabo/kelo/vm/klrt.h"
#include "templates/klhost/klcharmixer.h"

namespace notes {

mabo::sFile libfolder;
const char* const PROGRAMFILE = "editor.kl";
void (*registerextranatives)(kelo::Runtime* rt) = nullptr;

namespace {

// Undoes what appmain set up, also when an error leaves it: the registered
// types go, and the image set last of all.
struct RunScope {
  mabo::RefTo<NoteImages> images;
  RunScope() { kelo::initcomponenttypes(); }
  ~RunScope() {
    kelo::freecomponenttypes();
    appimages = nullptr;
    images = nullptr;
  }
};

}  // namespace

void prepareapp() {
  aws::installstdcreator();
  kelo::installcharmixer();
}

int appmain(aws::System* system, int argc, char** argv) {
  if (system->argc == 0 && !system->argv) {
    system->argc = argc;
    system->argv = argv;
  }
  kelo::installcharmixer();
  RunScope run;
  run.images = new NoteImages(system);
  run.images->load(mabo::programfolder.join("data").join("images").join("index.xml").getpath());
  appimages = run.images.get();
  appsystem = system;

  mabo::string options = mabo::programfolder.join("options.xml").getpath();
  bool existed = mabo::pathexists(options.cstr());
  try {
    // Arms the save at the system object's end, also for a missing file.
    system->setoptionfile(options);
  } catch (const mabo::MError&) {
    if (existed) throw;
    system->getoptions().setname("options");
  } catch (const mabo::XMLLoadError& e) {
    // The user is told which file is damaged and where, in one line.
    mabo::string text("Cannot read the settings file ");
    text << options << ": " << e.message << " (line " << mabo::inttostr(e.line + 1) << ", column "
         << mabo::inttostr(e.column + 1) << ")";
    throw mabo::MError(text);
  }
  libfolder = mabo::programfolder.join("data").join("lib");
  // Forms build "brevist" elements through the creator this first
  // registration adds; the registry owns the type until the run's end.
  kelo::registercomponenttype(new BrevistType, system);

  bool ran = startscripts();

  // The options node goes to "options.xml" when the system object is
  // destroyed; a script that chose another option file has it written there
  // then, so this file is written here.
  if (!(system->optionfile == options)) {
    try {
      system->getoptions().save(options);
    } catch (const mabo::MException& e) {
      mabo::showexception(e);
    }
  }
  return ran ? 0 : 1;
}

void dropklwprop(void*, aws::Component* c) {
  kelo::droptimercalls(c);
  kelo::dropscriptmodels(c);
  kelo::dropapplicationhandler(c);
  c->removeprop(kelo::klwProp::NAME);
}

bool startscripts() {
  aws::System* system = appsystem;
  mabo::string forms = mabo::programfolder.join("data").join("forms").getpath();
  system->getrepositary()->scandir(forms.cstr(), "*.xml", "rep.name");
  system->getrepositary()->scandir(forms.cstr(), "*.frm", "rep.name");

  bool ok = true;
  {
    kelo::Runtime rt;
    rt.basedir = mabo::programfolder.getpath();
    try {
      kelo::registerklstd(&rt);
      kelo::registerklobjectnatives(&rt);
      kelo::registerguimodule(&rt);
      kelo::registerapplicationobject(&rt, system);
      registermusicmodule(&rt);
      if (registerextranatives) registerextranatives(&rt);
      rt.adddirectory(libfolder.cstr());
      rt.loadall();
      // A folder without the program loads its libraries and would end
      // silently, as if the user had closed it.
      if (rt.programsrun == 0) {
        mabo::string text("No program to run: ");
        text << libfolder.getpath() << " holds no program module (the editor's is " << PROGRAMFILE << ")";
        throw mabo::MError(text);
      }
    } catch (mabo::MException& e) {
      kelo::showscripterror(e);
      ok = false;
    } catch (mabo::XError& e) {
      // Raised outside any event: it ends the program like an MException.
      if (!e.reported) e.report();
      ok = false;
    }
    // No component may point into the runtime once it is gone.
    system->forall(dropklwprop, nullptr);
  }
  return ok;
}

}  // namespace notes
