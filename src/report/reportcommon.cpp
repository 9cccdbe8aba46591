// The opening the calculating commands share: the fund to work on and the
// options that set the day and the price.
#include "reportcommon.h"

#include "model/daynumber.h"
#include "model/formats.h"
#include "model/fund.h"

#include <ostream>

namespace sharetide {

bool ReadFundToProcess(const std::string& path, TFund& fund, std::ostream& err, const char* noTransactions)
{
    if (!ReadFund(path, fund, err))
        return false;
    if (fund.Count() == 0) {
        err << NamingFile(path, noTransactions) << '\n';
        return false;
    }
    return true;
}

bool ReadDateOption(const TArguments& args, const TRegionalSettings& settings, double& date, std::string& error)
{
    const auto text = args.Value("--date");
    if (!text)
        return true;
    const auto read = ReadDate(*text, settings, Today(), date);
    if (!read) {
        error = "--date does not read as a date: " + *text;
        return false;
    }
    date = *read;
    return true;
}

bool ReadPriceOption(const TArguments& args, const TRegionalSettings& settings, double& price, std::string& error)
{
    const auto text = args.Value("--price");
    if (!text)
        return true;
    const auto read = ReadNumber(*text, settings);
    if (!read) {
        error = "--price does not read as a number: " + *text;
        return false;
    }
    price = *read;
    return true;
}

} // namespace sharetide

namespace sharetide {

void WriteTableRows(std::ostream& out, const char* name, const std::vector<std::vector<std::string>>& table)
{
    for (std::size_t r = 1; r < table.size(); ++r) {
        out << name;
        for (const std::string& cell : table[r])
            out << '\t' << cell;
        out << '\n';
    }
}

} // namespace sharetide
