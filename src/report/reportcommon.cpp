// The opening the calculating commands share: the fund to work on and the
// options that set the day and the price.
#include "reportcommon.h"

#include "model/daynumber.h"
#include "model/formats.h"
#include "model/fund.h"

#include <ostream>

namespace sharetide {

// On false the message is already on `err`, so the caller only has to return its exit code. After
// an empty file `fund` has been read into all the same.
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

// Text shaped like an ISO date is settled here: 2023-02-30 gives nothing and is not offered to
// ReadDate for another reading. All other text, blanks alone included, goes on to ReadDate, the
// only user of `settings` and `reference`.
std::optional<int> ReadOptionDate(std::string_view text, const TRegionalSettings& settings, double reference)
{
    // YYYY-MM-DD: four digits, a dash, then one or two digits twice.
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    if (first != std::string_view::npos) {
        const std::string_view word = text.substr(first, last - first + 1);
        int year = 0, month = 0, day = 0;
        int* fields[] = {&year, &month, &day};
        std::size_t field = 0, digits = 0;
        // The shortest form, 2024-1-5, has eight characters, and testing the length first makes
        // word[4] safe to read.
        bool iso = word.size() >= 8 && word[4] == '-';
        for (const char c : word) {
            if (!iso)
                break;
            if (c == '-') {
                // In 2024-3-7 the first dash closes four digits and moves to the month, the second
                // closes one digit and moves to the day. A third dash would bring field to 3 and
                // clears iso, so the loop stops before fields[3] could be used.
                iso = digits > 0 && (field == 0 ? digits == 4 : digits <= 2) && ++field < 3;
                digits = 0;
            } else if (c >= '0' && c <= '9') {
                *fields[field] = *fields[field] * 10 + (c - '0');
                // Stopping at the first digit too many also keeps the sums small, so they cannot
                // overflow.
                iso = ++digits <= (field == 0 ? 4u : 2u);
            } else {
                iso = false;
            }
        }
        // "2024-12-" comes through the loop with field at 2 but no day digits, and the digits test
        // turns it away.
        if (iso && field == 2 && digits > 0)
            return IsValidDate(year, month, day) ? std::optional<int>(EncodeDayNumber(year, month, day))
                                                 : std::nullopt;
    }
    return ReadDate(text, settings, Today(), reference);
}

bool ReadDateOption(const TArguments& args, const TRegionalSettings& settings, double& date, std::string& error)
{
    const auto text = args.Value("--date");
    if (!text)
        return true;
    // The default still in `date` serves as the reference for the reading, and is replaced only
    // once that has succeeded.
    const auto read = ReadOptionDate(*text, settings, date);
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
    // Row 0 holds the titles. Counting up from 1 also copes with a table without rows. Cells are
    // written as they stand, so a tab inside one would shift the columns.
    for (std::size_t r = 1; r < table.size(); ++r) {
        out << name;
        for (const std::string& cell : table[r])
            out << '\t' << cell;
        out << '\n';
    }
}

} // namespace sharetide
