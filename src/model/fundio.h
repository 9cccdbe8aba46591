#pragma once

#include <string>

namespace sharetide {

class IProgressDisplay;
class TFund;

// The outcome of reading or writing a fund file, with the text to show.
struct TFileResult {
    enum class TStatus {
        Ok,
        Refused,  // not a fund file, or of a newer version; the fund is as new
        Failed,   // the file could not be opened, read, created or written
    };
    TStatus Status = TStatus::Ok;
    std::string Message;

    bool Ok() const { return Status == TStatus::Ok; }
};

// Reads the fund file at `path` into `fund`, which must be as new. Only a
// regular file is read: a folder, a device or a pipe is an error, and so a
// pipe can never stall the program. On failure the fund holds what was read
// before it. Paths are the system's bytes, which need not be UTF-8.
[[nodiscard]] TFileResult ReadFundFile(const std::string& path, TFund& fund, IProgressDisplay* progress = nullptr);

// Writes the fund to `path` and marks it saved. The new file is written
// beside the old one and replaces it only once every byte is on disk, so a
// failure or a crash leaves the old file as it was and the fund marked
// modified. A link is followed: the file it names is replaced.
[[nodiscard]] TFileResult WriteFundFile(TFund& fund, const std::string& path, IProgressDisplay* progress = nullptr);

// A write beyond the process's file-size limit must fail and be reported,
// not end the program; both programs call this at start.
void IgnoreFileSizeSignal();

} // namespace sharetide
