// The tree view's data interface and node images: what the settings panel
// needs of the tree. A TreeSource is a counted node of the data the tree
// shows; a NodeImage is the tree's picture of one node, holding a reference
// on it; the Tree holds the root image and raises "onnodeclick" with the
// clicked image. Drawing and the tree's own mouse handling come with the
// full tree view.
#pragma once

#include "mabo/aws/awspaint.h"
#include "mabo/com/arrays.h"

namespace aws {

// The tree's data interface.
class TreeSource {
 public:
  virtual mabo::string gettext() = 0;
  virtual int getcount() = 0;
  // The child at index, for the caller to take its own reference on;
  // XIndexError outside 0..count - 1.
  virtual TreeSource* getnodeat(int index) = 0;
  virtual bool isequal(TreeSource* other) { return other == this; }
  virtual void addref() = 0;
  // The last release frees the node.
  virtual void release() = 0;

 protected:
  ~TreeSource() = default;
};

class NodeImage {
 public:
  // Takes a reference on source.
  NodeImage(TreeSource* source, NodeImage* parent);
  // Deletes the child images, then gives back the reference on the source.
  virtual ~NodeImage();
  NodeImage(const NodeImage&) = delete;
  NodeImage& operator=(const NodeImage&) = delete;

  virtual TreeSource* getsource() { return source; }
  // Opens a collapsed image.
  void expand();
  // One child image per child node of the source, replacing the old ones.
  void loadchildren();
  int childcount() const { return childs.count(); }
  NodeImage* child(int i) const { return childs[i]; }
  NodeImage* getparent() const { return parent; }
  bool iscollapsed() const { return collapsed; }

 private:
  TreeSource* source;
  NodeImage* parent;
  bool collapsed = true;
  mabo::TCntVec<NodeImage*> childs;
};

// "onnodeclick": the named record carries the clicked image.
struct NodeClickEvent : BaseEvent {
  NodeImage* node = nullptr;
};

class Tree : public ScrolledPainter {
 public:
  Tree(Component* owner, System* system);
  // Deletes the root image, so every reference on the source goes.
  ~Tree() override;

  // "onnodeclick".
  void loadprops(mabo::XMLNode element, Form* form) override;
  // A new root image for source (none clears the tree), made the active one.
  void setsource(TreeSource* source);
  NodeImage* getroot() const { return root; }
  NodeImage* getactive() const { return active; }
  // The click on a node: makes it the active one and fires "onnodeclick".
  void nodeclick(NodeImage* node);

  EventValue onnodeclick;

 private:
  NodeImage* root = nullptr;
  NodeImage* active = nullptr;
};

}  // namespace aws
