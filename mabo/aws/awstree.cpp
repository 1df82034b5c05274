/*
 * Shows a TreeSource hierarchy as rows of node images and handles clicks, keys and painting.
 * Images load their children lazily while sizes are computed, and cache heights and widths until
 * invalidated; paint recurses on sub-canvases whose origin is each node's top-left corner, and
 * records each node's position for hit tests and paging. Any call into a source runs inside an
 * Asking scope and may itself replace images through setsource or update. Images replaced that way
 * wait in the retired list until the outer Operation ends, and the changes counter tells every
 * running frame to stop before touching them.
 */
#include "mabo/aws/awstree.h"

#include <algorithm>

#include "mabo/aws/awsgr.h"
#include "mabo/com/colors.h"
#include "mabo/com/xml.h"

namespace aws {

namespace {

const Color BACKGROUND = makergb(192, 192, 192);
const Color HIGHLIGHT = makergb(0, 255, 255);

}  // namespace

// ---- NodeImage ----------------------------------------------------------------

NodeImage::NodeImage(TreeSource* s, Tree* t, NodeImage* p) : tree(t), parent(p), source(s) {}

// The walk starts at this node, so a node counts as under itself.
bool NodeImage::isunder(const NodeImage* node) const {
  for (const NodeImage* n = this; n; n = n->parent)
    if (n == node) return true;
  return false;
}

// A linear search among the siblings; the root answers -1.
int NodeImage::position() const { return parent ? parent->children.find(const_cast<NodeImage*>(this)) : -1; }

mabo::string NodeImage::text() {
  if (!source) return mabo::string("");
  // While asking, images replaced by the source's own calls are kept aside instead of deleted.
  Tree::Asking asking(tree);
  return source->gettext();
}

int NodeImage::count() {
  if (!source) return 0;
  Tree::Asking asking(tree);
  return source->getcount();
}

void NodeImage::loadchildren() {
  // The active node must never be an image deleted here.
  if (tree->active && tree->active != this && tree->active->isunder(this)) tree->active = this;
  // The ancestors' sizes include this node's.
  for (NodeImage* a = this; a; a = a->parent) a->height = a->width = 0;
  // Lets a click in progress notice that its image may be gone.
  ++tree->deletions;
  // A reload started from inside a source call is a change the outer frames must see; outside one,
  // no frame runs on the old images.
  if (tree->asking > 0) ++tree->changes;
  for (int i = 0; i < children.count(); ++i) {
    tree->discard(children[i]);
    children[i] = nullptr;  // handed on
  }
  children.clear();
  const unsigned mark = tree->changes;
  int n = count();
  // Stops when a getnodeat call reloaded this node or reset the tree, as the loop would fill a
  // list that was already replaced.
  for (int i = 0; i < n && tree->changes == mark; ++i) {
    mabo::RefBase<TreeSource> child;
    {
      Tree::Asking asking(tree);
      child = source->getnodeat(i);
    }
    // The source reloaded this node itself meanwhile.
    if (tree->changes != mark) break;
    // A null child becomes an empty leaf.
    children.add(new NodeImage(child, tree, this));
  }
}

void NodeImage::refresh() {
  const unsigned mark = tree->changes;
  // Only a changed child count triggers a reload; children that changed but kept their number keep
  // their old images.
  if (count() != children.count() && tree->changes == mark) loadchildren();
  for (int i = 0; i < children.count() && tree->changes == mark; ++i) children[i]->refresh();
}

// A size taken while a source changed the tree is not kept.
int NodeImage::getheight(const Canvas& canvas) {
  if (height) return height;
  const unsigned mark = tree->changes;
  // One row plus, when open, every child's height: with rowheight 15, an open node with two closed
  // children gives 15 + 15 + 15 = 45.
  int h = tree->rowheight;
  if (!collapsed) {
    if (count() != children.count() && tree->changes == mark) loadchildren();
    for (int i = 0; i < children.count() && tree->changes == mark; ++i) h += children[i]->getheight(canvas);
  }
  if (tree->changes != mark) return h;
  height = h;
  return height;
}

int NodeImage::getwidth(const Canvas& canvas) {
  if (width) return width;
  const unsigned mark = tree->changes;
  // Makes sure the children are loaded before they are measured.
  getheight(canvas);
  int w = tree->changes == mark ? canvas.gettextwi(text()) : 0;
  if (!collapsed)
    for (int i = 0; i < children.count() && tree->changes == mark; ++i) w = std::max(w, children[i]->getwidth(canvas));
  if (tree->changes != mark) return w + tree->indent();
  // Text width or the widest child, plus the indent: text 40 wide with indent 15 gives 55; a child
  // whose text is 50 wide has width 65, so the parent gets max(40, 65) + 15 = 80.
  width = w + tree->indent();
  return width;
}

void NodeImage::invalidate() {
  for (NodeImage* n = this; n; n = n->parent) n->width = n->height = 0;
  // Makes the next paint recompute the tree's inner size.
  tree->dirty = true;
  tree->repaint();
}

void NodeImage::expand() {
  if (!collapsed) return;
  collapsed = false;
  invalidate();
  tree->scrollinview(Rect(x, y, width, height));
}

void NodeImage::collapse() {
  if (collapsed) return;
  collapsed = true;
  invalidate();
}

bool NodeImage::hittest(int hx, int hy, int mode) { return hit(hx, hy, mode) == TOGGLED; }

NodeImage::Hit NodeImage::hit(int hx, int hy, int mode) {
  const int rh = tree->rowheight, bw = tree->boxwidth, bh = tree->boxheight;
  // Any click on this node's row, left of its right edge or not, first makes it active through
  // nodeclick.
  if (hx >= 0 && hy >= 0 && hy < rh) {
    Tree* t = tree;
    unsigned deletions = t->deletions;
    t->nodeclick(this);
    // The handler replaced images or chose another node: this image may be
    // gone (and its address reused), and the click is spent.
    if (t->deletions != deletions || t->active != this) return SELECTED;
  }
  // The box spans rows (rh - bh) / 2 to (rh + bh) / 2: with rowheight 15 and boxheight 10, y 2 to
  // 11, x 0 to boxwidth - 1.
  if (hx >= 0 && hx < bw && hy >= (rh - bh) / 2 && hy < (rh + bh) / 2 && mode == 0) {
    if (collapsed)
      expand();
    else
      collapse();
    return TOGGLED;
  }
  // Rows do not overlap: the children cannot be hit, and the handler may
  // have reloaded them.
  if (hy >= 0 && hy < rh && hx >= 0) return SELECTED;
  if (collapsed) return MISSED;
  // Children start one row down and one indent to the right; their offsets use the heights cached
  // at the last paint.
  int yy = rh;
  for (NodeImage* c : children) {
    // MISSED is zero, so the first child that found anything ends the search.
    if (Hit h = c->hit(hx - tree->indent(), hy - yy, mode)) return h;
    yy += c->height;
  }
  return MISSED;
}

NodeImage* NodeImage::lastvisible() {
  NodeImage* n = this;
  while (!n->collapsed && n->children.count() > 0) n = n->children.last();
  return n;
}

NodeImage* NodeImage::prevvisible() {
  if (!parent) return this;
  int i = position();
  // The first child goes up to its parent; otherwise the previous sibling's deepest visible
  // descendant.
  if (i <= 0) return parent;
  return parent->children[i - 1]->lastvisible();
}

NodeImage* NodeImage::nextvisible(bool descend) {
  if (descend && !collapsed && children.count() > 0) return children[0];
  if (parent) {
    int i = position();
    if (i >= 0 && i + 1 < parent->children.count()) return parent->children[i + 1];
    // Without a next sibling, the parent's next sibling is sought, descend being false so the
    // parent's own children are not entered again.
    if (NodeImage* n = parent->nextvisible(false)) return n;
  }
  return descend ? this : nullptr;
}

Rect NodeImage::rowrect() const { return Rect(x, y, width, tree->rowheight); }

bool NodeImage::paint(Canvas& canvas, int px, int py) {
  const unsigned mark = tree->changes;
  x = px;
  y = py;
  Rect clip = canvas.getcliprect();
  int h = getheight(canvas);
  if (tree->changes != mark) return false;
  // Nothing of this subtree shows: its positions stay those of the last paint.
  if ((clip.top < 0 && clip.bottom < 0) || (clip.top >= h && clip.bottom >= h)) return true;
  const int rh = tree->rowheight, in = tree->indent(), half = tree->boxwidth / 2;
  mabo::string t = text();
  if (tree->changes != mark) return false;
  if (tree->active == this) {
    canvas.setfgcolor(NOCOLOR).setbgcolor(HIGHLIGHT);
    // The highlight covers the text only, from the indent over its measured width.
    canvas.drawrect(in, 0, in + canvas.gettextwi(t), rh);
    canvas.setfgcolor(0);
  }
  canvas.drawalignedtext(Rect::corners(in, 0, in, rh), t, false, true, false);
  drawbox(canvas);
  if (tree->changes != mark) return false;
  if (collapsed || children.count() == 0) return true;
  int y0 = rh, last = 0;
  for (int i = 0; i < children.count(); ++i) {
    NodeImage* c = children[i];
    // Each child paints on a canvas whose origin is its own top-left corner.
    Canvas sub(canvas, in, y0);
    if (!c->paint(sub, px + in, py + y0)) return false;
    // A horizontal connector from the box's middle to the child's text.
    canvas.drawline(half, y0 + rh / 2, in, y0 + rh / 2);
    last = y0;
    y0 += c->getheight(canvas);
    if (tree->changes != mark) return false;
  }
  // The vertical line runs from the bottom of this node's box to the middle of the last child's
  // row: with rowheight 15 and boxheight 10, from y 12.
  canvas.drawline(half, rh / 2 + tree->boxheight / 2, half, last + rh / 2);
  return true;
}

void NodeImage::drawbox(Canvas& canvas) {
  const int rh = tree->rowheight, bw = tree->boxwidth, bh = tree->boxheight;
  canvas.setbgcolor(NOCOLOR);
  canvas.drawrect(0, (rh - bh) / 2, bw, (rh + bh) / 2);
  // count asks the source, so the caller checks for changes after this.
  if (count() <= 0) return;
  canvas.drawline(0, rh / 2, bw, rh / 2);
  if (collapsed) canvas.drawline(bw / 2, (rh - bh) / 2, bw / 2, (rh + bh) / 2);
}

// ---- Tree ---------------------------------------------------------------------

Tree::Tree(Component* o, System* s) : ScrolledPainter(o, s) {}

Tree::~Tree() {
  // Cleared first so nothing holds an image that is being deleted.
  active = nullptr;
  delete root;
}

void Tree::loadprops(mabo::XMLNode element, Form* form) {
  ScrolledPainter::loadprops(element, form);
  onnodeclick.load(element, "onnodeclick");
}

void Tree::discard(NodeImage* image) {
  if (asking > 0)
    retired.add(image);
  else
    delete image;
}

void Tree::setsource(TreeSource* source) {
  // The old images may hold the only reference on the new source.
  mabo::RefBase<TreeSource> keep(source);
  NodeImage* old = root;
  // Cleared before the old images go, so no frame finds them through root or active.
  root = active = nullptr;
  ++deletions;
  if (asking > 0) ++changes;
  if (old) discard(old);
  // The new root is the active node.
  if (source) root = active = new NodeImage(source, this, nullptr);
  dirty = true;
  paintfailed = false;
  repaint();
}

void Tree::update() {
  // Images a source retires during the refresh are freed when this scope ends.
  Operation op(this);
  paintfailed = false;
  if (root) root->refresh();
  repaint();
}

NodeImage* Tree::indextonode(const TreePath& path, bool expand) { return walk(path, expand, true); }

NodeImage* Tree::findnode(const TreePath& path) { return walk(path, false, false); }

NodeImage* Tree::walk(const TreePath& path, bool expand, bool strict) {
  if (!root) return nullptr;
  Operation op(this);
  const unsigned mark = changes;
  NodeImage* node = root;
  // Each step refreshes and, when asked, opens the node before descending; the final node itself
  // is not opened, and an empty path answers the root.
  for (int p : path) {
    node->refresh();
    // The source changed the tree: the node found would be gone.
    if (changes != mark) return nullptr;
    if (expand) node->expand();
    // A strict walk leaves an out-of-range position to the array's indexing.
    if (!strict && (p < 0 || p >= node->children.count())) return nullptr;
    node = node->children[p];
  }
  return node;
}

void Tree::setactive(const TreePath& path) {
  NodeImage* node = indextonode(path, true);
  // A walk the source cut short leaves the active node to the change.
  if (node || !root) active = node;
  repaint();
}

bool Tree::nodetoindex(NodeImage* node, TreePath& path) {
  int start = path.count();
  for (; node != root; node = node->parent) {
    if (!node) {
      path.erase(start, path.count() - start);
      return false;
    }
    path.add(node->position());
  }
  // Positions were appended from the node upward; reversing puts them root first: a node that is
  // the second child of the root's first child appends 1, 0 and ends as 0, 1.
  std::reverse(path.begin() + start, path.end());
  return true;
}

bool Tree::getactivepath(TreePath& path) { return active && nodetoindex(active, path); }

void Tree::paint(Canvas* canvas, awsEvent* message) {
  ScrolledPainter::paint(canvas, message);
  Rect clip = canvas->getcliprect();
  // One pixel more on each side, so edges at the clip's border are covered too.
  clip.inflate(1, 1);
  canvas->setfgcolor(NOCOLOR).setbgcolor(BACKGROUND);
  canvas->drawrect(clip);
  canvas->setfgcolor(0);
  if (!root) return;
  Operation op(this);
  paintdata(paintfailed, [&] {
    const unsigned mark = changes;
    if (dirty) {
      // The root's width already includes one indent; one more is added for the inner size.
      Size inner(root->getwidth(*canvas) + indent(), root->getheight(*canvas));
      // A source that changed the tree meanwhile has asked for a new paint.
      if (changes != mark) return;
      setinsize(inner);
      dirty = false;
    }
    root->paint(*canvas, 0, 0);
  });
}

void Tree::onmousedown(int x, int y, MouseButton button, ShiftState shift, awsEvent* message) {
  Control::onmousedown(x, y, button, shift, message);
  setfocus();
  if (!root) return;
  if (button == MB_LEFT) root->hittest(x, y, 0);
  if (button == MB_RIGHT) root->hittest(x, y, 1);
}

void Tree::onkeydown(awsKey key, awsEvent* message) {
  Control::onkeydown(key, message);
  if (!active) return;
  NodeImage* start = active;
  NodeImage* n = nullptr;
  if (key.isplain(KC_UP)) {
    n = start->prevvisible();
  } else if (key.isplain(KC_DOWN)) {
    n = start->nextvisible(true);
  } else if (key.isplain(KC_PGUP) || key.isplain(KC_PGDN)) {
    // A page: as far as the stored positions stay less than a height apart.
    bool up = key.code == KC_PGUP;
    // The step stops when the next node's stored y is a full height or more from the start, or
    // when stepping answers the same node (the root going up, the last visible node going down):
    // with a height of 100 and rows 15 apart, it goes 6 rows, to 90. Nodes never painted have y 0.
    int page = getsize().h;
    NodeImage* prev;
    n = start;
    do {
      prev = n;
      n = up ? n->prevvisible() : n->nextvisible(true);
      if ((up ? start->y - n->y : n->y - start->y) >= page) n = prev;
    } while (prev != n);
  } else {
    return;
  }
  // Both the old and the new rows are repainted before active moves, then the event fires for the
  // new node.
  scrollinview(n->rowrect());
  repaintrect(start->rowrect());
  repaintrect(n->rowrect());
  active = n;
  firenodeclick(n);
}

void Tree::onchar(char ch, awsEvent* message) {
  Control::onchar(ch, message);
  if (!active) return;
  if (ch == '+') active->expand();
  if (ch == '-') active->collapse();
}

void Tree::nodeclick(NodeImage* node) {
  active = node;
  repaint();
  firenodeclick(node);
}

void Tree::firenodeclick(NodeImage* node) {
  NodeClickEvent e;
  e.node = node;
  firenamed(&e, "onnodeclick", onnodeclick.ifset());
}

}  // namespace aws
