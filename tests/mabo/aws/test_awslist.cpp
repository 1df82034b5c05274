// List controls on the headless back end: the loader, the user's choice and
// multiple selection, the selection saved as index or value and loaded back,
// entries from the data node, and a list model mirrored.
#include <gtest/gtest.h>

#include "stdsupport.h"

using namespace aws;
using namespace stdtest;
using formtest::Recorder;
using formtest::xml;
using mabo::string;
using mabo::XMLNode;

namespace {

struct ListTest : FormFixture {};

}  // namespace

TEST_F(ListTest, LoaderTranslatesItemsAndSetsTheModes) {
  Language lang("save=ulozit\n");
  load("<window>"
       "<listbox name='lb' items='$save;two;three' cur='1' multiselect='1' saveas='index' load.items='@it'"
       " onchange='picked()'/>"
       "<combo name='pl' items='a;b'/>"
       "</window>");
  ListBox* lb = find<ListBox>(*form, "lb");
  EXPECT_EQ(lb->getitems(), "ulozit\ntwo\nthree");
  EXPECT_EQ(lb->getcur(), 1);
  EXPECT_TRUE(lb->getmultiselect());
  EXPECT_EQ(lb->saveas, "index");
  EXPECT_EQ(lb->loaditems, "@it");
  EXPECT_EQ(lb->onchangehandler.text, "picked()");
  PackedList* pl = find<PackedList>(*form, "pl");
  EXPECT_STREQ(awh::kindname(peerof(pl)->kind), "PackedList");
  EXPECT_EQ(pl->getcur(), -1);
  // "multiselect" missing: switched off, also when it was on.
  lb->loadprops(xml("<listbox items='x'/>"), form);
  EXPECT_FALSE(lb->getmultiselect());
}

TEST_F(ListTest, SelectionDrivenBothWays) {
  Window* w = load("<window>"
                   "<listbox name='byindex' items='a;b;c' saveas='index' root='@i' onchange='one()'/>"
                   "<listbox name='many' items='a;b;c;d' multiselect='1' onchange='many()'/>"
                   "<packedlist name='byvalue' items='red;green;blue' saveas='value' root='colour/@' onchange='v()'/>"
                   "</window>");
  ListBox* byindex = find<ListBox>(*form, "byindex");
  ListBox* many = find<ListBox>(*form, "many");
  PackedList* byvalue = find<PackedList>(*form, "byvalue");

  // Data to controls.
  w->loaddata(xml("<data i='2'><colour>green</colour></data>"));
  EXPECT_EQ(byindex->getcur(), 2);
  EXPECT_EQ(byindex->getselected(), "2;");
  EXPECT_EQ(byvalue->getcur(), 1);

  // The user chooses; each choice fires "onchange".
  Recorder rec;
  form->addeventhandler(&rec);
  awh::postchoose(sys, byindex, 0);
  awh::postselect(sys, many, "1;3;");
  awh::postchoose(sys, byvalue, 2);
  sys.processmessages();
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"onchange:one()", "onchange:many()", "onchange:v()"}));
  EXPECT_EQ(many->getselected(), "1;3;");

  // Controls to data.
  XMLNode out = xml("<data/>");
  w->savedata(out);
  EXPECT_EQ(written(out), "<data i=\"0\">\n<colour>\nblue\n</colour>\n</data>\n");
}

TEST_F(ListTest, StoredValuesThatMatchNothing) {
  Window* w = load("<window>"
                   "<listbox name='v' items='a;b' saveas='value' root='@v' cur='1'/>"
                   "<listbox name='i' items='a;b' saveas='index' root='@i' cur='1'/>"
                   "<listbox name='other' items='a;b' saveas='text' root='@o' cur='1'/>"
                   "<listbox name='noroot' items='a;b' saveas='index' load.items='@items' cur='1'/>"
                   "</window>");
  w->loaddata(xml("<data v='c' i='x' o='0' items='p;q'/>"));
  // A value that is no entry makes nothing current; an index that is no
  // number selects the first entry; other "saveas" texts do nothing.
  EXPECT_EQ(find<ListBox>(*form, "v")->getcur(), -1);
  EXPECT_EQ(find<ListBox>(*form, "i")->getcur(), 0);
  EXPECT_EQ(find<ListBox>(*form, "other")->getcur(), 1);
  // Without a root nothing loads, not even the entries.
  EXPECT_EQ(find<ListBox>(*form, "noroot")->getitems(), "a\nb");
  EXPECT_EQ(find<ListBox>(*form, "noroot")->getcur(), 1);

  XMLNode out = xml("<data/>");
  w->savedata(out);
  // Nothing current saves the empty text.
  EXPECT_EQ(written(out), "<data v=\"\" i=\"0\"/>\n");
}

TEST_F(ListTest, EntriesFromTheDataNodeAreShownAsStored) {
  Language lang("save=ulozit\n");
  Window* w = load("<window><place root='inner'>"
                   "<listbox name='lb' root='@pick' load.items='choices/@' saveas='value'/>"
                   "</place></window>");
  // The entries' path is taken from the data node the list gets.
  w->loaddata(xml("<data><inner pick='$save'><choices>$save\nother</choices></inner></data>"));
  ListBox* lb = find<ListBox>(*form, "lb");
  EXPECT_EQ(lb->getitems(), "$save\nother");
  EXPECT_EQ(lb->getcur(), 0);
  // A missing path keeps the entries.
  w->loaddata(xml("<data><inner pick='other'/></data>"));
  EXPECT_EQ(lb->getitems(), "$save\nother");
  EXPECT_EQ(lb->getcur(), 1);
}

namespace {

struct Entries : ListModel {
  int getcount() override { return int(items.size()); }
  string gettext(int i) override { return string(items[size_t(i)].c_str()); }
  int getcur() override { return cur; }
  void setcur(int i) override { cur = i; }
  void changed() {
    for (AbstractImplementation* v : views) v->update();
  }
  void curchanged() {
    for (AbstractImplementation* v : views) static_cast<ListImplementation*>(v)->updatecur();
  }
  std::vector<std::string> items;
  int cur = -1;
};

}  // namespace

TEST_F(ListTest, AListModelIsMirrored) {
  load("<window><listbox name='lb' items='x;y' onchange='picked()'/></window>");
  ListBox* lb = find<ListBox>(*form, "lb");
  Recorder rec;
  form->addeventhandler(&rec);
  {
    Entries model;
    model.items = {"one", "two", "three"};
    model.cur = 2;
    lb->setmodel(&model);
    EXPECT_EQ(lb->getitems(), "one\ntwo\nthree");
    EXPECT_EQ(lb->getcur(), 2);

    model.items = {"only"};
    model.cur = 0;
    model.changed();
    EXPECT_EQ(lb->getitems(), "only");
    EXPECT_EQ(lb->getcur(), 0);
    model.cur = -1;
    model.curchanged();
    EXPECT_EQ(lb->getcur(), -1);

    // The user's choice goes to the model, then "onchange" fires.
    awh::postchoose(sys, lb, 0);
    sys.processmessages();
    EXPECT_EQ(model.cur, 0);
    EXPECT_EQ(rec.take(), (std::vector<std::string>{"onchange:picked()"}));
  }
  // The model went: the list is emptied; without a model a choice still fires.
  EXPECT_EQ(lb->getmodel(), nullptr);
  EXPECT_EQ(lb->getitems(), "");
  lb->setitems("a");
  awh::postchoose(sys, lb, 0);
  sys.processmessages();
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"onchange:picked()"}));
  lb->update();
  EXPECT_EQ(lb->getitems(), "");

  // A model that is no list model gives the list no entries.
  struct Other : AbstractModel {
  } other;
  lb->setitems("a");
  lb->setmodel(&other);
  EXPECT_EQ(lb->getitems(), "");
  awh::postchoose(sys, lb, 0);
  sys.processmessages();
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"onchange:picked()"}));
  lb->setmodel(nullptr);

  // A list deleted while bound leaves its model.
  Entries model;
  lb->setmodel(&model);
  delete lb;
  EXPECT_EQ(model.views.count(), 0);
}
