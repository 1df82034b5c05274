// The tree's node images over a counting source: references taken and given
// back by loadchildren, setsource and the tree's destructor, and the
// "onnodeclick" record carrying the clicked image.
#include <gtest/gtest.h>

#include "mabo/aws/awstree.h"
#include "stdsupport.h"

using namespace aws;
using formtest::Recorder;

namespace {

// A node with n children, each a leaf; counts live references.
struct Counted : TreeSource {
  explicit Counted(int n, int* live) : live(live) {
    ++*live;
    for (int i = 0; i < n; ++i) kids.push_back(new Counted(0, live));
    for (Counted* k : kids) k->addref();
  }
  mabo::string gettext() override { return "node"; }
  int getcount() override { return static_cast<int>(kids.size()); }
  TreeSource* getnodeat(int i) override { return kids.at(i); }
  void addref() override { ++refs; }
  void release() override {
    if (--refs > 0) return;
    for (Counted* k : kids) k->release();
    --*live;
    delete this;
  }
  int refs = 0;
  int* live;
  std::vector<Counted*> kids;
};

struct Clicks : EventHandler {
  void namedevent(BaseEvent* e) override {
    if (e->isfrom(source, "onnodeclick")) clicked = static_cast<NodeClickEvent*>(e)->node;
  }
  Component* source = nullptr;
  NodeImage* clicked = nullptr;
};

TEST(TreeTest, ImagesHoldAndReleaseTheirNodes) {
  stdtest::StdSystem sys;
  int live = 0;
  auto* tree = new Tree(&sys, &sys);
  auto* root = new Counted(3, &live);
  tree->setsource(root);
  EXPECT_EQ(root->refs, 1);
  NodeImage* image = tree->getroot();
  EXPECT_EQ(tree->getactive(), image);
  EXPECT_TRUE(image->iscollapsed());
  image->expand();
  EXPECT_FALSE(image->iscollapsed());
  image->loadchildren();
  image->loadchildren();  // the old images give their references back
  ASSERT_EQ(image->childcount(), 3);
  EXPECT_EQ(root->kids[1]->refs, 2);
  EXPECT_EQ(image->child(1)->getparent(), image);

  Clicks clicks;
  clicks.source = tree;
  tree->addeventhandler(&clicks);
  tree->nodeclick(image->child(2));
  EXPECT_EQ(clicks.clicked, image->child(2));
  EXPECT_EQ(tree->getactive(), image->child(2));

  // Another source drops the old images; the tree's end drops the rest.
  auto* other = new Counted(0, &live);
  other->addref();
  tree->setsource(other);
  EXPECT_EQ(live, 1);
  delete tree;
  EXPECT_EQ(other->refs, 1);
  other->release();
  EXPECT_EQ(live, 0);
}

}  // namespace
