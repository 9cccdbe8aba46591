#include "qif.h"

namespace sharetide::import {

TReadResult ReadQif(std::string_view, const std::string& fileName, TDateOrder)
{
    TReadResult result;
    result.Error = fileName + ": QIF is not read yet";
    return result;
}

} // namespace sharetide::import
