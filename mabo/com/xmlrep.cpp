/*
 * Reads XML files into documents hung under one shared root node, and keeps a flat list of key
 * value and element pairs for lookup. scandir walks a folder tree, loadmask lists the matching
 * files of one folder, and loadfile parses each file as a new child of the root and passes it to
 * index. index records every element whose key attribute is non-empty. A failed load is taken out
 * again through remove, which also drops the entries pointing into that document, so no entry is
 * left pointing into a discarded document.
 */
#include "mabo/com/xmlrep.h"

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "mabo/com/cp1250.h"
#include "mabo/com/msystem.h"
#include "mabo/com/sfile.h"
#include "mabo/com/utils.h"
#include "mabo/com/xerror.h"

namespace mabo {

// Takes one reference on the root, whether given or newly made, and the destructor gives it back.
XMLRepositary::XMLRepositary(XMLDataNode* aroot) : root(aroot ? aroot : new XMLDataNode) { root->addref(); }

XMLRepositary::~XMLRepositary() { root->release(); }

namespace {

// Calls fn with every name of a ';'-terminated listing.
template <class Fn>
void eachname(const string& list, Fn fn) {
  const char* p = list.cstr();
  while (*p) {
    const char* e = p;
    while (*e && *e != ';') ++e;
    // Empty names, such as the one between two adjacent ';', are skipped.
    if (e > p) fn(string(p, int(e - p)));
    // Steps over the ';' but never past the terminating zero. For example, "a;b" yields "a" and
    // then "b", so a list with no final ';' still yields its last name.
    p = *e ? e + 1 : e;
  }
}

// The folder's real identity, so that links leading back into the tree are
// recognised; the plain text when the system cannot resolve it.
string folderidentity(const string& folder) {
  std::error_code ec;
  // The error_code overload keeps a missing or unreadable folder from throwing.
  auto c = std::filesystem::canonical(fspath(folder.cstr()), ec);
  if (ec) return folder;
  return fsname(c);
}

}  // namespace

void XMLRepositary::scandir(const char* folder, const char* mask, const char* key) {
  Strings seen;
  scan(string(folder ? folder : ""), mask, key, seen, 0);
}

void XMLRepositary::scan(const string& folder, const char* mask, const char* key, Strings& seen, int depth) {
  // A folder already visited under its resolved identity ends this branch, so links that loop back
  // cannot make the walk endless.
  string self = folderidentity(folder);
  for (int i = 0; i < seen.count(); ++i)
    if (seen.items[i] == self) return;
  seen.add(self);
  MSystem* sys = MSystem::systemobject;
  // Without a system object there are no sub-folders, and loadmask loads nothing either.
  string dirs = sys ? sys->listfolders(sFile(folder).join("*.*").cstr()) : string("");
  // A folder's own files are loaded before those of its sub-folders.
  loadmask(folder.cstr(), mask, key);
  // A folder at the limit still has its files loaded; only the descent stops, so depth 64 loads
  // and then returns.
  if (depth >= MAXFOLDERDEPTH) return;
  eachname(dirs, [&](const string& name) {
    // Entering these would revisit the folder itself or climb out of the tree.
    if (name == "." || name == "..") return;
    scan(sFile(folder).join(name).getpath(), mask, key, seen, depth + 1);
  });
}

void XMLRepositary::loadmask(const char* folder, const char* mask, const char* key) {
  MSystem* sys = MSystem::systemobject;
  if (!sys) return;
  sFile dir(folder ? folder : "");
  string files = sys->listfiles(dir.join(mask ? mask : "").cstr());
  // Each file loads on its own, so one failure does not stop the rest.
  eachname(files, [&](const string& name) { loadfile(dir.join(name).cstr(), key); });
}

void XMLRepositary::loadfile(const char* filename, const char* key) {
  if (!filename) filename = "";
  // The document node is created under the root before parsing, so on failure remove can find it
  // there and take it out again.
  XMLNode doc(root->newchild(-1));
  string why;
  try {
    doc.load(filename);
    index(doc.getnode(), key);
    return;
  } catch (CommonParseError& e) {
    // The file name is set before the message is built.
    e.filename = string(filename);
    why = e.getmessage();
  } catch (const MException& e) {
    why = e.getmessage();
  } catch (const XError& e) {
    why = e.getmessage();
  } catch (...) {
    why = string("unknown error");
  }
  // Any entries index added before a throw go away together with the node.
  remove(doc.getnode());
  errprintf("XML repository: %s not loaded:\n%s\n--------------------------\n\n", filename, why.cstr());
}

void XMLRepositary::index(XMLDataNode* node, const char* key) {
  if (!node) return;
  string k(key ? key : "");
  // Depth first in document order, without recursion.
  std::vector<std::pair<XMLDataNode*, int>> work{{node, 0}};
  auto visit = [&](XMLDataNode* n) {
    VarRecord* r = n->vars.find(k);
    // Elements without the key, or with an empty value, are not indexed. Duplicate values are all
    // kept.
    if (r && !r->value.isempty()) items.add(Item{r->value, n});
  };
  // The loop below visits only children, so the start node is checked here.
  visit(node);
  while (!work.empty()) {
    // next is advanced through this reference before push_back, because push_back can reallocate
    // the vector and leave the reference dangling.
    auto& [n, next] = work.back();
    if (next >= n->subcount()) {
      work.pop_back();
      continue;
    }
    XMLDataNode* c = n->sub(next++);
    visit(c);
    work.push_back({c, 0});
  }
}

XMLRepositary::Item* XMLRepositary::find(const char* name) {
  if (!name) name = "";
  // Linear scan; when names repeat, the earliest added entry wins.
  for (int i = 0; i < items.count(); ++i)
    if (strequal(items.items[i].name.cstr(), name)) return &items.items[i];
  return nullptr;
}

bool XMLRepositary::remove(XMLDataNode* doc) {
  int at = -1;
  // Only direct children of the root count as documents. Any other node gives false and changes
  // nothing.
  for (int i = 0; i < root->subcount() && at < 0; ++i)
    if (root->sub(i) == doc) at = i;
  if (at < 0) return false;
  // Goes backwards so that erasing entry i does not shift the entries still to be checked.
  for (int i = items.count() - 1; i >= 0; --i) {
    const XMLDataNode* n = items.items[i].node;
    while (n && n != doc) n = n->parent;
    if (n) items.erase(i);
  }
  // The node is erased only after no entry points into it.
  XMLNode(root).eraseat(at);
  return true;
}

}  // namespace mabo
