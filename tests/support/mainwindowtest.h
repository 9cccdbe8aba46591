#pragma once

#include "app/fmain.h"
#include "app/funddocument.h"
#include "model/transaction.h"
#include "windowtest.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

namespace sharetide::testing {

// A window test of the main window: it starts on the services given, its
// questions answered from the script, with a folder for the files it reads.
class TMainWindowTest : public TWindowTest {
    Q_OBJECT

protected:
    enum class TShow {
        No,       // made, not shown
        Exposed,  // shown and drawn
        Active,   // shown and holding the keyboard, as on a desktop
    };

    // `beforeShowing` sets the window up as a user's earlier choices would.
    std::unique_ptr<TfrmMain> StartMain(TMainServices services, TShow show = TShow::No,
                                        const std::function<void(TfrmMain&)>& beforeShowing = nullptr);
    // The same started on the fund at `file`, as named on the command line;
    // an empty `file` names none.
    std::unique_ptr<TfrmMain> StartMain(const QString& file = QString(), TMainServices services = {},
                                        TShow show = TShow::No,
                                        const std::function<void(TfrmMain&)>& beforeShowing = nullptr);

    QString Path(const QString& name) const { return m_dir.filePath(name); }
    QString Path(const char* name) const { return Path(QString::fromUtf8(name)); }
    // Writes `bytes` as `name` in the folder; returns its path.
    QString Write(const QString& name, const QByteArray& bytes);
    // Writes the file of a fund of these records as `name`; returns its path.
    QString WriteFund(const QString& name, const std::vector<TTransaction>& records);

    // The question before the fund's changes would be lost, and the one
    // before a transaction is deleted, answered with `answer`.
    void ExpectSavePrompt(TMsgButton answer);
    void ExpectDeletePrompt(TMsgButton answer);

    // Lives as long as the test program: each test names its own files.
    QTemporaryDir m_dir;
};

} // namespace sharetide::testing
