// The fund file reader takes whatever a damaged disk, a mail attachment or a
// stranger's file hands it. Every input is read into a fresh fund and the
// reader's promises are checked; a broken promise aborts, so that the fuzzer
// keeps the input as a reproducer.
#include "import/engine.h"
#include "import/export.h"
#include "model/daynumber.h"
#include "model/formats.h"
#include "model/fund.h"
#include "model/progress.h"
#include "model/real48.h"
#include "model/streams.h"
#include "views/graphdata.h"
#include "views/ledger.h"
#include "views/textexport.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using namespace sharetide;

namespace {

constexpr std::size_t kCountOffset = TFund::kHeaderSize;
constexpr std::size_t kRecordsOffset = TFund::kHeaderSize + 2;
constexpr std::size_t kRecordSize = TTransaction::kFileSize;

void Check(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "fund_fuzzer: broken: %s\n", what);
        std::abort();
    }
}

// The gauge window trusts the reader to open it once, move it forward within
// the range it announced and close it on every way out.
class TCheckingProgress : public IProgressDisplay {
public:
    void Open(int maximum) override
    {
        Check(m_opened == 0, "progress opened twice");
        ++m_opened;
        m_open = true;
        m_maximum = maximum;
    }
    void SetPosition(int position) override
    {
        Check(m_open, "progress moved while closed");
        Check(position >= 0 && position <= m_maximum, "progress position outside its range");
        Check(position >= m_last, "progress moved backwards");
        m_last = position;
    }
    void Close() override
    {
        Check(m_open, "progress closed without being opened");
        m_open = false;
    }
    void CheckClosed() const { Check(!m_open, "progress left open"); }

private:
    int m_opened = 0;
    bool m_open = false;
    int m_maximum = 0;
    int m_last = -1;
};

TFileResult Load(TFund& fund, std::span<const std::uint8_t> bytes)
{
    TMemoryInStream stream(bytes);
    TCheckingProgress progress;
    TFileResult result = fund.LoadFromStream(stream, &progress);
    progress.CheckClosed();
    return result;
}

std::vector<std::uint8_t> Save(TFund& fund)
{
    TMemoryOutStream stream;
    TCheckingProgress progress;
    const bool wasModified = fund.Modified;
    const TFileResult result = fund.SaveToStream(stream, &progress);
    progress.CheckClosed();
    Check(result.Ok(), "saving to memory failed");
    Check(fund.Modified == wasModified, "writing changed the modified mark");
    Check(stream.Data().size() == kRecordsOffset + kRecordSize * static_cast<std::size_t>(fund.Count()),
          "saved size does not match the record count");
    return stream.Data();
}

// What any reading leaves behind, whatever its outcome.
void CheckHeld(const TFund& fund)
{
    Check(fund.Count() >= 0 && fund.Count() <= TFund::kMaxCount, "record count beyond capacity");
    for (int i = 0; i < fund.Count(); ++i) {
        Check(IsValidDayNumber(fund.Item(i).Date), "a held record has an invalid date");
        if (i > 0)
            Check(fund.Item(i - 1).Date <= fund.Item(i).Date, "records out of date order");
    }
}

bool SameHeader(const TFund& a, const TFund& b)
{
    return a.Signature == b.Signature && std::memcmp(&a.Version, &b.Version, sizeof a.Version) == 0
        && a.ReservedWord == b.ReservedWord && a.Info == b.Info;
}

// An accepted file writes back byte for byte, apart from mended share counts
// and records brought into date order: the header is the input's, and the
// records are the input's in stable date order. Share counts are compared
// only where no reading mends them (markers, unknown codes, cash
// distributions), so the mending rule itself is not restated here.
void CheckWriteBack(std::span<const std::uint8_t> input, const std::vector<std::uint8_t>& saved)
{
    Check(std::equal(saved.begin(), saved.begin() + kCountOffset, input.begin()),
          "the header does not write back as read");

    const int count = static_cast<std::int16_t>(input[kCountOffset] | (input[kCountOffset + 1] << 8));
    const std::size_t n = static_cast<std::size_t>(std::max(count, 0));
    Check(input.size() >= kRecordsOffset + kRecordSize * n, "a file accepted with records it does not hold");
    Check(saved.size() == kRecordsOffset + kRecordSize * n, "an accepted file lost or gained records");

    std::vector<const std::uint8_t*> order(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = input.data() + kRecordsOffset + kRecordSize * i;
    std::stable_sort(order.begin(), order.end(), [](const std::uint8_t* a, const std::uint8_t* b) {
        return TTransaction::FromBytes(a).Date < TTransaction::FromBytes(b).Date;
    });
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* was = order[i];
        const std::uint8_t* now = saved.data() + kRecordsOffset + kRecordSize * i;
        Check(std::memcmp(was, now, 21) == 0 && was[27] == now[27],
              "a record does not write back as read, in stable date order");
        const std::uint8_t type = was[0];
        const bool neverMended = type > ttLongTermCG || (type >= ttDividend && was[27] == 0);
        if (neverMended)
            Check(std::memcmp(was + 21, now + 21, 6) == 0, "a share count changed that nothing mends");
    }
}

std::size_t CountOf(const std::string& text, char c)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), c));
}

void CheckLedger(const TFund& fund, const TRegionalSettings& settings)
{
    const auto count = static_cast<std::size_t>(fund.Count());
    try {
        TLedgerEntries ledger = BuildLedgerEntries(fund, settings);
        Check(ledger.Rows.size() == count, "ledger row count");
        for (std::size_t i = 0; i < ledger.OversoldRows.size(); ++i) {
            const int row = ledger.OversoldRows[i];
            Check(row >= 0 && static_cast<std::size_t>(row) < count, "oversold row outside the fund");
            Check(i == 0 || ledger.OversoldRows[i - 1] < row, "oversold rows not ascending");
        }
        Check(OversoldWarning(ledger, settings).empty() == ledger.OversoldRows.empty(),
              "the oversold warning does not follow the rows");
        TLedgerSheet sheet;
        sheet.Apply(std::move(ledger), settings);
        const TLedgerEntries& entries = sheet.Entries();
        Check(static_cast<std::size_t>(sheet.RowCount()) == std::max<std::size_t>(count, 1), "sheet row count");
        if (count > 0) {
            const bool lastOversold = !entries.OversoldRows.empty()
                && static_cast<std::size_t>(entries.OversoldRows.back()) == count - 1;
            Check(entries.TabsEnabled == !lastOversold, "tabs do not follow the last row");
            for (int r = 0; r < sheet.RowCount(); ++r)
                Check(!sheet.Text(r, 0).empty() && !sheet.Text(r, 5).empty(), "a row lacks its date or total");
            // The fund's own total runs the same six-byte sum as the ledger.
            try {
                Check(FormatShares(fund.TotalShares().ToDouble(), settings) == sheet.Text(sheet.RowCount() - 1, 5),
                      "the fund's total differs from the ledger's last total");
            } catch (const EOverflow&) {
                Check(false, "the fund's total overflows where the ledger's does not");
            }
        }

        const TLedgerGrid grid = sheet.Grid();
        Check(grid.Rows.size() == static_cast<std::size_t>(sheet.RowCount()) + 1, "grid row count");
        // A tab or line break inside a cell would shift the columns of
        // whatever the ledger is pasted into.
        const std::string text = LedgerText(grid);
        const std::size_t lines = grid.Rows.size();
        Check(CountOf(text, '\t') == lines * (kLedgerColumns - 1) && CountOf(text, '\r') == lines
                  && CountOf(text, '\n') == lines,
              "ledger text has stray tabs or line breaks");
    } catch (const ELedgerError& e) {
        // Absurd amounts from a damaged file: the ledger says so, naming the
        // transaction, and shows nothing.
        Check(std::string_view(e.what()).starts_with("Floating point overflow"), "a ledger error of another kind");
    }
}

// The graph's axes of a damaged file: x labels in order inside the span,
// each once, and y labels on a step that keeps the axis readable.
void CheckGraph(const TFund& fund)
{
    for (const TGraph kind : {TGraph::SharePrice, TGraph::FundValue}) {
        std::optional<TGraphData> graph;
        try {
            graph = BuildGraphData(fund, kind);
        } catch (const EOverflow&) {
            continue;
        }
        if (!graph) {
            Check(fund.Count() < 2, "no graph for a fund of two transactions or more");
            continue;
        }
        const std::vector<TGraphTick>& ticks = graph->XTicks;
        Check(!ticks.empty(), "an x axis without a label");
        for (std::size_t i = 1; i < ticks.size(); ++i) {
            Check(ticks[i - 1].X < ticks[i].X, "x labels out of order");
            Check(ticks[i].X >= graph->XMin && ticks[i].X <= graph->XMax, "an x label outside the span");
            for (std::size_t j = 0; j < i; ++j)
                Check(ticks[j].Text != ticks[i].Text, "an x label twice");
        }
        if (graph->YStep > 0 && graph->YMax > graph->YMin)
            Check(graph->YLabelStep >= graph->YStep
                      && (graph->YMax - graph->YMin) / graph->YLabelStep <= kMaxYLabelIntervals + 1e-6,
                  "y labels crowd the axis");
    }
}

TRegionalSettings EuropeanSettings()
{
    // The euro sign is three bytes in UTF-8.
    return TRegionalSettings{"\xE2\x82\xAC", 3, 8, ".", ",", "."};
}

} // namespace

// Whatever is held exports in every format as a statement that reads back,
// with a row to add for every record written; one of no record is refused.
void CheckExport(const TFund& fund)
{
    for (const import::TExportFormat format :
         {import::TExportFormat::Csv, import::TExportFormat::Qif, import::TExportFormat::Ofx}) {
        const import::TExport exported = import::ExportFund(fund, format, EncodeDayNumber(2027, 1, 4));
        Check(exported.Skipped >= 0 && exported.Skipped <= fund.Count(), "export skipped more than the fund holds");
        const import::TReadResult read = import::ReadStatement(exported.Bytes, "export", {});
        // A statement of nothing is refused as one cut short would be.
        if (exported.Skipped == fund.Count()) {
            Check(!read.Ok(), "an export of nothing reads as a statement");
            continue;
        }
        Check(read.Ok(), "an export does not read back");
        std::size_t rows = 0;
        for (const import::TStatementRow& row : read.Statement->Rows)
            rows += row.Kind != import::TRowKind::Ignored && row.Kind != import::TRowKind::NotImportable ? 1 : 0;
        Check(rows == static_cast<std::size_t>(fund.Count() - exported.Skipped),
              "an export reads back with another number of rows");
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> input(data, size);

    TFund fund;
    const TFileResult result = Load(fund, input);
    CheckHeld(fund);

    switch (result.Status) {
    case TFileResult::TStatus::Refused:
        Check(!result.Message.empty(), "a refusal without a message");
        Check(fund.Count() == 0 && !fund.Modified && SameHeader(fund, TFund()), "a refused fund is not as new");
        break;
    case TFileResult::TStatus::Failed:
        Check(!result.Message.empty(), "a failure without a message");
        break;
    case TFileResult::TStatus::Ok:
        Check(!fund.Modified, "an accepted fund is modified");
        break;
    }

    // Whatever the reader left can be saved, and the saved file reads back
    // as the same fund and writes back as the same bytes.
    const std::vector<std::uint8_t> saved = Save(fund);
    if (result.Ok())
        CheckWriteBack(input, saved);

    TFund again;
    const TFileResult reread = Load(again, saved);
    Check(reread.Ok(), "a saved fund does not read back");
    Check(!again.Modified, "a fund read back is modified");
    Check(again.Count() == fund.Count() && SameHeader(again, fund), "a saved fund reads back different");
    for (int i = 0; i < fund.Count(); ++i)
        Check(again.Item(i) == fund.Item(i), "a saved record reads back different");
    Check(Save(again) == saved, "writing back is not idempotent");

    CheckLedger(fund, TRegionalSettings());
    CheckLedger(fund, EuropeanSettings());
    CheckGraph(fund);
    CheckExport(fund);
    return 0;
}
