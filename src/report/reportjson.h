#pragma once

// The report commands' --json form: one JSON document per run, built from
// the same figures the text lines show.
//
// Numbers are JSON numbers whose decimals are exactly those the text form
// shows (money to the cent, shares and prices to the thousandth, rates in
// percent to the tenth); dates are ISO "YYYY-MM-DD" strings (null where the
// text shows none); texts are UTF-8 as they are, with JSON's own escapes.
//
// Giving a command JSON: take "--json" among its flags in RunReport's table,
// build a TJson object of its figures with the helpers below where the text
// form writes its lines, write it with WriteJson, and add its schema as
// docs/json/COMMAND.schema.json (the schema test validates every command's
// output on the sample).
#include "model/formats.h"

#include <nlohmann/json.hpp>

#include <iosfwd>
#include <optional>
#include <string_view>

namespace sharetide {

using TJson = nlohmann::ordered_json;

// The figure rounded to `decimals` places as FormatFixed rounds it.
TJson JsonDecimal(double value, int decimals);
inline TJson JsonMoney(double value)
{
    return JsonDecimal(value, 2);
}
inline TJson JsonShares(double value)
{
    return JsonDecimal(value, 3);
}
// A rate (0.123) in percent to the tenth (12.3), or null when there is none.
TJson JsonPercent(const std::optional<double>& rate);
// A day number as an ISO date, or null outside the calendar.
TJson JsonDate(double dayNumber);
// A text of the fund (Windows Western bytes) as UTF-8.
TJson JsonFundText(std::string_view bytes);

// Writes the document and a line end; the exit code as Finish gives it.
int WriteJson(std::ostream& out, std::ostream& err, const TJson& document);

} // namespace sharetide
