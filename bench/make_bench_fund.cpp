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
    if (!sharetide::bench::WriteFundFile(argv[1], sharetide::bench::RealisticRecords())) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
