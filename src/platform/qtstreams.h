#pragma once

#include "model/streams.h"

class QIODevice;

namespace sharetide {

// A Qt device as the fund reader's byte stream.
class TDeviceInStream : public TInStream {
public:
    explicit TDeviceInStream(QIODevice& device) : m_device(device) {}
    std::size_t Read(void* buffer, std::size_t count) override;
    std::string ErrorText() const override { return m_error; }

private:
    QIODevice& m_device;
    std::string m_error;
};

} // namespace sharetide
