/*
 * Implements the settings panel. SettingsNode wraps one description element as a reference-counted
 * tree source: its constructor resolves includes and "root" chains, build makes child nodes on
 * first request, and makepage creates a page only for a "place" node when it is selected or
 * createall runs. Settings owns the tree and the panel, gives the root node to the tree and turns
 * node clicks into selectnode, which shows one page at a time. Each node narrows the data by its
 * path with forcepath before passing it down to its children and its page.
 */
#include "mabo/aws/awssettings.h"

#include "mabo/aws/awsform.h"
#include "mabo/aws/system.h"
#include "mabo/com/xerror.h"

namespace aws {

using mabo::string;
using mabo::XMLNode;
using mabo::XMLPath;

// ---- SettingsNode -------------------------------------------------------------

SettingsNode::SettingsNode(XMLNode element, Settings* settings, SettingsNode* p)
    : owner(settings), parent(p), node(element), data(XMLNode::empty), path("") {
  // Runs once, so node and path are settled before any child is built; an include that leads back
  // to an ancestor throws out of this constructor.
  resolve();
}

SettingsNode::~SettingsNode() {
  for (int i = 0; i < children.count(); ++i) children[i]->release();
}

void SettingsNode::release() {
  // The count starts at 0 and build's addref makes it 1, so a node that some other holder has also
  // addref'd outlives its parent's release until that holder releases it too.
  if (--refcount == 0) delete this;
}

bool SettingsNode::includes(const string& name) const {
  // Checks this node and each ancestor, so a name included further up, or already on this node, is
  // refused.
  for (const SettingsNode* n = this; n; n = n->parent)
    if (n->included.indexof(name) >= 0) return true;
  return false;
}

void SettingsNode::include() {
  string name = node.getvarstring("name");
  // A document met again below itself would make the tree endless.
  if (includes(name)) throw mabo::MError("Settings description includes itself: " + name);
  node = owner->system->getxml(name);
  included.add(name);
}

void SettingsNode::resolve() {
  if (node.hasname("rep.include")) include();
  expanded = node.getvarint("expand") != 0;
  if (node.hasname("item")) {
    path = XMLPath(node.getvarstring("root"));
  } else if (node.hasname("root")) {
    // Each "root" with children adds its step and stands for its first child: root="a" > root="b"
    // > place ends with the steps a then b and node at the place. A childless "root" stops the
    // loop and stays.
    while (node.getcount() > 0 && node.hasname("root")) {
      path = path.append(node.getvarstring("root"));
      node = node.child(0);
    }
    // The chain may end in an include; it is resolved after the steps, so the included document
    // sits under the whole path.
    if (node.hasname("rep.include")) include();
  }
}

string SettingsNode::gettext() { return node.getvarstring("text"); }

bool SettingsNode::isplace() const { return node.hasname("place"); }

// A place shows as a leaf in the tree, yet build still makes nodes from the element's own
// children.
int SettingsNode::getcount() { return isplace() ? 0 : node.getcount(); }

mabo::RefBase<TreeSource> SettingsNode::getnodeat(int index) {
  build();
  if (index < 0 || index >= children.count())
    mabo::raiseindex(index, children.count(), "aws/awssettings", "SettingsNode::getnodeat", 0, &typeid(*this));
  return children[index];
}

void SettingsNode::build() {
  if (children.count() > 0) return;
  for (int i = 0; i < node.getcount(); ++i) {
    auto* child = new SettingsNode(node.child(i), owner, this);
    child->addref();
    children.add(child);
  }
  // Before any load, data is null and the children get their data later from loaddata; after a
  // load, new children get the node's sub-node at once.
  if (data.isnull()) return;
  XMLNode sub = data.forcepath(path);
  for (int i = 0; i < children.count(); ++i) children[i]->loaddata(sub);
}

void SettingsNode::makepage() {
  // The page's owner is the form when there is one, otherwise the Settings; an element name no
  // creator knows gives null.
  Component* made = owner->system->create(node.getname(), owner->form ? static_cast<Component*>(owner->form) : owner);
  page = dynamic_cast<Control*>(made);
  // No creator knows the element (or it made no control): no page.
  if (!page) {
    delete made;
    return;
  }
  page->loadprops(node, owner->form);
  if (owner->panel) page->setparent(owner->panel);
  if (!data.isnull()) page->loaddata(data.forcepath(path));
}

void SettingsNode::createall() {
  build();
  if (isplace() && !page) makepage();
  if (page) page->hide();
  for (int i = 0; i < children.count(); ++i) children[i]->createall();
  // Every level calls this, so the page shown before is hidden above and then shown again here.
  owner->showpage(owner->page);
}

void SettingsNode::loaddata(XMLNode d) {
  data = d;
  if (data.isnull()) return;
  XMLNode sub = data.forcepath(path);
  for (int i = 0; i < children.count(); ++i) children[i]->loaddata(sub);
  if (page) page->loaddata(sub);
}

void SettingsNode::savedata(XMLNode d) {
  // forcepath makes the path in d even when nothing below writes there; nodes never built write
  // nothing.
  XMLNode sub = d.forcepath(path);
  for (int i = 0; i < children.count(); ++i) children[i]->savedata(sub);
  if (page) page->savedata(sub);
}

// ---- Settings -----------------------------------------------------------------

Settings::Settings(Component* o, System* s) : Place(o, s) {
  ownchilds = true;
  tree = addpart(new Tree(this, s));
  panel = addpart(new Panel(this, s));
  tree->addeventhandler(this);
  root = new SettingsNode(description, this);
  root->addref();
  tree->setsource(root);
  // Set after construction, so expandtree opens the first level whatever the description's
  // "expand" says.
  root->expanded = true;
}

Settings::~Settings() {
  // The tree goes first, giving back its references on the nodes.
  delete tree;
  root->release();
}

void Settings::removecomponent(Component* c) {
  Place::removecomponent(c);
  if (c == tree) tree = nullptr;
  if (c == panel) panel = nullptr;
  if (c == form) form = nullptr;
  if (c == page) page = nullptr;
}

void Settings::loadprops(XMLNode element, Form* f) {
  ParentControl::loadprops(element, f);
  createallflag = element.getvarint("createall") != 0;
  form = f;
  if (element.getcount() > 0) {
    XMLNode first = element.child(0);
    // An include as the first child is resolved here; its name goes on root, so a nested include
    // of the same name throws.
    if (first.hasname("rep.include")) {
      string name = first.getvarstring("name");
      first = system->getxml(name);
      root->included.add(name);
    }
    description.assign(first);
  }
  if (tree && tree->getroot()) expandtree(tree->getroot());
  if (createallflag) createall();
}

void Settings::loaddata(XMLNode data) {
  workdata.assign(data);
  root->loaddata(workdata);
}

void Settings::savedata(XMLNode data) {
  // Pages never made leave in data the values of the copy taken in loaddata.
  data.assign(workdata);
  root->savedata(data);
}

void Settings::onresize(int w, int h) {
  ParentControl::onresize(w, h);
  if (tree) tree->setbounds(0, 0, w / 4, h);
  // w = 801 gives the tree a width of 200 and the panel a width of 600, starting at x 200; the
  // 64-bit product keeps w * 3 within range.
  if (panel) panel->setbounds(w / 4, 0, mabo::clampint(int64_t(w) * 3 / 4), h);
}

void Settings::namedevent(BaseEvent* e) {
  if (!tree || !e->isfrom(tree, "onnodeclick")) return;
  TreeNode* node = static_cast<NodeClickEvent*>(e)->node;
  if (node) selectnode(dynamic_cast<SettingsNode*>(node->getsource()));
}

void Settings::createall() { root->createall(); }

void Settings::selectnode(SettingsNode* n) {
  if (!n) return;
  if (n->isplace() && !n->page) n->makepage();
  // A node without a page hides the shown one and leaves the panel empty.
  showpage(n->page);
}

void Settings::showpage(Control* c) {
  if (page) page->hide();
  page = c;
  if (!page) return;
  page->show();
  if (panel) {
    Rect r = panel->getclientrect();
    page->setsize(r.getsize());
  }
}

void expandtree(NodeImage* image) {
  auto* node = dynamic_cast<SettingsNode*>(image->getsource());
  if (!node) mabo::raiseassert("awsextctrls", "expandtree", 336, "node");
  // A closed node stops the descent, so its descendants stay closed even when they are marked
  // expanded.
  if (!node->expanded) return;
  image->expand();
  image->loadchildren();
  for (int i = 0; i < image->childcount(); ++i) expandtree(image->child(i));
}

}  // namespace aws
