#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace sharetide {

// The outcome of any file work, with the text to show. Paths are the
// system's bytes, which need not be UTF-8.
struct TFileResult {
    enum class TStatus {
        Ok,
        Refused,  // not a fund file, or of a newer version; the fund is as new
        Failed,   // the file could not be opened, read, created or written
    };
    TStatus Status = TStatus::Ok;
    std::string Message;
    int SystemError = 0;  // the system's error number behind a failure, if any
    std::string Note = {};  // on success, what the user should still hear of

    bool Ok() const { return Status == TStatus::Ok; }
};

// "/a/b/fund.trx" is in "/a/b" and named "fund.trx"; a bare name is in ".".
std::string FolderOf(const std::string& path);
std::string NameOf(const std::string& path);

// What tells one file's content from another's: a file replaced, written or
// touched by another program since gets another identity.
struct TFileIdentity {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::int64_t Size = 0;
    std::int64_t ModifiedSeconds = 0;
    std::int64_t ModifiedNanoseconds = 0;

    bool operator==(const TFileIdentity&) const = default;
};

// The identity of the file a path names (through links); nothing when
// there is no such file.
std::optional<TFileIdentity> IdentityOf(const std::string& path);

// Gives the file at `path` the modification time of `like`; false when it
// cannot be set.
bool SetModifiedTime(const std::string& path, const TFileIdentity& like);

struct TFileBytes {
    std::string Bytes;
    bool Whole = true;  // false when the file holds more than the limit
    TFileIdentity Identity;
    unsigned Mode = 0;  // its permission bits
};

// Reads at most `limit` bytes of a regular file. A folder, a device or a
// pipe is an error, without waiting on the pipe.
[[nodiscard]] TFileResult ReadRegularFile(const std::string& path, std::size_t limit, TFileBytes& out);

struct TWriteOptions {
    // An existing FIFO or character device is written into, as a tool
    // writes to /dev/stdout, never replaced by a file; so is the program's
    // own standard output when the path names it (/dev/stdout, /dev/fd/1,
    // /proc/self/fd/1), whatever file it is.
    bool IntoDevices = false;
    // Whether the bytes must be on the disk before the call returns.
    bool Sync = true;
    // The permission bits a new file gets (never more than the user's mask
    // leaves); an existing file keeps its own.
    unsigned NewFileMode = 0666;
    // Whether the folder is searched for temporaries that an interrupted
    // save of this name left. A copy under a name that was just made up
    // has none worth reading a whole folder for.
    bool RemoveStale = true;
    // Called with a file holding the previous content, with its time,
    // just before that file goes: the old file itself before the new one
    // replaces it, or the copy beside a file written in place once the
    // write succeeded. A second link made to it keeps it.
    std::function<void(const std::string& previous)> KeepPrevious = {};
};

struct TFileWrite {
    std::string Path;
    std::string_view Bytes;
    TWriteOptions Options;
};

// Replaces the file at `path` with `bytes`, or leaves it as it was. The new
// content is written to an unnamed file in the same folder and linked in
// over the old one only once every byte is stored; a link is followed to
// the file it names, and the file keeps its mode, owner and group. A file
// that another name also links to, or whose owner or group the process
// cannot give a new file, is written in place instead, after its previous
// content is copied beside it as NAME~ (or NAME~2, ... when that is taken:
// a copy an earlier failed save pointed to is never written over). The
// file grows to its new size before its first byte changes, so a full disk
// leaves it as it was and the copy goes again; the copy stays, and the
// message names it, only when the file was left part written.
// A file whose mode lets nobody write it is refused, also for the superuser.
// Temporaries that an interrupted save left beside the file are removed
// (see RemoveStale).
[[nodiscard]] TFileResult WriteFileSafely(const std::string& path, std::string_view bytes,
                                          const TWriteOptions& options = {});

// Writes several files so that either every one is replaced or, when one
// fails, none is: all are written out before the first replaces its file.
[[nodiscard]] TFileResult WriteFilesTogether(std::span<const TFileWrite> files);

} // namespace sharetide
