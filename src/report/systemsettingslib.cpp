// The system's regional settings as a library of its own: QtCore's locale
// data is loaded only by a command that formats something.
#include "platform/regionalsettings.h"

extern "C" __attribute__((visibility("default"))) void
sharetide_system_regional_settings(sharetide::TRegionalSettings& settings)
{
    settings = sharetide::SystemRegionalSettings();
}
