// The script compiler: turns the source text of one module into the
// compiled text that the script runtime loads. This public header brings in
// the parse tree (olektree*.h) and the compiler's process-wide state
// (olekstate.h); one compilation runs at a time.
#pragma once

#include "mabo/kelo/olekstate.h"
#include "mabo/kelo/olektreemodule.h"
