#pragma once
// What a benchmark promises, beside what it measured and its peer from the same run.
//
// A benchmark keeps each run's times (Results, a console reporter that also remembers them; the
// median when repeated), then prints one line per goal after the runs:
//   goal | <figure> | <goal> | <measure> | <peer> | holds
// (or "misses"). scripts/run_benchmarks gathers these lines from every benchmark into one table;
// docs/performance.md says what each figure means and how to measure it alone.
#include <benchmark/benchmark.h>

#include <cstdarg>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

// Microseconds in one of a benchmark's time units.
inline double MicrosecondsPer(benchmark::TimeUnit u) {
  switch (u) {
    case benchmark::kNanosecond: return 1e-3;
    case benchmark::kMicrosecond: return 1;
    case benchmark::kMillisecond: return 1e3;
    case benchmark::kSecond: return 1e6;
  }
  return 1;
}

struct Figures {
  double realUs = 0;  // per iteration
  double cpuUs = 0;
  std::map<std::string, double> counters;
};

class Results : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (r.run_type == Run::RT_Aggregate && !median) continue;
      std::string name = r.run_name.str();
      if (median) name = name.substr(0, name.rfind("_median"));
      auto& slot = _runs[name];
      if (!median && slot.seen) continue;  // repetitions: the median comes after them
      slot.seen = true;
      const double scale = MicrosecondsPer(r.time_unit);
      slot.figures.realUs = r.GetAdjustedRealTime() * scale;
      slot.figures.cpuUs = r.GetAdjustedCPUTime() * scale;
      for (const auto& [key, counter] : r.counters) slot.figures.counters[key] = counter.value;
    }
  }

  // The figures of a run by its full name ("BM_Frame/1000", "BM_Level/iterations:600/process_time"),
  // or nothing when it did not run (filtered out, failed).
  const Figures* Find(const std::string& name) const {
    auto it = _runs.find(name);
    return it == _runs.end() ? nullptr : &it->second.figures;
  }
  // The first run whose name starts with `prefix`.
  const Figures* FindPrefix(const std::string& prefix) const {
    for (const auto& [name, slot] : _runs)
      if (name.rfind(prefix, 0) == 0) return &slot.figures;
    return nullptr;
  }

 private:
  struct Slot {
    bool seen = false;
    Figures figures;
  };
  std::map<std::string, Slot> _runs;
};

inline std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline std::string Format(const char* format, ...) {
  char buf[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  return buf;
}

// One row of the table. A figure that could not be measured in this run (its benchmark filtered out
// or failed) is printed as such and does not hold.
inline void Goal(const std::string& figure, const std::string& goal, const std::string& measure, const std::string& peer,
                 bool holds) {
  std::printf("goal | %s | %s | %s | %s | %s\n", figure.c_str(), goal.c_str(), measure.c_str(), peer.c_str(),
              holds ? "holds" : "misses");
}
inline void NotMeasured(const std::string& figure, const std::string& goal) {
  Goal(figure, goal, "not measured in this run", "-", false);
}

// A figure measured at a small and a large size: how much dearer it is at the large one.
struct Growth {
  double small = 0, large = 0;
  bool Measured() const { return small > 0 && large > 0; }
  // "1.11x (1.16 -> 1.28 ns)", the two figures with `decimals` places.
  std::string Text(int decimals, const char* unit) const {
    return Format("%.2fx (%.*f -> %.*f %s)", large / small, decimals, small, decimals, large, unit);
  }
};

// The row of a figure that may grow at most `limit` times from the small size to the large one, beside
// its peer's growth between the same sizes in the same run; a figure missing from the run makes the row
// "not measured".
inline void GrowthGoal(const std::string& figure, const std::string& goal, double limit, const Growth& measure,
                       const std::string& peerName, const Growth& peer, int decimals, const char* unit) {
  if (!measure.Measured() || !peer.Measured()) return NotMeasured(figure, goal);
  Goal(figure, goal, measure.Text(decimals, unit), peerName + " " + peer.Text(decimals, unit),
       measure.large <= limit * measure.small);
}

// Runs the registered benchmarks with a Results reporter, then `goals(results)`.
template <class Goals>
int RunWithGoals(int argc, char** argv, Goals goals) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Results results;
  benchmark::RunSpecifiedBenchmarks(&results);
  std::fflush(stdout);
  std::printf("\n");
  goals(results);
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
