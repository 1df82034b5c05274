/*
 * Answers the headless file and colour dialogs from the system's queue of test answers: each
 * execute first logs its request line into dialogs, so a cancelled dialog is logged too, then
 * takes one answer off the front of the queue.
 */
#include "mabo/aws/headless/hdialogs.h"

#include "mabo/aws/headless/hsystem.h"
#include "mabo/com/colors.h"
#include "mabo/com/strlist.h"

namespace awh {

namespace {

// The next answer, false for a cancel ("" or none left).
bool nextanswer(HSystem* sys, const mabo::string& logged, mabo::string& answer) {
  sys->dialogs.add(logged);
  if (sys->dialoganswers.count() == 0) return false;
  answer = sys->dialoganswers[0];
  sys->dialoganswers.erase(0);
  return !answer.isempty();
}

}  // namespace

bool HOpenDialog::execute() {
  mabo::string answer;
  if (!nextanswer(hsys, "open " + filter + "@" + initialdir, answer)) return false;
  mabo::lineiter line(answer, '\n');
  file = line.get();
  line.next();
  // Only a second line makes a multiple selection; a one-line answer leaves files with its earlier
  // value.
  if (multiselect && line.valid) files = answer;
  return true;
}

bool HSaveDialog::execute() {
  mabo::string answer;
  if (!nextanswer(hsys, "save " + filter + "@" + initialdir, answer)) return false;
  file = answer;
  return true;
}

bool HColorDialog::execute() {
  mabo::string answer;
  if (!nextanswer(hsys, "color " + gr::colortostr(color), answer)) return false;
  color = gr::strtocolor(answer);
  return true;
}

}  // namespace awh
