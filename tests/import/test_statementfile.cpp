/*
 * Puts files of several kinds in a scratch folder and checks what ReadStatementFile returns, says
 * and leaves in the caller's buffer. The two tests hold the size limit from both sides:
 * kMostStatementBytes is read whole, one byte more is refused.
 */
#include "import/engine.h"
#include "scratchfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace sharetide::import {
namespace {

// Path and m_dir come from the base class.
class StatementFile : public sharetide::testing::TScratchFolderTest {
protected:
    StatementFile() : TScratchFolderTest("sharetide-statementfile") {}
};

// What is not a statement file is refused by what it is, at once: a pipe
// is not waited on and a device is not read without end.
TEST_F(StatementFile, OnlyARegularFileOfAStatementsSizeIsRead)
{
    const std::string pipe = Path("pipe.ofx");
    // Nothing ever writes to this pipe, so a plain blocking open for reading would hang the test
    // instead of failing it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string large = Path("large.csv");
    // resize_file needs an existing file, so an empty one is created and closed first.
    std::ofstream(large, std::ios::binary).close();
    std::filesystem::resize_file(large, kMostStatementBytes + 1);
    const std::string missing = Path("missing.qif");

    struct TCase {
        const char* Name;
        std::string Path;
        std::string Message;
    };
    const TCase cases[] = {
        {"folder", m_dir.string(), "Cannot open file " + m_dir.string() + ": Is a directory"},
        {"pipe", pipe, "Cannot open file " + pipe + ": not a regular file"},
        {"device", "/dev/zero", "Cannot open file /dev/zero: not a regular file"},
        {"larger than a statement", large,
         "Cannot open file " + large + ": larger than 16 MB, too large for a statement"},
        {"missing", missing, "Cannot open file " + missing + ": No such file or directory"},
    };
    for (const TCase& c : cases) {
        // Filled beforehand so that the check for empty proves a refused read clears the buffer.
        std::string bytes = "left over";
        const TFileResult read = ReadStatementFile(c.Path, bytes);
        EXPECT_FALSE(read.Ok()) << c.Name;
        EXPECT_EQ(read.Message, c.Message) << c.Name;
        EXPECT_TRUE(bytes.empty()) << c.Name;
    }
}

TEST_F(StatementFile, AFileOfTheLargestSizeIsReadWhole)
{
    const std::string largest = Path("largest.csv");
    // The temporary stream is flushed and closed at the end of this statement, before the resize
    // extends the file with zero bytes.
    std::ofstream(largest, std::ios::binary) << "Date,Action,Amount\n";
    std::filesystem::resize_file(largest, kMostStatementBytes);
    std::string bytes;
    ASSERT_TRUE(ReadStatementFile(largest, bytes).Ok());
    EXPECT_EQ(bytes.size(), kMostStatementBytes);
    EXPECT_TRUE(bytes.starts_with("Date,Action,Amount\n"));
}

} // namespace
} // namespace sharetide::import
