#pragma once

// A fixture for tests that read and write real files: a folder of its own
// for each test, removed after it, with the file helpers those tests share.
#include "contents.h"
#include "records.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace sharetide::testing {

class TScratchFolderTest : public ::testing::Test {
protected:
    // `prefix` tells one test program's folders from another's.
    explicit TScratchFolderTest(const std::string& prefix) : m_dir(NewTempFolder(prefix)) {}

    void TearDown() override
    {
        // A test may have taken the owner's rights away to see a save refused.
        std::filesystem::permissions(m_dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
        std::filesystem::remove_all(m_dir);
    }

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    static void Write(const std::string& path, std::string_view bytes)
    {
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    static void Write(const std::string& path, const TBytes& bytes)
    {
        Write(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

    // A fund of `records` purchases, a day apart within one month.
    static TFund Purchases(int records)
    {
        TFund fund;
        for (int i = 0; i < records; ++i)
            fund.AddTransaction(Record(ttBuy, 1995, 1, 1 + i % 28, 100, 10, 10));
        return fund;
    }

    std::filesystem::path m_dir;
};

} // namespace sharetide::testing
