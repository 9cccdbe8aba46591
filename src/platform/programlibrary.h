#pragma once

// Standard C++ only: the report tool opens its libraries with this before it
// has loaded any of Qt.
#include <string>

namespace sharetide {

// The function `symbol` of the library at `path`. Throws std::runtime_error
// "Cannot PURPOSE: REASON" when the library does not open or lacks it.
void* LibraryFunction(const std::string& path, const char* symbol, const std::string& purpose);

// The function `symbol` of the program's own library `name`: the installed
// one, or in a build the one beside the program. Of two failures the first
// is named. The library is never closed: Qt's libraries are not made to be
// unloaded.
void* ProgramLibraryFunction(const char* name, const char* symbol, const std::string& purpose);

} // namespace sharetide
