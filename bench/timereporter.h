// A console reporter that keeps each run's adjusted real time by name, so a
// benchmark program can print its ratios to the peer once every run is done.
#pragma once

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

class TimeReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) times[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }

 protected:
  // The time of a run by its full name; 0 when it did not run.
  double find(const std::string& name) const {
    auto it = times.find(name);
    return it == times.end() ? 0 : it->second;
  }

 private:
  std::map<std::string, double> times;
};
