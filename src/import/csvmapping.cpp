#include "csvmapping.h"

#include "csvtext.h"

#include <array>

namespace sharetide::import {

namespace {

constexpr std::array<std::pair<TCsvAction, const char*>, 9> kActionKeys = {{
    {TCsvAction::Buy, "buy"},
    {TCsvAction::Sell, "sell"},
    {TCsvAction::Dividend, "dividend"},
    {TCsvAction::ShortTermCG, "short-term gain"},
    {TCsvAction::LongTermCG, "long-term gain"},
    {TCsvAction::Reinvestment, "reinvestment"},
    {TCsvAction::ReinvestedDividend, "reinvested dividend"},
    {TCsvAction::ReinvestedShortTermCG, "reinvested short-term gain"},
    {TCsvAction::ReinvestedLongTermCG, "reinvested long-term gain"},
}};

struct TColumnKey {
    const char* Key;
    std::string TCsvMapping::*Member;
};

constexpr std::array<TColumnKey, 6> kColumnKeys = {{
    {"date", &TCsvMapping::Date},
    {"action", &TCsvMapping::Action},
    {"symbol", &TCsvMapping::Symbol},
    {"amount", &TCsvMapping::Amount},
    {"price", &TCsvMapping::Price},
    {"shares", &TCsvMapping::Shares},
}};

const char* DateOrderText(TDateOrder order)
{
    switch (order) {
    case TDateOrder::DayFirst:
        return "day first";
    case TDateOrder::Detect:
        return "detect";
    case TDateOrder::MonthFirst:
        break;
    }
    return "month first";
}

} // namespace

std::string CsvActionKey(TCsvAction action)
{
    for (const auto& [a, key] : kActionKeys)
        if (a == action)
            return key;
    return {};
}

std::string CsvMappingProblem(const TCsvMapping& mapping)
{
    // A date and a price alone read a price history.
    if (mapping.Action.empty() && mapping.Amount.empty() && !mapping.Date.empty() && !mapping.Price.empty()
        && mapping.Words.empty())
        return {};
    for (const char* key : {"date", "action", "amount"})
        for (const TColumnKey& column : kColumnKeys)
            if (column.Key == std::string_view(key) && (mapping.*column.Member).empty())
                return std::string("no column is given for ") + Quoted(key);
    if (mapping.Words.empty())
        return "no action word is given (buy, sell, dividend, ...)";
    return {};
}

TCsvMappingResult ReadCsvMapping(std::string_view text, const std::string& fileName)
{
    TCsvMappingResult result;
    TCsvMapping mapping;
    std::array<std::size_t, kColumnKeys.size()> columnLine{};
    std::size_t orderLine = 0;
    std::vector<std::size_t> wordLine;
    const auto fail = [&](std::size_t line, const std::string& message) {
        result.Error = fileName + ", line " + std::to_string(line) + ": " + message;
        return result;
    };

    std::size_t lineNumber = 0;
    text = WithoutByteOrderMark(text);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::string whole = CsvKey(line);
        if (whole.empty() || whole.front() == '#')
            continue;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            return fail(lineNumber, "a line reads \"key: value\"; this one has no ':'");
        const std::string key = CsvKey(line.substr(0, colon));
        // The value keeps its case: header names and action words are shown as written.
        std::string value = std::string(line.substr(colon + 1));
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
            value.erase(0, 1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
            value.pop_back();
        if (value.empty())
            return fail(lineNumber, Quoted(key) + " is given no value");

        bool known = false;
        for (std::size_t c = 0; c < kColumnKeys.size(); ++c) {
            if (key != kColumnKeys[c].Key)
                continue;
            if (columnLine[c] != 0)
                return fail(lineNumber, Quoted(key) + " is given twice (also on line " +
                                            std::to_string(columnLine[c]) + ")");
            columnLine[c] = lineNumber;
            mapping.*kColumnKeys[c].Member = value;
            known = true;
        }
        if (key == "date order") {
            if (orderLine != 0)
                return fail(lineNumber, "\"date order\" is given twice (also on line " +
                                            std::to_string(orderLine) + ")");
            orderLine = lineNumber;
            const std::string order = CsvKey(value);
            if (order == "month first")
                mapping.DateOrder = TDateOrder::MonthFirst;
            else if (order == "day first")
                mapping.DateOrder = TDateOrder::DayFirst;
            else if (order == "detect")
                mapping.DateOrder = TDateOrder::Detect;
            else
                return fail(lineNumber, "the date order is \"month first\", \"day first\" or "
                                        "\"detect\", not " + Quoted(value));
            known = true;
        }
        for (const auto& [action, actionKey] : kActionKeys) {
            if (key != actionKey)
                continue;
            const std::string word = CsvKey(value);
            for (std::size_t w = 0; w < mapping.Words.size(); ++w)
                if (CsvKey(mapping.Words[w].Word) == word)
                    return fail(lineNumber, "the action word " + Quoted(value) +
                                                " is already given on line " +
                                                std::to_string(wordLine[w]));
            mapping.Words.push_back({action, value});
            wordLine.push_back(lineNumber);
            known = true;
        }
        if (!known) {
            std::string keys;
            for (const TColumnKey& column : kColumnKeys)
                keys += std::string(column.Key) + ", ";
            keys += "date order";
            for (const auto& [action, actionKey] : kActionKeys)
                keys += std::string(", ") + actionKey;
            return fail(lineNumber, "unknown key " + Quoted(key) + " (the keys are " + keys + ")");
        }
    }
    if (const std::string problem = CsvMappingProblem(mapping); !problem.empty()) {
        result.Error = fileName + ": " + problem;
        return result;
    }
    result.Mapping = std::move(mapping);
    return result;
}

std::string WriteCsvMapping(const TCsvMapping& mapping)
{
    std::string out = "# Columns of a CSV statement, named as in its header row\n";
    for (const TColumnKey& column : kColumnKeys)
        if (!(mapping.*column.Member).empty())
            out += std::string(column.Key) + ": " + mapping.*column.Member + "\n";
    out += std::string("date order: ") + DateOrderText(mapping.DateOrder) + "\n";
    out += "# Action words, each for the transaction it stands for\n";
    for (const TCsvActionWord& word : mapping.Words)
        out += CsvActionKey(word.Action) + ": " + word.Word + "\n";
    return out;
}

} // namespace sharetide::import
