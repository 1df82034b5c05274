// Test entry: installs the test system object the way the process start
// does, with a fresh program folder for this run.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "support/testsupport.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  mabotest::TestSystem& sys = mabotest::testsystem();
  mabo::startsystem(&sys, argc > 0 ? argv[0] : "");
  std::random_device rd;
  fs::path dir = fs::temp_directory_path() / ("mabo-test-" + std::to_string(rd()));
  fs::create_directories(dir);
  mabo::programfolder = mabo::sFile(dir.string().c_str());
  int rc = RUN_ALL_TESTS();
  std::error_code ec;
  fs::remove_all(dir, ec);
  return rc;
}
