// An external program measured in the same run as the project's own code:
// its input files go into a folder of their own under the temporary
// directory (removed by cleanup), and each iteration runs one command line
// with its output discarded. A missing or failing program skips the run
// with an error instead of reporting a time.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

class PeerTool {
 public:
  PeerTool(std::string program, const std::string& folder)
      : program(std::move(program)), dir((std::filesystem::temp_directory_path() / folder).string()) {}

  bool installed() const { return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0; }

  // Writes a file of the folder; returns its path, quoted for the shell.
  std::string writefile(const std::string& name, const std::string& text) const {
    std::filesystem::create_directories(dir);
    std::string p = dir + "/" + name;
    FILE* f = std::fopen(p.c_str(), "wb");
    if (f) {
      std::fwrite(text.data(), 1, text.size(), f);
      std::fclose(f);
    }
    return quoted(name);
  }
  std::string quoted(const std::string& name) const { return "'" + dir + "/" + name + "'"; }

  // Runs the program with these arguments once per iteration, timed.
  void run(benchmark::State& st, const std::string& args) const {
    if (!installed()) {
      st.SkipWithError((program + " is not installed").c_str());
      return;
    }
    std::string cmd = program + " " + args + " >/dev/null 2>&1";
    for (auto _ : st) {
      if (std::system(cmd.c_str()) != 0) {
        st.SkipWithError((program + " failed").c_str());
        break;
      }
    }
  }

  void cleanup() const {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

 private:
  std::string program;
  std::string dir;
};
