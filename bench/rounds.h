#pragma once
// What the benchmarks share: the size given on the command line, and the first (cold) and best
// times of the rounds of one side.
//
//   const int rows = bench::sizeArgument(argc, argv, 1, "rows", 100000);
//   if (rows < 0) return 2;
//   bench::Rounds layer;  layer.add(round, seconds);  ... layer.first, layer.best
//   bench::printListFills("list fill of 100 clients", 100, 5, plain, "CargarListaDesdeSql", layer, "list");
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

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

// The comparison of a list fill with a plain QTreeWidget filled through the bare SQLite C API:
// both sides' times (milliseconds per round) per 1 000 rows in the first round and in the best,
// and the ratio ours/plain (target for the best: at most 2).
inline void printListFills(const char *what, int rows, int rounds, const Rounds &plain, const char *oursName,
                           const Rounds &ours, const char *ratioName)
{
    const double perThousand = 1000.0 / rows;
    std::printf("%s (first round and best of %d), ms per 1000 rows\n", what, rounds);
    std::printf("                                       first      best  first/best\n");
    std::printf("  plain QTreeWidget + SQLite C API: %8.3f  %8.3f  %6.2f\n", plain.first * perThousand,
                plain.best * perThousand, plain.first / plain.best);
    std::printf("  %-34s%8.3f  %8.3f  %6.2f\n", (std::string(oursName) + ":").c_str(), ours.first * perThousand,
                ours.best * perThousand, ours.first / ours.best);
    std::printf("  %-34s%8.2f  %8.2f   (target for the best <= 2)\n",
                (std::string("ratio ") + ratioName + "/plain:").c_str(), ours.first / plain.first,
                ours.best / plain.best);
}

} // namespace bench
