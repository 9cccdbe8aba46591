#pragma once

#include "import/csv.h"
#include "import/engine.h"
#include "model/formats.h"
#include "platform/prompter.h"

#include <QDialog>
#include <QString>

#include <array>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTableWidget;

namespace sharetide {

class TFund;

// The preview of a statement's import: what was read, one table row per
// statement row with the bucket the engine gave it, the counts and the
// position check. The rows to add are checked, conflicts may be checked,
// each to be added beside the fund's record it conflicts with or to
// replace it; Import accepts and the caller applies Chosen(). A CSV of no known layout gets
// a column mapping, remembered for its header in the settings file. The
// statement file is only read, and the fund only read.
class TfrmImport : public QDialog {
    Q_OBJECT

public:
    TfrmImport(IPrompter& prompter, const TRegionalSettings& regional, QString profilePath,
               QWidget* parent = nullptr);

    // Reads the statement and lists its rows against the fund. False, after
    // showing the reader's message, when it cannot be read: the preview is
    // then not to be opened.
    bool Load(const QString& path, const TFund& fund);

    // The checked rows as one plan, their transactions in date order, and
    // the checked conflicts chosen to replace their fund records.
    import::TImportPlan Chosen() const;

    // The settings file's section of remembered mappings.
    static constexpr const char* kMappingSection = "Import Mappings";

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildForm();
    void BuildMapping();
    void FitScreen();
    // Reads the statement again (a mapping changed) and lists it.
    bool ReadAgain(bool reportErrors);
    void FillSecurities();
    void Relist();
    void FillTable();
    void ShowDetail(int row);
    void HideIgnored();
    void ShowOpening();
    void UpdateCounts();
    void ToggleRow(int row);
    // A conflict's choice: replace the fund's record, or be added beside it.
    void SetReplacing(int row, bool replacing);
    void ShowChoice(int row);
    void AmountColumnChanged();
    void MappingChanged();
    import::TCsvMapping MappingFromForm() const;
    void ShowMapping(const import::TCsvMapping& mapping);
    std::optional<import::TCsvMapping> RememberedMapping() const;
    void RememberMapping() const;
    void btnImportClick();

    IPrompter& m_prompter;
    TRegionalSettings m_regional;
    QString m_profilePath;
    const TFund* m_fund = nullptr;
    std::string m_bytes;
    std::string m_fileName;
    std::optional<import::TCsvHeader> m_unknownHeader;  // a CSV of no known layout
    std::optional<import::TStatement> m_statement;
    std::optional<import::TImportPlan> m_plan;
    bool m_filling = false;
    std::vector<bool> m_replacing;  // by listing index: a conflict chosen to replace

    QLabel* m_lblStatement = nullptr;
    QLabel* m_lblFormat = nullptr;
    QLabel* m_lblLayout = nullptr;
    QLabel* m_lblSecurity = nullptr;
    QComboBox* m_cboSecurity = nullptr;
    QComboBox* m_cboAccount = nullptr;
    QLabel* m_accountRow = nullptr;  // the account's caption
    QLabel* m_lblRowsRead = nullptr;
    QLabel* m_lblPrices = nullptr;
    QComboBox* m_cboPrices = nullptr;  // by TPriceThinning
    QLabel* m_lblProblem = nullptr;
    QScrollArea* m_scrMapping = nullptr;  // holds the mapping group
    QGroupBox* m_grpMapping = nullptr;
    std::array<QComboBox*, import::kMappedFieldCount> m_cboColumns{};  // by TCsvField
    QComboBox* m_cboDateOrder = nullptr;
    QComboBox* m_cboDecimalMark = nullptr;
    std::array<QLineEdit*, import::kCsvActions.size()> m_txtWords{};  // by TCsvAction
    QTableWidget* m_tblRows = nullptr;
    QLabel* m_lblDetail = nullptr;
    QCheckBox* m_chkHideIgnored = nullptr;
    QCheckBox* m_chkReplace = nullptr;
    QLabel* m_lblCounts = nullptr;
    QLabel* m_lblPosition = nullptr;
    QWidget* m_grpOpening = nullptr;
    QCheckBox* m_chkOpening = nullptr;
    QLineEdit* m_txtOpeningCost = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    QPushButton* m_btnImport = nullptr;
    QPushButton* m_btnCancel = nullptr;
};

} // namespace sharetide
