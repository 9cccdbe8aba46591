#pragma once

#include <QString>

#include <optional>

namespace sharetide {

// The benchmark the user picked for each fund, kept by the fund's path.
class IBenchmarkMemory {
public:
    virtual ~IBenchmarkMemory() = default;
    // Empty when none is kept.
    virtual QString Recall(const QString& fundPath) const = 0;
    // An empty `benchmarkPath` forgets it.
    virtual void Remember(const QString& fundPath, const QString& benchmarkPath) = 0;
};

// What the Portfolio window keeps from one opening to the next, as the
// settings file holds it.
struct TPortfolioSettings {
    QString Folder;  // empty for none
    int Subfolders = 0;  // on when not 0
    int SortColumn = 0;
    int SortOrder = 0;  // 1 for descending
    QString Widths;  // the columns' widths, comma-separated
};

class IPortfolioMemory {
public:
    virtual ~IPortfolioMemory() = default;
    // Nothing when nothing is kept anywhere.
    virtual std::optional<TPortfolioSettings> Recall() const = 0;
    virtual void Remember(const TPortfolioSettings& settings) = 0;
};

} // namespace sharetide
