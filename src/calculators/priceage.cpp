/*
 * Finds the latest record showing a price on or before a day and measures its age in days. The age
 * becomes text only when the price counts as old.
 */
#include "priceage.h"

#include "compound.h"
#include "summary.h"

namespace sharetide {

std::optional<TPriceAge> PriceAgeOn(std::span<const TTransaction> records, double day)
{
    const auto found = PriceRecordOn(records, day);
    if (!found)
        return std::nullopt;
    const double date = records[*found].Date;
    return TPriceAge{date, DaysBetween(date, day)};
}

std::string PriceAgeText(const TPriceAge& age, const TRegionalSettings& settings)
{
    return "price of " + FormatDateShort(age.PriceDate, settings) + ", " + GroupedCount(age.Days)
           + (age.Days == 1 ? " day old" : " days old");
}

std::string OldPriceMark(std::span<const TTransaction> records, double day, const TRegionalSettings& settings)
{
    const auto age = PriceAgeOn(records, day);
    // An age of exactly 7 days still gives the empty string; 8 gives the text.
    return age && age->IsOld() ? PriceAgeText(*age, settings) : std::string();
}

} // namespace sharetide
