#pragma once

#include "model/formats.h"
#include "returns.h"
#include "summarytext.h"

#include <string>

namespace sharetide {

// The returns' texts, one formatting for the window, its copy and print,
// and the report tool: rates as the summary's (one decimal and "%"), dates
// as mm/dd/yy, money in the regional currency form; a figure not given is
// an empty field.

// The periods' table, the titles first; with a benchmark its time-weighted
// column is headed `benchmarkTitle`.
TTextTable ReturnsTable(const TFundReturns& returns, const TRegionalSettings& settings,
                        const std::optional<std::string>& benchmarkTitle = std::nullopt);

// The replay in a sentence, for the window: "The same money in NAME: ...".
std::string SameMoneyText(const std::string& benchmarkName, const TBenchmarkReplay& replay,
                          const TRegionalSettings& settings);

// Why a benchmark was refused, naming its file and the first day it could
// not value.
// none when it was not refused.
std::optional<std::string> BenchmarkRefusalText(const std::string& file, const TFundReturns& returns,
                                                const TRegionalSettings& settings);

} // namespace sharetide
