// The settings panel: a tree of topics on the left and, on the right, the
// page of the topic clicked. Both come from an XML description; the pages
// read and write a working copy of one data node, so pages never opened
// leave their data as it was loaded. Nodes and pages are made on first need.
#pragma once

#include "mabo/aws/awsextctrls.h"
#include "mabo/aws/awstree.h"
#include "mabo/com/xml.h"

namespace aws {

class Settings;

// One node of the description. "item" nodes carry a data path ("root");
// "root" elements chain path steps and stand for their first child;
// "rep.include" stands for a repository document; "place" is a page.
class SettingsNode final : public TreeSource {
 public:
  // parent: the node whose children this one is among, for the check that
  // an include chain does not come back to itself.
  SettingsNode(mabo::XMLNode element, Settings* settings, SettingsNode* parent = nullptr);

  mabo::string gettext() override;
  int getcount() override;
  mabo::RefBase<TreeSource> getnodeat(int index) override;
  void addref() override { ++refcount; }
  void release() override;

  // Makes the children once, handing them the data already given.
  void build();
  bool isplace() const;
  // The page of a "place" element, loaded with the data already given.
  void makepage();
  // Every node and page below this one.
  void createall();
  void loaddata(mabo::XMLNode d);
  void savedata(mabo::XMLNode d);

  Settings* owner;
  SettingsNode* parent;
  mabo::XMLNode node;
  mabo::XMLNode data;
  bool expanded = false;
  mabo::TCntVec<SettingsNode*> children;
  mabo::XMLPath path;
  Control* page = nullptr;
  int refcount = 0;
  // The repository documents this node stands for through includes.
  mabo::Strings included;

 private:
  // Virtual: the last release deletes the node, whatever class extends it.
  virtual ~SettingsNode();
  // Resolves "rep.include" and "root" chains; MError when a document
  // includes itself.
  void resolve();
  void include();
  bool includes(const mabo::string& name) const;
};

class Settings : public Place, public EventHandler {
 public:
  Settings(Component* owner, System* system);
  ~Settings() override;

  void removecomponent(Component* c) override;
  // "createall" and the description from the first child element.
  void loadprops(mabo::XMLNode element, Form* form) override;
  // The pages read from a copy of data.
  void loaddata(mabo::XMLNode data) override;
  // data becomes the copy with the values of every page made.
  void savedata(mabo::XMLNode data) override;
  // The tree a quarter of the width, the panel the rest.
  void onresize(int w, int h) override;
  // "onnodeclick" of the tree selects the clicked node.
  void namedevent(BaseEvent* e) override;

  void createall();
  void selectnode(SettingsNode* n);
  void showpage(Control* c);

  bool createallflag = false;  // "createall"
  Form* form = nullptr;
  Tree* tree = nullptr;
  Panel* panel = nullptr;
  Control* page = nullptr;
  mabo::XMLNode description;
  mabo::XMLNode workdata;
  SettingsNode* root = nullptr;
};

// Opens the images of expanded nodes, depth first.
void expandtree(NodeImage* image);

}  // namespace aws
