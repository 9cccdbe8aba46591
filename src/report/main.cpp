#include "report.h"

#include "model/fundio.h"
#include "platform/regionalsettings.h"

#include <iostream>

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    sharetide::IgnoreFileSizeSignal();
    const std::vector<std::string> args(argv + 1, argv + argc);
    return sharetide::RunReport(args, sharetide::SystemRegionalSettings(), std::cout, std::cerr);
}
