#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sharetide {

// A source of bytes. Read returns how many bytes it delivered; fewer than
// asked means the end of the data, or a failure that ErrorText describes.
class TInStream {
public:
    virtual ~TInStream() = default;
    virtual std::size_t Read(void* buffer, std::size_t count) = 0;
    // Empty unless the last short read was a failure rather than the end.
    virtual std::string ErrorText() const { return {}; }
};

// A sink of bytes. Write takes all the bytes or fails; ErrorText says why.
class TOutStream {
public:
    virtual ~TOutStream() = default;
    virtual bool Write(const void* buffer, std::size_t count) = 0;
    virtual std::string ErrorText() const { return {}; }
};

class TMemoryInStream : public TInStream {
public:
    explicit TMemoryInStream(std::span<const std::uint8_t> data) : m_data(data) {}
    std::size_t Read(void* buffer, std::size_t count) override;

private:
    std::span<const std::uint8_t> m_data;
    std::size_t m_position = 0;
};

class TMemoryOutStream : public TOutStream {
public:
    bool Write(const void* buffer, std::size_t count) override;
    const std::vector<std::uint8_t>& Data() const { return m_data; }

private:
    std::vector<std::uint8_t> m_data;
};

} // namespace sharetide
