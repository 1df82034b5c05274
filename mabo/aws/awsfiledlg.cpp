/*
 * Splits a filter text into alternating descriptions and patterns, and builds the text a multiple
 * file choice answers.
 */
#include "mabo/aws/awsfiledlg.h"

#include "mabo/com/langman.h"

namespace aws {

mabo::Strings filterentries(const mabo::string& filter, bool translate) {
  mabo::Strings out;
  mabo::string entry;
  auto take = [&] {
    // Entries alternate from index 0, so an even count means the entry being taken is a
    // description.
    bool description = out.count() % 2 == 0;
    out.add(translate && description ? mabo::LanguageManager::translate(entry, '$') : entry);
    entry = "";
  };
  for (int i = 0; i < filter.length(); ++i) {
    char c = filter[i];
    if (c == '|' || c == '~')
      take();
    else
      entry.addchar(c);
  }
  // The last entry has no separator after it; an empty filter gives no entries, and "Text|*.txt"
  // gives "Text" and "*.txt".
  if (!filter.isempty()) take();
  return out;
}

mabo::string selectionresult(const mabo::string& folder, const mabo::Strings& names) {
  if (names.count() == 1) {
    mabo::string one(folder);
    // The separator is added only when the folder lacks one, so "C:\" and "a.txt" give "C:\a.txt".
    if (!folder.isempty() && !folder.endswith("\\")) one.addchar('\\');
    return one + names[0];
  }
  mabo::string out;
  for (int i = 0; i < names.count(); ++i) {
    out.append(folder);
    out.addchar('\\');
    out.append(names[i]);
    out.addchar('\n');
  }
  return out;
}

}  // namespace aws
