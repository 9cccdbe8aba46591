// The only place that opens files for the core, the window's settings and
// the report tool's pictures.
#include "filework.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sharetide {

namespace {

std::string Reason(int error)
{
    return std::strerror(error);
}

TFileResult Failure(std::string message, int error)
{
    return {TFileResult::TStatus::Failed, std::move(message), error};
}

TFileResult CannotOpen(const std::string& path, int error, const char* reason = nullptr)
{
    return Failure("Cannot open file " + path + ": " + (reason ? reason : Reason(error)), error);
}

TFileResult CannotCreate(const std::string& path, int error, const char* reason = nullptr)
{
    return Failure("Cannot create file " + path + ": " + (reason ? reason : Reason(error)), error);
}

TFileResult CannotWrite(const std::string& path, int error)
{
    return Failure("Cannot write file " + path + ": " + Reason(error), error);
}

const char* kNotRegular = "not a regular file";

// A descriptor that is closed on every way out.
class TDescriptor {
public:
    explicit TDescriptor(int fd = -1) : m_fd(fd) {}
    ~TDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;

    int Get() const { return m_fd; }
    void Reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    // Closes now and says whether the close succeeded: a network file
    // system may report a failed write only here.
    bool Close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

TFileIdentity IdentityFrom(const struct stat& info)
{
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::int64_t>(info.st_size), static_cast<std::int64_t>(info.st_mtim.tv_sec),
            static_cast<std::int64_t>(info.st_mtim.tv_nsec)};
}

// Writes every byte, at the file's position or, given one, at `offset`
// (which a device or a pipe has none of).
bool WriteAll(int fd, std::string_view bytes, std::optional<off_t> offset = std::nullopt)
{
    while (!bytes.empty()) {
        const ssize_t n = offset ? ::pwrite(fd, bytes.data(), bytes.size(), *offset)
                                 : ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        if (offset)
            *offset += n;
    }
    return true;
}

// Opened without waiting, the file is read or written with waiting again.
void MakeBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

// The mode a new file gets: what the user's mask leaves of it.
mode_t NewFileMode(unsigned wanted)
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(wanted & 0777 & ~mask);
}

void SyncFolder(const std::string& folder)
{
    // Without this a power cut can bring the old file back after the
    // program said it saved.
    TDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0)
        ::fsync(dir.Get());
}

// The superuser may write any file, but a mode without a write bit is the
// owner's wish that it stays as it is.
bool MayWrite(const std::string& path, const struct stat& info)
{
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        return false;
    if ((info.st_mode & 0222) == 0) {
        errno = EACCES;
        return false;
    }
    return true;
}

// The temporaries' names: the file's name, a dot and six letters or
// digits, as mkstemp makes them.
constexpr std::size_t kRandomPart = 6;

bool IsTemporaryName(std::string_view name, std::string_view base)
{
    if (name.size() != base.size() + 1 + kRandomPart || !name.starts_with(base) || name[base.size()] != '.')
        return false;
    const std::string_view part = name.substr(base.size() + 1);
    bool onlyLowercase = true;
    for (const char c : part) {
        const bool lower = c >= 'a' && c <= 'z';
        if (!lower && !(c >= 'A' && c <= 'Z') && !(c >= '0' && c <= '9'))
            return false;
        onlyLowercase = onlyLowercase && lower;
    }
    // "fund.trx.backup" is the user's own copy; a random part without a
    // capital or a digit is too rare to matter.
    return !onlyLowercase;
}

// Removes what an earlier save, killed between linking its temporary in
// and renaming it, left beside the file: a single-link file of this user
// that starts like the new content.
void RemoveStaleTemporaries(const std::string& folder, const std::string& base, std::string_view head)
{
    if (head.empty())
        return;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (!IsTemporaryName(name, base))
            continue;
        struct stat info {};
        if (::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)
            || info.st_nlink != 1 || info.st_uid != ::geteuid())
            continue;
        TDescriptor file(::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (file.Get() < 0)
            continue;
        std::string start(head.size(), '\0');
        if (::read(file.Get(), start.data(), start.size()) == static_cast<ssize_t>(start.size()) && start == head)
            ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(dir);
}

std::string RandomPart()
{
    static constexpr std::string_view kChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, kChars.size() - 1);
    std::string part(kRandomPart, 'A');
    for (char& c : part)
        c = kChars[pick(generator)];
    part[0] = kChars[pick(generator) % 26];  // a capital, so that it reads as a temporary
    return part;
}

// The names by which a program writes to its own standard output.
bool NamesStandardOutput(std::string_view path)
{
    return path == "/dev/stdout" || path == "/dev/fd/1" || path == "/proc/self/fd/1";
}

// The missing file that a chain of links ends at, for a save through a
// link whose file is not there yet: the save creates that file and the
// link stays. Nothing when the path is no link.
std::optional<std::string> DanglingTarget(const std::string& path)
{
    std::string at = path;
    // The system's own limit on links followed in a row.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (::lstat(at.c_str(), &info) != 0) {
            if (errno != ENOENT || hop == 0)
                return std::nullopt;
            return at;
        }
        if (!S_ISLNK(info.st_mode))
            return std::nullopt;
        std::string named(PATH_MAX, '\0');
        const ssize_t n = ::readlink(at.c_str(), named.data(), named.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= named.size())
            return std::nullopt;
        named.resize(static_cast<std::size_t>(n));
        at = named.front() == '/' ? named : FolderOf(at) + "/" + named;
    }
    return std::nullopt;
}

// One file of a write, from its preparation to its replacing the old one.
class TPendingFile {
public:
    TPendingFile(const TFileWrite& write) : m_path(write.Path), m_bytes(write.Bytes), m_options(write.Options) {}
    ~TPendingFile() { Discard(); }
    TPendingFile(const TPendingFile&) = delete;
    TPendingFile& operator=(const TPendingFile&) = delete;

    TFileResult Prepare();
    // Writing into a device or in place cannot be undone, so these come
    // before any file is replaced.
    bool Irreversible() const { return m_kind != TKind::Replace; }
    TFileResult Commit();

private:
    enum class TKind { Replace, InPlace, Device };

    TFileResult PrepareDevice();
    TFileResult PrepareStandardOutput();
    TFileResult CannotCreateHere(int error) const;
    TFileResult OpenTemporary(mode_t mode);
    TFileResult LinkIn();
    TFileResult CommitInPlace();
    // Removes the temporary's name, when it has one.
    void Discard()
    {
        if (!m_linked.empty())
            ::unlink(m_linked.c_str());
        m_linked.clear();
    }

    std::string m_path;  // as given, for the messages
    std::string m_target;  // the file itself, links followed
    std::string_view m_bytes;
    TWriteOptions m_options;
    TKind m_kind = TKind::Replace;
    TDescriptor m_file;
    bool m_unnamed = false;  // the temporary has no name yet
    std::string m_linked;  // the temporary's name while it has one
    bool m_existed = false;  // a file is replaced, not created
};

TFileResult TPendingFile::CannotCreateHere(int error) const
{
    TFileResult result = CannotCreate(m_path, error);
    if (error == EACCES || error == EPERM || error == EROFS)
        result.Message += " (the folder " + FolderOf(m_target) + " cannot be written)";
    else if (error == ENOENT && m_target != m_path)
        result.Message += " (the link names " + m_target + ", whose folder does not exist)";
    return result;
}

TFileResult TPendingFile::PrepareDevice()
{
    // Without waiting: a FIFO nobody reads would hold the program for ever.
    m_file.Reset(::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (m_file.Get() < 0)
        return CannotWrite(m_path, errno);
    MakeBlocking(m_file.Get());
    m_kind = TKind::Device;
    return {};
}

TFileResult TPendingFile::PrepareStandardOutput()
{
    // The descriptor itself, not the file it names: a file would be
    // replaced, or written from its start over what came before.
    m_file.Reset(::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0));
    if (m_file.Get() < 0)
        return CannotWrite(m_path, errno);
    m_kind = TKind::Device;
    return {};
}

TFileResult TPendingFile::OpenTemporary(mode_t mode)
{
    // An unnamed file is linked in through /proc, so without it the
    // temporary gets a name from the start.
    static const bool linkable = ::access("/proc/self/fd", X_OK) == 0;
    if (linkable) {
        m_file.Reset(::open(FolderOf(m_target).c_str(), O_WRONLY | O_TMPFILE | O_CLOEXEC, mode));
        if (m_file.Get() >= 0) {
            m_unnamed = true;
            return {};
        }
        // A file system without unnamed files gets a named one.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return CannotCreateHere(errno);
    }
    std::string name = m_target + ".XXXXXX";
    m_file.Reset(::mkostemp(name.data(), O_CLOEXEC));
    if (m_file.Get() < 0)
        return CannotCreateHere(errno);
    m_linked = name;
    return {};
}

TFileResult TPendingFile::LinkIn()
{
    if (!m_unnamed)
        return {};
    const std::string self = "/proc/self/fd/" + std::to_string(m_file.Get());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = m_target + "." + RandomPart();
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            m_unnamed = false;
            m_linked = std::move(name);
            return {};
        }
        if (errno != EEXIST)
            return CannotWrite(m_path, errno);
    }
    return CannotWrite(m_path, EEXIST);
}

TFileResult TPendingFile::Prepare()
{
    m_target = m_path;
    if (m_options.IntoDevices && NamesStandardOutput(m_path))
        return PrepareStandardOutput();
    mode_t mode = NewFileMode(m_options.NewFileMode);
    struct stat info {};
    const bool existed = ::stat(m_path.c_str(), &info) == 0;
    m_existed = existed;
    if (existed) {
        if (S_ISDIR(info.st_mode))
            return CannotCreate(m_path, EISDIR);
        if (!S_ISREG(info.st_mode)) {
            if (m_options.IntoDevices && (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode)))
                return PrepareDevice();
            return CannotCreate(m_path, 0, kNotRegular);
        }
        if (!MayWrite(m_path, info))
            return CannotCreate(m_path, errno);
        mode = info.st_mode & 07777;
        // Through a link to the file it names, so the link survives the save.
        if (char* resolved = ::realpath(m_path.c_str(), nullptr)) {
            m_target = resolved;
            std::free(resolved);
        }
        if (info.st_nlink > 1) {
            m_kind = TKind::InPlace;
            return {};
        }
    } else if (errno != ENOENT) {
        return CannotCreate(m_path, errno);
    } else if (auto target = DanglingTarget(m_path)) {
        m_target = std::move(*target);
    }

    if (m_options.RemoveStale)
        RemoveStaleTemporaries(FolderOf(m_target), NameOf(m_target), m_bytes.substr(0, 16));
    if (TFileResult opened = OpenTemporary(mode); !opened.Ok())
        return opened;
    const int fd = m_file.Get();
    if (existed) {
        struct stat made {};
        if (::fstat(fd, &made) == 0 && (made.st_uid != info.st_uid || made.st_gid != info.st_gid)
            && ::fchown(fd, info.st_uid, info.st_gid) != 0) {
            // The new file would change hands: write the old one instead.
            m_file.Reset(-1);
            Discard();
            m_kind = TKind::InPlace;
            return {};
        }
    }
    // After the owner, which clears the set-id bits.
    if (::fchmod(fd, mode) != 0 || !WriteAll(fd, m_bytes) || (m_options.Sync && ::fsync(fd) != 0))
        return CannotWrite(m_path, errno);
    if (TFileResult linked = LinkIn(); !linked.Ok())
        return linked;
    if (!m_file.Close())
        return CannotWrite(m_path, errno);
    return {};
}

// The first of NAME~, NAME~2, NAME~3, ... that names nothing.
std::optional<std::string> FreeCopyName(const std::string& target)
{
    for (int number = 1; number < 1000; ++number) {
        std::string name = target + "~" + (number > 1 ? std::to_string(number) : std::string());
        struct stat info {};
        if (::lstat(name.c_str(), &info) != 0 && errno == ENOENT)
            return name;
    }
    return std::nullopt;
}

TFileResult TPendingFile::CommitInPlace()
{
    // The previous content goes beside the file first, so that a failure
    // part way still loses nothing.
    TFileBytes previous;
    if (TFileResult read = ReadRegularFile(m_target, SIZE_MAX - 1, previous); !read.Ok())
        return CannotWrite(m_path, read.SystemError != 0 ? read.SystemError : EIO);
    const std::optional<std::string> free = FreeCopyName(m_target);
    if (!free)
        return Failure("Cannot write file " + m_path + ": " + m_target + "~ is in the way", EEXIST);
    const std::string& copy = *free;
    // No one may read the copy who may not read the file.
    if (TFileResult kept = WriteFileSafely(copy, previous.Bytes, {.NewFileMode = previous.Mode & 0666}); !kept.Ok())
        return Failure("Cannot write file " + m_path + ": " + kept.Message, kept.SystemError);
    // The copy carries the file's time, so that it can stand for the
    // previous version.
    SetModifiedTime(copy, previous.Identity);

    const off_t oldSize = static_cast<off_t>(previous.Bytes.size());
    const off_t newSize = static_cast<off_t>(m_bytes.size());
    TDescriptor file(::open(m_target.c_str(), O_WRONLY | O_CLOEXEC));
    // The space first: what lies beyond the old end is written before any
    // byte the file holds changes, so a full disk stops the save there.
    if (file.Get() < 0
        || (newSize > oldSize
            && (!WriteAll(file.Get(), m_bytes.substr(previous.Bytes.size()), oldSize) || ::fsync(file.Get()) != 0))) {
        const int error = errno;
        if (file.Get() < 0 || ::ftruncate(file.Get(), oldSize) == 0) {
            ::unlink(copy.c_str());
            return CannotWrite(m_path, error);
        }
        TFileResult result = CannotWrite(m_path, error);
        result.Message += "; its previous content is kept in " + copy;
        return result;
    }
    if (!WriteAll(file.Get(), m_bytes.substr(0, std::min(previous.Bytes.size(), m_bytes.size())), 0)
        || ::ftruncate(file.Get(), newSize) != 0 || ::fsync(file.Get()) != 0 || !file.Close()) {
        TFileResult result = CannotWrite(m_path, errno);
        result.Message += "; its previous content is kept in " + copy;
        return result;
    }
    if (m_options.KeepPrevious)
        m_options.KeepPrevious(copy);
    ::unlink(copy.c_str());
    SyncFolder(FolderOf(m_target));
    return {};
}

TFileResult TPendingFile::Commit()
{
    switch (m_kind) {
    case TKind::Device:
        if (!WriteAll(m_file.Get(), m_bytes) || !m_file.Close())
            return CannotWrite(m_path, errno);
        return {};
    case TKind::InPlace:
        return CommitInPlace();
    case TKind::Replace:
        break;
    }
    if (m_options.KeepPrevious && m_existed)
        m_options.KeepPrevious(m_target);
    if (::rename(m_linked.c_str(), m_target.c_str()) != 0)
        return CannotWrite(m_path, errno);
    m_linked.clear();
    if (m_options.Sync)
        SyncFolder(FolderOf(m_target));
    return {};
}

} // namespace

std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool SetModifiedTime(const std::string& path, const TFileIdentity& like)
{
    const timespec times[2] = {
        {0, UTIME_OMIT},
        {static_cast<time_t>(like.ModifiedSeconds), static_cast<long>(like.ModifiedNanoseconds)}};
    return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

std::optional<TFileIdentity> IdentityOf(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return IdentityFrom(info);
}

TFileResult ReadRegularFile(const std::string& path, std::size_t limit, TFileBytes& out)
{
    out = {};
    // Opened without blocking, so that a pipe cannot hold the program up
    // before it is seen to be one.
    TDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0)
        return CannotOpen(path, errno);
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0)
        return CannotOpen(path, errno);
    if (S_ISDIR(info.st_mode))
        return CannotOpen(path, EISDIR);
    if (!S_ISREG(info.st_mode))
        return CannotOpen(path, 0, kNotRegular);
    MakeBlocking(file.Get());
    out.Identity = IdentityFrom(info);
    out.Mode = info.st_mode & 07777;

    // One byte more than allowed tells a file that holds more.
    const std::size_t wanted = limit + 1;
    std::size_t got = 0;
    out.Bytes.resize(std::min<std::size_t>(wanted, static_cast<std::size_t>(info.st_size) + 1));
    for (;;) {
        if (got == out.Bytes.size()) {
            if (got >= wanted)
                break;
            out.Bytes.resize(std::min(wanted, got + std::max<std::size_t>(got, 64 * 1024)));
        }
        const ssize_t n = ::read(file.Get(), out.Bytes.data() + got, out.Bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            out.Bytes.clear();
            return Failure("Cannot read file " + path + ": " + Reason(error), error);
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    out.Whole = got <= limit;
    out.Bytes.resize(std::min(got, limit));
    return {};
}

TFileResult WriteFileSafely(const std::string& path, std::string_view bytes, const TWriteOptions& options)
{
    const TFileWrite write{path, bytes, options};
    return WriteFilesTogether(std::span(&write, 1));
}

TFileResult WriteFilesTogether(std::span<const TFileWrite> files)
{
    std::vector<std::unique_ptr<TPendingFile>> pending;
    for (const TFileWrite& file : files) {
        pending.push_back(std::make_unique<TPendingFile>(file));
        if (TFileResult prepared = pending.back()->Prepare(); !prepared.Ok())
            return prepared;
    }
    for (const bool irreversible : {true, false})
        for (const auto& file : pending)
            if (file->Irreversible() == irreversible)
                if (TFileResult committed = file->Commit(); !committed.Ok())
                    return committed;
    return {};
}

} // namespace sharetide
