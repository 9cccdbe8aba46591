#pragma once

#include "model/formats.h"
#include "model/transaction.h"
#include "editorform.h"
#include "platform/prompter.h"
#include "platform/radiogroup.h"

#include <QDialog>
#include <QGroupBox>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace sharetide {

// The transaction editor. The main window keeps one for the whole run: it
// hands in a record, runs exec() and, when that returns Accepted, takes the
// finished record back. The controls keep their selection, check mark and
// visibility from one showing to the next.
class TfrmEdTrans : public TEditorForm {
    Q_OBJECT

public:
    TfrmEdTrans(IPrompter& prompter, const TRegionalSettings& settings, QWidget* parent = nullptr);

    void SetTransaction(const TTransaction& transaction) { m_record = transaction; }
    // After OK: the finished record, shaped by its type.
    const TTransaction& Transaction() const { return m_record; }

    // Closing with OK runs the close checks first and may be refused.
    void done(int result) override;

private:
    void FormShow() override;
    void txtDateExit();
    void txtDollarAmountExit();
    void txtSharePriceExit();
    void radioTransTypeClick();
    void chkReinvestClick();
    bool FormCloseQuery();

    void ShowDate();
    void ReadAmount(QLineEdit* edit, Real48& field, int decimals);
    void ShowAmount(QLineEdit* edit, const Real48& field, int decimals);

    IPrompter& m_prompter;
    TRegionalSettings m_settings;
    TTransaction m_record;

    QLabel* m_lblDate;
    QLineEdit* m_txtDate;
    QLabel* m_lblDollarAmount;
    QLineEdit* m_txtDollarAmount;
    QLabel* m_lblSharePrice;
    QLineEdit* m_txtSharePrice;
    TRadioGroup* m_radioTransType;
    QCheckBox* m_chkReinvest;
};

} // namespace sharetide
