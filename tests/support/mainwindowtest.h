#pragma once

#include "app/fmain.h"
#include "windowtest.h"

#include <functional>
#include <memory>

namespace sharetide::testing {

// A window test of the main window: it starts on the services given, its
// questions answered from the script.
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
};

} // namespace sharetide::testing
