// The fund document: each change is told to its observers once, with the
// row it touched counted from 0, and whether the fund is modified follows
// its steps and its file.
#include "app/funddocument.h"
#include "files.h"
#include "model/fund.h"
#include "records.h"

#include <QtTest>

#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

using namespace sharetide;
using sharetide::testing::FundOf;
using sharetide::testing::Record;
using sharetide::testing::WriteAll;

namespace {

using TWhat = TFundChange::TWhat;

// Three purchases on the 1st, 2nd and 3rd of March 1995: positions 0 to 2.
std::vector<TTransaction> ThreeBuys()
{
    return {Record(ttBuy, 1995, 3, 1, 100, 10, 10), Record(ttBuy, 1995, 3, 2, 100, 10, 10),
            Record(ttBuy, 1995, 3, 3, 100, 10, 10)};
}

// A document holding the three purchases as if just read, with nothing to save.
std::unique_ptr<TFundDocument> DocumentOfThreeBuys()
{
    auto fund = std::make_unique<TFund>(FundOf(ThreeBuys()));
    fund->Modified = false;
    auto document = std::make_unique<TFundDocument>();
    document->Adopt(std::move(fund));
    return document;
}

// Reads `path` into the document as Open does; true when it was read whole.
bool ReadInto(TFundDocument& document, const std::string& path)
{
    TReadFund read = ReadFund(path, nullptr);
    const bool whole = read.Result.Ok();
    document.Take(std::move(read));
    return whole;
}

} // namespace

class TestFundDocument : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyEditTellsWhereItsRecordLanded()
    {
        struct TRow {
            const char* Name;
            std::function<int(TFundDocument&)> Edit;  // the position the edit returns
            int Position;                             // where the change is told to be
        };
        TFundInfo named;
        named.Name.SetText("Harbor Light Fund");
        const std::vector<TRow> rows = {
            {"add after the others",
             [](TFundDocument& d) { return d.Edits().AddTransaction(Record(ttSell, 1995, 3, 9, 50, 10, 5)); }, 3},
            {"add before the others",
             [](TFundDocument& d) { return d.Edits().AddTransaction(Record(ttBuy, 1995, 2, 1, 50, 10, 5)); }, 0},
            // A record of the 2nd goes after the last of its date.
            {"add on a date held", [](TFundDocument& d) { return d.Edits().AddTransaction(Record(ttBuy, 1995, 3, 2, 5, 1, 5)); },
             2},
            // The first record moved to the 5th goes last.
            {"an edit moves the record to its date",
             [](TFundDocument& d) { return d.Edits().Replace(0, Record(ttBuy, 1995, 3, 5, 100, 10, 10)); }, 2},
            {"delete the middle one", [](TFundDocument& d) { return d.Edits().DeleteTransaction(1); }, 1},
            {"the fund information touches no row",
             [named](TFundDocument& d) {
                 d.Edits().SetInfo(named);
                 return -1;
             },
             -1},
            // Of an import, the first row any of its records holds.
            {"an import",
             [](TFundDocument& d) {
                 const std::vector<TTransaction> statement = {Record(ttBuy, 1995, 3, 9, 1, 1, 1),
                                                              Record(ttBuy, 1995, 3, 2, 1, 1, 1)};
                 return d.Edits().AddAll(statement, QStringLiteral("Import"));
             },
             2},
        };
        for (const TRow& row : rows) {
            auto document = DocumentOfThreeBuys();
            std::vector<TFundChange> told;
            document->Observe([&told](const TFundChange& change) { told.push_back(change); });
            QVERIFY2(!document->Modified(), row.Name);
            const int position = row.Edit(*document);
            QVERIFY2(told.size() == 1, row.Name);
            QVERIFY2(told[0].What == TWhat::Edited, row.Name);
            QVERIFY2(told[0].Position == row.Position, row.Name);
            QVERIFY2(position == row.Position, row.Name);
            QVERIFY2(told[0].Path.empty(), row.Name);
            QVERIFY2(document->Modified(), row.Name);
            QVERIFY2(document->Steps().Count() == 1, row.Name);
        }

        // An import of nothing changes nothing, and tells nothing.
        auto document = DocumentOfThreeBuys();
        int told = 0;
        document->Observe([&told](const TFundChange&) { ++told; });
        QCOMPARE(document->Edits().AddAll({}, QStringLiteral("Import")), -1);
        QCOMPARE(told, 0);
        QVERIFY(!document->Modified());
    }

    void undoAndRedoTellTheRowTheyTouchedAndFollowTheSavedState()
    {
        auto document = DocumentOfThreeBuys();
        std::vector<TFundChange> told;
        document->Observe([&told](const TFundChange& change) { told.push_back(change); });
        document->Edits().AddTransaction(Record(ttSell, 1995, 3, 9, 50, 10, 5));
        // The undone addition leaves the row where it was nearest: the last, 2.
        document->Edits().Undo();
        QCOMPARE(told.back().Position, 2);
        QVERIFY(!document->Modified());
        document->Edits().Redo();
        QCOMPARE(told.back().Position, 3);
        QVERIFY(document->Modified());
        // A step on the fund information touches no row.
        document->Edits().SetInfo(document->Fund().Info);
        document->Edits().Undo();
        QCOMPARE(told.back().Position, -1);
        QCOMPARE(int(told.size()), 5);
        for (const TFundChange& change : told)
            QVERIFY(change.What == TWhat::Edited);
    }

    void readingAndWritingTellTheFileAndLeaveNothingToSave()
    {
        QTemporaryDir dir;
        const std::string path = dir.filePath(QStringLiteral("fund.trx")).toStdString();
        auto document = DocumentOfThreeBuys();
        std::vector<TFundChange> told;
        document->Observe([&told](const TFundChange& change) { told.push_back(change); });

        document->Edits().AddTransaction(Record(ttSell, 1995, 3, 9, 50, 10, 5));
        QVERIFY(document->Write(path, nullptr, nullptr).Ok());
        QVERIFY(told.back().What == TWhat::Saved);
        QCOMPARE(told.back().Path, path);
        QVERIFY(!document->Modified());
        // A new fund has no file and no steps.
        document->New();
        QVERIFY(told.back().What == TWhat::Replaced);
        QVERIFY(told.back().Path.empty());
        QVERIFY(document->FileName().empty() && document->Fund().Count() == 0);
        QVERIFY(!document->Steps().CanUndo() && !document->Modified());

        QVERIFY(ReadInto(*document, path));
        QVERIFY(told.back().What == TWhat::Replaced);
        QCOMPARE(told.back().Path, path);
        QCOMPARE(document->FileName(), path);
        QCOMPARE(document->Fund().Count(), 4);
        QVERIFY(!document->Steps().CanUndo() && !document->Modified());

        // A file that is no fund leaves a new fund, named nowhere.
        const QString other = dir.filePath(QStringLiteral("other.trx"));
        QVERIFY(WriteAll(other, QByteArray("not a fund at all")));
        QVERIFY(!ReadInto(*document, other.toStdString()));
        QVERIFY(told.back().What == TWhat::Replaced);
        QVERIFY(told.back().Path.empty());
        QVERIFY(document->FileName().empty() && document->Fund().Count() == 0);
    }

    void aFundReadInPartStaysModifiedWhenUndoneBackToIt()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("cut.trx"));
        const QByteArray whole = sharetide::testing::FileOf(ThreeBuys());
        // The last record cut off in the middle.
        QVERIFY(WriteAll(path, whole.left(whole.size() - 10)));
        TFundDocument document;
        QVERIFY(!ReadInto(document, path.toStdString()));
        QCOMPARE(document.Fund().Count(), 2);
        QVERIFY(document.Modified());
        document.Edits().AddTransaction(Record(ttSell, 1995, 3, 9, 50, 10, 5));
        document.Edits().Undo();
        QVERIFY(document.Modified());
    }

    void aNewTransactionTakesFromTheLatestWhatTheOptionsSay()
    {
        struct TRow {
            const char* Name;
            TAddOptions Options;
            TTransaction Expected;
        };
        // The latest: a cash sale of $50.00 at $12.50 on the 9th of March 1995.
        const TTransaction latest = Record(ttSell, 1995, 3, 9, 50, 12.5, 4, 0);
        const double today = sharetide::testing::Day(1996, 1, 2);
        TTransaction dated;
        dated.TransType = ttBuy;
        dated.Date = latest.Date;
        dated.Reinvested = 1;
        TTransaction amount = dated, price = dated, type = dated, all = dated;
        amount.DollarAmount = latest.DollarAmount;
        price.SharePrice = latest.SharePrice;
        type.TransType = ttSell;
        all.DollarAmount = latest.DollarAmount;
        all.SharePrice = latest.SharePrice;
        all.TransType = ttSell;
        const std::vector<TRow> rows = {
            {"no option: a purchase on the latest's date", {}, dated},
            {"the last dollar amount", {.LastDollarAmount = true}, amount},
            {"the last share price", {.LastSharePrice = true}, price},
            {"the last type", {.LastTransType = true}, type},
            {"all three, still reinvested and without shares", {true, true, true}, all},
        };
        std::vector<TTransaction> records = ThreeBuys();
        records.push_back(latest);
        const TFund fund = FundOf(records);
        for (const TRow& row : rows)
            QVERIFY2(TransactionToAdd(fund, row.Options, today) == row.Expected, row.Name);

        // An empty fund's first transaction is a reinvested purchase of today.
        TTransaction first;
        first.TransType = ttBuy;
        first.Date = today;
        first.Reinvested = 1;
        QVERIFY(TransactionToAdd(TFund(), {true, true, true}, today) == first);
    }

    void aFileChangedByAnotherProgramIsKnownOnlyForTheFundsOwn()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("fund.trx"));
        const std::string file = path.toStdString();
        QVERIFY(WriteAll(path, sharetide::testing::FileOf(ThreeBuys())));
        TFundDocument document;
        QVERIFY(ReadInto(document, file));
        QVERIFY(!document.ChangedOnDisk(file));
        // Another program writes a longer file in its place.
        QVERIFY(WriteAll(path, sharetide::testing::FileOf(ThreeBuys()) + QByteArray(28, 0)));
        QVERIFY(document.ChangedOnDisk(file));
        QVERIFY(!document.ChangedOnDisk(dir.filePath(QStringLiteral("copy.trx")).toStdString()));
        // Written here again, it is the fund's as held.
        QVERIFY(document.Write(file, nullptr, nullptr).Ok());
        QVERIFY(!document.ChangedOnDisk(file));
        // A file deleted meanwhile is simply written again.
        QVERIFY(QFile::remove(path));
        QVERIFY(!document.ChangedOnDisk(file));
    }
};

QTEST_GUILESS_MAIN(TestFundDocument)
#include "test_funddocument.moc"
