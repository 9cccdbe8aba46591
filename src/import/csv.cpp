#include "csv.h"

namespace sharetide::import {

// Until the CSV layouts are read, no CSV statement is recognised.
TReadResult ReadCsv(std::string_view, const std::string& fileName)
{
    TReadResult result;
    result.Error = fileName + ": no known CSV layout";
    return result;
}

} // namespace sharetide::import
