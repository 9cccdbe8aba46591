// The printing library: Qt's printing behind the program's printer, opened
// the first time the user prints or sets a printer up.
#include "qtprinter.h"

#include <type_traits>

extern "C" __attribute__((visibility("default"))) sharetide::IPrinter* sharetide_make_printer()
{
    return new sharetide::TQtPrinter;
}

static_assert(std::is_same_v<decltype(&sharetide_make_printer), sharetide::TMakePrinter>);
