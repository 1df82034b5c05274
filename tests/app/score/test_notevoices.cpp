// What a first layout would take out of a line, found before it runs
// (settleline): re-timing's third voices, found again on what remains until
// re-timing takes nothing out, and what the bar-line pass would move past
// the line's last tick, which goes before any voice is judged.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "app/score/noteseng.h"
#include "app/score/notevoices.h"

using namespace notes;

namespace {

struct SettleCase {
  const char* name;
  std::vector<VoiceEntry> in;  // tags 0, 1, ... in order
  int barlen;
  int64_t lasttick;
  std::vector<int> thirds, past;
  std::vector<int> starts;  // of the entries kept, in order
};

std::vector<int> tagsof(const mabo::TCntVec<int>& v) { return std::vector<int>(v.begin(), v.end()); }

}  // namespace

TEST(SettleLine, TakesOutWhatTheFirstLayoutWould) {
  const int REST = INT_MAX;
  const SettleCase cases[] = {
      {"nothing to take out: the starts stay as given",
       {{500, 144, 60, 0}, {0, 144, 62, 1}, {500, 72, 64, 2}},
       WHOLETICKS,
       MAXLINETICKS,
       {},
       {},
       {500, 0, 500}},
      // Re-timing takes the rest out, having placed the quarter of the
      // second voice already; re-timing the rest from the file's starts
      // would then take out the 6-tick note as well. The kept hold the
      // starts the layout's re-timing leaves, on which it takes nothing.
      {"a third voice goes, the rest keeps the places re-timing gave it",
       {{3634, 1000, 44, 0}, {3634, 324, 54, 1}, {3958, 540, REST, 2}, {3958, 375, 67, 3}, {4837, 6, 48, 4},
        {4837, 72, 46, 5}},
       WHOLETICKS,
       MAXLINETICKS,
       {2},
       {},
       {324, 0, 1324, 1699, 1699}},
      // Re-timed to 0, 432, 864, 1296; the bar lines move them to 0, 576,
      // 1152 and 1728, so the last two would end past tick 1200.
      {"what would end past the last tick goes",
       {{0, 432, 60, 0}, {1, 432, 62, 1}, {2, 432, 64, 2}, {3, 432, 65, 3}},
       WHOLETICKS,
       1200,
       {},
       {2, 3},
       {0, 1}},
      {"without bar lines nothing moves",
       {{0, 432, 60, 0}, {1, 432, 62, 1}, {2, 432, 64, 2}, {3, 432, 65, 3}},
       0,
       1300,
       {},
       {3},
       {0, 1, 2}},
      // Re-timing holds whatever follows a length to the int range's end at
      // its last tick, where the voice rules would find one third voice
      // after another: all of it is past the end instead.
      {"a pile at the end of the ticks is past, not third voices",
       {{0, 144, 60, 0}, {1, INT_MAX, 62, 1}, {2, 144, 64, 2}, {3, 144, 65, 3}, {3, 72, 67, 4}},
       WHOLETICKS,
       MAXLINETICKS,
       {},
       {1, 2, 3, 4},
       {0}},
  };
  for (const SettleCase& c : cases) {
    SCOPED_TRACE(c.name);
    mabo::TCntVec<VoiceEntry> entries;
    for (size_t i = 0; i < c.in.size(); ++i) {
      VoiceEntry e = c.in[i];
      e.tag = int(i);
      entries.add(e);
    }
    mabo::TCntVec<int> thirds, past;
    settleline(entries, c.barlen, c.lasttick, thirds, past);
    EXPECT_EQ(tagsof(thirds), c.thirds);
    EXPECT_EQ(tagsof(past), c.past);
    std::vector<int> starts;
    for (const VoiceEntry& e : entries) starts.push_back(e.start);
    EXPECT_EQ(starts, c.starts);
    // Settled, the line settles to itself.
    mabo::TCntVec<int> again, againpast;
    mabo::TCntVec<VoiceEntry> settled = entries;
    settleline(settled, c.barlen, c.lasttick, again, againpast);
    EXPECT_EQ(again.count() + againpast.count(), 0);
  }
}
