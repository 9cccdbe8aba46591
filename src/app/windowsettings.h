#pragma once

#include "import/csv.h"
#include "platform/settingsmemory.h"
#include "recentfunds.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>

#include <array>

namespace sharetide {

// The preferences the settings file keeps from one run to the next, one
// member for each key, as the file holds them. The keys, their sections and
// defaults are one table in windowsettings.cpp, read and written from it.
// The [Backups] keys, which the report tool reads too, are read by
// BackupSettings; the remembered CSV mappings, keys named by the headers
// they map, by TSettingsCsvMappings; the benchmarks, keys named by the
// funds' paths, by TSettingsBenchmarks. The Portfolio window's keys are
// read and written by TSettingsPortfolio alone.
struct TWindowSettings {
    static constexpr int kColumns = 7;
    static constexpr int kRecentFunds = TRecentFunds::kMax;

    int AppWindowWidth = 0;
    int AppWindowHeight = 0;
    int AppWindowTop = 0;
    int AppWindowLeft = 0;
    bool KeepOnAdding = false;
    bool UseLastDollarAmount = false;
    bool UseLastTransType = false;
    bool UseLastSharePrice = false;
    std::array<int, kColumns> ColumnWidths{};
    int FontColor = 0;
    QString FontName;
    int FontSize = 0;
    bool FontBold = false;
    bool FontItalic = false;
    // Most recent first; as the file holds them (see RecentFundText).
    std::array<QString, kRecentFunds> RecentFunds;
    TPortfolioSettings Portfolio;

    QRect Geometry() const { return QRect(AppWindowLeft, AppWindowTop, AppWindowWidth, AppWindowHeight); }
    void SetGeometry(const QRect& geometry);
    // `base` is the grid's font before, whose other parts the file leaves
    // as they are.
    QFont GridFont(const QFont& base) const;
    QColor GridFontColor() const;
    void SetGridFont(const QFont& font, const QColor& color);
};

// Reads every key of the file at `path`, a missing or unusable one as its
// default. `screens` are the free areas of the screens the window may stand
// on, the primary first; the window comes back whole inside one of them.
TWindowSettings ReadWindowSettings(const QString& path, const QList<QRect>& screens);

// Writes every key but the Portfolio window's, in its section; the other
// lines of the file stay.
void WriteWindowSettings(const QString& path, const TWindowSettings& settings);

// The CSV mappings the user chose, in the settings file's [Import Mappings]
// section: read with one reading of the file, a mapping written with one
// write. With no settings file (an empty path) nothing is remembered.
class TSettingsCsvMappings final : public import::ICsvMappingMemory {
public:
    explicit TSettingsCsvMappings(QString path) : m_path(std::move(path)) {}

    std::optional<import::TCsvMapping> Recall(const import::TCsvHeader& header) const override;
    void Remember(const import::TCsvHeader& header, const import::TCsvMapping& mapping) override;

private:
    QString m_path;
};

// The benchmarks the user picked, in the settings file's [Benchmarks]
// section. With no settings file (an empty path) nothing is remembered.
class TSettingsBenchmarks final : public IBenchmarkMemory {
public:
    explicit TSettingsBenchmarks(QString path) : m_path(std::move(path)) {}

    QString Recall(const QString& fundPath) const override;
    void Remember(const QString& fundPath, const QString& benchmarkPath) override;

private:
    QString m_path;
};

// The Portfolio window's keys of the settings file. With no settings file
// (an empty path) nothing is recalled or remembered.
class TSettingsPortfolio final : public IPortfolioMemory {
public:
    explicit TSettingsPortfolio(QString path) : m_path(std::move(path)) {}

    std::optional<TPortfolioSettings> Recall() const override;
    void Remember(const TPortfolioSettings& settings) override;

private:
    QString m_path;
};

// The free areas of the system's screens, the primary one first; `given`
// alone when valid.
QList<QRect> WindowScreens(const QRect& given);

} // namespace sharetide
