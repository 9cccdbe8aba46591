// The import preview of a statement as large as one may be (16 MB), as a
// whole process, for preview.sh to set against the report tool's import
// command on the same files.
//   sharetide_preview_bench make FUND.trx STATEMENT.csv   writes the two files
//   sharetide_preview_bench preview STATEMENT.csv         opens the preview
#include "benchstatement.h"

#include "dialogs/fimport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTableView>
#include <QTest>
#include <QElapsedTimer>

#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

using namespace sharetide;

// Neither recalls nor keeps a mapping: the statement is of a known layout.
struct TNoMappings final : import::ICsvMappingMemory {
    std::optional<import::TCsvMapping> Recall(const import::TCsvHeader&) const override { return std::nullopt; }
    void Remember(const import::TCsvHeader&, const import::TCsvMapping&) override {}
};

// Answers nothing: a statement that cannot be read ends the run.
struct TSilent final : IPrompter {
    TMsgButton MessageBox(QWidget*, TMsgKind, const QString& text, int) override
    {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        return mbOK;
    }
    std::optional<QString> OpenFileName(QWidget*, const TFileDialogRequest&) override { return {}; }
    std::optional<QString> SaveFileName(QWidget*, const TFileDialogRequest&) override { return {}; }
    std::optional<TFontChoice> ChooseFont(QWidget*, const TFontChoice&) override { return {}; }
    bool PrinterSetup(QWidget*, IPrinter&) override { return false; }
    std::optional<QRectF> GraphPageSetup(QWidget*, const QRectF&, const QSizeF&) override { return {}; }
};

int Make(const char* fundPath, const char* statementPath)
{
    const std::vector<TTransaction> records = bench::RealisticRecords();
    if (!bench::WriteFundFile(fundPath, records)) {
        std::perror(fundPath);
        return 1;
    }
    // As many rows as keep the statement within the largest one read.
    const TFund fund = bench::FundOf(records);
    std::string statement;
    for (int rows = 240000; rows > 0; rows -= 1000) {
        statement = bench::LargeCsv(fund, rows);
        if (statement.size() <= import::kMostStatementBytes)
            break;
    }
    std::ofstream(statementPath, std::ios::binary) << statement;
    std::printf("%s: %zu bytes\n", statementPath, statement.size());
    return 0;
}

int Preview(int argc, char** argv)
{
    QApplication app(argc, argv);
    const TFund fund = bench::FundOf(bench::RealisticRecords());
    TSilent prompter;
    TNoMappings mappings;
    QElapsedTimer timer;
    timer.start();
    TfrmImport preview(prompter, TRegionalSettings{}, mappings);
    if (!preview.Load(QString::fromLocal8Bit(argv[2]), fund))
        return 1;
    preview.show();
    QApplication::processEvents();
    // A statement of several securities waits for one to be chosen.
    if (auto* security = preview.findChild<QComboBox*>(QStringLiteral("cboSecurity"));
        security->isVisible() && security->currentIndex() < 0) {
        security->setCurrentIndex(0);
        QApplication::processEvents();
    }
    const qint64 opened = timer.restart();
    // What the user does next: a row unchecked, and the ignored rows hidden.
    auto* table = preview.findChild<QTableView*>(QStringLiteral("tblRows"));
    for (int r = 0; r < table->model()->rowCount(); ++r)
        if (table->model()->index(r, 0).flags() & Qt::ItemIsUserCheckable) {
            table->setCurrentIndex(table->model()->index(r, 0));
            break;
        }
    QTest::keyClick(table, Qt::Key_Space);
    QApplication::processEvents();
    const qint64 unchecked = timer.restart();
    preview.findChild<QCheckBox*>(QStringLiteral("chkHideIgnored"))->setChecked(true);
    QApplication::processEvents();
    const qint64 hidden = timer.restart();
    std::printf("preview: opened in %lld ms, a row unchecked in %lld ms, ignored rows hidden in %lld ms; %zu to add\n",
                static_cast<long long>(opened), static_cast<long long>(unchecked), static_cast<long long>(hidden),
                preview.Chosen().ToAdd.size());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "make") == 0)
        return Make(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "preview") == 0)
        return Preview(argc, argv);
    std::fprintf(stderr, "usage: sharetide_preview_bench make FUND.trx STATEMENT.csv | preview STATEMENT.csv\n");
    return 2;
}
