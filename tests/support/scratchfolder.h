#pragma once

// A fixture for tests that read and write real files: a folder of its own,
// emptied before each test and removed after it, with the file helpers those
// tests share.
#include "records.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <unistd.h>

namespace sharetide::testing {

class TScratchFolderTest : public ::testing::Test {
protected:
    // `name` tells one test program's folder from another's; the process id
    // keeps parallel runs apart.
    explicit TScratchFolderTest(const std::string& name)
        : m_dir(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid())))
    {
    }

    void SetUp() override
    {
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override
    {
        // A test may have taken the owner's rights away to see a save refused.
        std::filesystem::permissions(m_dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
        std::filesystem::remove_all(m_dir);
    }

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    static std::string Contents(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static void Write(const std::string& path, std::string_view bytes)
    {
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    static void Write(const std::string& path, const TBytes& bytes)
    {
        Write(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

    // A fund of `records` purchases, a day apart within one month.
    static TFund FundOf(int records)
    {
        TFund fund;
        for (int i = 0; i < records; ++i)
            fund.AddTransaction(Record(ttBuy, 1995, 1, 1 + i % 28, 100, 10, 10));
        return fund;
    }

    std::filesystem::path m_dir;
};

} // namespace sharetide::testing
