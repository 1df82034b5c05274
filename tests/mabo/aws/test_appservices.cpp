// What the toolkit's system object relies on of the script layer and of the
// application's start-up, played here by small doubles: the script
// wrapper's property, the application's creator, the application object's
// handler texts and search paths, the start-up's options and form folders.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "mabo/aws/headless/hsystem.h"
#include "mabo/com/utils.h"
#include "mabo/com/xmlrep.h"
#include "support/testsupport.h"

using namespace aws;
using awh::HSystem;
using mabo::string;

namespace {

typedef std::vector<std::string> Log;

// The script wrapper: receives every event of its component through the
// property named "klwProp" and runs the handler text.
struct Wrapper : EventHandler {
  Wrapper(Log& l) : log(l) {}
  void runhandler(BaseEvent* e) override { log.push_back(std::string("run ") + e->name + " " + e->handler->text.cstr()); }
  Log& log;
};

void attachwrapper(Component* c, Wrapper* w) {
  auto* p = new awsProp("klwProp");
  p->handler = w;
  c->addprop(p);
}

void dropklwprop(void*, Component* c) { c->removeprop("klwProp"); }

// The application's component type, made by the script layer's creator.
struct NoteEditor : Component {
  using Component::Component;
};

struct AppCreator : Creator {
  Component* create(const string& name, Component* owner, System* sys) override {
    return name == "brevist" ? new NoteEditor(owner, sys) : nullptr;
  }
};

// The toolkit's own creator, as the system registers it first.
struct ToolkitCreator : Creator {
  Component* create(const string& name, Component* owner, System* sys) override {
    return name == "edit" ? new Component(owner, sys) : nullptr;
  }
};

// "ApplicationClass_findResource_1_string": the first search path holding the file.
string findresource(System& sys, const char* name) {
  for (int i = 0; i < sys.searchpaths.count(); ++i) {
    mabo::sFile f = mabo::sFile(sys.searchpaths[i]).join(name);
    if (FILE* h = mabo::mfopen(f.cstr(), "rb")) {
      std::fclose(h);
      return f.getpath();
    }
  }
  return string();
}

}  // namespace

TEST(ScriptLayer, WrapperPropertyCreatorAndApplicationObject) {
  Log log;
  Wrapper app(log);
  HSystem sys;
  // The application object is the system's script wrapper.
  attachwrapper(&sys, &app);
  sys.onidle.text = "Application.idle()";  // "ApplicationClass_set_onIdle_1_string"
  sys.processmessages();
  EXPECT_EQ(log, Log({"run onidle Application.idle()"}));

  // A form delivers its controls' events to the system's receivers too.
  log.clear();
  Component form(&sys, &sys);
  form.addeventhandler(&sys);
  EventValue onclick(string("form.ok()"));
  Wrapper formwrapper(log);
  attachwrapper(&form, &formwrapper);
  form.fire("onclick", onclick.ifset());
  EXPECT_EQ(log, Log({"run onclick form.ok()", "run onclick form.ok()"}));

  // The script layer's creator comes after the toolkit's: it makes the
  // application's own types and cannot take over a toolkit name.
  System::makestdcreator = [] { return static_cast<Creator*>(new ToolkitCreator); };
  {
    HSystem s2;
    s2.addcreator(new AppCreator);
    Component* ed = s2.create("brevist", &s2);
    EXPECT_NE(dynamic_cast<NoteEditor*>(ed), nullptr);
    EXPECT_EQ(ed->owner, &s2);
    Component* edit = s2.create("edit", &s2);
    EXPECT_EQ(dynamic_cast<NoteEditor*>(edit), nullptr);
    EXPECT_NE(edit, nullptr);
    EXPECT_EQ(s2.create("nothing", &s2), nullptr);
  }
  System::makestdcreator = nullptr;

  // "ApplicationClass_addSearchPath_1_string" and "findResource".
  mabo::sFile a = mabotest::freshfolder("res_a"), b = mabotest::freshfolder("res_b");
  mabotest::putfile(b.join("glyphs.xml"), "<g/>");
  sys.searchpaths.add(a.getpath());
  sys.searchpaths.add(b.getpath());
  EXPECT_EQ(findresource(sys, "glyphs.xml"), b.join("glyphs.xml").getpath());
  EXPECT_EQ(findresource(sys, "none.xml"), "");

  // Before the script runtime goes, every link property is dropped.
  sys.forall(dropklwprop, nullptr);
  EXPECT_EQ(sys.findprop("klwProp"), -1);
  EXPECT_EQ(form.findprop("klwProp"), -1);
}

TEST(StartUp, OptionsLoadedByTheApplicationAndFormFolders) {
  mabo::sFile home = mabotest::freshfolder("app");
  mabo::sFile forms = mabotest::freshfolder("app/data");
  forms = mabotest::freshfolder("app/data/forms");
  mabotest::freshfolder("app/data/forms/dialogs");
  const char* prolog = "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\n";
  mabotest::putfile(forms.join("main.xml"), std::string(prolog) + "<window rep.name=\"mainform\"/>");
  mabotest::putfile(forms.join("dialogs").join("about.frm"),
                    std::string(prolog) + "<forms><window rep.name=\"about\" title=\"About\"/></forms>");
  mabo::sFile options = home.join("options.xml");
  const std::string optionstext = std::string(prolog) + "<options lang=\"czech\" width=\"3\"/>\n";
  mabotest::putfile(options, optionstext);
  {
    HSystem sys;
    // The application's main reads the options itself and keeps no
    // command-line arguments in the system object.
    sys.getoptions().load(options.getpath());
    EXPECT_EQ(sys.argc, 0);
    EXPECT_EQ(sys.getoptions().getvarstring("width"), "3");
    EXPECT_EQ(sys.optionfile, "");
    sys.getoptions().setvar("width", "4");

    // The script start-up registers the form folders by "rep.name".
    sys.getrepositary()->scandir(forms.cstr(), "*.xml", "rep.name");
    sys.getrepositary()->scandir(forms.cstr(), "*.frm", "rep.name");
    EXPECT_EQ(sys.getxml("mainform").getname(), "window");
    EXPECT_EQ(sys.getxml("about").getvarstring("title"), "About");
    EXPECT_THROW(sys.getxml("settings"), awsXMLNotFound);
  }
  // Without setoptionfile nothing is written back at exit.
  EXPECT_EQ(mabotest::getfile(options), optionstext);
}
