#pragma once

#include "model/formats.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace sharetide {

// The command-line report tool: "ledger FILE" writes the ledger text that
// Copy Transactions puts on the clipboard, "check FILE" says whether the
// program accepts the file. Returns the exit code: 0 done, 1 the file was
// refused or could not be read, 2 a usage error.
int RunReport(const std::vector<std::string>& args, const TRegionalSettings& settings, std::ostream& out,
              std::ostream& err);

} // namespace sharetide
