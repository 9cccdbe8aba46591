// The only place that opens fund files, for the window and the report tool.
#include "fundio.h"

#include "fund.h"
#include "streams.h"

#include <optional>
#include <utility>

#include <unistd.h>

namespace sharetide {

namespace {

// Every byte the reader could look at: the header, the count and one record
// more than a fund holds, which it refuses.
constexpr std::size_t kMostRead = TFund::kHeaderSize + 2 + (TFund::kMaxCount + 1) * TTransaction::kFileSize;

// Whether the file a save is about to replace holds an earlier version
// worth keeping: a fund, and not the very bytes the save writes.
bool WorthKeeping(const std::string& target, std::string_view replacing)
{
    TFileBytes previous;
    return ReadRegularFile(target, kMostRead * 2, previous).Ok() && TFund::StartsAsFundFile(previous.Bytes)
        && (!previous.Whole || previous.Bytes != replacing);
}

} // namespace

TFileResult ReadFundFile(const std::string& path, TFund& fund, IProgressDisplay* progress, TFileIdentity* identity)
{
    TFileBytes file;
    if (TFileResult read = ReadRegularFile(path, kMostRead, file); !read.Ok())
        return read;
    if (identity)
        *identity = file.Identity;
    TMemoryInStream stream(std::span(reinterpret_cast<const std::uint8_t*>(file.Bytes.data()), file.Bytes.size()));
    TFileResult result = fund.LoadFromStream(stream, progress);
    if (result.Ok())
        fund.FileName = path;
    return result;
}

TFileResult WriteFundFile(TFund& fund, const std::string& path, IProgressDisplay* progress, const TBackups* backups)
{
    TMemoryOutStream out;
    if (const TFileResult saved = fund.SaveToStream(out, progress); !saved.Ok())
        return {TFileResult::TStatus::Failed, "Cannot write file " + path + ": " + saved.Message};
    const std::string_view bytes(reinterpret_cast<const char*>(out.Data().data()), out.Data().size());
    std::optional<std::string> kept;
    std::string note;
    TWriteOptions options;
    if (backups)
        ReleaseInterruptedVersion(backups->Folder, path);
    if (backups && !backups->Folder.empty() && backups->Keep > 0)
        options.KeepPrevious = [&](const std::string& previous) {
            if (WorthKeeping(previous, bytes))
                kept = KeepVersion(*backups, path, previous, note);
        };
    TFileResult result = WriteFileSafely(path, bytes, options);
    if (result.Ok()) {
        fund.MarkSaved();
        result.Note = std::move(note);
        // Only a save that replaced the file may push out the oldest.
        if (kept)
            PruneVersions(*backups, path);
    } else if (kept) {
        // Nothing was replaced, so there is no earlier version to keep.
        ::unlink(kept->c_str());
    }
    return result;
}

} // namespace sharetide
