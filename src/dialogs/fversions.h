#pragma once

#include "model/formats.h"
#include "model/versions.h"

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace sharetide {

class TFund;

// File > Earlier Versions: the kept versions of one fund, newest first,
// each with when it was written, its transactions and its value; Restore
// hands the chosen one back, read, for the window to put in place.
class TfrmVersions : public QDialog {
    Q_OBJECT

public:
    TfrmVersions(const std::string& backupsFolder, const std::string& fundPath, const TRegionalSettings& regional,
                 QWidget* parent = nullptr);
    ~TfrmVersions() override;

    // The version chosen, as read when listed; null when none was.
    std::unique_ptr<TFund> TakeChosen();
    int Count() const { return static_cast<int>(m_funds.size()); }

private:
    void Fill(const std::string& backupsFolder, const std::string& fundPath, const TRegionalSettings& regional);
    void SelectionChanged();

    QLabel* m_lblFund = nullptr;
    QTreeWidget* m_lstVersions = nullptr;
    QPushButton* m_btnRestore = nullptr;
    // By row; null for a version that cannot be read.
    std::vector<std::unique_ptr<TFund>> m_funds;
};

} // namespace sharetide
