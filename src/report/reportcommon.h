#pragma once

// What the report tool's commands share.
#include "report.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sharetide {

class TFund;

// The exit codes.
inline constexpr int kDone = 0;
inline constexpr int kFailed = 1;
inline constexpr int kUsage = 2;

// A message about a fund file that names the file: "growth.trx: This is not
// a Fundoscope file!". With several files on the command line a message
// alone could be about any of them. A message that names it already stays.
std::string NamingFile(const std::string& path, const std::string& message);

// Reads the file into the fund; reports (naming the file) and returns false
// when it cannot.
bool ReadFund(const std::string& path, TFund& fund, std::ostream& err);

// The exit code once everything is written: a failure when the output never
// reached its stream (a full disk, a closed pipe).
int Finish(std::ostream& out, std::ostream& err);

// The tool's usage, for a command whose words do not fit it.
int UsageError(std::ostream& err, const std::string& why);

// A text of the fund (Windows Western bytes) as UTF-8 in which control
// characters, the set's undefined bytes and the backslash are written as
// escapes (\t, \n, \x1b, \\): one record stays one line, and nothing in a
// file reaches the terminal as a command.
std::string VisibleText(std::string_view bytes);
// The same for text that is already UTF-8, such as what a statement names.
std::string VisibleUtf8(std::string_view text);

// Writes "name<TAB>value" and a line end.
void Line(std::ostream& out, const std::string& name, const std::string& value);

// Writes a table's rows without their titles, each line starting with
// `name` and a tab, its cells separated by tabs.
void WriteTableRows(std::ostream& out, const char* name, const std::vector<std::vector<std::string>>& table);

// A command's arguments: the words that are not options, and the options
// with their values. Only the options listed are taken: `flags` stand
// alone, `valued` take the word after them.
struct TArguments {
    std::vector<std::string> Words;
    std::vector<std::string> Flags;
    std::vector<std::pair<std::string, std::string>> Values;
    std::string Error;  // why the words could not be taken apart

    bool Has(const std::string& flag) const;
    std::optional<std::string> Value(const std::string& option) const;
};
TArguments ParseArguments(const std::vector<std::string>& args, const std::vector<std::string>& flags,
                          const std::vector<std::string>& valued);

// Reads the fund a command calculates on: reports and returns false when it
// cannot be read or holds no records (`noTransactions` is the command's own
// message for that).
bool ReadFundToProcess(const std::string& path, TFund& fund, std::ostream& err, const char* noTransactions);

// A date the command line gives: ISO YYYY-MM-DD, or the regional form
// ReadDate reads (month first, whatever the locale's own order).
std::optional<int> ReadOptionDate(std::string_view text, const TRegionalSettings& settings, double reference);

// Read --date and --price over the defaults already in `date` and `price`;
// an option given that does not read leaves `error` and returns false.
bool ReadDateOption(const TArguments& args, const TRegionalSettings& settings, double& date, std::string& error);
bool ReadPriceOption(const TArguments& args, const TRegionalSettings& settings, double& price, std::string& error);

int Stats(const TArguments& args, const TRegionalSettings& settings, std::ostream& out, std::ostream& err);
int Graph(const TArguments& args, const TRegionalSettings& settings, std::ostream& out, std::ostream& err,
          IGraphPictures* pictures);
int Rate(const TArguments& args, const TRegionalSettings& settings, std::ostream& out, std::ostream& err);
int Import(const TArguments& args, const TRegionalSettings& settings, std::ostream& out, std::ostream& err);
int Future(const TArguments& args, const TRegionalSettings& settings, std::ostream& out, std::ostream& err);
int Summary(const TArguments& args, const TRegionalSettings& settings, std::ostream& out, std::ostream& err);
int Taxes(const TArguments& args, const TRegionalSettings& settings, std::ostream& out, std::ostream& err);
int Returns(const TArguments& args, const TRegionalSettings& settings, std::ostream& out, std::ostream& err);
int Portfolio(const TArguments& args, const TRegionalSettings& settings, std::ostream& out, std::ostream& err);
int Export(const TArguments& args, std::ostream& out, std::ostream& err);

} // namespace sharetide
