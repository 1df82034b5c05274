// The script compiler: turns the source text of one module into the
// compiled text that the script runtime loads. This public header brings in
// the parse tree (olektree*.h), the compiler's process-wide state
// (olekstate.h), the lexer and parser with the entry parsemodule (oleklex.h,
// olekgram.h), the compiled-text writer KLCWriter (olekcode.h), the routing
// of jumps (olekstmtcode.h) and the module writers (olekmodcode.h); one
// compilation runs at a time.
#pragma once

#include "mabo/kelo/olek/olekcode.h"
#include "mabo/kelo/olek/olekgram.h"
#include "mabo/kelo/olek/olekmodcode.h"
#include "mabo/kelo/olek/olekstate.h"
#include "mabo/kelo/olek/olekstmtcode.h"
#include "mabo/kelo/olek/olektreemodule.h"
