#pragma once

#include "model/formats.h"

class QLocale;

namespace sharetide {

// The number and date forms of a Qt locale. The C and POSIX locales, which
// carry no currency, give the United States forms.
TRegionalSettings RegionalSettingsFromLocale(const QLocale& locale);

// The forms of the user's environment (LC_ALL, LC_MONETARY, LANG, ...).
TRegionalSettings SystemRegionalSettings();

} // namespace sharetide
