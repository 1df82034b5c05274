// The headless file and colour dialogs: each execute is recorded in the
// system's dialog log and takes the next of the answers a test set, as the
// popup menus do.
#pragma once

#include "mabo/aws/awsfiledlg.h"
#include "mabo/com/mstring.h"

namespace awh {

class HSystem;

class HOpenDialog : public aws::OpenDialog {
 public:
  explicit HOpenDialog(HSystem* sys) : hsys(sys) {}
  mabo::string getfile() override { return file; }
  void setfile(mabo::string f) override { file = f; }
  bool getmultiselect() override { return multiselect; }
  void setmultiselect(bool on) override { multiselect = on; }
  // Logged as "open filter@initialdir". An answer of several lines is a
  // multiple selection: the file is its first line and, with multiselect
  // on, files the whole text; a single selection leaves files as it was.
  bool execute() override;
  mabo::string getfiles() override { return files; }
  mabo::string getinitialdir() override { return initialdir; }
  void setinitialdir(mabo::string d) override { initialdir = d; }
  mabo::string getfilter() override { return filter; }
  void setfilter(mabo::string f) override { filter = f; }

  HSystem* hsys;
  mabo::string file, files, initialdir, filter;
  bool multiselect = false;
};

class HSaveDialog : public aws::SaveDialog {
 public:
  explicit HSaveDialog(HSystem* sys) : hsys(sys) {}
  mabo::string getfile() override { return file; }
  void setfile(mabo::string f) override { file = f; }
  // Logged as "save filter@initialdir"; the answer is the file.
  bool execute() override;
  mabo::string getinitialdir() override { return initialdir; }
  void setinitialdir(mabo::string d) override { initialdir = d; }
  mabo::string getfilter() override { return filter; }
  void setfilter(mabo::string f) override { filter = f; }

  HSystem* hsys;
  mabo::string file, initialdir, filter;
};

class HColorDialog : public aws::ColorDialog {
 public:
  explicit HColorDialog(HSystem* sys) : hsys(sys) {}
  // Logged as "color " and the colour's text; the answer is a colour text.
  bool execute() override;
  Color getcolor() override { return color; }
  void setcolor(Color c) override { color = c; }

  HSystem* hsys;
  Color color = 0;
};

}  // namespace awh
