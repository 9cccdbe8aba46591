#include "report.h"

#include "model/fund.h"
#include "model/streams.h"
#include "views/ledger.h"
#include "views/textexport.h"

#include <ostream>

namespace sharetide {

namespace {

constexpr const char* kUsage =
    "Usage: sharetide-report ledger FILE   write the ledger as tab-separated text\n"
    "       sharetide-report check FILE    check that FILE is a fund file the program accepts\n";

// Reads the file into the fund; reports and returns false when it cannot.
bool ReadFund(const std::string& path, TFund& fund, std::ostream& err)
{
    TFileInStream stream(path);
    if (!stream.IsOpen()) {
        err << "Cannot open file " << path << '\n';
        return false;
    }
    const TLoadResult result = fund.LoadFromStream(stream);
    if (!result.Accepted()) {
        err << result.Message << '\n';
        return false;
    }
    return true;
}

int Ledger(const std::string& path, const TRegionalSettings& settings, std::ostream& out, std::ostream& err)
{
    TFund fund;
    if (!ReadFund(path, fund, err))
        return 1;
    TLedger ledger;
    try {
        ledger = BuildLedger(fund, settings);
    } catch (const std::exception& e) {
        err << e.what() << '\n';
        return 1;
    }
    for (std::size_t i = 0; i < ledger.OversoldRows.size(); ++i)
        err << "Warning: " << kOversoldMessage << '\n';
    TLedgerGrid grid;
    ApplyLedger(ledger, grid);
    out << LedgerText(grid);
    out.flush();
    return out ? 0 : 1;
}

int Check(const std::string& path, std::ostream& out, std::ostream& err)
{
    TFund fund;
    if (!ReadFund(path, fund, err))
        return 1;
    out << "ok " << fund.Count() << '\n';
    return 0;
}

} // namespace

int RunReport(const std::vector<std::string>& args, const TRegionalSettings& settings, std::ostream& out,
              std::ostream& err)
{
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage;
        return 0;
    }
    if (args.size() != 2) {
        err << kUsage;
        return 2;
    }
    if (args[0] == "ledger")
        return Ledger(args[1], settings, out, err);
    if (args[0] == "check")
        return Check(args[1], out, err);
    err << "Unknown command: " << args[0] << '\n' << kUsage;
    return 2;
}

} // namespace sharetide
