// Helpers of the script VM tests: expecting a format error with its message
// and position, and a runtime that has read a few compiled-text sections.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "mabo/com/gram.h"
#include "mabo/com/xerror.h"
#include "mabo/kelo/klrt.h"

namespace kelotest {

// Runs f, which reads text; expects gram::AnalError with msg at offset
// (offset < 0: any position).
inline void expectanal(const char* text, const std::function<void(gram::TextCursor&)>& f, const std::string& msg,
                       int offset) {
  gram::TextCursor c(text);
  try {
    f(c);
    ADD_FAILURE() << "no error for: " << text;
  } catch (gram::AnalError& e) {
    EXPECT_EQ(std::string(e.message.cstr()), msg) << text;
    if (offset >= 0) {
      EXPECT_EQ(int(e.position - text), offset) << text;
    }
  }
}

// Expects MError with exactly msg.
inline void expectmerror(const std::function<void()>& f, const std::string& msg) {
  try {
    f();
    ADD_FAILURE() << "no MError, expected: " << msg;
  } catch (mabo::MError& e) {
    EXPECT_EQ(std::string(e.message.cstr()), msg);
  }
}

inline void loadtext(kelo::Runtime& rt, const char* text) {
  gram::TextCursor c(text);
  rt.loadsections(c);
}

}  // namespace kelotest
