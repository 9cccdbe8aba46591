// Writes COUNT fund files of RECORDS records each into a folder, for timing
// the report tool's portfolio over many funds (portfolio.sh). Each fund is
// the benchmarks' account cut short, started on a day of its own.
#include "benchfund.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: sharetide_make_portfolio FOLDER COUNT RECORDS\n");
        return 2;
    }
    const std::string folder = argv[1];
    const int count = std::atoi(argv[2]);
    const int size = std::atoi(argv[3]);
    if (count < 1 || size < 1 || size > sharetide::bench::kRecords) {
        std::fprintf(stderr, "COUNT must be at least 1, RECORDS from 1 to %d\n", sharetide::bench::kRecords);
        return 2;
    }
    if (!sharetide::bench::WritePortfolio(folder, count, size)) {
        std::perror(folder.c_str());
        return 1;
    }
    return 0;
}
