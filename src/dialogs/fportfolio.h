#pragma once

#include "calculators/portfolio.h"
#include "model/formats.h"
#include "calculators/summarytext.h"
#include "platform/settingsmemory.h"

#include "dialogform.h"
#include "fsummary.h"
#include "portfoliochart.h"

#include <QDialog>
#include <QStringList>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class QCheckBox;
class QFileSystemWatcher;
class QLabel;
class QPainter;
class QRectF;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTimer;

namespace sharetide {

class IPrompter;

// What the Portfolio window is given by the main window.
struct TPortfolioServices {
    IPrompter* Prompter = nullptr;
    TRegionalSettings Regional;
    // Where the folder, the choice and the columns are kept; none for nowhere.
    std::shared_ptr<IPortfolioMemory> Memory;
    TPrinterSource Printer;
    // Opens a fund in the main window, after its save prompt.
    std::function<void(const std::string& path)> OpenFund;
    // The folder shown the first time: the open fund's.
    std::string FirstFolder;
};

// The Portfolio: every fund file of a folder (and of its subfolders, by a
// choice) valued as of a date, one row a file, with the total row and a
// chart of the funds' values and of the total value month by month. The
// files are read on a thread pool, their rows shown as they come; a file
// that is not a fund, or is damaged, is listed greyed with the reason.
// Enter or a double-click on a row opens that fund. The window reads the
// folder again whenever a file in it changes. Not modal.
class TfrmPortfolio : public QDialog {
    Q_OBJECT

public:
    TfrmPortfolio(TPortfolioServices services, QWidget* parent = nullptr);
    ~TfrmPortfolio() override;

    // Reads the folder afresh, with the date and the choice shown.
    void Reload();
    bool IsReading() const { return m_reading; }
    // The table as Copy puts it on the clipboard: the titles, the rows in
    // the order shown, the total row.
    TTextTable Table() const;
    std::string Folder() const { return m_folder; }

    void done(int result) override;

private:
    void txtFolderExit();
    void txtDateExit();
    void btnBrowseClick();
    void btnCancelClick();
    void btnCopyClick();
    void btnPrintClick();
    void btnSaveCsvClick();
    void tblFundsActivated(int row);

    // What the readers send back, for the reading `generation` only.
    void FundRead(int generation, std::size_t index, const TPortfolioFund& fund);
    // The rows read since the table last took some.
    void ShowNewRows();
    void Totalled(int generation, const TPortfolioTotal& total);
    void ReadingEnded(int generation, const QString& status);
    void StopReading();
    void ShowStatus();
    void ShowChart();
    // The file as the table names it: its path below the folder.
    std::string ShownFile(const std::string& path) const;
    // Every folder read is watched for changes.
    void WatchFolders();

    void ReadSettings();
    void WriteSettings() const;
    QString PrintedHtml() const;

    TPortfolioServices m_services;
    TFieldExits m_exits{this};
    std::string m_folder;
    double m_date = 0;
    std::vector<TPortfolioFund> m_funds;  // a file's place: its index in the folder's list
    std::vector<bool> m_received;
    std::vector<std::size_t> m_unshown;  // read, not yet in the table
    std::optional<TPortfolioTotal> m_total;
    std::size_t m_read = 0;
    bool m_reading = false;
    bool m_cancelled = false;
    bool m_widthsKept = false;  // widths read from the settings, or fitted once
    int m_generation = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_reader;

    QLineEdit* m_txtFolder = nullptr;
    QPushButton* m_btnBrowse = nullptr;
    QCheckBox* m_chkSubfolders = nullptr;
    QLineEdit* m_txtDate = nullptr;
    QTableWidget* m_tblFunds = nullptr;
    QTableWidget* m_tblTotal = nullptr;
    TPortfolioChart* m_chtPortfolio = nullptr;
    QProgressBar* m_prgReading = nullptr;
    QLabel* m_lblStatus = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QPushButton* m_btnCopy = nullptr;
    QPushButton* m_btnPrint = nullptr;
    QPushButton* m_btnSaveCsv = nullptr;
    QPushButton* m_btnClose = nullptr;
    QFileSystemWatcher* m_watcher = nullptr;
    QTimer* m_showRows = nullptr;
    QTimer* m_changed = nullptr;  // a folder's changes come in bursts: one reading after them
};

} // namespace sharetide
