#pragma once

// What the report tool's tests share: a run of the tool in the process, and
// a folder of the test's own for the files it reads and writes.
#include "report/report.h"
#include "tempfolder.h"

#include "model/fund.h"
#include "model/streams.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace sharetide::testing {

struct TRun {
    int Code;
    std::string Out;
    std::string Err;
};

inline TRun Report(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    const int code = RunReport(args, TRegionalSettings{}, out, err);
    return {code, out.str(), err.str()};
}

class TReportTest : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        std::ofstream(Path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return Path(name);
    }

    std::string Write(const std::string& name, const TFund& fund) const
    {
        TMemoryOutStream out;
        EXPECT_TRUE(fund.SaveToStream(out).Ok());
        return Write(name, out.Data());
    }

    std::string WriteText(const std::string& name, const std::string& text) const
    {
        std::ofstream(Path(name), std::ios::binary) << text;
        return Path(name);
    }

    std::filesystem::path m_dir = NewTempFolder(
        "sharetide-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()));
};

} // namespace sharetide::testing
