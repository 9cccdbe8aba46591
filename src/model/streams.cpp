/*
 * Byte streams held in memory: reading moves a position forward through borrowed bytes, which must
 * outlive the stream, and writing appends to a vector the stream owns.
 */
#include "streams.h"

#include <algorithm>
#include <cstring>

namespace sharetide {

std::size_t TMemoryInStream::Read(void* buffer, std::size_t count)
{
    const std::size_t n = std::min(count, m_data.size() - m_position);
    if (n > 0)
        std::memcpy(buffer, m_data.data() + m_position, n);
    m_position += n;
    return n;
}

bool TMemoryOutStream::Write(const void* buffer, std::size_t count)
{
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    m_data.insert(m_data.end(), bytes, bytes + count);
    return true;
}

} // namespace sharetide
