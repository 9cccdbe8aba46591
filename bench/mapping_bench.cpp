// Remembered CSV mappings recalled from, and kept in, a settings file whose
// [Import Mappings] section holds 6,000 lines: as the settings keep them
// (the section read once, a mapping written at once), against a reading or
// a write of the file for each line of the mapping, as they were kept before.
#include "app/windowsettings.h"
#include "import/csv.h"
#include "platform/profile.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace sharetide::bench {
namespace {

constexpr int kSectionLines = 6000;

import::TCsvHeader Header(int n)
{
    const std::string text = "Date " + std::to_string(n) + ",Action,Amount,Price,Units,Fund\n";
    return *import::FindCsvHeader(text);
}

// `words` action words (each a line of the mapping) besides its columns.
import::TCsvMapping Mapping(int words)
{
    import::TCsvMapping mapping;
    mapping.Column(import::TCsvField::Date) = {"Date"};
    mapping.Column(import::TCsvField::Action) = {"Action"};
    mapping.Column(import::TCsvField::Amount) = {"Amount"};
    mapping.Column(import::TCsvField::Price) = {"Price"};
    mapping.Column(import::TCsvField::Shares) = {"Units"};
    for (int w = 0; w < words; ++w)
        mapping.Words.push_back({w % 2 ? import::TCsvAction::Sell : import::TCsvAction::Buy, "word " + std::to_string(w)});
    return mapping;
}

int LineCount(const import::TCsvHeader& header, const import::TCsvMapping& mapping)
{
    int lines = 0;
    import::RememberCsvMapping(header, mapping, [&lines](const std::string&, const std::string&) { ++lines; });
    return lines;
}

// A settings file of kSectionLines mapping lines: the mapping looked up
// (of `words` words, header 0) and as many others of ten words as fill it.
struct TSettings {
    QTemporaryDir Folder;
    QString Path = Folder.filePath(QStringLiteral("SHRTIDE.INI"));

    explicit TSettings(int words)
    {
        std::string text = "[General]\nAppWindowWidth=800\n\n[Import Mappings]\n";
        const auto add = [&text](const std::string& key, const std::string& value) {
            text += key + "=" + value + "\n";
        };
        int lines = 0;
        for (int n = 0; lines < kSectionLines; ++n) {
            const import::TCsvMapping mapping = Mapping(n == 0 ? words : 10);
            import::RememberCsvMapping(Header(n), mapping, add);
            lines += LineCount(Header(n), mapping);
        }
        text += "\n[Recent Funds]\nFund1=/tmp/a.trx\n";
        QFile file(Path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text.data(), static_cast<qint64>(text.size()));
    }
};

void BM_RecallFromTheSection(benchmark::State& state)
{
    const TSettings settings(static_cast<int>(state.range(0)));
    const import::TCsvHeader header = Header(0);
    for (auto _ : state) {
        const auto recalled = TSettingsCsvMappings(settings.Path).Recall(header);
        if (!recalled)
            state.SkipWithError("not recalled");
        benchmark::DoNotOptimize(recalled);
    }
    state.counters["lines"] = LineCount(header, Mapping(static_cast<int>(state.range(0))));
}

void BM_RecallReadingTheFileEachLine(benchmark::State& state)
{
    const TSettings settings(static_cast<int>(state.range(0)));
    const import::TCsvHeader header = Header(0);
    const TProfile profile(settings.Path);
    for (auto _ : state) {
        const auto recalled = import::RecallCsvMapping(header, [&profile](const std::string& key) {
            return profile.ReadString(QStringLiteral("Import Mappings"), QString::fromStdString(key), QString())
                .toStdString();
        });
        if (!recalled)
            state.SkipWithError("not recalled");
        benchmark::DoNotOptimize(recalled);
    }
    state.counters["lines"] = LineCount(header, Mapping(static_cast<int>(state.range(0))));
}

void BM_RememberInOneWrite(benchmark::State& state)
{
    const TSettings settings(10);
    TSettingsCsvMappings mappings(settings.Path);
    int n = 0;
    for (auto _ : state)
        mappings.Remember(Header(0), Mapping(static_cast<int>(state.range(0)) + (++n % 2)));
}

void BM_RememberWritingTheFileEachLine(benchmark::State& state)
{
    const TSettings settings(10);
    const TProfile profile(settings.Path);
    int n = 0;
    for (auto _ : state)
        import::RememberCsvMapping(Header(0), Mapping(static_cast<int>(state.range(0)) + (++n % 2)),
                                   [&profile](const std::string& key, const std::string& text) {
                                       profile.WriteString(QStringLiteral("Import Mappings"),
                                                           QString::fromStdString(key), QString::fromStdString(text));
                                   });
}

// A mapping of ten words (about 20 lines) among many, and one of 6,000.
BENCHMARK(BM_RecallFromTheSection)->Arg(10)->Arg(kSectionLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecallReadingTheFileEachLine)->Arg(10)->Arg(kSectionLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RememberInOneWrite)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RememberWritingTheFileEachLine)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace sharetide::bench
