#include "reportjson.h"

#include "reportcommon.h"

#include "model/charset.h"
#include "model/daynumber.h"

#include <charconv>
#include <cstdio>
#include <ostream>

namespace sharetide {

TJson JsonDecimal(double value, int decimals)
{
    // The text form's rounding, read back: the number's shortest form is
    // then the decimal the text shows.
    const std::string text = FormatFixed(value, decimals, TRegionalSettings{});
    double shown = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), shown);
    if (error != std::errc() || end != text.data() + text.size())
        return value;
    return shown;
}

TJson JsonPercent(const std::optional<double>& rate)
{
    if (!rate)
        return nullptr;
    return JsonDecimal(static_cast<double>(*rate * 100.0L), 1);
}

TJson JsonDate(double dayNumber)
{
    const auto date = DecodeDayNumber(dayNumber);
    if (!date)
        return nullptr;
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date->Year, date->Month, date->Day);
    return std::string(text);
}

TJson JsonFundText(std::string_view bytes)
{
    return DecodeWindows1252(bytes);
}

int WriteJson(std::ostream& out, std::ostream& err, const TJson& document)
{
    // A statement's text that is not UTF-8 is shown with replacement
    // characters rather than refused.
    out << document.dump(2, ' ', false, TJson::error_handler_t::replace) << '\n';
    return Finish(out, err);
}

} // namespace sharetide
