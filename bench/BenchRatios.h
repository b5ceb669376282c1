#pragma once
// Each measure beside its floor, timed in the same run: the benchmarks add
// their sums here, and the program prints one line per measure at its end
// (the figure, the floor and their ratio), after the library's own table.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <algorithm>
#include <vector>

namespace BenchRatios {

// The time this thread ran: work that only computes is compared by it, so
// that other programs on a busy machine do not move the ratios.
struct TThreadCpuClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<TThreadCpuClock>;
    static constexpr bool is_steady = true;
    static time_point now()
    {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return time_point(duration(rep(ts.tv_sec) * 1000000000 + ts.tv_nsec));
    }
};

using Clock = TThreadCpuClock;
// Work that waits for the disk is timed on the wall clock.
using WallClock = std::chrono::steady_clock;

template <class TTimePoint>
double Ms(TTimePoint from, TTimePoint to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

struct TMeasure {
    std::string Floor;
    double FigureMs = 0;
    double FloorMs = 0;
};

inline std::map<std::string, TMeasure>& Measures()
{
    static std::map<std::string, TMeasure> measures;
    return measures;
}

// Per run of one benchmark: the averages of the last run are kept (the
// library runs a benchmark first with few iterations to size it).
inline void Record(const std::string& measure, const std::string& floor, double figureMsTotal, double floorMsTotal,
                   double runs)
{
    if (runs <= 0)
        return;
    Measures()[measure] = {floor, figureMsTotal / runs, floorMsTotal / runs};
}

// The middle of a sample (0 for none).
inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + values.size() / 2;
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 != 0)
        return *middle;
    return (*middle + *std::max_element(values.begin(), middle)) / 2;
}

// As Record, by the medians of the single measurements of the last run: a
// measure whose single runs scatter widely (a run that meets the allocator
// or the system at a bad moment) keeps a steady figure by its median, and so
// does its floor.
inline void RecordMedians(const std::string& measure, const std::string& floor, const std::vector<double>& figuresMs,
                          const std::vector<double>& floorsMs)
{
    if (figuresMs.empty() || floorsMs.empty())
        return;
    Measures()[measure] = {floor, Median(figuresMs), Median(floorsMs)};
}

inline void Print()
{
    for (const auto& [name, m] : Measures())
        std::printf("%-44s %10.3f ms   floor (%s) %10.3f ms   ratio %6.2f x\n", name.c_str(), m.FigureMs,
                    m.Floor.c_str(), m.FloorMs, m.FloorMs > 0 ? m.FigureMs / m.FloorMs : 0.0);
    std::fflush(stdout);
}

} // namespace BenchRatios
