// Model-view binding: the order of the steps on both sides, removals,
// destroying a model under its views, and labels bound to a form's models.
#include <gtest/gtest.h>

#include "stdsupport.h"

using namespace aws;
using namespace stdtest;
using formtest::xml;
using mabo::string;

namespace {

std::vector<std::string>* journal = nullptr;
void note(const std::string& s) {
  if (journal) journal->push_back(s);
}

struct Model : LabelModel {
  ~Model() override { note("model gone"); }
  void attach() override { note("attach"); }
  void detach() override { note("detach"); }
  string gettext(const string& entry) override { return string(prefix.c_str()) + entry; }
  std::string prefix = "text of ";
};

struct View : AbstractImplementation {
  explicit View(const char* n) : name(n) {}
  void update() override { note(name + " update" + (getmodel() ? "" : " unbound")); }
  std::string name;
};

struct Binding : ::testing::Test {
  void SetUp() override { journal = &log; }
  void TearDown() override { journal = nullptr; }
  std::vector<std::string> take() { return std::exchange(log, {}); }
  std::vector<std::string> log;
};

std::vector<std::string> names(const AbstractModel& m) {
  std::vector<std::string> r;
  for (AbstractImplementation* v : m.views) r.push_back(static_cast<View*>(v)->name);
  return r;
}

}  // namespace

TEST_F(Binding, StepsOnBothSides) {
  Model m;
  View a("a");
  a.setmodel(nullptr);  // unbound to nothing: only the update
  EXPECT_EQ(take(), (std::vector<std::string>{"a update unbound"}));
  a.setmodel(&m);
  EXPECT_EQ(take(), (std::vector<std::string>{"attach", "a update"}));
  a.setmodel(&m);  // the same model again goes through every step
  EXPECT_EQ(take(), (std::vector<std::string>{"detach", "attach", "a update"}));
  EXPECT_EQ(names(m), (std::vector<std::string>{"a"}));
  a.setmodel(nullptr);
  EXPECT_EQ(take(), (std::vector<std::string>{"detach", "a update unbound"}));
  EXPECT_TRUE(m.views.count() == 0);
}

TEST_F(Binding, RemovalMovesTheLastViewIntoTheGap) {
  Model m;
  View a("a"), b("b"), c("c"), d("d");
  for (View* v : {&a, &b, &c, &d}) v->setmodel(&m);
  b.setmodel(nullptr);
  EXPECT_EQ(names(m), (std::vector<std::string>{"a", "d", "c"}));
  m.removeview(&b);  // absent: nothing
  EXPECT_EQ(names(m), (std::vector<std::string>{"a", "d", "c"}));
}

TEST_F(Binding, DestroyedModelLeavesItsViewsUnbound) {
  View a("a"), b("b");
  {
    Model m;
    a.setmodel(&m);
    b.setmodel(&m);
    take();
  }
  // No detach: each view is told once that it has no model any more.
  EXPECT_EQ(take(), (std::vector<std::string>{"model gone", "a update unbound", "b update unbound"}));
  EXPECT_EQ(a.getmodel(), nullptr);
  EXPECT_EQ(b.getmodel(), nullptr);
  // A destroyed view leaves its model.
  Model m;
  {
    View c("c");
    c.setmodel(&m);
  }
  EXPECT_EQ(m.views.count(), 0);
}

TEST(LabelModels, LabelsShowTheirFormsModels) {
  Language lang("hello=ahoj\n");
  StdSystem sys;
  Form* form = new Form(&sys, &sys);
  Model m;
  m.prefix = "$hello ";
  // Not a label model: a label bound to it has nothing to show.
  struct Other : AbstractModel {
  } other;
  form->addmodel("status", &m);
  form->addmodel("other", &other);
  form->loadwindow(xml("<window>"
                       "<label name='a' text='$hello' model='status'/>"
                       "<wraplabel name='w' text='start' model='status'/>"
                       "<label name='none' text='kept' model='nowhere'/>"
                       "<label name='odd' text='odd' model='other'/>"
                       "<label name='plain' text='plain' model=''/>"
                       "</window>"));
  Label* a = find<Label>(*form, "a");
  WrapLabel* w = find<WrapLabel>(*form, "w");
  // The model's text of the entry replaces "text", translated.
  EXPECT_EQ(a->getmodel(), &m);
  EXPECT_EQ(a->model, "status");
  EXPECT_EQ(a->gettext(), "ahoj status");
  EXPECT_EQ(w->gettext(), "ahoj status");
  EXPECT_EQ(find<Label>(*form, "none")->getmodel(), nullptr);
  EXPECT_EQ(find<Label>(*form, "none")->gettext(), "kept");
  EXPECT_EQ(find<Label>(*form, "odd")->getmodel(), &other);
  EXPECT_EQ(find<Label>(*form, "odd")->gettext(), "odd");
  EXPECT_EQ(find<Label>(*form, "plain")->model, "");

  // The model's data changed: it updates its views.
  m.prefix = "now ";
  for (AbstractImplementation* v : m.views) v->update();
  EXPECT_EQ(a->gettext(), "now status");
  EXPECT_EQ(w->gettext(), "now status");
  // Deleting a label takes it out of the model's views.
  delete a;
  EXPECT_EQ(m.views.count(), 1);
  // The form drops its records, not the models.
  delete form;
  EXPECT_EQ(m.views.count(), 0);
}
