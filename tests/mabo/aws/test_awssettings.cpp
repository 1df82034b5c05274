// The settings panel on the headless back end: a tree from a description
// with nested roots and includes, lazy nodes and pages opened by clicks,
// data read from and written back over a working copy, createall, the
// layout, and descriptions that include themselves or name unknown pages.
#include <gtest/gtest.h>

#include "mabo/aws/awssettings.h"
#include "mabo/com/xerror.h"
#include "stdsupport.h"

using namespace aws;
using namespace stdtest;
using formtest::xml;
using mabo::string;
using mabo::XMLNode;
using mabo::XMLPath;

namespace {

struct SettingsCreator : Creator {
  Component* create(const string& n, Component* owner, System* sys) override {
    if (n == "settings") return new Settings(owner, sys);
    if (n == "panel") return new Panel(owner, sys);
    return nullptr;
  }
};

struct SettingsTest : FormFixture {
  SettingsTest() {
    sys.addcreator(new SettingsCreator);
    sys.addforms("settingsforms",
                 {{"fonts.xml", "<root rep.name='fonts' root='view' expand='1'>"
                                "<item text='Fonts' root='ignored'>"
                                "<place text='Font page'><edit name='face' root='@face'/></place></item></root>"},
                  {"loop.xml", "<item rep.name='loop' text='Loop' expand='1'><rep.include name='loop'/></item>"},
                  {"outer.xml", "<item rep.name='outer' text='Outer' expand='1'><rep.include name='fonts'/></item>"}});
  }
  Settings* settings = nullptr;
  Settings* loadsettings(const char* description) {
    std::string text = std::string("<window><settings name='s' w='401' h='300'>") + description + "</settings></window>";
    load(text.c_str());
    settings = find<Settings>(*form, "s");
    return settings;
  }
  NodeImage* image(std::initializer_list<int> steps) {
    NodeImage* n = settings->tree->getroot();
    for (int i : steps) n = n->child(i);
    return n;
  }
  void click(NodeImage* n) { settings->tree->nodeclick(n); }
};

const char* const description =
    "<desc>"
    "<item text='General' root='general' expand='1'>"
    "<place text='Names'><edit name='name' root='@name'/></place>"
    "<place text='Sizes'><edit name='size' root='@size'/></place>"
    "</item>"
    "<item text='Print'><place text='Margins'><edit name='margin' root='@margin'/></place></item>"
    "<rep.include name='outer'/>"
    "</desc>";

TEST_F(SettingsTest, TreeOpensExpandedNodesAndMakesPagesOnClick) {
  loadsettings(description);
  NodeImage* rootimage = settings->tree->getroot();
  ASSERT_EQ(rootimage->childcount(), 3);
  EXPECT_FALSE(rootimage->iscollapsed());
  NodeImage* general = image({0});
  EXPECT_EQ(general->getsource()->gettext(), "General");
  EXPECT_FALSE(general->iscollapsed());
  ASSERT_EQ(general->childcount(), 2);
  EXPECT_EQ(general->child(0)->getsource()->getcount(), 0);  // a page is a leaf
  EXPECT_TRUE(image({1})->iscollapsed());
  EXPECT_EQ(image({1})->childcount(), 0);
  // The include stands for the repository document; its own expand opens it,
  // and the "root" chain inside gives its item the path /view.
  EXPECT_EQ(image({2})->getsource()->gettext(), "Outer");
  NodeImage* fonts = image({2, 0});
  auto* fontsnode = static_cast<SettingsNode*>(fonts->getsource());
  EXPECT_EQ(fontsnode->gettext(), "Fonts");
  EXPECT_EQ(fontsnode->path.getstring(), "/view");
  EXPECT_TRUE(fontsnode->expanded);
  EXPECT_EQ(fonts->childcount(), 1);
  EXPECT_EQ(form->search("name"), nullptr);

  // A page is made on the first click and reused; a topic shows none.
  click(general->child(0));
  Control* names = settings->page;
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(form->search("name")->getparent(), names);
  EXPECT_EQ(names->getparent(), settings->panel);
  EXPECT_TRUE(names->getvisible());
  click(general);
  EXPECT_EQ(settings->page, nullptr);
  EXPECT_FALSE(names->getvisible());
  click(general->child(0));
  EXPECT_EQ(settings->page, names);
  Rect r = settings->panel->getclientrect();
  EXPECT_EQ(names->getsize(), Size(r.right - r.left + 1, r.bottom - r.top + 1));
  EXPECT_THROW(fontsnode->getnodeat(1), mabo::XIndexError);
}

TEST_F(SettingsTest, DataGoesThroughAWorkingCopy) {
  loadsettings(description);
  XMLNode data = xml("<opts><general name='Ann' size='12'/><print margin='5'/><view face='Serif'/></opts>");
  settings->loaddata(data);
  click(image({0, 0}));
  auto* name = find<Edit>(*form, "name");
  EXPECT_EQ(name->gettext(), "Ann");
  name->settext("Bob");
  // The page opened after loading reads the data too.
  click(image({2, 0, 0}));
  auto* face = find<Edit>(*form, "face");
  EXPECT_EQ(face->gettext(), "Serif");
  // Edits touch only the copy until saved.
  name->savedata(settings->workdata.forcepath(XMLPath("general")));
  EXPECT_EQ(data.getvalue(XMLPath("general/@name")), "Ann");
  XMLNode out = xml("<opts/>");
  settings->savedata(out);
  EXPECT_EQ(out.getvalue(XMLPath("general/@name")), "Bob");
  // Pages never opened keep what was loaded.
  EXPECT_EQ(out.getvalue(XMLPath("general/@size")), "12");
  EXPECT_EQ(out.getvalue(XMLPath("print/@margin")), "5");
  EXPECT_EQ(out.getvalue(XMLPath("view/@face")), "Serif");
}

TEST_F(SettingsTest, CreateAllMakesEveryPageHidden) {
  loadsettings(description);
  settings->createall();
  for (const char* n : {"name", "size", "margin", "face"}) {
    Control* c = find<Control>(*form, n);
    ASSERT_NE(c, nullptr) << n;
    EXPECT_FALSE(c->getparent()->getvisible()) << n;
  }
  EXPECT_EQ(settings->page, nullptr);
}

TEST_F(SettingsTest, CreateAllAttribute) {
  load((std::string("<window><settings name='s' createall='1'>") + description + "</settings></window>").c_str());
  EXPECT_NE(form->search("margin"), nullptr);
}

TEST_F(SettingsTest, ResizeGivesTheTreeAQuarter) {
  loadsettings("<desc/>");
  settings->onresize(401, 300);
  EXPECT_EQ(settings->tree->getpos(), Point(0, 0));
  EXPECT_EQ(settings->tree->getsize(), Size(100, 300));
  EXPECT_EQ(settings->panel->getpos(), Point(100, 0));
  EXPECT_EQ(settings->panel->getsize(), Size(300, 300));
  // Mended: w * 3 / 4 overflowed above about 715 million.
  settings->onresize(INT32_MAX, 300);
  EXPECT_EQ(settings->tree->getsize(), Size(536870911, 300));
  EXPECT_EQ(settings->panel->getpos(), Point(536870911, 0));
  EXPECT_EQ(settings->panel->getsize(), Size(1610612735, 300));
}

TEST_F(SettingsTest, SelfIncludeFailsAndUnknownPagesStayEmpty) {
  // The included document includes itself: an error, not endless nodes.
  EXPECT_THROW(loadsettings("<desc><item text='x' expand='1'><rep.include name='loop'/></item></desc>"),
               mabo::MError);
  EXPECT_THROW(load("<window><settings name='t'><rep.include name='missing'/></settings></window>"),
               awsXMLNotFound);

  // No creator knows "place" here: the node gets no page.
  formtest::FormSystem bare;
  bare.addcreator(new SettingsCreator);
  Form* f = new Form(&bare, &bare);
  f->loadwindow(xml("<window><settings name='s'><desc><item expand='1'><place><edit/></place></item></desc>"
                    "</settings></window>"));
  auto* s = dynamic_cast<Settings*>(f->search("s"));
  ASSERT_NE(s, nullptr);
  NodeImage* page = s->tree->getroot()->child(0)->child(0);
  s->tree->nodeclick(page);
  EXPECT_EQ(s->page, nullptr);
  EXPECT_EQ(static_cast<SettingsNode*>(page->getsource())->page, nullptr);
}

}  // namespace
