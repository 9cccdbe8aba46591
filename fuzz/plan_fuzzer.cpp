// The planner over any rows: each six bytes of the input make one row of a
// statement of two securities (a kind, its pairing, a day within a month, an
// amount from a few cents so that equal amounts meet, a price), and the rows
// of one byte in four are in the fund already. The rows' pairs, reversals,
// merges and matches keep the import's promises.
#include "importcheck.h"

#include "model/daynumber.h"
#include "model/transaction.h"

#include <array>
#include <cstddef>
#include <cstdint>

using namespace sharetide;
using namespace sharetide::import;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::array<TRowKind, 8> kKinds = {TRowKind::Buy,        TRowKind::Sell, TRowKind::Dividend,
                                                TRowKind::ShortTermCG, TRowKind::LongTermCG, TRowKind::Mark,
                                                TRowKind::NotImportable, TRowKind::Ignored};
    const int first = EncodeDayNumber(2023, 1, 1);
    TStatement statement;
    statement.Format = "fuzz";
    statement.Securities = {{"A", "AAA", "", "Fund A"}, {"B", "BBB", "", "Fund B"}};
    TFund fund;
    for (std::size_t at = 0; at + 6 <= size && statement.Rows.size() < 4096; at += 6) {
        const std::uint8_t* b = data + at;
        TStatementRow row;
        row.Source = statement.Rows.size() + 1;
        row.Kind = kKinds[b[0] % kKinds.size()];
        row.Pair = static_cast<TPairRole>((b[0] >> 3) % 3);
        row.Reinvested = IsDistribution(row.Kind) && (b[0] & 0x20) != 0;
        row.Reversal = IsDistribution(row.Kind) && (b[0] & 0x40) != 0;
        row.Day = b[1] == 255 ? 0 : first + b[1] % 31;
        row.Amount = (b[2] % 16) * 12.5 + (b[3] % 4) * 0.01;
        row.Price = b[4] % 8 == 0 ? 0 : (b[4] % 8) * 10.125;
        if (b[5] & 1)
            row.BrokerShares = row.Price > 0 ? row.Amount / row.Price : 1;
        row.Security = (b[5] & 2) ? "B" : "A";
        row.Action = "fuzz";
        if (row.Kind == TRowKind::NotImportable || row.Kind == TRowKind::Ignored)
            row.Reason = "fuzz";
        // Some rows are in the fund already, as the statement gives them.
        if ((b[5] & 0x0C) == 0 && row.Day != 0 && row.Price > 0) {
            if (const auto type = RecordTypeOf(row.Kind))
                fund.AddTransaction(NewTransaction(*type, row.Day, *type == ttNAVMarker ? 0 : row.Amount, row.Price,
                                                   !IsDistribution(row.Kind) || row.Reinvested));
        }
        statement.Rows.push_back(row);
    }
    fuzzing::CheckImport(statement, fund);
    return 0;
}
