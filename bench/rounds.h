#pragma once
// What the benchmarks share: the size given on the command line, and the first (cold) and best
// times of the rounds of one side.
//
//   const int rows = bench::sizeArgument(argc, argv, 1, "rows", 100000);
//   if (rows < 0) return 2;
//   bench::Rounds layer;  layer.add(round, seconds);  ... layer.first, layer.best
#include <algorithm>
#include <cstdio>
#include <cstdlib>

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

// The times of every round of one side.
struct Rounds {
    double first = 0;
    double best = 1e18;
    void add(int round, double time)
    {
        if (round == 0)
            first = time;
        best = std::min(best, time);
    }
};

} // namespace bench
