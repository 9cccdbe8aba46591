/*
 * Fills the caller's buffer from a Qt device, looping because one device read may return fewer
 * bytes than asked.
 */
#include "qtstreams.h"

#include <QIODevice>

namespace sharetide {

std::size_t TDeviceInStream::Read(void* buffer, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        const qint64 n = m_device.read(static_cast<char*>(buffer) + done, static_cast<qint64>(count - done));
        if (n < 0) {
            m_error = m_device.errorString().toStdString();
            break;
        }
        // Zero ends the read short without setting an error text.
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

} // namespace sharetide
