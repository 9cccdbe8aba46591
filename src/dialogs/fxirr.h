#pragma once

#include "calculators/interestrate.h"
#include "dialogform.h"
#include "model/formats.h"
#include "platform/text.h"

#include <QDialog>
#include <QPoint>
#include <QRect>

#include <functional>
#include <memory>
#include <string_view>

class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace sharetide {

class IPrompter;
class TFund;

// The pieces both calculators' forms are made of.
namespace calcform {

// A caption sized to its text, so that no stand-in font can clip it.
QLabel* Caption(QWidget* parent, const char* name, const char* text, QPoint at);
// A figure, right-aligned in its box.
QLabel* Figure(QWidget* parent, const char* name, const QString& text, const QRect& geometry);
QLineEdit* Edit(QWidget* parent, const char* name, const QRect& geometry);
QPushButton* PictureButton(QWidget* parent, const char* name, const char* picture, const char* caption,
                           const QRect& geometry);
// The blue result in 16-pixel bold, hidden until a calculation shows it.
QLabel* Result(QWidget* parent, const char* name, const QString& text, const QRect& geometry);
// A hint for the status line alone, without a tooltip.
void SetStatusHint(QWidget* widget, const QString& hint);

} // namespace calcform

// The Interest Wizard: the effective annual rate the account has really
// earned up to a valuation date, at a share price the user may change. It
// only reads the fund, which must hold at least one transaction. Created for
// one use and shown with exec().
//
// While a search runs the window repaints, but takes no keys or clicks and
// cannot be closed: no button acts and no field changes until the search has
// ended.
class TfrmXIRR : public QDialog, private IValuationObserver {
    Q_OBJECT

public:
    TfrmXIRR(const TFund& fund, IPrompter& prompter, const TRegionalSettings& regional, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    // Refused while a search runs.
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void SetDefaultValues();
    void btnDefaultValuesClick();
    void txtCurrentDateExit();
    void txtCurrentSharePriceExit();
    void btnRateReturnClick();
    // The diagnostic combination; true when the key was it.
    bool FormKeyDown(const QKeyEvent& key);

    void Valued(int iterationCount, const TValuation& valuation) override;
    // Takes a price and the fund value it gives; false, after reporting the
    // overflow, when the value is too large to hold.
    bool TakeSharePrice(double price);
    void ShowInputs();
    void ReportError(const std::exception& error);
    QString Money(double value) const;
    QString Percent(double rate) const;

    const TFund& m_fund;
    IPrompter& m_prompter;
    TRegionalSettings m_regional;
    bool m_shown = false;
    bool m_searching = false;
    TFieldExits m_exits{this};

    double m_currentDate = 0;
    double m_currentSharePrice = 0;
    double m_currentNumberOfShares = 0;
    double m_currentFundValue = 0;

    QLabel* Image1 = nullptr;
    QGroupBox* grpSellInfo = nullptr;
    QLabel* lblDate = nullptr;
    QLineEdit* txtCurrentDate = nullptr;
    QPushButton* btnDefaultValues = nullptr;
    QLabel* lblCurrentSharePrice = nullptr;
    QLineEdit* txtCurrentSharePrice = nullptr;
    QLabel* lbl2 = nullptr;
    QLabel* lblCurrentNumberOfShares = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* lblCurrentFundValue = nullptr;
    QPushButton* btnRateReturn = nullptr;
    QLabel* lblEffectiveInterestRate = nullptr;
    QPushButton* OKBtn = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* lblTotalBuysAtI = nullptr;
    QLabel* lblTotalSellsAtI = nullptr;
    QLabel* lblTotalDistributionsAtI = nullptr;
    QLabel* lblFundValueAtI = nullptr;
    QLabel* lblSimpleInterest = nullptr;
    QLabel* lblNumberOfIterations = nullptr;
};


} // namespace sharetide
