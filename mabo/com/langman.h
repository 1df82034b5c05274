// The translation table: keys marked in texts ("$open-file") are replaced
// by the texts of one language file; a key without entry reads as itself
// with its hyphens shown as spaces.
#pragma once

#include "mabo/com/arrays.h"
#include "mabo/com/mstring.h"
#include "mabo/com/sfile.h"
#include "mabo/com/varlist.h"

namespace mabo {

class LanguageManager {
 public:
  LanguageManager() = default;
  LanguageManager(const LanguageManager&) = delete;
  LanguageManager& operator=(const LanguageManager&) = delete;
  ~LanguageManager() = default;

  // Creates the global manager (once, at process start).
  static void init();
  // readfile on the global manager, when there is one.
  static void load(const char* filename);
  // A language chosen by name inside folder: only a plain file name is
  // accepted; anything else keeps the current table and gives false.
  static bool loadlanguage(const sFile& folder, const string& name);
  static bool isplainname(const string& name);

  static string translatekey(const string& key);
  static string translate(const string& text, char marker);
  static string keytext(const string& key);

  // Empties table and charmap and reads the file (a missing file reads as
  // an empty text); includes are relative to the file's folder.
  void readfile(const char* filename);
  void parse(const string& text, const sFile& folder);
  string lookup(const string& key) const;
  string applycharmap(const string& text) const;

  VarList table;
  string charmap;
  string id;

  static LanguageManager* instance;

  // Includes nested deeper than this are ignored.
  static constexpr int MAXINCLUDE = 16;

 private:
  void parsetext(const string& text, const sFile& folder, Strings& including);
};

}  // namespace mabo
