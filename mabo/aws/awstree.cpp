#include "mabo/aws/awstree.h"

#include "mabo/com/xml.h"

namespace aws {

NodeImage::NodeImage(TreeSource* s, NodeImage* p) : source(s), parent(p) {
  if (source) source->addref();
}

NodeImage::~NodeImage() {
  for (int i = 0; i < childs.count(); ++i) delete childs[i];
  if (source) source->release();
}

void NodeImage::expand() { collapsed = false; }

void NodeImage::loadchildren() {
  for (int i = 0; i < childs.count(); ++i) delete childs[i];
  childs.clear();
  if (!source) return;
  int n = source->getcount();
  for (int i = 0; i < n; ++i) childs.add(new NodeImage(source->getnodeat(i), this));
}

Tree::Tree(Component* o, System* s) : ScrolledPainter(o, s) {}

Tree::~Tree() { delete root; }

void Tree::loadprops(mabo::XMLNode element, Form* form) {
  ScrolledPainter::loadprops(element, form);
  onnodeclick.load(element, "onnodeclick");
}

void Tree::setsource(TreeSource* source) {
  NodeImage* old = root;
  root = active = nullptr;
  delete old;
  if (source) root = active = new NodeImage(source, nullptr);
  repaint();
}

void Tree::nodeclick(NodeImage* node) {
  active = node;
  NodeClickEvent e;
  e.node = node;
  firenamed(&e, "onnodeclick", onnodeclick.ifset());
}

}  // namespace aws
