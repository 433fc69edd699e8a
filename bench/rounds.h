#pragma once
// What the benchmarks share: the size and the number of rounds given on the command line,
// the times of every round of one side, and one way of printing them: the goal, the size,
// the first (cold) round and the minimum, median and maximum of the rounds.
//
//   const int rows = bench::sizeArgument(argc, argv, 1, "rows", 200000);
//   const int rounds = bench::sizeArgument(argc, argv, 2, "rounds", 7);
//   if (rows < 0 || rounds < 0) return 2;
//   bench::Rounds ours, bare;
//   for (int r = 0; r < rounds; ++r)
//       bench::alternate(r, [&] { bare.add(bareRound()); }, [&] { ours.add(ourRound()); });
//   bench::printTitle("list fill of the clients", rows, "rows", rounds);
//   bench::printSide("bare fill", bare);
//   bench::printSide("CargarListaDesdeSql", ours);
//   bench::printRatio("list/bare", ours, bare, 1.1);
//
// Rounds alternate which side goes first, so that neither always meets a warm cache or a
// quiet machine. A ratio is taken round by round (the two sides of one round ran next to
// each other) and printed as its minimum, median and maximum; the goal is met when the
// median is within it. Every figure is in the unit the caller adds (seconds unless said).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace bench {

// The whole number in argv[position] (1 to 100 000 000), `byDefault` when there is none; -1,
// after printing how the program is called, when it is anything else.
inline int sizeArgument(int argc, char **argv, int position, const char *what, int byDefault)
{
    if (argc <= position)
        return byDefault;
    char *end = nullptr;
    const long n = std::strtol(argv[position], &end, 10);
    if (*end || n < 1 || n > 100000000) {
        std::fprintf(stderr, "%s: %s must be a whole number from 1 to 100000000 (default %d)\n",
                     argv[0], what, byDefault);
        return -1;
    }
    return int(n);
}

// Wall-clock seconds since `start`.
inline double seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Seconds of processor time this process has used, all its threads together.
inline double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The times of every round of one side, in the order they ran.
struct Rounds {
    std::vector<double> times;

    void add(double time) { times.push_back(time); }
    double first() const { return times.empty() ? 0 : times.front(); }
    double min() const { return times.empty() ? 0 : *std::min_element(times.begin(), times.end()); }
    double max() const { return times.empty() ? 0 : *std::max_element(times.begin(), times.end()); }
    double median() const
    {
        if (times.empty())
            return 0;
        std::vector<double> s = times;
        std::sort(s.begin(), s.end());
        const size_t n = s.size();
        return n % 2 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
    }
};

// Round `round` of a comparison: the two sides in turn, `a` first in even rounds.
template <class A, class B>
void alternate(int round, A a, B b)
{
    if (round % 2 == 0) {
        a();
        b();
    } else {
        b();
        a();
    }
}

// The ratios of `ours` to `base`, round by round.
inline Rounds ratios(const Rounds &ours, const Rounds &base)
{
    Rounds r;
    for (size_t i = 0; i < std::min(ours.times.size(), base.times.size()); ++i)
        r.add(base.times[i] > 0 ? ours.times[i] / base.times[i] : 0);
    return r;
}

inline void printTitle(const char *what, long long size, const char *unit, int rounds)
{
    std::printf("%s: %lld %s, %d rounds (cold: the first round)\n", what, size, unit, rounds);
}

// One side's times: "cold" and min/median/max, each multiplied by `scale` (1000 for ms).
inline void printSide(const char *name, const Rounds &r, const char *unit = "s", double scale = 1)
{
    std::printf("  %-40s cold %9.4f   min/median/max %9.4f %9.4f %9.4f %s\n", (std::string(name) + ":").c_str(),
                r.first() * scale, r.min() * scale, r.median() * scale, r.max() * scale, unit);
}

// The ratio ours/base, cold and round by round, against `goal` (at most); true when the
// median is within it. Its last line ("= name: median ...") is what a run over many
// processes gathers.
inline bool printRatio(const char *name, const Rounds &ours, const Rounds &base, double goal)
{
    const Rounds r = ratios(ours, base);
    const bool met = r.median() <= goal;
    std::printf("  %-40s cold %9.2f   min/median/max %9.2f %9.2f %9.2f   goal <= %.2f\n",
                (std::string("ratio ") + name + ":").c_str(), r.first(), r.min(), r.median(), r.max(), goal);
    std::printf("= %s: median %.3f (goal <= %.2f, %s)\n", name, r.median(), goal, met ? "met" : "missed");
    return met;
}

} // namespace bench
