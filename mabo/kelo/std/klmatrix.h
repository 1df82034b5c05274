// Script matrices: klMatrix is a multi-dimensional array of script objects
// whose dimensions and extents are fixed when it is made. Its cells live in
// the item list of klHasItems, row-major (the last index varies fastest),
// each the null object at first; scripts address them with lists of
// indexes, fill, search and copy the matrix.
#pragma once

#include <cstdint>

#include "mabo/com/arrays.h"
#include "mabo/kelo/std/klarray.h"

namespace kelo {

class klMatrix : public klHasItems {
 public:
  explicit klMatrix(Runtime* rt, const char* interfacename = "Matrix.instance");
  const char* classname() const override;

  // The cells for the extents, each the null object. False, nothing made,
  // for a negative extent or more than MAXCELLS cells.
  bool create(const mabo::TCntVec<int32_t>& dims);
  // The linear position of the indexes, or -1 with the script error's text
  // in message.
  int32_t position(const int32_t* indexes, int n, mabo::string& message) const;
  // The indexes of a linear position.
  mabo::TCntVec<int32_t> indexesof(int32_t p) const;

  static constexpr int64_t MAXCELLS = int64_t(1) << 26;

  mabo::TCntVec<int32_t> extents;
};

}  // namespace kelo
