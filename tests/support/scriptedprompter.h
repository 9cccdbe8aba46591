#pragma once

#include "platform/prompter.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

class QPrinter;

namespace sharetide::testing {

// Answers the program's questions from a script. A question that is not the
// next one expected, or an expected one never asked, is a test failure.
class TScriptedPrompter : public IPrompter {
public:
    struct TExpectedMessage {
        TMsgKind Kind;
        QString Text;
        int Buttons;
        TMsgButton Answer;
        bool Prefix = false;
    };

    void ExpectMessage(TMsgKind kind, const QString& text, int buttons, TMsgButton answer);
    // For a text that ends with what the system says, such as an error string.
    void ExpectMessageStartingWith(TMsgKind kind, const QString& start, int buttons, TMsgButton answer);
    void ExpectOpenFile(std::optional<QString> answer);
    void ExpectSaveFile(std::optional<QString> answer);
    void ExpectFont(std::optional<TFontChoice> answer);
    void ExpectGraphPageSetup(std::optional<QRectF> answer);
    // The answer sets up the printer as a user would in the dialog (a PDF
    // file, say) and says whether the user pressed OK.
    void ExpectPrinterSetup(std::function<bool(QPrinter&)> answer);

    TMsgButton MessageBox(QWidget* parent, TMsgKind kind, const QString& text, int buttons) override;
    std::optional<QString> OpenFileName(QWidget* parent, const TFileDialogRequest& request) override;
    std::optional<QString> SaveFileName(QWidget* parent, const TFileDialogRequest& request) override;
    std::optional<TFontChoice> ChooseFont(QWidget* parent, const TFontChoice& initial) override;
    bool PrinterSetup(QWidget* parent, IPrinter& printer) override;
    std::optional<QRectF> GraphPageSetup(QWidget* parent, const QRectF& place, const QSizeF& page) override;

    // Empty when every question was expected and every answer used.
    QStringList Problems() const;
    int MessagesAsked() const { return m_asked; }
    TFileDialogRequest LastFileRequest() const { return m_lastRequest; }
    TFontChoice LastFontOffered() const { return m_lastFont; }
    QRectF LastPlaceOffered() const { return m_lastPlace; }

private:
    struct TStep {
        enum class TKind { Message, Open, Save, Font, PageSetup, Printer } Kind;
        TExpectedMessage Message;
        std::optional<QString> File;
        std::optional<TFontChoice> Font;
        std::optional<QRectF> Place = std::nullopt;
        std::function<bool(QPrinter&)> Printer = nullptr;
    };
    // The next step when it is of `kind`; otherwise a problem noted, naming
    // the `dialog` no test expected.
    std::optional<TStep> Next(TStep::TKind kind, const char* dialog);
    // The answer of the next step when it is a file dialog of that kind.
    std::optional<QString> NextFile(TStep::TKind kind, const TFileDialogRequest& request);

    std::deque<TStep> m_script;
    QStringList m_problems;
    int m_asked = 0;
    TFileDialogRequest m_lastRequest;
    TFontChoice m_lastFont;
    QRectF m_lastPlace;
};

} // namespace sharetide::testing
