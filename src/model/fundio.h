#pragma once

#include "filework.h"
#include "versions.h"

#include <optional>
#include <string>
#include <string_view>

namespace sharetide {

class IProgressDisplay;
class TFund;

// Reads the fund file at `path` into `fund`, which must be as new. Only a
// regular file is read: a folder, a device or a pipe is an error, and so a
// pipe can never stall the program. On failure the fund holds what was read
// before it. `identity`, when given, receives what the file was when read.
[[nodiscard]] TFileResult ReadFundFile(const std::string& path, TFund& fund, IProgressDisplay* progress = nullptr,
                                       TFileIdentity* identity = nullptr);

// Writes the fund to `path` and marks it saved, replacing the file safely
// (see WriteFileSafely): a failure leaves the old file as it was and the
// fund marked modified. With `backups`, the file's previous content is kept
// as the fund's newest version (see KeepVersion) and the series is pruned;
// a version that cannot be kept never stops the save, and the result's Note
// says so. A save that replaced nothing keeps no version and prunes none.
[[nodiscard]] TFileResult WriteFundFile(TFund& fund, const std::string& path, IProgressDisplay* progress = nullptr,
                                        const TBackups* backups = nullptr);

} // namespace sharetide
