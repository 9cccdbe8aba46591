/*
 * Previews a share statement before it goes into a fund, and lets the user choose which rows to
 * take. Load reads the file's bytes once; ReadAgain parses them into m_statement, through the
 * column mapping when the CSV header is not a known one, and Relist turns the statement into
 * m_plan and refills the controls from it. Chosen combines the plan with the check marks. Load
 * must come first, since it supplies the fund the plan is made against. Setting controls from code
 * fires the same signals as the user does, so m_filling is raised meanwhile and the handlers that
 * would list or count again stand still.
 */
#include "fimport.h"


#include "import/csvtext.h"
#include "import/listing.h"
#include "import/pricehistory.h"
#include "import/statementtext.h"
#include "model/charset.h"
#include "model/fund.h"
#include "platform/helpviewer.h"
#include "platform/profile.h"
#include "platform/text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace sharetide {

namespace {

using namespace import;

// Table columns from left to right. The header labels in BuildForm follow the same order, so a new
// column needs its label at the same place. colAmount to colBroker must stay together, as
// FillTable right-aligns that range, and colDetail must stay last, since it takes the stretched
// width and is left out of the fitting to contents.
enum TColumn {
    colBucket,
    colRow,
    colDate,
    colType,
    colPaid,
    colAmount,
    colPrice,
    colShares,
    colBroker,
    colAccount,
    colDetail,
    colCount
};

// The position here is also the index in the combo box: MappingFromForm reads the choice back by
// index. The first entry serves when nothing is selected, as an index of -1 is raised to 0.
constexpr std::array<std::pair<TDateOrder, const char*>, 3> kDateOrders = {{
    {TDateOrder::MonthFirst, "Month first"},
    {TDateOrder::DayFirst, "Day first"},
    {TDateOrder::Detect, "Decide from the file"},
}};

// Indexed by the combo box in the same way as kDateOrders. ShowMapping picks the point for a
// mapping that names no mark.
constexpr std::array<std::pair<char, const char*>, 2> kDecimalMarks = {{
    {'.', "Point (1,234.56)"},
    {',', "Comma (1.234,56)"},
}};

// Makes one text for each TColumn, indexed by the enum. Cells that are not assigned stay empty:
// "Paid", for one, is filled just for a distribution that has a record.
std::array<std::string, colCount> RowTexts(const TListedRow& listed, const TRegionalSettings& settings)
{
    TListingCells cells = ListingCells(listed, settings);
    std::array<std::string, colCount> texts;
    texts[colBucket] = BucketText(listed.Bucket);
    // The statement's own line or record number, as the details name rows.
    texts[colRow] = std::to_string(listed.Row.Source);
    texts[colAccount] = listed.Row.Account;
    if (listed.Record && IsDistribution(listed.Row.Kind))
        texts[colPaid] = listed.Record->Reinvested != 0 ? "reinvested" : "in cash";
    texts[colDate] = std::move(cells.Date);
    texts[colType] = std::move(cells.Type);
    texts[colAmount] = std::move(cells.Amount);
    texts[colPrice] = std::move(cells.Price);
    texts[colShares] = std::move(cells.Shares);
    texts[colBroker] = std::move(cells.Broker);
    texts[colDetail] = listed.Detail;
    return texts;
}

// Ticker first, the key where there is no ticker, then the name if it adds something. Ticker "ABC"
// with name "Alpha Fund" gives "ABC - Alpha Fund"; a name that equals the ticker is not repeated;
// with neither ticker nor key the name stands alone, without the dash.
std::string SecurityLabel(const TSecurity& security)
{
    std::string label = security.Ticker.empty() ? security.Key : security.Ticker;
    if (!security.Name.empty() && security.Name != label)
        label += (label.empty() ? "" : " - ") + security.Name;
    return label;
}

QColor ConflictColour()
{
    return QColor(255, 222, 173);
}

} // namespace

// Builds an empty window. There is no fund or statement until Load has run, so Load has to succeed
// before the dialog is of use.
TfrmImport::TfrmImport(IPrompter& prompter, const TRegionalSettings& regional, QString profilePath, QWidget* parent)
    : QDialog(parent), m_prompter(prompter), m_regional(regional), m_profilePath(std::move(profilePath))
{
    setObjectName(QStringLiteral("frmImport"));
    setWindowTitle(QStringLiteral("Import Transactions"));
    SetHelpTopic(this, 61);
    setSizeGripEnabled(true);
    BuildForm();
}

// Creates and connects the fixed controls. The mapping's combo boxes and word lists depend on the
// file's columns, so BuildMapping adds them later, inside the group box made here.
void TfrmImport::BuildForm()
{
    auto* layout = new QVBoxLayout(this);
    auto* info = new QFormLayout;
    const auto infoLabel = [&](const char* name, const char* caption) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        info->addRow(QString::fromLatin1(caption), label);
        return label;
    };
    m_lblStatement = infoLabel("lblStatement", "Statement:");
    m_lblFormat = infoLabel("lblFormat", "Format:");
    m_lblLayout = infoLabel("lblLayout", "Layout:");
    // The label and the combo box share one form row. FillSecurities shows the combo box when the
    // statement holds several securities and the label otherwise.
    auto* security = new QHBoxLayout;
    m_lblSecurity = new QLabel(this);
    m_lblSecurity->setObjectName(QStringLiteral("lblSecurity"));
    m_cboSecurity = new QComboBox(this);
    m_cboSecurity->setObjectName(QStringLiteral("cboSecurity"));
    m_cboSecurity->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_cboSecurity->hide();
    security->addWidget(m_lblSecurity);
    security->addWidget(m_cboSecurity);
    security->addStretch();
    auto* securityCaption = new QLabel(QStringLiteral("&Security:"), this);
    securityCaption->setBuddy(m_cboSecurity);
    info->addRow(securityCaption, security);
    m_cboAccount = new QComboBox(this);
    m_cboAccount->setObjectName(QStringLiteral("cboAccount"));
    m_cboAccount->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* accountCaption = new QLabel(QStringLiteral("Acc&ount:"), this);
    accountCaption->setBuddy(m_cboAccount);
    auto* account = new QHBoxLayout;
    account->addWidget(m_cboAccount);
    account->addStretch();
    info->addRow(accountCaption, account);
    // Kept so that FillSecurities can hide the caption together with its combo box; hiding the box
    // alone would leave "Account:" standing by itself.
    m_accountRow = accountCaption;
    m_lblRowsRead = infoLabel("lblRowsRead", "Rows read:");
    // Decades of daily prices are more than a fund holds.
    m_cboPrices = new QComboBox(this);
    m_cboPrices->setObjectName(QStringLiteral("cboPrices"));
    // Relist casts the selected index straight to TPriceThinning, so these items must stay in the
    // order of that enum's values.
    m_cboPrices->addItems({QStringLiteral("Every one"), QStringLiteral("The last of each week"),
                           QStringLiteral("The last of each month")});
    m_cboPrices->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_lblPrices = new QLabel(QStringLiteral("Price mar&kers:"), this);
    m_lblPrices->setBuddy(m_cboPrices);
    auto* prices = new QHBoxLayout;
    prices->addWidget(m_cboPrices);
    prices->addStretch();
    info->addRow(m_lblPrices, prices);
    m_lblPrices->hide();
    m_cboPrices->hide();
    layout->addLayout(info);

    m_lblProblem = new QLabel(this);
    m_lblProblem->setObjectName(QStringLiteral("lblProblem"));
    m_lblProblem->setWordWrap(true);
    m_lblProblem->setStyleSheet(QStringLiteral("color: #b00000"));
    m_lblProblem->hide();
    layout->addWidget(m_lblProblem);

    // The mapping scrolls where the screen is short, so that the rows, the
    // counts and the buttons stay on it.
    m_scrMapping = new QScrollArea(this);
    m_scrMapping->setObjectName(QStringLiteral("scrMapping"));
    m_scrMapping->setFrameShape(QFrame::NoFrame);
    // The group box is still empty at this point. Being resizable lets the scroll area follow it
    // when BuildMapping fills it later.
    m_scrMapping->setWidgetResizable(true);
    // Maximum keeps the area from growing beyond its contents, so spare height goes to the table,
    // which has the stretch factor.
    m_scrMapping->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_grpMapping = new QGroupBox(QStringLiteral("Columns of this CSV statement"));
    m_grpMapping->setObjectName(QStringLiteral("grpMapping"));
    // The scroll area takes ownership of the group box, which is why the box was created without a
    // parent.
    m_scrMapping->setWidget(m_grpMapping);
    m_scrMapping->hide();
    layout->addWidget(m_scrMapping);

    m_tblRows = new QTableWidget(0, colCount, this);
    m_tblRows->setObjectName(QStringLiteral("tblRows"));
    m_tblRows->setHorizontalHeaderLabels({QStringLiteral("Bucket"), QStringLiteral("Row"), QStringLiteral("Date"),
                                        QStringLiteral("Type"), QStringLiteral("Paid"), QStringLiteral("Amount"),
                                        QStringLiteral("Price"), QStringLiteral("Shares"),
                                        QStringLiteral("Broker's shares"), QStringLiteral("Account"),
                                        QStringLiteral("Detail")});
    m_tblRows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tblRows->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tblRows->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table for the security, the mapping and the buttons.
    m_tblRows->setTabKeyNavigation(false);
    m_tblRows->verticalHeader()->hide();
    // Rows as close as the ledger's, so that a statement shows many at once.
    m_tblRows->verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 6);
    m_tblRows->horizontalHeader()->setStretchLastSection(true);
    m_tblRows->installEventFilter(this);
    layout->addWidget(m_tblRows, 1);

    // The current row's detail whole, wrapped: a conflict's differences are
    // longer than the column shows.
    m_lblDetail = new QLabel(this);
    m_lblDetail->setObjectName(QStringLiteral("lblDetail"));
    m_lblDetail->setWordWrap(true);
    m_lblDetail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_lblDetail);
    // The current conflict's choice (R in the table as well).
    m_chkReplace = new QCheckBox(QStringLiteral("Re&place the fund's row it conflicts with"), this);
    m_chkReplace->setObjectName(QStringLiteral("chkReplace"));
    m_chkReplace->setEnabled(false);
    layout->addWidget(m_chkReplace);
    // ShowChoice also sets this box when the current row changes. Without the test for m_filling,
    // moving to another row would be taken for a decision about it.
    connect(m_chkReplace, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling)
            SetReplacing(m_tblRows->currentRow(), on);
    });
    m_chkHideIgnored = new QCheckBox(QStringLiteral("&Hide ignored rows"), this);
    m_chkHideIgnored->setObjectName(QStringLiteral("chkHideIgnored"));
    layout->addWidget(m_chkHideIgnored);
    connect(m_chkHideIgnored, &QCheckBox::toggled, this, &TfrmImport::HideIgnored);
    // Not held back by m_filling, so the detail follows even when FillTable moves the current
    // cell. ShowDetail therefore runs in the middle of a fill, and what it calls must put the flag
    // back as it was rather than clear it.
    connect(m_tblRows, &QTableWidget::currentCellChanged, this, [this](int row) { ShowDetail(row); });

    m_lblCounts = new QLabel(this);
    m_lblCounts->setObjectName(QStringLiteral("lblCounts"));
    layout->addWidget(m_lblCounts);
    m_lblPosition = new QLabel(this);
    m_lblPosition->setObjectName(QStringLiteral("lblPosition"));
    // Rich text, for the coloured difference. Whatever UpdateCounts puts in from the statement has
    // to be HTML-escaped first.
    m_lblPosition->setTextFormat(Qt::RichText);
    m_lblPosition->hide();
    layout->addWidget(m_lblPosition);

    // The shares the statement shows before its first row, offered as one
    // purchase at a cost the user may type.
    m_grpOpening = new QWidget(this);
    m_grpOpening->setObjectName(QStringLiteral("grpOpening"));
    auto* opening = new QHBoxLayout(m_grpOpening);
    opening->setContentsMargins(0, 0, 0, 0);
    m_chkOpening = new QCheckBox(m_grpOpening);
    m_chkOpening->setObjectName(QStringLiteral("chkOpening"));
    m_txtOpeningCost = new QLineEdit(m_grpOpening);
    m_txtOpeningCost->setObjectName(QStringLiteral("txtOpeningCost"));
    m_txtOpeningCost->setMinimumWidth(QFontMetrics(font()).horizontalAdvance(QStringLiteral("9,999,999,999.99")));
    auto* costLabel = new QLabel(QStringLiteral("&Cost:"), m_grpOpening);
    costLabel->setBuddy(m_txtOpeningCost);
    opening->addWidget(m_chkOpening);
    opening->addWidget(costLabel);
    opening->addWidget(m_txtOpeningCost);
    opening->addStretch();
    m_grpOpening->hide();
    layout->addWidget(m_grpOpening);
    // Ticking the opening balance changes the selection and not the plan, so counting again is
    // enough. A new cost goes into the plan itself and needs Relist.
    connect(m_chkOpening, &QCheckBox::toggled, this, [this] {
        if (!m_filling)
            UpdateCounts();
    });
    connect(m_txtOpeningCost, &QLineEdit::editingFinished, this, [this] {
        if (!m_filling)
            Relist();
    });

    m_buttons = new QDialogButtonBox(this);
    m_btnImport = m_buttons->addButton(QStringLiteral("&Import"), QDialogButtonBox::AcceptRole);
    m_btnImport->setObjectName(QStringLiteral("btnImport"));
    m_btnCancel = m_buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // As the default button, Import is pressed by Enter in the dialog's line edits. The event
    // filter stops that for the word lists.
    m_btnImport->setDefault(true);
    layout->addWidget(m_buttons);

    connect(m_btnImport, &QPushButton::clicked, this, &TfrmImport::btnImportClick);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Security, account and price markers shape the plan and not the parsing, so these three
    // handlers list again from m_statement without reading the bytes again.
    connect(m_cboSecurity, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            Relist();
    });
    connect(m_cboPrices, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            Relist();
    });
    connect(m_cboAccount, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            Relist();
    });
    // Catches check marks changed by mouse and those changed through ToggleRow. SetReplacing runs
    // before the count, so a conflict that has just been unchecked is no longer counted as a
    // replacement. For rows that are not conflicts it returns without doing anything.
    connect(m_tblRows, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (m_filling)
            return;
        // A conflict unchecked is not imported at all, so replaces nothing.
        if (item->column() == colBucket && item->checkState() != Qt::Checked)
            SetReplacing(item->row(), false);
        UpdateCounts();
    });

    // As large as the program's file dialogs.
    const QFontMetrics metrics(font());
    resize(metrics.horizontalAdvance(QLatin1Char('x')) * 110, metrics.height() * 28);
    FitScreen();
}

// Only ever shrinks the window. With 1366 x 768 available, the room is 1350 x 720: a window of
// 1400 x 600 becomes 1350 x 600, and one of 900 x 500 keeps its size.
void TfrmImport::FitScreen()
{
    const QScreen* shown = screen();
    if (!shown)
        return;
    // The frame a window manager adds is not known before it is shown: a
    // little room is left for it.
    const QSize room = shown->availableGeometry().size() - QSize(16, 48);
    resize(std::min(width(), room.width()), std::min(height(), room.height()));
}

// Fills the mapping group for a CSV header that is not known. It needs m_unknownHeader set and is
// meant to run once for a dialog, because a widget holds one layout. Items are added to each combo
// box before its signal is connected, so filling them does not start a reading.
void TfrmImport::BuildMapping()
{
    auto* grid = new QGridLayout(m_grpMapping);
    for (std::size_t i = 0; i < kMappedFieldCount; ++i) {
        auto* combo = new QComboBox(m_grpMapping);
        combo->setObjectName(QStringLiteral("cboColumn%1").arg(i));
        // "(none)" takes index 0, so column c of the file sits at index c + 1. MappingFromForm and
        // ShowMapping both count on this shift.
        combo->addItem(QStringLiteral("(none)"));
        for (const std::string& column : m_unknownHeader->Columns)
            combo->addItem(FromUtf8(column));
        auto* label = new QLabel(QString::fromLatin1(kCsvFields[i].Label), m_grpMapping);
        label->setBuddy(combo);
        // Three fields to a column pair, label on the left and combo box on the right. Field 4
        // goes to row 1, with its label in grid column 2 and its box in column 3. Nine fields fill
        // the six grid columns; a tenth would start column 6, beyond the note's span and the
        // stretched columns.
        const int row = static_cast<int>(i % 3);
        const int column = static_cast<int>(i / 3) * 2;
        grid->addWidget(label, row, column);
        grid->addWidget(combo, row, column + 1);
        // This connection must come before the one to MappingChanged. Qt calls slots in the order
        // they were connected, so the decimal mark is preset first and the reading that follows
        // already uses it.
        if (kCsvFields[i].Field == TCsvField::Amount)
            connect(combo, &QComboBox::currentIndexChanged, this, &TfrmImport::AmountColumnChanged);
        connect(combo, &QComboBox::currentIndexChanged, this, &TfrmImport::MappingChanged);
        m_cboColumns[i] = combo;
    }
    m_cboDateOrder = new QComboBox(m_grpMapping);
    m_cboDateOrder->setObjectName(QStringLiteral("cboDateOrder"));
    for (const auto& [order, caption] : kDateOrders)
        m_cboDateOrder->addItem(QString::fromLatin1(caption));
    auto* orderLabel = new QLabel(QStringLiteral("Date &order:"), m_grpMapping);
    orderLabel->setBuddy(m_cboDateOrder);
    grid->addWidget(orderLabel, 3, 0);
    grid->addWidget(m_cboDateOrder, 3, 1);
    connect(m_cboDateOrder, &QComboBox::currentIndexChanged, this, &TfrmImport::MappingChanged);
    m_cboDecimalMark = new QComboBox(m_grpMapping);
    m_cboDecimalMark->setObjectName(QStringLiteral("cboDecimalMark"));
    for (const auto& [mark, caption] : kDecimalMarks)
        m_cboDecimalMark->addItem(QString::fromLatin1(caption));
    auto* markLabel = new QLabel(QStringLiteral("Decimal m&ark:"), m_grpMapping);
    markLabel->setBuddy(m_cboDecimalMark);
    grid->addWidget(markLabel, 3, 2);
    grid->addWidget(m_cboDecimalMark, 3, 3);
    connect(m_cboDecimalMark, &QComboBox::currentIndexChanged, this, &TfrmImport::MappingChanged);

    auto* wordsNote = new QLabel(QStringLiteral("The action words of each type, separated by \";\". An action "
                                                "matches a word it starts with."),
                                 m_grpMapping);
    wordsNote->setWordWrap(true);
    grid->addWidget(wordsNote, 4, 0, 1, 6);
    for (std::size_t i = 0; i < kCsvActions.size(); ++i) {
        auto* edit = new QLineEdit(m_grpMapping);
        edit->setObjectName(QStringLiteral("txtWords%1").arg(i));
        auto* label = new QLabel(QString::fromLatin1(kCsvActions[i].Label), m_grpMapping);
        label->setBuddy(edit);
        // Four word lists to a column pair, below the note in row 4. Action 5 goes to row 6, with
        // its label in grid column 2 and its edit in column 3.
        const int row = 5 + static_cast<int>(i % 4);
        const int column = static_cast<int>(i / 4) * 2;
        grid->addWidget(label, row, column);
        grid->addWidget(edit, row, column + 1);
        connect(edit, &QLineEdit::editingFinished, this, &TfrmImport::MappingChanged);
        // The filter catches Enter before the line edit and the dialog see it.
        edit->installEventFilter(this);
        m_txtWords[i] = edit;
    }
    for (int c : {1, 3, 5})
        grid->setColumnStretch(c, 1);
    m_scrMapping->show();

    // After the security, the account and the price markers, which Load
    // puts after the rows.
    QWidget* previous = m_cboPrices;
    for (QComboBox* combo : m_cboColumns) {
        setTabOrder(previous, combo);
        previous = combo;
    }
    setTabOrder(previous, m_cboDateOrder);
    setTabOrder(m_cboDateOrder, m_cboDecimalMark);
    previous = m_cboDecimalMark;
    for (QLineEdit* edit : m_txtWords) {
        setTabOrder(previous, edit);
        previous = edit;
    }
    // Joins the chain again at the opening balance, which Load had placed right after the price
    // markers. Load must therefore set its own tab order before it calls this method.
    setTabOrder(previous, m_chkOpening);
    const QFontMetrics metrics(font());
    // Taller than BuildForm's 28 text lines, to make room for the mapping; FitScreen then cuts it
    // back where the screen is smaller.
    resize(width(), metrics.height() * 40);
    FitScreen();
}

// Reads the file and fills the window. False means that the user has already been shown the reason
// and there is nothing to preview. The fund is kept by address and used again at each listing and
// count, so it must outlive the dialog's use of it.
bool TfrmImport::Load(const QString& path, const TFund& fund)
{
    m_fund = &fund;
    // The bytes stay in m_bytes, so each change of the mapping parses them again without going
    // back to the file.
    if (const TFileResult read = ReadStatementFile(QFile::encodeName(path).toStdString(), m_bytes); !read.Ok()) {
        m_prompter.MessageBox(this, TMsgKind::Error, FromUtf8(read.Message), mbOK);
        return false;
    }
    m_fileName = QFileInfo(path).fileName().toStdString();
    m_lblStatement->setText(QDir::toNativeSeparators(path));
    setTabOrder(m_tblRows, m_cboSecurity);
    setTabOrder(m_cboSecurity, m_cboAccount);
    setTabOrder(m_cboAccount, m_cboPrices);
    setTabOrder(m_cboPrices, m_chkOpening);
    setTabOrder(m_chkOpening, m_txtOpeningCost);
    setTabOrder(m_txtOpeningCost, m_btnImport);
    setTabOrder(m_btnImport, m_btnCancel);
    setTabOrder(m_btnCancel, m_chkReplace);
    setTabOrder(m_chkReplace, m_chkHideIgnored);

    // Decides the mode for the whole dialog: with a header here the user maps the columns, without
    // one the reader finds the layout itself.
    m_unknownHeader = UnknownCsvHeader(m_bytes);
    if (m_unknownHeader) {
        BuildMapping();
        // A mapping remembered from an earlier import of such a header goes before a guess. Either
        // one is put into the controls rather than handed on, because ReadAgain takes its mapping
        // from the form.
        const std::optional<TCsvMapping> remembered = RememberedMapping();
        ShowMapping(remembered ? *remembered : GuessCsvMapping(*m_unknownHeader, m_bytes));
    }
    return ReadAgain(true);
}

// Parses m_bytes and lists the result. It returns false just for a file in a known layout that
// cannot be read, since there the user has nothing to correct. With a mapping it returns true even
// on an error, so that the window opens and the mapping can be changed. reportErrors bears on the
// known layout alone.
bool TfrmImport::ReadAgain(bool reportErrors)
{
    // Dropped first, so that a failed reading leaves no rows of the previous mapping: Relist then
    // empties the table and disables Import.
    m_statement.reset();
    m_lblProblem->hide();
    TReadResult read;
    if (m_unknownHeader) {
        const TCsvMapping mapping = MappingFromForm();
        // An incomplete mapping is turned into a reading error here, and so takes the same way to
        // the problem label as an error from the reader.
        if (const std::string problem = CsvMappingProblem(mapping); !problem.empty()) {
            read.Error = "Choose the columns and action words of this statement: " + problem + ".";
        } else {
            TReadOptions options;
            options.Format = TFormat::Csv;
            options.Mapping = mapping;
            read = ReadStatement(m_bytes, m_fileName, options);
        }
        // The user is still mapping: the problem shows in the window.
        if (!read.Ok()) {
            m_lblProblem->setText(FromUtf8(read.Error));
            m_lblProblem->show();
        }
    } else {
        read = ReadStatement(m_bytes, m_fileName, TReadOptions{});
        if (!read.Ok()) {
            if (reportErrors)
                m_prompter.MessageBox(this, TMsgKind::Error, FromUtf8(read.Error), mbOK);
            return false;
        }
    }
    if (read.Ok())
        m_statement = std::move(read.Statement);
    const bool prices = m_statement && std::any_of(m_statement->Rows.begin(), m_statement->Rows.end(),
                                                   [](const TStatementRow& row) { return row.Kind == TRowKind::Mark; });
    m_lblPrices->setVisible(prices);
    m_cboPrices->setVisible(prices);
    // The securities and accounts must be in their combo boxes before Relist, which takes its
    // options from them.
    FillSecurities();
    Relist();
    return true;
}

// Fills both choices from the statement and preselects what fits the fund. m_filling is up
// throughout, as clearing and filling a combo box changes its index and would list again with half
// the choices in place. Without a statement both boxes end up empty and hidden.
void TfrmImport::FillSecurities()
{
    m_filling = true;
    m_cboSecurity->clear();
    const bool several = m_statement && m_statement->Securities.size() > 1;
    if (several) {
        // Added in the statement's order, because Relist uses the selected index to look up the
        // same list.
        for (const TSecurity& security : m_statement->Securities)
            m_cboSecurity->addItem(FromUtf8(SecurityLabel(security)));
        // The one the import takes unless told (the fund's Symbol, or the
        // only one the rows name); none when that names none of them, and
        // the user picks.
        int chosen = -1;
        // A trial plan without a symbol shows which security the import would take by itself; it
        // is looked up by key and the plan is then discarded. If the plan fails, the index stays
        // at -1 and nothing is selected.
        TImportOptions unchosen;
        unchosen.Settings = m_regional;
        const TPlanResult planned = PlanImport(*m_statement, *m_fund, unchosen);
        if (planned.Ok())
            for (std::size_t i = 0; i < m_statement->Securities.size(); ++i)
                if (m_statement->Securities[i].Key == planned.Plan->Security.Key)
                    chosen = static_cast<int>(i);
        m_cboSecurity->setCurrentIndex(chosen);
    }
    m_cboSecurity->setVisible(several);
    m_lblSecurity->setVisible(!several);

    // The accounts the statement files rows under: a choice where there are
    // several, the fund's Account # choosing at first.
    m_cboAccount->clear();
    // Each account once, in the order in which the rows first name it. Rows without an account add
    // nothing.
    QStringList accounts;
    if (m_statement)
        for (const TStatementRow& row : m_statement->Rows)
            if (!row.Account.empty() && !accounts.contains(FromUtf8(row.Account)))
                accounts << FromUtf8(row.Account);
    m_cboAccount->addItems(accounts);
    // indexOf gives -1 when the fund's account is not in the statement. The box then has no
    // selection, and Relist passes no account.
    m_cboAccount->setCurrentIndex(static_cast<int>(accounts.indexOf(FromUtf8(FundAccount(*m_fund)))));
    m_cboAccount->setVisible(accounts.size() > 1);
    m_accountRow->setVisible(accounts.size() > 1);
    // Each row's account, where there is more than one.
    m_tblRows->setColumnHidden(colAccount, accounts.size() <= 1);
    m_filling = false;
}

// Makes a new plan from m_statement and the current choices, then refreshes all that shows it.
// FillTable sets the check marks anew from the buckets, so rows checked by hand and replacements
// chosen before are not carried over. Without a statement the problem label is left alone, as it
// may hold the message ReadAgain has just set.
void TfrmImport::Relist()
{
    m_plan.reset();
    if (m_statement) {
        TImportOptions options;
        options.Settings = m_regional;
        const int chosen = m_cboSecurity->currentIndex();
        // isVisibleTo asks whether the box would show once the dialog does. isVisible would be
        // false during Load, when the window is not open yet, and the preselected security would
        // be passed over.
        if (m_cboSecurity->isVisibleTo(this) && chosen >= 0)
            options.Symbol = SecuritySymbol(m_statement->Securities[static_cast<std::size_t>(chosen)]);
        if (m_cboAccount->isVisibleTo(this) && m_cboAccount->currentIndex() >= 0)
            options.Account = m_cboAccount->currentText().toStdString();
        // The cost counts just while an opening balance is on offer, which is decided by the plan
        // before this one. Text that is not a number, zero and negative amounts leave the option
        // at its default.
        if (m_grpOpening->isVisibleTo(this))
            if (const auto cost = ReadNumber(m_txtOpeningCost->text().toStdString(), m_regional); cost && *cost > 0)
                options.OpeningCost = *cost;
        // Thinned in a copy, so m_statement keeps each price and the user can go back to "Every
        // one" without another reading.
        TStatement thinned = *m_statement;
        ThinPrices(thinned, static_cast<TPriceThinning>(std::max(0, m_cboPrices->currentIndex())));
        TPlanResult planned = PlanImport(thinned, *m_fund, options);
        if (planned.Ok()) {
            m_plan = std::move(planned.Plan);
            m_lblProblem->hide();
        } else {
            m_lblProblem->setText(
                FromUtf8(planned.Error + (planned.AccountMissing ? "; choose the account" : "; choose the security")
                         + " to import."));
            m_lblProblem->show();
        }
    }
    m_lblFormat->setText(m_plan ? FromUtf8(m_plan->Format) : m_unknownHeader ? QStringLiteral("CSV") : QString());
    m_lblLayout->setText(m_plan ? FromUtf8(m_plan->Layout)
                       : m_unknownHeader ? QStringLiteral("none known: choose its columns below")
                                         : QString());
    m_lblSecurity->setText(m_plan ? FromUtf8(SecurityLabel(m_plan->Security)) : QString());
    m_lblRowsRead->setText(m_plan ? QString::number(m_plan->Counts.Read) : QString());
    // The order matters from here on. HideIgnored and ShowDetail need the new rows. ShowDetail is
    // called outright because the current cell may still be the first one, in which case no signal
    // reports a change. UpdateCounts comes last, as it reads the check marks and the opening
    // balance box that the steps before it have set.
    FillTable();
    HideIgnored();
    ShowDetail(m_tblRows->currentRow());
    ShowOpening();
    UpdateCounts();
}

// Rebuilds the table from m_plan; without a plan it has no rows. Table row r, m_plan->Rows[r] and
// m_replacing[r] stand for the same row throughout the class, so letting the table sort itself
// would break that link.
void TfrmImport::FillTable()
{
    m_filling = true;
    m_tblRows->clearContents();
    const int count = m_plan ? static_cast<int>(m_plan->Rows.size()) : 0;
    m_tblRows->setRowCount(count);
    m_replacing.assign(static_cast<std::size_t>(count), false);
    const QColor muted = palette().color(QPalette::Disabled, QPalette::Text);
    for (int r = 0; r < count; ++r) {
        const TListedRow& listed = m_plan->Rows[static_cast<std::size_t>(r)];
        const auto texts = RowTexts(listed, m_regional);
        for (int c = 0; c < colCount; ++c) {
            auto* item = new QTableWidgetItem(FromUtf8(texts[static_cast<std::size_t>(c)]));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            if (c == colRow || (c >= colAmount && c <= colBroker))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c == colDetail)
                item->setToolTip(item->text());
            // Conflicts get a background, rows to add look normal, and all other buckets are
            // greyed.
            if (listed.Bucket == TBucket::Conflict)
                item->setBackground(ConflictColour());
            else if (listed.Bucket != TBucket::Add)
                item->setForeground(muted);
            m_tblRows->setItem(r, c, item);
        }
        // Rows to add start checked and conflicts unchecked, so a conflict is imported only after
        // the user has decided on it. Rows of other buckets get no check box; ToggleRow and Chosen
        // recognise them by the missing flag.
        if (listed.Bucket == TBucket::Add || listed.Bucket == TBucket::Conflict) {
            QTableWidgetItem* check = m_tblRows->item(r, colBucket);
            check->setFlags(check->flags() | Qt::ItemIsUserCheckable);
            check->setCheckState(listed.Bucket == TBucket::Add ? Qt::Checked : Qt::Unchecked);
        }
    }
    // The detail takes the width left; its whole text is its tip.
    for (int c = 0; c < colDetail; ++c)
        m_tblRows->resizeColumnToContents(c);
    if (count > 0)
        m_tblRows->setCurrentCell(0, colBucket);
    m_filling = false;
}

// Records whether a conflict takes the place of the fund's row. It does nothing for a row out of
// range, a row that is not a conflict or a choice already made, which also ends the round trip
// between this method and the controls that call it. Taking the choice back leaves the row
// checked, so it still counts as chosen but no longer as a replacement.
void TfrmImport::SetReplacing(int row, bool replacing)
{
    if (!m_plan || row < 0 || row >= static_cast<int>(m_replacing.size())
        || m_plan->Rows[static_cast<std::size_t>(row)].Bucket != TBucket::Conflict
        || m_replacing[static_cast<std::size_t>(row)] == replacing)
        return;
    m_replacing[static_cast<std::size_t>(row)] = replacing;
    // Remembers the flag's old value and restores it below. Setting the check mark would otherwise
    // come back through itemChanged.
    const bool filling = std::exchange(m_filling, true);
    // A replacement is imported: its row is checked.
    if (QTableWidgetItem* item = m_tblRows->item(row, colBucket); item && replacing)
        item->setCheckState(Qt::Checked);
    m_filling = filling;
    ShowChoice(row);
    UpdateCounts();
}

// Brings the bucket cell and the check box under the table into line with m_replacing. A row of
// -1, as with an empty table, has no item and just switches the check box off.
void TfrmImport::ShowChoice(int row)
{
    const bool conflict = m_plan && row >= 0 && row < static_cast<int>(m_replacing.size())
                          && m_plan->Rows[static_cast<std::size_t>(row)].Bucket == TBucket::Conflict;
    const bool replacing = conflict && m_replacing[static_cast<std::size_t>(row)];
    // FillTable can be running when this is called, by way of the current cell. Setting the flag
    // to false at the end would let the rest of that fill trigger counts, hence the saved value.
    const bool filling = std::exchange(m_filling, true);
    if (QTableWidgetItem* item = m_tblRows->item(row, colBucket); item && conflict) {
        item->setText(replacing ? QStringLiteral("conflict: replace") : FromUtf8(BucketText(TBucket::Conflict)));
        // The longer word whole, beside its check box and within the cell's
        // margins: the column was sized to the buckets alone.
        const QStyle* style = m_tblRows->style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_tblRows) + 1;
        const int needed = QFontMetrics(m_tblRows->font()).horizontalAdvance(item->text())
                           + style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_tblRows) + 6 * margin;
        // Widens the column and never narrows it, so it does not jump when a choice is taken back.
        if (needed > m_tblRows->columnWidth(colBucket))
            m_tblRows->setColumnWidth(colBucket, needed);
    }
    // The check box speaks for the current row, so a change to another row must not touch it.
    if (row == m_tblRows->currentRow()) {
        m_chkReplace->setEnabled(conflict);
        m_chkReplace->setChecked(replacing);
    }
    m_filling = filling;
}

// Shows the row's detail under the table, or clears it when there is no such row or it has no
// detail.
void TfrmImport::ShowDetail(int row)
{
    ShowChoice(row);
    const bool listed = m_plan && row >= 0 && row < static_cast<int>(m_plan->Rows.size())
                        && !m_plan->Rows[static_cast<std::size_t>(row)].Detail.empty();
    // The detail goes in last: a "%1" in its text would be taken for a placeholder by a later
    // arg().
    m_lblDetail->setText(listed ? QStringLiteral("Row %1: %2")
                                      .arg(m_plan->Rows[static_cast<std::size_t>(row)].Row.Source)
                                      .arg(FromUtf8(m_plan->Rows[static_cast<std::size_t>(row)].Detail))
                                : QString());
}

// Sets the state of each row both ways, so it also shows again a row that was hidden in an earlier
// listing. Hiding affects the view alone; ignored rows have no check box and are not imported
// either way.
void TfrmImport::HideIgnored()
{
    const bool hide = m_chkHideIgnored->isChecked();
    for (int r = 0; m_plan && r < m_tblRows->rowCount() && r < static_cast<int>(m_plan->Rows.size()); ++r)
        m_tblRows->setRowHidden(r, hide && m_plan->Rows[static_cast<std::size_t>(r)].Bucket == TBucket::Ignored);
}

// Shows the plan's opening balance if it has one with a record. The cost is written back from the
// plan, in the regional format with two decimals, and replaces what was typed.
void TfrmImport::ShowOpening()
{
    m_filling = true;
    const bool offered = m_plan && m_plan->Opening && m_plan->Opening->Record;
    m_grpOpening->setVisible(offered);
    if (offered) {
        const TOpeningBalance& o = *m_plan->Opening;
        m_chkOpening->setText(FromUtf8("&Opening balance: " + FormatShares(o.Shares, m_regional) + " shares bought "
                                       + FormatDateShort(o.Day, m_regional)));
        m_chkOpening->setToolTip(FromUtf8(o.Reason));
        m_txtOpeningCost->setText(FromUtf8(FormatFixed(o.Cost, 2, m_regional)));
    } else {
        // Chosen reads this box even when it is hidden, so it must not stay ticked once the offer
        // has gone. While the offer stands, the user's tick is left as it is.
        m_chkOpening->setChecked(false);
    }
    m_filling = false;
}

// Refreshes what depends on the selection: the counts, the Import button and the position check.
// The figures for each bucket come from the plan and do not move with the check marks; those to
// add and to replace come from Chosen.
void TfrmImport::UpdateCounts()
{
    if (!m_plan) {
        m_lblCounts->clear();
        m_lblPosition->hide();
        m_btnImport->setEnabled(false);
        return;
    }
    const TImportCounts& counts = m_plan->Counts;
    QStringList parts;
    for (const TBucket bucket : kBuckets)
        parts << QStringLiteral("%1 %2").arg(FromUtf8(BucketText(bucket))).arg(counts.Of(bucket));
    const TImportPlan chosen = Chosen();
    // An import of nothing would close the preview as if it had done something.
    m_btnImport->setEnabled(!chosen.ToAdd.empty() || !chosen.ToReplace.empty());
    m_lblCounts->setText(QStringLiteral("%1 rows read: %2. %3 checked to add%4.")
                           .arg(counts.Read)
                           .arg(parts.join(QStringLiteral(", ")))
                           .arg(chosen.ToAdd.size())
                           .arg(chosen.ToReplace.empty()
                                    ? QString()
                                    : QStringLiteral(", %1 to replace").arg(chosen.ToReplace.size())));
    if (!m_plan->Position) {
        m_lblPosition->hide();
        return;
    }
    // The check follows the rows checked.
    const TPositionCheck p = *CheckPosition(*m_plan, *m_fund, chosen.ToAdd, chosen.ToReplace);
    const bool warning = p.Warning;
    const double difference = p.Difference;
    const double total = p.FundShares;
    QString differenceText = FromUtf8(FormatShares(difference, m_regional)).toHtmlEscaped();
    if (warning)
        differenceText = QStringLiteral("<span style=\"color:#d00000\">%1</span>").arg(differenceText);
    // The four texts go into one arg() call, which fills all places at once, so a percent sign in
    // the security's name is not taken for a placeholder. differenceText was escaped before its
    // span was put around it and must not be escaped again.
    m_lblPosition->setText(QStringLiteral("Position of %1: the statement's %2 shares, the fund's after the import %3, "
                                        "difference %4")
                             .arg(FromUtf8(p.Security).toHtmlEscaped(),
                                  FromUtf8(FormatShares(p.StatementShares, m_regional)).toHtmlEscaped(),
                                  FromUtf8(FormatShares(total, m_regional)).toHtmlEscaped(), differenceText));
    m_lblPosition->setProperty("warning", warning);
    m_lblPosition->show();
}

// The plan cut down to what is selected; an empty one when there is no plan. Replacements are
// listed among the checked rows as well: with row 0 checked, row 1 ignored and row 2 a conflict to
// replace, checked is {0, 2} and replacing is {2}.
TImportPlan TfrmImport::Chosen() const
{
    if (!m_plan)
        return {};
    std::vector<std::size_t> checked;
    std::vector<std::size_t> replacing;
    for (int r = 0; r < m_tblRows->rowCount() && r < static_cast<int>(m_plan->Rows.size()); ++r) {
        const QTableWidgetItem* item = m_tblRows->item(r, colBucket);
        if (item && (item->flags() & Qt::ItemIsUserCheckable) && item->checkState() == Qt::Checked) {
            checked.push_back(static_cast<std::size_t>(r));
            if (static_cast<std::size_t>(r) < m_replacing.size() && m_replacing[static_cast<std::size_t>(r)])
                replacing.push_back(static_cast<std::size_t>(r));
        }
    }
    return WithChosenRows(*m_plan, checked, m_chkOpening->isChecked(), replacing);
}

// Changes the check mark and leaves the rest to itemChanged, which drops a replacement if need be
// and counts again. With no current row the item is null and nothing happens.
void TfrmImport::ToggleRow(int row)
{
    QTableWidgetItem* item = m_tblRows->item(row, colBucket);
    if (!item || !(item->flags() & Qt::ItemIsUserCheckable))
        return;
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

// Handles the keys of the table and of the word lists, the widgets this filter is installed on.
// Returning true keeps a key from its widget; all else goes on to the base class.
bool TfrmImport::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Works from whichever cell of the row is current. The key is swallowed because Qt's own
        // handling of Space toggles a checkable cell too, and the two would cancel out.
        if (watched == m_tblRows && key == Qt::Key_Space) {
            ToggleRow(m_tblRows->currentRow());
            return true;
        }
        // Plain R only, so combinations with Ctrl, Alt or Shift pass through. SetReplacing turns
        // away rows that are not conflicts.
        if (watched == m_tblRows && key == Qt::Key_R
            && static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
            const int row = m_tblRows->currentRow();
            if (row >= 0 && static_cast<std::size_t>(row) < m_replacing.size())
                SetReplacing(row, !m_replacing[static_cast<std::size_t>(row)]);
            return true;
        }
        // Enter in a word list lists the rows again rather than importing.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            std::find(m_txtWords.begin(), m_txtWords.end(), watched) != m_txtWords.end()) {
            // Called directly, since the line edit does not see the key and so does not report
            // that editing has finished.
            MappingChanged();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Starts in the table, so that the arrow keys, Space and R work at once.
void TfrmImport::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_tblRows->setFocus();
}

// The counterpart of ShowMapping: builds the mapping from the controls. It needs m_unknownHeader,
// while controls that do not exist yet are passed over.
TCsvMapping TfrmImport::MappingFromForm() const
{
    TCsvMapping mapping;
    mapping.Separator = m_unknownHeader->Separator;
    for (std::size_t i = 0; i < kMappedFieldCount; ++i) {
        const int index = m_cboColumns[i] ? m_cboColumns[i]->currentIndex() : 0;
        // Index 0 is "(none)" and -1 is no selection; both leave the field unmapped. Index 3 means
        // the file's column 2.
        if (index > 0)
            mapping.Column(kCsvFields[i].Field) = {m_unknownHeader->Columns[static_cast<std::size_t>(index - 1)]};
    }
    if (m_cboDateOrder)
        mapping.DateOrder = kDateOrders[static_cast<std::size_t>(std::max(0, m_cboDateOrder->currentIndex()))].first;
    if (m_cboDecimalMark)
        mapping.DecimalMark = kDecimalMarks[static_cast<std::size_t>(std::max(0, m_cboDecimalMark->currentIndex()))].first;
    for (std::size_t i = 0; i < kCsvActions.size(); ++i) {
        if (!m_txtWords[i])
            continue;
        // Blank pieces are dropped and the spaces around words removed: "buy; bought ;;" gives
        // "buy" and "bought".
        for (const QString& word : m_txtWords[i]->text().split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!word.trimmed().isEmpty())
                mapping.Words.push_back({kCsvActions[i].Action, word.trimmed().toStdString()});
    }
    return mapping;
}

// Puts a mapping into the controls without starting a reading; the caller reads afterwards. The
// controls must exist, so BuildMapping comes first.
void TfrmImport::ShowMapping(const TCsvMapping& mapping)
{
    m_filling = true;
    for (std::size_t i = 0; i < kMappedFieldCount; ++i) {
        const std::string name = mapping.ColumnName(kCsvFields[i].Field);
        int index = 0;
        // Names are compared by their CsvKey form on both sides. A name that the header does not
        // have shows as "(none)"; if several columns share a key, the last of them is selected.
        for (std::size_t c = 0; c < m_unknownHeader->Columns.size(); ++c)
            if (!name.empty() && CsvKey(m_unknownHeader->Columns[c]) == CsvKey(name))
                index = static_cast<int>(c) + 1;
        m_cboColumns[i]->setCurrentIndex(index);
    }
    for (std::size_t o = 0; o < kDateOrders.size(); ++o)
        if (kDateOrders[o].first == mapping.DateOrder)
            m_cboDateOrder->setCurrentIndex(static_cast<int>(o));
    for (std::size_t m = 0; m < kDecimalMarks.size(); ++m)
        if (kDecimalMarks[m].first == mapping.DecimalMark.value_or('.'))
            m_cboDecimalMark->setCurrentIndex(static_cast<int>(m));
    for (std::size_t i = 0; i < kCsvActions.size(); ++i) {
        QStringList words;
        for (const TCsvActionWord& word : mapping.Words)
            if (word.Action == kCsvActions[i].Action)
                words << FromUtf8(word.Word);
        m_txtWords[i]->setText(words.join(QStringLiteral("; ")));
    }
    m_filling = false;
}

// Presets the decimal mark when another amount column is picked. m_filling keeps the mark's own
// signal from starting a reading, as MappingChanged, connected to the same combo box, does that
// right after.
void TfrmImport::AmountColumnChanged()
{
    if (m_filling || !m_unknownHeader)
        return;
    // The mark is preset from the amounts' own numbers; the user may change it.
    const TCsvMapping mapping = MappingFromForm();
    const char mark = CsvColumnDecimalMark(*m_unknownHeader, mapping.ColumnName(TCsvField::Amount), m_bytes);
    m_filling = true;
    for (std::size_t m = 0; m < kDecimalMarks.size(); ++m)
        if (kDecimalMarks[m].first == mark)
            m_cboDecimalMark->setCurrentIndex(static_cast<int>(m));
    m_filling = false;
}

// Each change by the user reads the statement again with the mapping as it now stands. A mapping
// that is still incomplete gives a message in the window and no message box.
void TfrmImport::MappingChanged()
{
    if (m_filling || !m_unknownHeader)
        return;
    ReadAgain(false);
}

// Looks up the mapping stored for this header. RecallCsvMapping decides on the keys; the function
// passed in fetches their texts from the profile. Nothing is returned when there is no profile
// path.
std::optional<TCsvMapping> TfrmImport::RememberedMapping() const
{
    if (m_profilePath.isEmpty() || !m_unknownHeader)
        return std::nullopt;
    const TProfile profile(m_profilePath);
    return RecallCsvMapping(*m_unknownHeader, [&profile](const std::string& key) {
        return profile.ReadString(QString::fromLatin1(kMappingSection), FromUtf8(key), QString()).toStdString();
    });
}

// Stores the form's mapping under the same section that RememberedMapping reads. For a known
// layout there is nothing to store.
void TfrmImport::RememberMapping() const
{
    if (m_profilePath.isEmpty() || !m_unknownHeader)
        return;
    const TProfile profile(m_profilePath);
    RememberCsvMapping(*m_unknownHeader, MappingFromForm(), [&profile](const std::string& key, const std::string& text) {
        profile.WriteString(QString::fromLatin1(kMappingSection), FromUtf8(key), FromUtf8(text));
    });
}

// Saving the mapping here ties it to an import that goes ahead: Cancel leads to reject() and
// leaves the stored mapping as it was.
void TfrmImport::btnImportClick()
{
    RememberMapping();
    accept();
}

} // namespace sharetide
