// The sort of the voice rule and the layout stages: a stable merge of the
// ascending runs the list already has. A line's elements mostly come in time
// order, so a sort of them is a few sequential passes instead of the
// n log n comparisons the heap sort makes across memory; a list without
// order still sorts in n log n.
//
// Where items compare equal, their order can change what a stage does (two
// rests starting together in re-timing, two heads of one tone in a chord),
// and that order has always been the heap sort's. With heaporder the result
// is therefore exactly mabo::heapsort's: the merge is kept only when no two
// items compare equal, when every correct sort agrees; otherwise the heap
// sort runs on the list as it came.
#pragma once

#include <algorithm>
#include <vector>

#include "mabo/com/sorting.h"

namespace notes {

template <class T, class Cmp>
void layoutsort(T* items, int count, Cmp cmp, bool heaporder) {
  int descents = 0, descent = 0;
  for (int i = 1; i < count; ++i) {
    int c = cmp(items[i - 1], items[i]);
    if (c > 0) {
      ++descents;
      descent = i;
    } else if (c == 0 && heaporder) {
      mabo::heapsort(items, count, cmp);
      return;
    }
  }
  if (descents == 0) return;  // in order already (and all distinct with heaporder)
  if (descents == 1 && descent == count - 1) {
    // One item appended to a list in order (an insertion checked before it
    // is made): it moves to its place, after those equal to it, as the merge
    // would put it.
    T last = items[count - 1];
    int lo = 0;
    for (int hi = count - 1; lo < hi;) {
      int mid = lo + (hi - lo) / 2;
      if (cmp(items[mid], last) <= 0)
        lo = mid + 1;
      else
        hi = mid;
    }
    std::move_backward(items + lo, items + count - 1, items + count);
    items[lo] = last;
    if (heaporder && ((lo > 0 && cmp(items[lo - 1], last) == 0) || cmp(last, items[lo + 1]) == 0)) {
      std::move(items + lo + 1, items + count, items + lo);
      items[count - 1] = last;
      mabo::heapsort(items, count, cmp);
    }
    return;
  }
  // Where each ascending run starts, then the end.
  std::vector<int> runs;
  runs.reserve(size_t(descents) + 2);
  runs.push_back(0);
  for (int i = 1; i < count; ++i)
    if (cmp(items[i - 1], items[i]) > 0) runs.push_back(i);
  runs.push_back(count);
  std::vector<T> original;
  if (heaporder) original.assign(items, items + count);
  // The merge buffer stays with the thread from call to call: a large one
  // given back to the system would be faulted in afresh by the next layout,
  // which costs more than the merge itself.
  static thread_local std::vector<T> buffer;
  if (buffer.size() < size_t(count)) buffer.resize(size_t(count));
  T* from = items;
  T* to = buffer.data();
  auto less = [&cmp](const T& a, const T& b) { return cmp(a, b) < 0; };
  std::vector<int> merged;
  while (runs.size() > 2) {
    merged.clear();
    merged.push_back(0);
    size_t r = 0;
    for (; r + 2 < runs.size(); r += 2) {
      std::merge(from + runs[r], from + runs[r + 1], from + runs[r + 1], from + runs[r + 2], to + runs[r], less);
      merged.push_back(runs[r + 2]);
    }
    if (r + 1 < runs.size()) {  // an odd run left over
      std::copy(from + runs[r], from + runs[r + 1], to + runs[r]);
      merged.push_back(runs[r + 1]);
    }
    runs.swap(merged);
    std::swap(from, to);
  }
  if (from != items) std::copy(from, from + count, items);
  if (heaporder)
    for (int i = 1; i < count; ++i)
      if (cmp(items[i - 1], items[i]) == 0) {
        std::copy(original.begin(), original.end(), items);
        mabo::heapsort(items, count, cmp);
        return;
      }
}

}  // namespace notes
