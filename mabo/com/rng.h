// A small deterministic pseudo-random sequence (a linear congruential
// generator): one seed gives the same numbers on every platform and build,
// so generated test data, a benchmark's score or a failing random test can
// be made again exactly.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mabo {

class Rng {
 public:
  explicit Rng(uint32_t seed) : state(seed) {}
  // The next number in 0 .. n - 1; n must be positive.
  int next(int n) {
    state = state * 1664525u + 1013904223u;
    return int((state >> 8) % uint32_t(n));
  }
  // One item of the array, each as likely.
  template <class T, size_t N>
  const T& pick(const T (&items)[N]) {
    return items[next(int(N))];
  }

 private:
  uint32_t state;
};

}  // namespace mabo
