// The tree view on the headless back end over a three-level source whose
// texts and counts the tests change: drawing against the canvas log, cached
// and inner sizes, clicks, keys, index paths, updates, "onnodeclick", and
// the images never outliving their nodes or the tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creatorsupport.h"
#include "mabo/aws/awsform.h"
#include "mabo/aws/awstree.h"
#include "mabo/aws/headless/hgraphics.h"
#include "mabo/aws/headless/hsystem.h"
#include "mabo/aws/headless/huser.h"
#include "mabo/com/xerror.h"
#include "stdsupport.h"

using namespace aws;
using formtest::Recorder;

namespace {

// One node of the test hierarchy, holding a reference on each child; a null
// child is an empty node reference. live counts the nodes not yet freed.
struct Src final : TreeSource {
  // Each child gets one reference from its parent through add, so a node built inside another's
  // list starts with a count of 1, while the outermost node starts at 0 and must be given a
  // reference by whoever keeps it.
  explicit Src(const char* t, std::initializer_list<Src*> children = {}) : text(t) {
    ++live;
    for (Src* c : children) add(c);
  }
  // Releasing each non-null child frees every child whose last reference was its parent's, so
  // deleting the root frees the whole subtree in a cascade; live drops once per node, and the
  // fixture expects it back at 0.
  ~Src() {
    for (Src* c : kids)
      if (c) c->release();
    --live;
  }
  // A null child is stored as it is, so getcount counts it and getnodeat hands it out as an empty
  // reference.
  Src* add(Src* c) {
    if (c) c->addref();
    kids.push_back(c);
    return c;
  }
  // asked counts every call, so a test can prove that a paint asked the source nothing; the text
  // "broken" makes this throw instead of answering.
  mabo::string gettext() override {
    ++asked;
    if (text == "broken") throw mabo::MError("source broken");
    return text.c_str();
  }
  int getcount() override { return static_cast<int>(kids.size()); }
  // kids.at throws std::out_of_range on an index outside the list.
  mabo::RefBase<TreeSource> getnodeat(int i) override { return kids.at(i); }
  void addref() override { ++refs; }
  // Only a release that brings the count to exactly 0 deletes the node, so a node never given a
  // reference is never freed here.
  void release() override {
    if (--refs == 0) delete this;
  }

  std::string text;
  std::vector<Src*> kids;
  int refs = 0;
  // Both counters are shared by every Src in every test; live must be 0 after each fixture tears
  // down, while asked only grows and is compared as a difference.
  static int live;
  static int asked;
};
int Src::live = 0;
int Src::asked = 0;

// root
//   alpha: a0, a1, a2
//   b: b0
//   c
Src* hierarchy() {
  // The returned root has no reference of its own, so each caller calls addref on it or hands it
  // to a tree that takes one.
  return new Src("root", {new Src("alpha", {new Src("a0"), new Src("a1"), new Src("a2")}),
                          new Src("b", {new Src("b0")}), new Src("c")});
}

// The nodes of every "onnodeclick" of one tree, by their texts.
struct Clicks : EventHandler {
  // Events from other components or with other names are ignored; a node without a source is
  // recorded as "(none)", and then runs after the record so a handler can act from inside the
  // click.
  void namedevent(BaseEvent* e) override {
    if (!e->isfrom(source, "onnodeclick")) return;
    TreeNode* node = static_cast<NodeClickEvent*>(e)->node;
    texts.push_back(node->getsource() ? node->getsource()->gettext().cstr() : "(none)");
    if (then) then();
  }
  // Returns the recorded texts and leaves the list empty for the next case.
  std::vector<std::string> take() { return std::exchange(texts, {}); }
  Component* source = nullptr;
  std::vector<std::string> texts;
  std::function<void()> then;
};

// Members are built in declaration order, so the tree exists before its source; clicks outlives
// the tree because the destructor deletes the tree in its body.
struct TreeTest : ::testing::Test {
  stdtest::StdSystem sys;
  Tree* tree = new Tree(&sys, &sys);
  Src* src = hierarchy();
  awh::HCanvas device{200, 100};
  Clicks clicks;

  TreeTest() {
    // At 40 pixels high, the tree shows fewer than three 15-pixel rows, and the key cases rely on
    // this page size.
    tree->setbounds(0, 0, 200, 40);
    // The fixture keeps its own reference, so the tree releasing src never frees it before the
    // destructor's final release.
    src->addref();
    tree->setsource(src);
    clicks.source = tree;
    tree->addeventhandler(&clicks);
  }
  ~TreeTest() override {
    // The tree is deleted before the fixture's reference is released, so all of its node
    // references are gone before live is checked.
    delete tree;
    src->release();
    EXPECT_EQ(Src::live, 0);
  }
  // Walks through child(i) from the root without any bounds check, so the images along the path
  // must already be loaded.
  NodeImage* at(std::initializer_list<int> steps) {
    NodeImage* n = tree->getroot();
    for (int i : steps) n = n->child(i);
    return n;
  }
  void expand(const std::vector<TreePath>& paths) {
    // Each path is looked up with loading on, and then the node found is itself expanded;
    // {path({}), path({0})} opens the root and then alpha.
    for (const TreePath& p : paths) tree->indextonode(p, true)->expand();
  }
  // The log is cleared first, so the returned text holds only this paint; the default clip covers
  // the whole 200 by 100 device, not just the 40-high bounds.
  std::string paint(const Rect& clip = Rect(0, 0, 200, 100)) {
    device.clearlog();
    awh::paintnow(tree, device, clip);
    return device.logtext().cstr();
  }
  // Dereferences both the active node and its source, so it is used only when the active node has
  // a source.
  std::string activetext() { return tree->getactive()->getsource()->gettext().cstr(); }
  void key(const char* text) {
    // Keys, characters and clicks are posted and then processed, so the tree gets them through the
    // message loop as user input.
    sys.postkey(tree, EV_KEYDOWN, awsKey::parse(text));
    sys.processmessages();
  }
  void typed(char ch) {
    sys.postchar(tree, ch);
    sys.processmessages();
  }
  void mouse(int x, int y, MouseButton button) {
    sys.postmouse(tree, EV_MOUSEDOWN, x, y, button);
    sys.processmessages();
  }
};

// An empty path addresses the root; each step indexes a child of the node before it.
TreePath path(std::initializer_list<int> steps) {
  TreePath p;
  for (int i : steps) p.add(i);
  return p;
}

// The copy into a vector lets gtest print and compare the steps.
std::vector<int> ints(const TreePath& p) { return std::vector<int>(p.begin(), p.end()); }

std::string lines(std::initializer_list<const char*> ls) {
  std::string out;
  for (const char* l : ls) out += std::string(l) + "\n";
  return out;
}

// The grey background over the clip grown by 1, then black drawing.
std::string background(const char* rect) { return lines({"fg 1fffffff", "bg 00c0c0c0", rect, "fg 00000000"}); }
// This colour pair opens the active node's highlight, which comes just before the rectangle behind
// its text.
const std::string HIGHLIGHT = lines({"fg 1fffffff", "bg 00ffff00"});

TEST_F(TreeTest, PaintsBoxesLinesAndTheHighlightInsideTheClip) {
  struct Case {
    const char* name;
    std::vector<TreePath> open;
    TreePath active;
    Rect clip;
    std::string log;
  };
  // Rows are 15 high and each level is indented by 15. The root's text 'root' is 32 wide from x
  // 15, so its highlight is 15,0,47,15. With the root open and alpha closed, c's row is at 45,
  // after root, alpha and b.
  const Case cases[] = {
      {"a collapsed root shows a plus",
       {},
       {},
       Rect(0, 0, 200, 100),
       background("rect -1,-1,200,100") + HIGHLIGHT +
           lines({"rect 15,0,47,15", "fg 00000000", "text 15,0 'root'", "bg 1fffffff", "rect 0,2,10,12",
                  "line 0,7,10,7", "line 5,2,5,12"})},
      {"open nodes show a minus, leaves an empty box, children a connector and the trunk",
       {path({}), path({0})},
       {},
       Rect(0, 0, 200, 100),
       background("rect -1,-1,200,100") + HIGHLIGHT +
           lines({"rect 15,0,47,15", "fg 00000000", "text 15,0 'root'", "bg 1fffffff", "rect 0,2,10,12",
                  "line 0,7,10,7",
                  // alpha, open, with its three leaves
                  "text 30,15 'alpha'", "bg 1fffffff", "rect 15,17,25,27", "line 15,22,25,22",  //
                  "text 45,30 'a0'", "bg 1fffffff", "rect 30,32,40,42", "line 20,37,30,37",    //
                  "text 45,45 'a1'", "bg 1fffffff", "rect 30,47,40,57", "line 20,52,30,52",    //
                  "text 45,60 'a2'", "bg 1fffffff", "rect 30,62,40,72", "line 20,67,30,67",    //
                  "line 20,27,20,67", "line 5,22,15,22",
                  // b, collapsed with a child; c, a leaf; the root's trunk
                  "text 30,75 'b'", "bg 1fffffff", "rect 15,77,25,87", "line 15,82,25,82", "line 20,77,20,87",
                  "line 5,82,15,82", "text 30,90 'c'", "bg 1fffffff", "rect 15,92,25,102", "line 5,97,15,97",
                  "line 5,12,5,97"})},
      {"a subtree wholly outside the clip is skipped, its connector drawn",
       {path({}), path({0})},
       {},
       Rect(0, 80, 200, 20),
       background("rect -1,79,200,100") + HIGHLIGHT +
           lines({"rect 15,0,47,15", "fg 00000000", "text 15,0 'root'", "bg 1fffffff", "rect 0,2,10,12",
                  "line 0,7,10,7", "line 5,22,15,22", "text 30,75 'b'", "bg 1fffffff", "rect 15,77,25,87",
                  "line 15,82,25,82", "line 20,77,20,87", "line 5,82,15,82", "text 30,90 'c'", "bg 1fffffff",
                  "rect 15,92,25,102", "line 5,97,15,97", "line 5,12,5,97"})},
      {"only the active leaf's row in the clip",
       {},
       path({2}),
       Rect(0, 45, 200, 15),
       background("rect -1,44,200,60") +
           lines({"text 15,0 'root'", "bg 1fffffff", "rect 0,2,10,12", "line 0,7,10,7", "line 5,22,15,22",
                  "line 5,37,15,37"}) +
           HIGHLIGHT +
           lines({"rect 30,45,38,60", "fg 00000000", "text 30,45 'c'", "bg 1fffffff", "rect 15,47,25,57",
                  "line 5,52,15,52", "line 5,12,5,52"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Setting the same source again rebuilds the images, so no expansion is carried over from one
    // case to the next.
    tree->setsource(src);
    expand(c.open);
    // An active path also opens its ancestors: the last case opens no paths, yet the root is drawn
    // with a minus and with its children's connectors.
    tree->setactive(c.active);
    EXPECT_EQ(paint(c.clip), c.log);
  }
  // Positions are stored by the paint, and not for a skipped subtree.
  EXPECT_EQ(at({2})->gety(), 45);
  EXPECT_EQ(at({2})->getx(), 15);
}

TEST_F(TreeTest, SizesAndTheInnerSizeFollowExpandAndCollapse) {
  // The text becomes 13 characters, or 104 pixels, which makes a1 the widest node once alpha is
  // open.
  src->kids[0]->kids[1]->text = "a1 is longest";
  NodeImage* root = tree->getroot();
  paint();
  EXPECT_EQ(root->cachedheight(), 15);
  // The 4 characters of 'root' are 32 pixels, plus the 15 before the text gives 47; the inner size
  // adds another 15 to this, giving 62.
  EXPECT_EQ(root->cachedwidth(), 4 * 8 + 15);
  EXPECT_EQ(tree->getinsize(), Size(47 + 15, 15));
  EXPECT_FALSE(tree->dirty);

  root->expand();
  // Expanding marks the tree dirty and zeroes the cached sizes until the next paint measures them
  // again.
  EXPECT_TRUE(tree->dirty);
  EXPECT_EQ(root->cachedheight(), 0);
  paint();
  // The widest child is alpha: 5 characters and its indent.
  EXPECT_EQ(tree->getinsize(), Size(40 + 15 + 15 + 15, 4 * 15));
  NodeImage* alpha = at({0});
  alpha->expand();
  EXPECT_EQ(root->cachedwidth(), 0);
  paint();
  EXPECT_EQ(alpha->cachedheight(), 4 * 15);
  // Measured from alpha: a1's 104 pixels, plus one indent and one text offset of 15 each, gives
  // 134.
  EXPECT_EQ(alpha->cachedwidth(), 13 * 8 + 15 + 15);
  // The width is 104 plus four times 15; the height is 7 rows, for root, alpha, three leaves, b
  // and c.
  EXPECT_EQ(tree->getinsize(), Size(13 * 8 + 4 * 15, 7 * 15));

  // Expanding scrolls the node's place into view; collapsing does not.
  tree->setscrollpos(Point(0, 65));
  alpha->collapse();
  EXPECT_EQ(tree->getscrollpos(), Point(0, 65));
  alpha->expand();
  // Alpha's row is at 15, so expanding moves the scroll position from 65 up to it.
  EXPECT_EQ(tree->getscrollpos(), Point(0, 15));
  alpha->collapse();
  root->collapse();
  paint();
  EXPECT_EQ(tree->getinsize(), Size(47 + 15, 15));

  // Either again changes nothing, so nothing waits for the next paint.
  root->collapse();
  alpha->collapse();
  EXPECT_FALSE(tree->dirty);
  root->expand();
  paint();
  root->expand();
  EXPECT_FALSE(tree->dirty);
}

TEST_F(TreeTest, ClicksSelectAndToggle) {
  // Rows: root 0, alpha 15 (collapsed), b 30, c 45; alpha's box at x 15..24.
  struct Case {
    const char* name;
    int x, y;
    MouseButton button;
    const char* active;
    std::vector<std::string> events;
    bool alphacollapsed, rootcollapsed;
  };
  const Case cases[] = {
      {"on alpha's text", 60, 20, MB_LEFT, "alpha", {"alpha"}, true, false},
      {"right of alpha's text", 190, 20, MB_LEFT, "alpha", {"alpha"}, true, false},
      {"in alpha's box", 18, 20, MB_LEFT, "alpha", {"alpha"}, false, false},
      {"in alpha's box, right button", 18, 20, MB_RIGHT, "alpha", {"alpha"}, true, false},
      {"on alpha's row, middle button", 60, 20, MB_MIDDLE, "root", {}, true, false},
      {"left of alpha's row", 10, 20, MB_LEFT, "root", {}, true, false},
      {"below the last node", 20, 70, MB_LEFT, "root", {}, true, false},
      {"in the root's box", 3, 5, MB_LEFT, "root", {"root"}, true, true},
      {"beside the root's box, below it", 3, 13, MB_LEFT, "root", {"root"}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tree->setsource(src);
    tree->getroot()->expand();
    paint();
    sys.focus = nullptr;
    mouse(c.x, c.y, c.button);
    EXPECT_EQ(activetext(), c.active);
    EXPECT_EQ(clicks.take(), c.events);
    EXPECT_EQ(at({0})->iscollapsed(), c.alphacollapsed);
    EXPECT_EQ(tree->getroot()->iscollapsed(), c.rootcollapsed);
    EXPECT_EQ(sys.focus, stdtest::peerof(tree));
  }
}

TEST_F(TreeTest, KeysWalkTheVisibleOrder) {
  // Rows: root 0, alpha 15, a0 30, a1 45, a2 60, b 75, c 90; the tree is 40
  // high, so a page reaches the last node less than 40 away. Each key starts
  // with rows 50 to 89 in view.
  struct Case {
    TreePath start;
    const char* key;
    const char* active;
    std::vector<std::string> events;
    int scrolly;
  };
  // Up at the root and Down at c stay put but fire the event again. Scrolling brings the whole row
  // into view: c's bottom is 105, so the scroll becomes 105 - 40 = 65.
  const Case cases[] = {
      {path({}), "Up", "root", {"root"}, 0},
      {path({2}), "Down", "c", {"c"}, 90 + 15 - 40},
      {path({0, 1}), "Up", "a0", {"a0"}, 30},
      {path({0, 2}), "Down", "b", {"b"}, 75 + 15 - 40},
      {path({0, 0}), "Up", "alpha", {"alpha"}, 15},
      {path({}), "PgDn", "a0", {"a0"}, 30},
      {path({2}), "PgUp", "a2", {"a2"}, 50},
      {path({0, 2}), "PgDn", "c", {"c"}, 90 + 15 - 40},
      {path({0}), "PgUp", "root", {"root"}, 0},
      {path({0}), "Shift+Down", "alpha", {}, 50},
      {path({0}), "Ctrl+Up", "alpha", {}, 50},
      {path({0}), "Shift+PgDn", "alpha", {}, 50},
      {path({0}), "Right", "alpha", {}, 50},
  };
  expand({path({}), path({0})});
  paint();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    tree->setactive(c.start);
    clicks.take();
    tree->setscrollpos(Point(0, 50));
    key(c.key);
    EXPECT_EQ(activetext(), c.active);
    EXPECT_EQ(clicks.take(), c.events);
    EXPECT_EQ(tree->getscrollpos().y, c.scrolly);
  }
}

TEST_F(TreeTest, PlusAndMinusOpenAndCloseTheActiveNode) {
  struct Case {
    bool collapsed;
    char ch;
    bool after;
    bool changed;
  };
  // Each case holds the starting state, the character typed, whether alpha is collapsed
  // afterwards, and whether the tree became dirty; '*' is ignored.
  const Case cases[] = {{true, '+', false, true},
                        {false, '+', false, false},
                        {false, '-', true, true},
                        {true, '-', true, false},
                        {true, '*', true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.ch) + (c.collapsed ? " collapsed" : " expanded"));
    tree->setsource(src);
    tree->setactive(path({0}));
    if (!c.collapsed) at({0})->expand();
    // The paint clears dirty, so dirty afterwards shows only what the typed character changed.
    paint();
    typed(c.ch);
    EXPECT_EQ(at({0})->iscollapsed(), c.after);
    EXPECT_EQ(tree->dirty, c.changed);
  }
}

TEST_F(TreeTest, PathsAddressNodes) {
  TreePath got;
  // A new tree's active node is the root, whose path is empty.
  EXPECT_TRUE(tree->getactivepath(got));
  EXPECT_TRUE(got.isempty());

  // Setting the active path opens its ancestors but not the node itself; it fires no onnodeclick
  // and does not scroll.
  tree->setactive(path({0, 2}));
  EXPECT_EQ(activetext(), "a2");
  EXPECT_FALSE(tree->getroot()->iscollapsed());
  EXPECT_FALSE(at({0})->iscollapsed());
  EXPECT_TRUE(at({0, 2})->iscollapsed());
  // Every ancestor was refreshed: the collapsed b has its images too.
  EXPECT_EQ(at({1})->childcount(), 1);
  EXPECT_EQ(clicks.take(), std::vector<std::string>{});
  EXPECT_EQ(tree->getscrollpos(), Point(0, 0));
  // getactivepath appends its steps after what the path already holds, here after 7.
  got.add(7);  // appended to what the list holds
  EXPECT_TRUE(tree->getactivepath(got));
  EXPECT_EQ(ints(got), (std::vector<int>{7, 0, 2}));

  EXPECT_THROW(tree->setactive(path({0, 3})), mabo::XIndexError);
  EXPECT_THROW(tree->setactive(path({-1})), mabo::XIndexError);
  // A failed lookup leaves the earlier active node in place.
  EXPECT_EQ(activetext(), "a2");
  // Without expanding, only the ancestors are loaded.
  EXPECT_EQ(tree->indextonode(path({1, 0}), false), at({1, 0}));
  EXPECT_TRUE(at({1})->iscollapsed());

  tree->setactive(path({}));
  EXPECT_EQ(tree->getactive(), tree->getroot());
  got.clear();
  EXPECT_TRUE(tree->getactivepath(got));
  EXPECT_TRUE(got.isempty());
}

TEST(TreeWithoutSource, PaintsItsBackgroundAndIgnoresInput) {
  // Without a source, there is no root, no active node and no path.
  stdtest::StdSystem sys;
  auto* tree = new Tree(&sys, &sys);
  tree->setbounds(0, 0, 100, 50);
  Clicks clicks;
  clicks.source = tree;
  tree->addeventhandler(&clicks);
  awh::HCanvas device(100, 50);
  awh::paintnow(tree, device);
  // Only the background is drawn, and the mouse, key and character below fire no event.
  EXPECT_EQ(std::string(device.logtext().cstr()), background("rect -1,-1,100,50"));
  sys.postmouse(tree, EV_MOUSEDOWN, 3, 5);
  sys.postkey(tree, EV_KEYDOWN, awsKey::parse("Down"));
  sys.postchar(tree, '+');
  sys.processmessages();
  EXPECT_EQ(clicks.texts, std::vector<std::string>{});
  int repaints = stdtest::peerof(tree)->repaints;
  // An update still asks the peer for one repaint.
  tree->update();
  EXPECT_EQ(stdtest::peerof(tree)->repaints, repaints + 1);
  TreePath p;
  EXPECT_FALSE(tree->getactivepath(p));
  EXPECT_EQ(tree->indextonode(path({0}), true), nullptr);
  tree->setactive(path({}));
  EXPECT_EQ(tree->getactive(), nullptr);
  // The tree is deleted before clicks, which it still calls, goes out of scope.
  delete tree;
}

TEST_F(TreeTest, UpdateLoadsChangedCountsButKeepsTheInnerSize) {
  expand({path({})});
  paint();
  Size inner = tree->getinsize();
  // The new children go to the open root, to the collapsed b and to the collapsed leaf a0, to show
  // that an update reloads at every depth.
  src->add(new Src("d"));
  src->kids[1]->add(new Src("b1"));
  src->kids[0]->kids[0]->add(new Src("a00"));
  tree->update();
  ASSERT_EQ(tree->getroot()->childcount(), 4);
  EXPECT_EQ(at({3})->getsource()->gettext(), "d");
  EXPECT_TRUE(at({3})->iscollapsed());
  // Collapsed nodes are reloaded too, down the whole hierarchy.
  EXPECT_EQ(at({1})->childcount(), 2);
  EXPECT_EQ(at({0, 0})->childcount(), 1);
  // An update is not a change that waits for the next paint.
  EXPECT_FALSE(tree->dirty);
  std::string log = paint();
  // d is the fifth row under the open root, so it is at 60, one level in at x 30.
  EXPECT_NE(log.find("text 30,60 'd'"), std::string::npos);
  EXPECT_EQ(tree->getroot()->cachedheight(), 5 * 15);
  // The inner size keeps its old value even though the root grew to 5 rows.
  EXPECT_EQ(tree->getinsize(), inner);
  // The next expand computes it again.
  at({3})->expand();
  paint();
  // Only the expand recomputes it: d has no children, so the height stays 5 rows of 15.
  EXPECT_EQ(tree->getinsize().h, 5 * 15);
}

TEST(TreeEvents, OnnodeclickReachesTheFormsHandler) {
  creatortest::StdCreatorSystem sys;
  Form form(&sys, &sys);
  // The onnodeclick attribute is loaded as the handler text; the Recorder on the form sees every
  // event of the form's components.
  form.loadwindow(formtest::xml("<window><tree name='t' w='100' h='60' onnodeclick='picked()'/></window>"));
  auto* tree = dynamic_cast<Tree*>(form.search("t"));
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->onnodeclick.text, "picked()");
  Src* src = hierarchy();
  src->addref();
  tree->setsource(src);
  Recorder rec;
  form.addeventhandler(&rec);
  tree->getroot()->expand();
  awh::HCanvas device(100, 60);
  awh::paintnow(tree, device);
  // With the root open, row 30 to 45 is b, so y 35 selects b, and the Up key then moves to alpha,
  // firing a second onnodeclick.
  sys.postmouse(tree, EV_MOUSEDOWN, 40, 35);
  sys.postkey(tree, EV_KEYDOWN, awsKey::parse("Up"));
  sys.processmessages();
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"onpaint:", "onmousedown:", "onnodeclick:picked()", "onkeydown:",
                                                  "onnodeclick:picked()"}));
  EXPECT_EQ(tree->getactive()->getsource()->gettext(), "alpha");
  // The source is detached before the last reference is released, so every Src is freed by the
  // time live is checked.
  tree->setsource(nullptr);
  src->release();
  EXPECT_EQ(Src::live, 0);
}

// ---- mended faults ---------------------------------------------------------------

TEST_F(TreeTest, AReloadNeverLeavesADeletedImageActive) {
  // a1 is active under alpha; adding a3 and updating reloads alpha's children, and the active node
  // moves to alpha itself.
  tree->setactive(path({0, 1}));
  src->kids[0]->add(new Src("a3"));
  tree->update();
  EXPECT_EQ(tree->getactive(), at({0}));
  TreePath p;
  EXPECT_TRUE(tree->getactivepath(p));
  EXPECT_EQ(ints(p), std::vector<int>{0});
  // A reload above the active node, by a changed count met while sizing.
  tree->setactive(path({0, 3}));
  // The root's count changes from 3 to 4, and the paint meets this while sizing, reloads the root
  // and makes it the active node.
  src->add(new Src("d"));
  paint();
  EXPECT_EQ(tree->getactive(), tree->getroot());
  key("Down");
  // From the root, Down reaches alpha, the root's first child.
  EXPECT_EQ(activetext(), "alpha");
}

TEST_F(TreeTest, UnpaintedNodesStartAtTheOrigin) {
  tree->setactive(path({2}));
  // Positions are stored only by paint, so they stay at 0 until one happens.
  EXPECT_EQ(at({2})->getx(), 0);
  EXPECT_EQ(at({2})->gety(), 0);
  EXPECT_EQ(at({1})->rowrect(), Rect(0, 0, 0, 15));
  // With every stored row at 0, PgUp reaches the root and the scroll stays at 0.
  key("PgUp");
  EXPECT_EQ(activetext(), "root");
  EXPECT_EQ(tree->getscrollpos(), Point(0, 0));
}

TEST_F(TreeTest, AnEmptyNodeReferenceIsAnEmptyLeaf) {
  // A null child of c becomes a node image without a source and without children.
  src->kids[2]->add(nullptr);
  expand({path({}), path({2})});
  tree->update();
  NodeImage* empty = at({2, 0});
  EXPECT_EQ(empty->getsource(), nullptr);
  EXPECT_EQ(empty->childcount(), 0);
  // The rows are root 0, alpha 15, b 30, c 45, and the empty node at 60, so this clip holds only
  // the empty node's row, drawn with the empty text.
  std::string log = paint(Rect(0, 60, 200, 15));
  EXPECT_EQ(log, background("rect -1,59,200,75") + HIGHLIGHT +
                     lines({"rect 15,0,47,15", "fg 00000000", "text 15,0 'root'", "bg 1fffffff", "rect 0,2,10,12", "line 0,7,10,7", "line 5,22,15,22",
                            "line 5,37,15,37", "text 30,45 'c'", "bg 1fffffff", "rect 15,47,25,57",
                            "line 15,52,25,52", "text 45,60 ''", "bg 1fffffff", "rect 30,62,40,72",
                            "line 20,67,30,67", "line 20,57,20,67", "line 5,52,15,52", "line 5,12,5,52"}));
  tree->setactive(path({2}));
  key("Down");
  // Moving onto the empty node fires the event with no source, and the handler records "(none)".
  EXPECT_EQ(clicks.take(), std::vector<std::string>{"(none)"});
  EXPECT_EQ(tree->getactive(), empty);
}

TEST_F(TreeTest, ANodeOfAnotherTreeHasNoPath) {
  stdtest::StdSystem other;
  // The second tree is on its own system; refresh loads each root's children.
  auto* second = new Tree(&other, &other);
  second->setsource(src);
  second->getroot()->refresh();
  tree->getroot()->refresh();
  TreePath p;
  p.add(4);
  EXPECT_FALSE(tree->nodetoindex(second->getroot()->child(1), p));
  // A node from another tree, or null, gives false and leaves the path's 4 as it was.
  EXPECT_FALSE(tree->nodetoindex(nullptr, p));
  EXPECT_EQ(ints(p), std::vector<int>{4});
  EXPECT_TRUE(tree->nodetoindex(at({1, 0}), p));
  // A match appends its steps after what the path holds.
  EXPECT_EQ(ints(p), (std::vector<int>{4, 1, 0}));
  // Deleting the second tree gives back its references before the fixture checks live.
  delete second;
}

TEST_F(TreeTest, TheAncestorsOfAReloadedNodeAreSizedAgain) {
  expand({path({}), path({1})});
  paint();
  // Rows: root, alpha, b, b0, c at 60; b1 pushes c to 75, below the old
  // height of the root.
  src->kids[1]->add(new Src("b1"));
  tree->update();
  // The paint sizes the root again, so c is drawn at its new row.
  EXPECT_NE(paint(Rect(0, 75, 200, 15)).find("text 30,75 'c'"), std::string::npos);
  EXPECT_EQ(tree->getroot()->cachedheight(), 6 * 15);
}

TEST_F(TreeTest, AClickHandlerMayReplaceTheImages) {
  Src* other = hierarchy();
  other->addref();
  // The handler replaces the source while the click is still being handled.
  clicks.then = [&] { tree->setsource(other); };
  paint();
  mouse(3, 5, MB_LEFT);
  EXPECT_EQ(clicks.take(), std::vector<std::string>{"root"});
  EXPECT_EQ(tree->getroot()->getsource(), other);
  // The root belongs to the new images, collapsed; the click's toggle did not reach it.
  EXPECT_TRUE(tree->getroot()->iscollapsed());
  clicks.then = nullptr;
  // The old source is restored before other's last reference is released, which frees other.
  tree->setsource(src);
  other->release();
}

TEST_F(TreeTest, SettingTheShownSourceAgainKeepsIt) {
  // This hierarchy has no reference of its own; the tree's reference is its only one, so the node
  // is freed when the tree is deleted.
  Src* only = hierarchy();
  tree->setsource(only);
  EXPECT_EQ(only->refs, 1);
  // Setting the shown source again adds no second reference.
  tree->setsource(only);
  EXPECT_EQ(only->refs, 1);
  EXPECT_EQ(tree->getroot()->getsource()->gettext(), "root");
}

TEST_F(TreeTest, ImagesGiveBackTheirReferences) {
  expand({path({}), path({0})});
  // One reference is held by the fixture and one by the root's image; a1 likewise holds one from
  // alpha and one from its image.
  EXPECT_EQ(src->refs, 2);
  EXPECT_EQ(src->kids[0]->kids[1]->refs, 2);
  // Loading the children again leaves each child with one image reference.
  at({0})->loadchildren();
  EXPECT_EQ(src->kids[0]->kids[1]->refs, 2);
  // Detaching the source drops every image reference, leaving the root and active node null.
  tree->setsource(nullptr);
  EXPECT_EQ(src->refs, 1);
  EXPECT_EQ(src->kids[0]->refs, 1);
  EXPECT_EQ(tree->getroot(), nullptr);
  EXPECT_EQ(tree->getactive(), nullptr);
}

TEST_F(TreeTest, AFailingSourceIsReportedOnce) {
  mabotest::cleardiagnostics();
  // b is the root's second child, so opening the root makes the paint ask for its text.
  src->kids[1]->text = "broken";
  expand({path({})});
  // The failed paint draws only the background, writes the error once to the diagnostics and sets
  // paintfailed.
  EXPECT_EQ(paint(), background("rect -1,-1,200,100"));
  EXPECT_EQ(std::string(mabotest::diagnostics().cstr()), "source broken");
  EXPECT_TRUE(tree->paintfailed);
  // Later paints draw the background only and ask the source nothing.
  int asked = Src::asked;
  EXPECT_EQ(paint(), background("rect -1,-1,200,100"));
  EXPECT_EQ(Src::asked, asked);
  EXPECT_EQ(std::string(mabotest::diagnostics().cstr()), "source broken");
  // An update tries again.
  src->kids[1]->text = "b";
  // The update clears paintfailed, and the next paint asks again and draws b at row 30.
  tree->update();
  EXPECT_FALSE(tree->paintfailed);
  EXPECT_NE(paint().find("text 30,30 'b'"), std::string::npos);
}

TEST_F(TreeTest, FindNodeAnswersNullOutsideTheTree) {
  mabotest::cleardiagnostics();
  // findnode loads what it passes through but opens nothing.
  NodeImage* found = tree->findnode(path({0, 2}));
  EXPECT_EQ(found, at({0, 2}));
  EXPECT_TRUE(at({0})->iscollapsed()) << "nothing is opened";
  // Each path in this list gives null and writes no diagnostic: 3 and -1 are outside the root's
  // three children, a2 has no child 3, and the leaf c has no children at all.
  for (const TreePath& p : {path({3}), path({-1}), path({0, 3}), path({2, 0})}) EXPECT_EQ(tree->findnode(p), nullptr);
  EXPECT_EQ(std::string(mabotest::diagnostics().cstr()), "");
  tree->setsource(nullptr);
  // Without a source even the empty path, the root, gives null.
  EXPECT_EQ(tree->findnode(path({})), nullptr);
}

}  // namespace
