/*
 * Plays the user for the program under test: a test queues the questions it expects with their
 * answers, and each dialog call takes the step at the front of m_script. Steps are matched
 * strictly in the order queued, across all kinds of dialog. A call that does not fit gets a
 * fallback answer and a line in m_problems, so the program runs on and the failure shows only when
 * the test reads Problems().
 */
#include "scriptedprompter.h"

#include "platform/qtprinter.h"

#include <memory>

namespace sharetide::testing {

namespace {

// The tests print on Qt's printer linked into them, not through the
// printing library that the program opens from its own folder.
const bool kLinkedPrinter = [] {
    // Runs during static initialization, so no test has to install the factory. PrinterSetup casts
    // its printer to TQtPrinter unchecked and relies on this choice.
    SetPrinterFactory([] { return std::make_unique<TQtPrinter>(); });
    return true;
}();

} // namespace

void TScriptedPrompter::ExpectMessage(TMsgKind kind, const QString& text, int buttons, TMsgButton answer)
{
    m_script.push_back({TStep::TKind::Message, {kind, text, buttons, answer}, std::nullopt, std::nullopt});
}

void TScriptedPrompter::ExpectMessageStartingWith(TMsgKind kind, const QString& start, int buttons, TMsgButton answer)
{
    m_script.push_back({TStep::TKind::Message, {kind, start, buttons, answer, true}, std::nullopt, std::nullopt});
}

void TScriptedPrompter::ExpectOpenFile(std::optional<QString> answer)
{
    m_script.push_back({TStep::TKind::Open, {}, std::move(answer), std::nullopt});
}

void TScriptedPrompter::ExpectSaveFile(std::optional<QString> answer)
{
    m_script.push_back({TStep::TKind::Save, {}, std::move(answer), std::nullopt});
}

void TScriptedPrompter::ExpectFont(std::optional<TFontChoice> answer)
{
    m_script.push_back({TStep::TKind::Font, {}, std::nullopt, std::move(answer)});
}

void TScriptedPrompter::ExpectGraphPageSetup(std::optional<QRectF> answer)
{
    TStep step{TStep::TKind::PageSetup, {}, std::nullopt, std::nullopt};
    step.Place = answer;
    m_script.push_back(std::move(step));
}

TMsgButton TScriptedPrompter::MessageBox(QWidget*, TMsgKind kind, const QString& text, int buttons)
{
    ++m_asked;
    // A step of another kind stays at the front, still waiting for its own question. The answer is
    // Cancel when the box offers it and OK otherwise.
    if (m_script.empty() || m_script.front().Kind != TStep::TKind::Message) {
        m_problems << QStringLiteral("unexpected message: %1 \"%2\"").arg(MessageTitle(kind), text);
        return (buttons & mbCancel) ? mbCancel : mbOK;
    }
    const TExpectedMessage expected = m_script.front().Message;
    // The step is used up even when the text, kind or buttons differ, so one wrong message gives
    // one problem and the later steps stay in line.
    m_script.pop_front();
    const bool textMatches = expected.Prefix ? text.startsWith(expected.Text) : text == expected.Text;
    if (expected.Kind != kind || !textMatches || expected.Buttons != buttons)
        m_problems << QStringLiteral("expected %1 \"%2\" (buttons %3), asked %4 \"%5\" (buttons %6)")
                          .arg(MessageTitle(expected.Kind), expected.Text)
                          .arg(expected.Buttons)
                          .arg(MessageTitle(kind), text)
                          .arg(buttons);
    return expected.Answer;
}

std::optional<TScriptedPrompter::TStep> TScriptedPrompter::Next(TStep::TKind kind, const char* dialog)
{
    if (m_script.empty() || m_script.front().Kind != kind) {
        m_problems << QStringLiteral("unexpected %1 dialog").arg(QLatin1String(dialog));
        return std::nullopt;
    }
    TStep step = std::move(m_script.front());
    m_script.pop_front();
    return step;
}

std::optional<QString> TScriptedPrompter::NextFile(TStep::TKind kind, const TFileDialogRequest& request)
{
    // Stored before the script is consulted, so LastFileRequest also tells of a dialog that no
    // step expected. A scripted cancel and an unexpected dialog both return nullopt, but only the
    // second adds a problem.
    m_lastRequest = request;
    const auto step = Next(kind, kind == TStep::TKind::Open ? "open" : "save");
    return step ? step->File : std::nullopt;
}

std::optional<QString> TScriptedPrompter::OpenFileName(QWidget*, const TFileDialogRequest& request)
{
    return NextFile(TStep::TKind::Open, request);
}

std::optional<QString> TScriptedPrompter::SaveFileName(QWidget*, const TFileDialogRequest& request)
{
    return NextFile(TStep::TKind::Save, request);
}

std::optional<TFontChoice> TScriptedPrompter::ChooseFont(QWidget*, const TFontChoice& initial)
{
    m_lastFont = initial;
    const auto step = Next(TStep::TKind::Font, "font");
    return step ? step->Font : std::nullopt;
}

void TScriptedPrompter::ExpectPrinterSetup(std::function<bool(QPrinter&)> answer)
{
    TStep step{TStep::TKind::Printer, {}, std::nullopt, std::nullopt};
    step.Printer = std::move(answer);
    m_script.push_back(std::move(step));
}

bool TScriptedPrompter::PrinterSetup(QWidget*, IPrinter& printer)
{
    const auto step = Next(TStep::TKind::Printer, "printer");
    // Without a matching step the answer is false, as if the user had cancelled. An empty function
    // queued by ExpectPrinterSetup would throw std::bad_function_call here.
    return step && step->Printer(static_cast<TQtPrinter&>(printer).Printer());
}

std::optional<QRectF> TScriptedPrompter::GraphPageSetup(QWidget*, const QRectF& place, const QSizeF&)
{
    m_lastPlace = place;
    const auto step = Next(TStep::TKind::PageSetup, "page setup");
    return step ? step->Place : std::nullopt;
}

QStringList TScriptedPrompter::Problems() const
{
    // Works on a copy, so asking twice gives the same list. Each step left over adds a line of its
    // own.
    QStringList problems = m_problems;
    for (const TStep& step : m_script)
        problems << (step.Kind == TStep::TKind::Message
                         ? QStringLiteral("never asked: \"%1\"").arg(step.Message.Text)
                         : QStringLiteral("dialog never shown"));
    return problems;
}

} // namespace sharetide::testing
