// The tree view: a scrolled painting area showing a hierarchy of nodes that
// a TreeSource supplies, one row per visible node, with a box to open or
// close a node, connecting lines, a highlighted active node and keyboard
// navigation. The tree keeps one NodeImage per node it has loaded; images
// are made lazily and cache their sizes and the position of their last
// paint. From outside, nodes are addressed by index paths: the positions
// among the parent's children from the root down; the empty path is the
// root.
#pragma once

#include "mabo/aws/awspaint.h"
#include "mabo/com/arrays.h"
#include "mabo/com/rcobject.h"

namespace aws {

// The data interface of one node: counted, so images and callers share it.
class TreeSource {
 public:
  virtual mabo::string gettext() = 0;
  virtual int getcount() = 0;
  // The child at index; XIndexError outside 0..count - 1. A source may
  // answer none, which the tree shows as an empty leaf.
  virtual mabo::RefBase<TreeSource> getnodeat(int index) = 0;
  virtual bool isequal(TreeSource* other) { return other == this; }
  virtual void addref() = 0;
  // The last release frees the node.
  virtual void release() = 0;

 protected:
  ~TreeSource() = default;
};

// What a receiver of "onnodeclick" gets: a displayed node, asked for the
// data node it shows.
class TreeNode {
 public:
  virtual TreeSource* getsource() = 0;

 protected:
  ~TreeNode() = default;
};

// An index path: positions among the children, from the root's child down.
typedef mabo::TCntVec<int> TreePath;

class Tree;

// The tree's picture of one node. Sizes are cached (0: not computed) and
// need the canvas for text widths; x and y are where the node was painted
// last, in the tree's inner coordinates, (0, 0) until its first paint.
class NodeImage : public TreeNode {
 public:
  // Takes a reference on source; a null source is an empty leaf.
  NodeImage(TreeSource* source, Tree* tree, NodeImage* parent);
  // Deletes the child images, then gives back the reference on the source.
  virtual ~NodeImage() = default;
  NodeImage(const NodeImage&) = delete;
  NodeImage& operator=(const NodeImage&) = delete;

  TreeSource* getsource() override { return source; }
  // One child image per child node of the source, replacing the old ones.
  // When the active node was among them or below them, this node becomes
  // the active one.
  void loadchildren();
  // Reloads the children of every node whose child count changed, collapsed
  // nodes included.
  void refresh();
  int getheight(const Canvas& canvas);
  int getwidth(const Canvas& canvas);
  // Both do nothing when the node is already in that state; expand scrolls
  // the node into view.
  void expand();
  void collapse();
  // Clears the cached sizes up to the root and repaints the tree, whose
  // inner size is recomputed at the next paint.
  void invalidate();
  // x and y relative to the node: a click on the row makes the node active
  // and raises "onnodeclick"; with mode 0 a click in the box also toggles
  // the node. True when a box was toggled.
  bool hittest(int x, int y, int mode);
  NodeImage* prevvisible();
  // The last visible node of the tree answers itself when descend is set,
  // else null.
  NodeImage* nextvisible(bool descend);
  NodeImage* lastvisible();
  // The node's row at its last painted position, of the cached width.
  Rect rowrect() const;
  // canvas has its origin at the node's top-left corner; x and y are that
  // corner in the tree's inner coordinates. False when a call into a source
  // changed the tree meanwhile: the paint stops there.
  bool paint(Canvas& canvas, int x, int y);
  void drawbox(Canvas& canvas);

  int childcount() const { return children.count(); }
  NodeImage* child(int i) const { return children[i]; }
  NodeImage* getparent() const { return parent; }
  bool iscollapsed() const { return collapsed; }
  int getx() const { return x; }
  int gety() const { return y; }
  // The cached sizes, 0 when not computed.
  int cachedheight() const { return height; }
  int cachedwidth() const { return width; }

 private:
  friend class Tree;
  // The source's answers, an empty leaf's without a source.
  mabo::string text();
  int count();
  bool isunder(const NodeImage* node) const;
  // What a click found: nothing, a row, or a box it toggled.
  enum Hit { MISSED, SELECTED, TOGGLED };
  Hit hit(int x, int y, int mode);
  // Position among the parent's children, -1 when not there.
  int position() const;

  int x = 0;
  int y = 0;
  int height = 0;
  int width = 0;
  bool collapsed = true;
  Tree* tree;
  NodeImage* parent;
  mabo::RefBase<TreeSource> source;
  mabo::IObjArray<NodeImage> children;
};

// "onnodeclick": the named record carries the clicked or newly active node.
struct NodeClickEvent : BaseEvent {
  TreeNode* node = nullptr;
};

class Tree : public ScrolledPainter {
 public:
  Tree(Component* owner, System* system);
  // Deletes the root image, so every reference on the source goes.
  ~Tree() override;

  // "onnodeclick".
  void loadprops(mabo::XMLNode element, Form* form) override;
  // A new root image for source (none clears the tree), made the active one;
  // the inner size is recomputed at the next paint.
  void setsource(TreeSource* source);
  // Reloads the images whose source's child count changed and repaints; the
  // inner size waits for the next expand, collapse or source change. Both
  // this and setsource forget a failed paint.
  void update();
  // The node at path becomes active, its ancestors loaded and opened; no
  // event and no scrolling. XIndexError for a position outside the children.
  void setactive(const TreePath& path);
  NodeImage* getactive() const { return active; }
  // Appends the active node's path; false when there is none.
  bool getactivepath(TreePath& path);
  // The node at path, its ancestors refreshed (and opened when expand is
  // set); null without a root. XIndexError for a position outside the
  // children.
  NodeImage* indextonode(const TreePath& path, bool expand);
  // The same without opening, and null for a position outside the children:
  // for paths that come from outside.
  NodeImage* findnode(const TreePath& path);
  // Appends node's path; false, the list unchanged, when node does not lie
  // under the root.
  bool nodetoindex(NodeImage* node, TreePath& path);
  NodeImage* getroot() const { return root; }

  void paint(Canvas* canvas, awsEvent* message) override;
  // Left button: the root's hit test with mode 0; right button: mode 1,
  // which selects but never toggles. The tree takes the focus.
  void onmousedown(int x, int y, MouseButton button, ShiftState shift, awsEvent* message) override;
  // Plain Up, Down, PgUp and PgDn move the active node.
  void onkeydown(awsKey key, awsEvent* message) override;
  // '+' opens the active node, '-' closes it.
  void onchar(char ch, awsEvent* message) override;

  // A click on node: it becomes the active one, the tree is repainted and
  // "onnodeclick" raised.
  void nodeclick(NodeImage* node);
  void firenodeclick(NodeImage* node);

  EventValue onnodeclick;
  // The inner size is recomputed at the next paint.
  bool dirty = false;
  // A paint whose source failed was reported; no nodes are painted until
  // the source is set or updated again.
  bool paintfailed = false;
  int rowheight = 15;
  int boxwidth = 10;
  int boxheight = 10;
  int boxgap = 5;
  // Where a node's text starts and its children are drawn.
  int indent() const { return boxwidth + boxgap; }

 private:
  friend class NodeImage;
  NodeImage* walk(const TreePath& path, bool expand, bool strict);
  NodeImage* root = nullptr;
  NodeImage* active = nullptr;
  // Counts the times images were deleted, so a click can tell whether its
  // handler took the clicked image away.
  unsigned deletions = 0;

  // A source asked for its text, count or child may set the tree's source
  // or update the tree. The images that replaces are kept aside until the
  // outermost operation that asks (a paint, an update, a walk) has ended,
  // since its frames still run on them; changes counts such replacements,
  // so those frames can tell and stop.
  class Operation {
   public:
    explicit Operation(Tree* t) : tree(t) { ++tree->operations; }
    ~Operation() {
      if (--tree->operations == 0) tree->retired.clear();
    }

   private:
    Tree* tree;
  };
  class Asking {
   public:
    explicit Asking(Tree* t) : tree(t) { ++tree->asking; }
    ~Asking() { --tree->asking; }

   private:
    Tree* tree;
  };
  // Deletes the image, or keeps it aside while a source is being asked.
  void discard(NodeImage* image);
  int operations = 0;
  int asking = 0;
  unsigned changes = 0;
  mabo::IObjArray<NodeImage> retired;
};

}  // namespace aws
