// Writes the benchmarks' largest fund (16,368 records, never oversold) to a
// file, for measuring the program's start-up with it.
#include "benchfund.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: sharetide_make_bench_fund FILE.trx\n");
        return 2;
    }
    const auto bytes = sharetide::bench::FileOf(sharetide::bench::RealisticRecords());
    std::FILE* file = std::fopen(argv[1], "wb");
    if (!file) {
        std::perror(argv[1]);
        return 1;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
