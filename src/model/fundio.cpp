// The only place that opens fund files, for the window and the report tool.
#include "fundio.h"

#include "fund.h"
#include "streams.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace sharetide {

namespace {

std::string Reason(int error)
{
    return std::strerror(error);
}

TFileResult Failed(std::string message)
{
    return {TFileResult::TStatus::Failed, std::move(message)};
}

std::string CannotOpen(const std::string& path, const std::string& reason)
{
    return "Cannot open file " + path + ": " + reason;
}

std::string CannotCreate(const std::string& path, const std::string& reason)
{
    return "Cannot create file " + path + ": " + reason;
}

std::string CannotWrite(const std::string& path, const std::string& reason)
{
    return "Cannot write file " + path + ": " + reason;
}

const char* kNotRegular = "not a regular file";

// A descriptor that is closed on every way out.
class TDescriptor {
public:
    explicit TDescriptor(int fd) : m_fd(fd) {}
    ~TDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;

    int Get() const { return m_fd; }
    // Closes now and says whether the close succeeded.
    bool Close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Reads in large blocks: the reader asks for 28 bytes at a time, and a
// system call for each would cost more than the reading itself.
class TDescriptorInStream : public TInStream {
public:
    explicit TDescriptorInStream(int fd) : m_fd(fd), m_block(64 * 1024) {}

    std::size_t Read(void* buffer, std::size_t count) override
    {
        auto* out = static_cast<char*>(buffer);
        std::size_t done = 0;
        while (done < count) {
            if (m_next == m_end && !Fill())
                break;
            const std::size_t n = std::min(count - done, m_end - m_next);
            std::memcpy(out + done, m_block.data() + m_next, n);
            m_next += n;
            done += n;
        }
        return done;
    }
    std::string ErrorText() const override { return m_error; }

private:
    bool Fill()
    {
        for (;;) {
            const ssize_t n = ::read(m_fd, m_block.data(), m_block.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                m_error = Reason(errno);
            m_next = 0;
            m_end = n > 0 ? static_cast<std::size_t>(n) : 0;
            return n > 0;
        }
    }

    int m_fd;
    std::vector<char> m_block;
    std::size_t m_next = 0, m_end = 0;
    std::string m_error;
};

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The mode a new file gets: what the user's mask leaves of read and write.
mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

} // namespace

TFileResult ReadFundFile(const std::string& path, TFund& fund, IProgressDisplay* progress)
{
    // Opened without blocking, so that a pipe cannot hold the program up
    // before it is seen to be one.
    TDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0)
        return Failed(CannotOpen(path, Reason(errno)));
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0)
        return Failed(CannotOpen(path, Reason(errno)));
    if (S_ISDIR(info.st_mode))
        return Failed(CannotOpen(path, Reason(EISDIR)));
    if (!S_ISREG(info.st_mode))
        return Failed(CannotOpen(path, kNotRegular));
    const int flags = ::fcntl(file.Get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK);

    TDescriptorInStream stream(file.Get());
    const TLoadResult result = fund.LoadFromStream(stream, progress);
    switch (result.Status) {
    case TLoadResult::TStatus::Accepted:
        fund.FileName = path;
        return {};
    case TLoadResult::TStatus::Refused:
        return {TFileResult::TStatus::Refused, result.Message};
    case TLoadResult::TStatus::Failed:
        break;
    }
    return Failed(result.Message);
}

TFileResult WriteFundFile(TFund& fund, const std::string& path, IProgressDisplay* progress)
{
    TMemoryOutStream bytes;
    if (const TSaveResult saved = fund.SaveToStream(bytes, progress); !saved.Ok)
        return Failed(CannotWrite(path, saved.Message));

    // Through a link to the file it names, so the link survives the save.
    std::string target = path;
    mode_t mode = NewFileMode();
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode))
            return Failed(CannotCreate(path, S_ISDIR(info.st_mode) ? Reason(EISDIR) : kNotRegular));
        mode = info.st_mode & 07777;
        if (char* resolved = ::realpath(path.c_str(), nullptr)) {
            target = resolved;
            std::free(resolved);
        }
    } else if (errno != ENOENT) {
        return Failed(CannotCreate(path, Reason(errno)));
    }

    const std::string folder = FolderOf(target);
    std::string temporary = target + ".XXXXXX";
    TDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (file.Get() < 0)
        return Failed(CannotCreate(path, Reason(errno)));
    auto fail = [&](int error) {
        ::unlink(temporary.c_str());
        return Failed(CannotWrite(path, Reason(error)));
    };
    if (::fchmod(file.Get(), mode) != 0)
        return fail(errno);
    if (!WriteAll(file.Get(), bytes.Data().data(), bytes.Data().size()))
        return fail(errno);
    if (::fsync(file.Get()) != 0)
        return fail(errno);
    if (!file.Close())
        return fail(errno);
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        return fail(errno);
    // Without this a power cut can bring the old file back after the
    // program said it saved.
    TDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0)
        ::fsync(dir.Get());
    fund.MarkSaved();
    return {};
}

void IgnoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace sharetide
