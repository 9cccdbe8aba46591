#include "report.h"

#include "model/fund.h"
#include "model/fundio.h"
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
    const TFileResult result = ReadFundFile(path, fund);
    if (!result.Ok())
        err << result.Message << '\n';
    return result.Ok();
}

// Everything written reached its stream (a full disk, a closed pipe).
int Finish(std::ostream& out, std::ostream& err)
{
    out.flush();
    if (out)
        return 0;
    err << "Cannot write the output\n";
    return 1;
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
    return Finish(out, err);
}

int Check(const std::string& path, const TRegionalSettings& settings, std::ostream& out, std::ostream& err)
{
    TFund fund;
    if (!ReadFund(path, fund, err))
        return 1;
    // A file the program reads but whose ledger it cannot show is no good
    // to the user either.
    try {
        (void)BuildLedger(fund, settings);
    } catch (const std::exception& e) {
        err << e.what() << '\n';
        return 1;
    }
    out << "ok " << fund.Count() << '\n';
    return Finish(out, err);
}

} // namespace

int RunReport(const std::vector<std::string>& args, const TRegionalSettings& settings, std::ostream& out,
              std::ostream& err)
{
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage;
        return Finish(out, err);
    }
    if (args.size() != 2) {
        err << kUsage;
        return 2;
    }
    if (args[0] == "ledger")
        return Ledger(args[1], settings, out, err);
    if (args[0] == "check")
        return Check(args[1], settings, out, err);
    err << "Unknown command: " << args[0] << '\n' << kUsage;
    return 2;
}

} // namespace sharetide
