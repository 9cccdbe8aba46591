#include "streams.h"

#include <algorithm>
#include <cerrno>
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

TFileInStream::TFileInStream(const std::filesystem::path& path)
    : m_file(std::fopen(path.c_str(), "rb"))
{
}

TFileInStream::~TFileInStream()
{
    if (m_file)
        std::fclose(m_file);
}

std::size_t TFileInStream::Read(void* buffer, std::size_t count)
{
    if (!m_file)
        return 0;
    errno = 0;
    const std::size_t n = std::fread(buffer, 1, count, m_file);
    if (n < count && std::ferror(m_file))
        m_error = std::strerror(errno != 0 ? errno : EIO);
    return n;
}

} // namespace sharetide
