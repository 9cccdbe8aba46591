#pragma once

#include <QString>

#include <string_view>

namespace sharetide {

// The core's texts, UTF-8, as the windows show them.
inline QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace sharetide
