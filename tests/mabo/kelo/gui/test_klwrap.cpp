#include <gtest/gtest.h>
#include "mabo/kelo/gui/klwrap.h"
TEST(Wrap, Smoke) {}
