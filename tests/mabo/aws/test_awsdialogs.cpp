// The ready-made dialogs run modally on the headless back end, driven by
// clicks and keys injected while they wait: the message box's buttons and
// result, the XML dialog's confirm/cancel/apply/reload, and the input box on
// the application's own form resource.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "creatorsupport.h"
#include "mabo/aws/awsdialogs.h"
#include "mabo/aws/headless/huser.h"

namespace {

using namespace aws;
using creatortest::key;
using formtest::peerof;

struct MsgWin : ::testing::Test {
  creatortest::StdCreatorSystem sys;
  Window* window() { return dynamic_cast<Window*>(sys.newest()); }
  mabo::TCntVec<Button*> buttons() {
    mabo::TCntVec<Control*> all;
    window()->getcontrols(all);
    mabo::TCntVec<Button*> out;
    for (int i = 0; i < all.count(); ++i)
      if (Button* b = dynamic_cast<Button*>(all[i])) out.add(b);
    return out;
  }
};

TEST_F(MsgWin, ButtonsShareTheWidthAndTheClickedOneIsReturned) {
  std::vector<Rect> bounds;
  std::vector<std::string> texts;
  sys.script({[&] {
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(window()->getsize(), Size(300, 180));
    EXPECT_EQ(window()->gettext(), "Question");
    for (int i = 0; i < buttons().count(); ++i) {
      bounds.push_back(Rect(buttons()[i]->getpos(), buttons()[i]->getsize()));
      texts.push_back(peerof(buttons()[i])->text.cstr());
    }
    awh::postclick(sys, buttons()[1]);
  }});
  EXPECT_EQ(msgwin(&sys, "Question", "Save the score?", "Yes;No;Cancel"), 1);
  ASSERT_EQ(bounds.size(), 3u);
  EXPECT_EQ(texts, (std::vector<std::string>{"Yes", "No", "Cancel"}));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(bounds[i].left, 100 * i + 50 - 37) << i;  // 75 wide, centred in its 100-pixel cell
    EXPECT_EQ(bounds[i].width(), 75);
    EXPECT_EQ(bounds[i].top, 110);
    EXPECT_EQ(bounds[i].bottom, 139);
  }
  EXPECT_EQ(sys.newest(), nullptr);  // the window was deleted
}

TEST_F(MsgWin, OneButtonFillsThreeQuartersAndAFrameCloseGivesMinusOne) {
  Rect bound;
  sys.script({[&] {
    ASSERT_EQ(buttons().count(), 1);
    bound = Rect(buttons()[0]->getpos(), buttons()[0]->getsize());
    sys.postclose(peerof(window()));
  }});
  EXPECT_EQ(msgwin(&sys, "Note", "Done.", "OK"), -1);
  EXPECT_EQ(bound.width(), 225);
  EXPECT_EQ(bound.left, 150 - 112);
}

// Mended: no captions divided the width by zero; now the box has no buttons
// and only its frame closes it.
TEST_F(MsgWin, NoCaptionsShowNoButtons) {
  int count = -1;
  sys.script({[&] {
    count = buttons().count();
    sys.postclose(peerof(window()));
  }});
  EXPECT_EQ(msgwin(&sys, "Note", "Nothing to choose.", ""), -1);
  EXPECT_EQ(count, 0);
}

const char* DIALOG =
    "<window rep.name='form.dlg' text='Dialog'>"
    "<edit name='name' root='@name'/>"
    "<button name='ok' text='OK' onclick='@ok'/>"
    "<button name='cancel' text='Cancel' onclick='@cancel'/>"
    "<button name='apply' text='Apply' onclick='@apply'/>"
    "<button name='reload' text='Reload' onclick='@reload'/>"
    "<button name='script' text='Script' onclick='run()'/>"
    "<button name='other' text='Other' onclick='@other'/>"
    "</window>";

struct XMLDialog : ::testing::Test {
  creatortest::StdCreatorSystem sys;
  mabo::XMLNode data = formtest::xml("<data name='Bach'/>");
  Form* form() { return dynamic_cast<Form*>(sys.newest()); }
  template <class T>
  T* get(const char* name) {
    return dynamic_cast<T*>(form()->search(name));
  }
  void click(const char* name) { awh::postclick(sys, get<Button>(name)); }
  void type(const std::string& text) { awh::posttype(sys, get<Edit>("name"), text.c_str()); }
  void press(const char* k) { sys.postkey(get<Edit>("name"), EV_KEYDOWN, key(k)); }
  bool run() { return runxmldialog(&sys, formtest::xml(DIALOG), data); }
  std::string name() { return data.getvarstring("name").cstr(); }
};

TEST_F(XMLDialog, ConfirmAndCancelByButtonsAndKeys) {
  struct Case {
    const char* how;
    bool ok;
    const char* saved;
  };
  const Case cases[] = {{"@ok", true, "Handel"},   {"Enter", true, "Handel"}, {"@cancel", false, "Bach"},
                        {"Esc", false, "Bach"},    {"Shift+Enter", false, "Bach"}};
  for (const Case& c : cases) {
    data.setvar("name", "Bach");
    std::string how = c.how;
    std::string shown;
    sys.script({[&] {
                  shown = peerof(get<Edit>("name"))->text.cstr();
                  type("Handel");
                },
                [&] {
                  if (how == "@ok") click("ok");
                  else if (how == "@cancel") click("cancel");
                  else if (how == "Shift+Enter") {
                    press("Shift+Enter");  // not plain: nothing happens
                    click("cancel");
                  } else press(how.c_str());
                }});
    EXPECT_EQ(run(), c.ok) << c.how;
    EXPECT_EQ(shown, "Bach") << c.how;
    EXPECT_EQ(name(), c.saved) << c.how;
    EXPECT_EQ(sys.newest(), nullptr) << c.how;
  }
}

TEST_F(XMLDialog, ApplySavesAndStaysReloadDiscardsOthersDoNothing) {
  std::string afterapply, afterreload;
  sys.script({[&] { type("Handel"); },
              [&] {
                click("apply");
                click("script");
                click("other");
              },
              [&] {
                EXPECT_NE(form(), nullptr);  // still open
                afterapply = name();
                type("Haydn");
              },
              [&] { click("reload"); },
              [&] {
                afterreload = peerof(get<Edit>("name"))->text.cstr();
                click("cancel");
              }});
  EXPECT_FALSE(run());
  EXPECT_EQ(afterapply, "Handel");
  EXPECT_EQ(afterreload, "Handel");
  EXPECT_EQ(name(), "Handel");  // applied data stays after a cancel
}

TEST_F(XMLDialog, AFormThatIsNoWindowFailsAndLeavesNothing) {
  EXPECT_EQ(formtest::errortext([&] { runxmldialog(&sys, formtest::xml("<edit/>"), data); }),
            "Form::loadwindow:loaded object is not window");
  EXPECT_EQ(sys.newest(), nullptr);
}

// The application's own forms, from the source tree.
std::string formsfolder() {
  std::string here = __FILE__;
  return here.substr(0, here.rfind("tests")) + "data/forms";
}

TEST(InputBox, RunsOnTheApplicationsForm) {
  creatortest::StdCreatorSystem sys;
  mabo::string unchanged = "x";
  EXPECT_THROW(inputbox(&sys, "Title?", unchanged), awsXMLNotFound);
  EXPECT_EQ(sys.newest(), nullptr);  // before any window is built
  if (!std::ifstream(formsfolder() + "/inputbox.xml")) GTEST_SKIP() << "sources not reachable from this build";
  sys.getrepositary()->loadmask(formsfolder().c_str(), "*.xml", "rep.name");

  auto form = [&] { return dynamic_cast<Form*>(sys.newest()); };
  std::string msg;
  sys.script({[&] {
                msg = peerof(dynamic_cast<Control*>(form()->search("msg")))->text.cstr();
                awh::posttype(sys, dynamic_cast<Edit*>(form()->search("value")), "Sonata");
              },
              [&] { awh::postclick(sys, dynamic_cast<Button*>(form()->search("ok"))); }});
  mabo::string value = "Song";
  EXPECT_TRUE(inputbox(&sys, "Title?", value));
  EXPECT_EQ(msg, "Title?");
  EXPECT_EQ(value, "Sonata");

  sys.script({[&] { awh::posttype(sys, dynamic_cast<Edit*>(form()->search("value")), "Lost"); },
              [&] { sys.postkey(form()->search("value"), EV_KEYDOWN, key("Esc")); }});
  EXPECT_FALSE(inputbox(&sys, "Title?", value));
  EXPECT_EQ(value, "Sonata");
}

}  // namespace
