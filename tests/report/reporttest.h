#pragma once

// What the report tool's tests share: a run of the tool in the process, and
// a folder of the test's own for the files it reads and writes.
#include "report/report.h"
#include "scratchfolder.h"

#include "model/fund.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace sharetide::testing {

struct TRun {
    int Code;
    std::string Out;
    std::string Err;
};

// The first line of the output that starts so, or "".
inline std::string LineOf(const std::string& text, const std::string& start)
{
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(start, 0) == 0)
            return line;
    return {};
}

inline TRun Report(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    const int code = RunReport(args, TRegionalSettings{}, out, err);
    return {code, out.str(), err.str()};
}

class TReportTest : public TScratchFolderTest {
protected:
    TReportTest()
        : TScratchFolderTest("sharetide-" +
                             std::string(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()))
    {
    }

    // Each writes the file `name` in the folder and returns its path.
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        TScratchFolderTest::Write(Path(name), bytes);
        return Path(name);
    }

    std::string Write(const std::string& name, const TFund& fund) const
    {
        return Write(name, BytesOf(fund));
    }

    std::string WriteText(const std::string& name, const std::string& text) const
    {
        TScratchFolderTest::Write(Path(name), text);
        return Path(name);
    }
};

} // namespace sharetide::testing
