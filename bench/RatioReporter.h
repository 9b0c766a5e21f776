#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Keeps each benchmark's time per iteration in seconds for the ratios a program prints after its
// run: the median when the run is repeated (--benchmark_repetitions), which a busy machine needs.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    enum class Clock { REAL, CPU };

    explicit RatioReporter(Clock clock = Clock::REAL) : m_clock(clock) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.iterations > 0 && run.repetitions <= 1;
            if (!median && !single)
                continue;
            // The adjusted times are in each benchmark's own unit: kept in seconds so that a
            // benchmark in microseconds divides correctly by one in nanoseconds.
            const double time = m_clock == Clock::CPU ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
            // By name and arguments: a minimum time or a repetition count set in the code does not
            // change the name a ratio asks for.
            const std::string name = run.run_name.function_name +
                                     (run.run_name.args.empty() ? std::string() : "/" + run.run_name.args);
            m_times[name] = time / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // A benchmark's time per iteration in seconds; false when it did not run.
    bool Time(const std::string& name, double& seconds) const
    {
        const auto t = m_times.find(name);
        if (t == m_times.end())
            return false;
        seconds = t->second;
        return true;
    }

    // a's time over b's; false when either did not run or b took no time.
    bool Ratio(const std::string& a, const std::string& b, double& ratio) const
    {
        const auto ta = m_times.find(a);
        const auto tb = m_times.find(b);
        if (ta == m_times.end() || tb == m_times.end() || tb->second <= 0)
            return false;
        ratio = ta->second / tb->second;
        return true;
    }

    // "  a / b = ratio", the names padded to the widths; nothing when the ratio is missing.
    void PrintRatio(const std::string& a, const std::string& b, int widthA, int widthB, int precision) const
    {
        double ratio = 0;
        if (Ratio(a, b, ratio))
            std::printf("  %-*s / %-*s = %.*f\n", widthA, a.c_str(), widthB, b.c_str(), precision, ratio);
    }

private:
    Clock m_clock;
    std::map<std::string, double> m_times;
};
