// The heap that serves the Windows program's C++ allocations (newheap.cpp).
#pragma once

#include "mabo/aww/winapi.h"

namespace notes {

// Made on the first allocation and kept for the program's life.
HANDLE programheap();

}  // namespace notes
