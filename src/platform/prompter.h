#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

class QWidget;

namespace sharetide {

class IPrinter;

// The four kinds of message box, each with its own title and icon.
enum class TMsgKind { Warning, Error, Information, Confirmation };

// Buttons of a message box; a box offers a combination and reports the one
// pressed.
enum TMsgButton : int { mbNone = 0, mbOK = 1 << 0, mbCancel = 1 << 1, mbYes = 1 << 2, mbNo = 1 << 3, mbAbort = 1 << 4 };
// Added to a box's buttons: Enter gives the last button rather than the
// first, for a question whose first answer loses something.
inline constexpr int mbDefaultLast = 1 << 8;

QString MessageTitle(TMsgKind kind);      // "Warning", "Error", "Information", "Confirm"
QString ButtonCaption(TMsgButton button); // "&OK", "&Cancel", "&Yes", "&No", "Abort"

// What an open or save dialog asks. The filter list is "label|patterns"
// pairs joined by "|"; FilterIndex counts from 1.
struct TFileDialogRequest {
    QString Title;
    QString Filter;
    int FilterIndex = 1;
    QString DefaultExt;
    bool FileMustExist = false;
    bool OverwritePrompt = false;
    // An open dialog that chooses a folder, starting in this one; the filter
    // is then not used.
    bool ChooseFolder = false;
    QString StartFolder;
    // Folders added to the dialog's sidebar, under these names.
    struct TPlace {
        QString Name;
        QString Folder;
    };
    QList<TPlace> Places;
};

struct TFontChoice {
    QFont Font;
    QColor Color;
};

// Every question the program asks the user goes through here, so that a
// test can answer it.
class IPrompter {
public:
    virtual ~IPrompter() = default;

    // Returns the button pressed. Closing the box without a button counts as
    // its Cancel button, or as its only button.
    virtual TMsgButton MessageBox(QWidget* parent, TMsgKind kind, const QString& text, int buttons) = 0;
    virtual std::optional<QString> OpenFileName(QWidget* parent, const TFileDialogRequest& request) = 0;
    virtual std::optional<QString> SaveFileName(QWidget* parent, const TFileDialogRequest& request) = 0;
    // Scalable fonts, with the effects (colour, underline, strike-out).
    virtual std::optional<TFontChoice> ChooseFont(QWidget* parent, const TFontChoice& initial) = 0;
    virtual bool PrinterSetup(QWidget* parent, IPrinter& printer) = 0;
    // The graph's page setup: where on the page the graph prints, as
    // fractions of the printable area, whose size `page` gives the picture
    // of the page its shape. None when the user cancels.
    virtual std::optional<QRectF> GraphPageSetup(QWidget* parent, const QRectF& place, const QSizeF& page) = 0;
};

// A save dialog's request that asks before a file is replaced.
TFileDialogRequest SaveFileRequest(const QString& title, const QString& filter, const QString& defaultExt);

// Says there is no printer to print `what` on before anything else is
// asked, and offers a PDF file instead; false when the user takes none.
bool ChooseFileToPrintInto(IPrompter& prompter, QWidget* parent, IPrinter& printer, const QString& what);

// The real prompter, on Qt's message box and common dialogs.
class TQtPrompter : public IPrompter {
public:
    TMsgButton MessageBox(QWidget* parent, TMsgKind kind, const QString& text, int buttons) override;
    std::optional<QString> OpenFileName(QWidget* parent, const TFileDialogRequest& request) override;
    std::optional<QString> SaveFileName(QWidget* parent, const TFileDialogRequest& request) override;
    std::optional<TFontChoice> ChooseFont(QWidget* parent, const TFontChoice& initial) override;
    bool PrinterSetup(QWidget* parent, IPrinter& printer) override;
    std::optional<QRectF> GraphPageSetup(QWidget* parent, const QRectF& place, const QSizeF& page) override;
};

// Qt's form of a "label|patterns|label|patterns" filter list.
QStringList NameFilters(const QString& filter);

} // namespace sharetide
