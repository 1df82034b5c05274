// A console reporter that keeps each run's adjusted real time by name, so a
// benchmark program can print its ratios to the peer once every run is done.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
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

// The closing lines of a benchmark of the project's own code (own/size)
// against a peer program on the same input (peer/size/real_time): own/peer
// for each size, and how the own time grows from each size to the next
// (sizes four times apart; goal at most 4.5).
class PeerRatioReporter : public TimeReporter {
 public:
  PeerRatioReporter(std::string own, std::string peer, std::vector<int> sizes)
      : own(std::move(own)), peer(std::move(peer)), sizes(std::move(sizes)) {}

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (int n : sizes) {
      double o = owntime(n), p = find(peer + "/" + std::to_string(n) + "/real_time");
      if (o > 0 && p > 0) std::printf("ratio %d notes: %s/%s = %.3f (goal < 1)\n", n, own.c_str(), peer.c_str(), o / p);
    }
    for (size_t i = 0; i + 1 < sizes.size(); ++i) {
      double a = owntime(sizes[i]), b = owntime(sizes[i + 1]);
      if (a > 0 && b > 0)
        std::printf("scaling %d -> %d notes: time(4N)/time(N) = %.2f (goal <= 4.5)\n", sizes[i], sizes[i + 1], b / a);
    }
  }

 private:
  double owntime(int n) const { return find(own + "/" + std::to_string(n)); }

  std::string own, peer;
  std::vector<int> sizes;
};
