// A store of XML documents read from folders, in which any element of any
// document is found by the value of a key attribute ("rep.name").
#pragma once

#include "mabo/com/arrays.h"
#include "mabo/com/mstring.h"
#include "mabo/com/xml.h"

namespace mabo {

class XMLRepositary {
 public:
  struct Item {
    typedef void relocatable;
    string name;  // the whole key value, however long
    XMLDataNode* node;
  };

  explicit XMLRepositary(XMLDataNode* aroot = nullptr);
  XMLRepositary(const XMLRepositary&) = delete;
  XMLRepositary& operator=(const XMLRepositary&) = delete;
  ~XMLRepositary();

  // Matching files of the folder and of all its sub-folders, depth first.
  void scandir(const char* folder, const char* mask, const char* key);
  void loadmask(const char* folder, const char* mask, const char* key);
  // A file that fails to load leaves no document and no index entry; the
  // cause goes to the diagnostics file.
  void loadfile(const char* filename, const char* key);
  void index(XMLDataNode* node, const char* key);
  Item* find(const char* name);
  // Takes a document out and drops the index entries that point into it.
  bool remove(XMLDataNode* doc);

  XMLDataNode* getroot() const { return root; }
  int itemcount() const { return items.count(); }

  TObjVec<Item> items;
  XMLDataNode* root;

  // Sub-folders deeper than this are not entered.
  static constexpr int MAXFOLDERDEPTH = 64;

 private:
  void scan(const string& folder, const char* mask, const char* key, Strings& seen, int depth);
};

}  // namespace mabo
