/*
 * Runs the application headless for tests. The constructor builds a fresh program folder and fills
 * the shared native list with the Harness natives. run declares every listed native in a harness
 * module and installs registerharness as the start-up hook. It then runs appmain on a new HSystem
 * with the posted calls queued and copies what the run showed, wrote or threw into the harness's
 * fields. The native list and load hook are statics shared by every harness; the destructor clears
 * them and restores the previous program folder.
 */
#include "support/apptest.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/bind/appmain.h"
#include "mabo/aws/awscontrol.h"
#include "mabo/aws/awsform.h"
#include "mabo/aws/awswindow.h"
#include "mabo/com/langman.h"
#include "mabo/com/utils.h"
#include "mabo/kelo/gui/klwrap.h"
#include "mabo/kelo/std/klprelude.h"
#include "mabo/kelo/vm/klrt.h"
#include "support/testsupport.h"

namespace fs = std::filesystem;

namespace mabotest {

namespace {

const char* const PROLOG = "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\n";

// Converts through the platform's native path spelling.
fs::path native(const mabo::sFile& f) { return fs::path(mabo::nativepath(f.cstr()).cstr()); }

struct Native {
  std::string name;
  kelo::NativeHandler handler;
};

// The natives of the harness and of the running test; the start-up's hook
// is a plain function, so they live here.
std::vector<Native>& natives() {
  static std::vector<Native> all;
  return all;
}

// Null when the application system is not headless; the Harness natives then refuse the call.
awh::HSystem* hsystem() { return dynamic_cast<awh::HSystem*>(notes::appsystem); }

bool harnessrun(kelo::Interpreter* ip, int argc) {
  if (!kelo::acceptnative<kelo::NoThis>(ip, argc) || !hsystem()) return false;
  hsystem()->run();
  return kelo::nativeresult::none(ip, argc);
}

bool harnessquit(kelo::Interpreter* ip, int argc) {
  if (!kelo::acceptnative<kelo::NoThis>(ip, argc) || !hsystem()) return false;
  hsystem()->quit();
  return kelo::nativeresult::none(ip, argc);
}

bool harnessloadform(kelo::Interpreter* ip, int argc) {
  // a[0] names a form; its window is shown and handed to the script as a wrapped component.
  kelo::klObject** a = kelo::acceptnative<kelo::NoThis, kelo::AnyArg>(ip, argc);
  if (!a || !hsystem()) return false;
  aws::System* sys = hsystem();
  aws::Form* form = new aws::Form(sys, sys);
  aws::Window* w = form->loadwindow(sys->getxml(a[0]->tostring()));
  w->show();
  return kelo::nativeresult::result(ip, argc, kelo::wrapcomponent(w, ip->runtime));
}

std::function<void(kelo::Runtime*)>& loadhook() {
  static std::function<void(kelo::Runtime*)> hook;
  return hook;
}

// Called at start-up: adds every listed native, then runs the test's load hook, if any.
void registerharness(kelo::Runtime* rt) {
  for (const Native& n : natives()) rt->addsub(n.name.c_str(), n.handler);
  if (loadhook()) loadhook()(rt);
}

}  // namespace

std::vector<std::string>& noted() {
  static std::vector<std::string> all;
  return all;
}

bool notenative(kelo::Interpreter* ip, int argc) {
  kelo::klObject** a = kelo::acceptnative<kelo::NoThis, kelo::AnyArg>(ip, argc);
  if (!a) return false;
  noted().push_back(a[0]->tostring().cstr());
  return kelo::nativeresult::none(ip, argc);
}

aws::Control* findcontrol(aws::System& sys, const char* name) {
  struct Search {
    const char* name;
    aws::Control* found;
  } s{name, nullptr};
  // forall takes a plain function, so the search state travels through the void pointer. The first
  // match is kept because found is never overwritten.
  sys.forall(
      [](void* arg, aws::Component* c) {
        Search* s = static_cast<Search*>(arg);
        aws::Control* ctl = dynamic_cast<aws::Control*>(c);
        if (!s->found && ctl && ctl->getname() == s->name) s->found = ctl;
      },
      &s);
  return s.found;
}

// previous is captured before the folder changes so the destructor can restore it. remove_all
// reports through ec, so a folder that does not exist yet is no failure.
AppHarness::AppHarness(const char* name) : previous(mabo::programfolder) {
  folder = previous.join(mabo::string("app-") + name);
  std::error_code ec;
  fs::remove_all(native(folder), ec);
  fs::create_directories(native(folder.join("data").join("lib")));
  mabo::sFile repo(MABO_SOURCE_DIR);
  for (const char* part : {"images", "forms"})
    fs::copy(native(repo.join("data").join(part)), native(folder.join("data").join(part)),
             fs::copy_options::recursive);
  put("options.xml", std::string(PROLOG) + "<options/>\n");
  fs::copy_file(MABO_KELO_PRELUDE, native(path("data/lib/natives.klc")));
  fs::copy_file(MABO_KELO_GUIPRELUDE, native(path("data/lib/guinatives.klc")));
  fs::copy_file(MABO_KELO_MUSICPRELUDE, native(path("data/lib/musicnatives.klc")));
  // Replaces whatever an earlier harness left; addnative appends to this list.
  natives() = {{"static_Harness_run_0", harnessrun},
               {"static_Harness_quit_0", harnessquit},
               {"static_Harness_loadForm_1_", harnessloadform}};
  mabo::programfolder = folder;
}

AppHarness::~AppHarness() {
  mabo::programfolder = previous;
  natives().clear();
  loadhook() = nullptr;
}

mabo::sFile AppHarness::path(const char* relative) const {
  mabo::sFile f = folder;
  std::string rest = relative;
  // Splits on '/' and skips empty segments. For "data/lib/main.kl" it joins "data", "lib", then
  // "main.kl". At then becomes 17, past the size 16, and the loop ends; the <= lets the last
  // segment be read.
  for (size_t at = 0; at <= rest.size();) {
    size_t end = rest.find('/', at);
    if (end == std::string::npos) end = rest.size();
    if (end > at) f = f.join(rest.substr(at, end - at).c_str());
    at = end + 1;
  }
  return f;
}

void AppHarness::put(const char* relative, const std::string& bytes) {
  mabo::sFile f = path(relative);
  fs::create_directories(native(f).parent_path());
  putfile(f, bytes);
}

void AppHarness::remove(const char* relative) {
  std::error_code ec;
  fs::remove_all(native(path(relative)), ec);
}

std::string AppHarness::get(const char* relative) const { return getfile(path(relative)); }

void AppHarness::addnative(const char* name, kelo::NativeHandler handler) { natives().push_back({name, handler}); }

void AppHarness::beforeload(std::function<void(kelo::Runtime*)> fn) { loadhook() = std::move(fn); }

void AppHarness::post(std::function<void(awh::HSystem&)> fn) { posts.push_back(std::move(fn)); }

void AppHarness::postnamed(const char* control, const char* event) {
  std::string c = control, e = event;
  // The names are copied into the closure; the control is looked up only when the message is
  // delivered.
  post([c, e](awh::HSystem& sys) {
    aws::Control* target = findcontrol(sys, c.c_str());
    if (!target) {
      ADD_FAILURE() << "no control named " << c;
      return;
    }
    target->fire(e.c_str(), nullptr);
  });
}

void AppHarness::run(const std::vector<std::string>& args) {
  // The harness's own prelude declares its natives and the test's.
  kelo::prelude::Module m;
  m.name = "@harness.module";
  for (const Native& n : natives()) m.names.push_back(n.name);
  put("data/lib/harness.klc", kelo::prelude::write(m, "; the test harness's natives"));

  if (!mabo::LanguageManager::instance) mabo::LanguageManager::init();
  notes::prepareapp();
  notes::registerextranatives = registerharness;
  testsystem().shown.clear();
  testsystem().errors.clear();
  // The previous run's file is removed so diagnostics shows only this run.
  std::remove(mabo::nativepath(path("stderr").cstr()).cstr());

  // argv needs mutable char pointers, so the arguments are copied and the list ends with a null.
  std::vector<std::string> argstore = args;
  std::vector<char*> argv;
  for (std::string& a : argstore) argv.push_back(a.data());
  argv.push_back(nullptr);
  {
    awh::HSystem sys;
    sys.boundaries = true;
    // Each closure holds sys by reference, which stays valid only inside this block; the quit is
    // queued after every posted call.
    for (auto& fn : posts) sys.postcall([&sys, fn] { fn(sys); });
    if (quitafterposts) sys.postcall([&sys] { sys.quit(); });
    try {
      status = notes::appmain(&sys, int(args.size()), argv.data());
    } catch (const mabo::MException& e) {
      escaped = e.getmessage().cstr();
    } catch (const mabo::XError& e) {
      escaped = e.getmessage().cstr();
      escapedxerror = true;
    }
    // Read before sys is destroyed at the end of the block.
    for (int i = 0; i < sys.argc; ++i) argsseen.push_back(sys.argv[i]);
    sys.forall(
        [](void* arg, aws::Component* c) {
          if (c->findprop("klwProp") >= 0) ++*static_cast<int*>(arg);
        },
        &klwprops);
  }
  // Cleared so nothing later reaches the destroyed system or the harness's hook.
  notes::registerextranatives = nullptr;
  notes::appsystem = nullptr;
  for (const mabo::string& s : testsystem().shown) shown.push_back(s.cstr());
  for (const mabo::string& s : testsystem().errors) errors.push_back(s.cstr());
  diagnostics = get("stderr");
  if (!starvedok) {
    EXPECT_EQ(diagnostics.find("Message loop starved"), std::string::npos) << diagnostics;
  }
}

}  // namespace mabotest
