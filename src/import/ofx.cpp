#include "ofx.h"

namespace sharetide::import {

TReadResult ReadOfx(std::string_view, const std::string& fileName)
{
    TReadResult result;
    result.Error = fileName + ": OFX is not read yet";
    return result;
}

} // namespace sharetide::import
