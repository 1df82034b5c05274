// In-place heap sort: ascending by a comparator cmp(a, b) that returns a
// negative, zero or positive int. Needs no memory of its own; not stable.
#pragma once

namespace mabo {

namespace sortingdetail {
// Moves the item at hole down within first[0..last] until neither child
// comes after it.
template <class T, class Cmp>
void siftdown(T* first, int hole, int last, Cmp& cmp) {
  T held = first[hole];
  for (;;) {
    int child = 2 * hole + 1;
    if (child > last) break;
    if (child + 1 <= last && cmp(first[child], first[child + 1]) < 0) ++child;
    if (!(cmp(held, first[child]) < 0)) break;
    first[hole] = first[child];
    hole = child;
  }
  first[hole] = held;
}
}  // namespace sortingdetail

template <class T, class Cmp>
void heapsort(T* first, int count, Cmp cmp) {
  if (count < 2) return;
  for (int i = count / 2; i >= 0; --i) sortingdetail::siftdown(first, i, count - 1, cmp);
  for (int k = count - 1; k >= 1; --k) {
    T t = first[0];
    first[0] = first[k];
    first[k] = t;
    sortingdetail::siftdown(first, 0, k - 1, cmp);
  }
}

}  // namespace mabo
