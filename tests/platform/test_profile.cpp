/*
 * Checks how TProfile reads and writes an INI file, mostly by comparing raw bytes before and after
 * a call. Each test gets its own temporary folder from the fixture, puts a file there, runs the
 * profile on it and then looks at the bytes, the inode, the mode or the folder's list of names.
 * The inode and the names show what the bytes cannot: whether a file was replaced, written in
 * place or left alone, and whether a helper file stayed behind.
 */
#include "files.h"
#include "platform/profile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sharetide {
namespace {

using testing::ReadAll;
using testing::WriteAll;

QString Q(const char* text)
{
    return QString::fromUtf8(text);
}

// The bytes of a literal, NUL bytes and all.
template <std::size_t N>
QByteArray Bytes(const char (&text)[N])
{
    // N counts the NUL that ends the literal, so it is taken off. QByteArray(text) alone would
    // stop at the first NUL inside.
    return QByteArray(text, N - 1);
}

// UTF-16 bytes of the text, byte-order mark first.
QByteArray Utf16(std::u16string_view text, bool littleEndian)
{
    QByteArray bytes;
    // The mark U+FEFF goes through the same split as the text, so it comes out as FF FE in
    // little-endian order and FE FF in big-endian order.
    for (const char16_t unit : u"\uFEFF" + std::u16string(text)) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes.append(littleEndian ? low : high).append(littleEndian ? high : low);
    }
    return bytes;
}

class ProfileFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString Path(const char* name = "SHRTIDE.INI") const { return m_dir.filePath(Q(name)); }

    // Hidden and system entries are listed too, so that a temporary file left behind by a write is
    // noticed whatever its name.
    QStringList Folder() const
    {
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    static ino_t Inode(const QString& path)
    {
        // lstat looks at the name itself and does not follow a link. 0 stands for a path that
        // cannot be examined.
        struct stat s {};
        return ::lstat(QFile::encodeName(path).constData(), &s) == 0 ? s.st_ino : 0;
    }

    QTemporaryDir m_dir;
};

// Whatever the program does not write comes back byte for byte: other
// encodings, line ends, byte-order marks, a missing final line end.
TEST_F(ProfileFile, AWriteChangesOnlyTheLineOfItsKey)
{
    struct Row {
        const char* name;
        QByteArray before;
        const char* section;
        const char* key;
        const char* value;
        QByteArray after;
    };
    // A new key goes below the last line of its section that is not blank: FontSize lands before
    // the empty line ahead of [General]. A new section is set off by an empty line, added lines
    // use the file's own line end, and a file without a final line end stays without one. With k=2
    // and k=5 in one section the first is the one read, so it is the one changed. The literal is
    // broken after \xDF because a hex escape would swallow the letter e that follows as another
    // digit.
    const Row rows[] = {
        {"Latin-1 comment, CR LF", "; Gr\xFC\xDF" "e f\xFCr J\xE4ger\r\n[General]\r\nAppWindowWidth=700\r\n",
         "General", "AppWindowWidth", "800",
         "; Gr\xFC\xDF" "e f\xFCr J\xE4ger\r\n[General]\r\nAppWindowWidth=800\r\n"},
        {"Latin-1 comment, key added", "[Grid]\r\n; d\xE4nisch\r\n\r\n[General]\r\n", "Grid", "FontSize", "8",
         "[Grid]\r\n; d\xE4nisch\r\nFontSize=8\r\n\r\n[General]\r\n"},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF[General]\nTheme=dark\n", "General", "AppWindowWidth", "700",
         "\xEF\xBB\xBF[General]\nTheme=dark\nAppWindowWidth=700\n"},
        {"UTF-16 little-endian", Utf16(u"[General]\r\nAppWindowWidth=700\r\n; \u00FC\U0001F600\r\n", true),
         "General", "AppWindowWidth", "800",
         Utf16(u"[General]\r\nAppWindowWidth=800\r\n; \u00FC\U0001F600\r\n", true)},
        {"UTF-16 big-endian, section added", Utf16(u"; \u00E4\r\n[Other]\r\nKey=1\r\n", false), "Grid",
         "FontName", "Sch\xC3\xB6n", Utf16(u"; \u00E4\r\n[Other]\r\nKey=1\r\n\r\n[Grid]\r\nFontName=Sch\u00F6n\r\n", false)},
        {"no final line end", "[General]\nAppWindowWidth=700", "General", "AppWindowWidth", "800",
         "[General]\nAppWindowWidth=800"},
        {"no final line end, key added", "[General]\r\nTheme=dark", "General", "AppWindowWidth", "700",
         "[General]\r\nTheme=dark\r\nAppWindowWidth=700"},
        {"no final line end, section added", "[Other]\nKey=1", "General", "AppWindowWidth", "700",
         "[Other]\nKey=1\n\n[General]\nAppWindowWidth=700"},
        {"mixed line ends", "[General]\r\nA=1\nB=2\r\n", "General", "A", "3", "[General]\r\nA=3\nB=2\r\n"},
        {"key keeps its spelling and layout", "[general]\n  appwindowwidth = 700  \n", "General", "AppWindowWidth",
         "800", "[general]\n  appwindowwidth = 800\n"},
        {"bytes that are no text", Bytes("[Grid]\nJunk=\x80\x00\xFF\nFontName=Arial\n"), "Grid", "FontName",
         "Courier", Bytes("[Grid]\nJunk=\x80\x00\xFF\nFontName=Courier\n")},
        {"duplicate sections: the key where it is read", "[A]\nx=1\n[B]\n[A]\nk=2\nk=5\n", "a", "K", "3",
         "[A]\nx=1\n[B]\n[A]\nk=3\nk=5\n"},
        {"duplicate sections: a new key in the first", "[A]\nx=1\n\n[B]\n[A]\n", "A", "y", "4",
         "[A]\nx=1\ny=4\n\n[B]\n[A]\n"},
        {"blanks the value keeps", "[A]\n", "A", "k", " padded ", "[A]\nk=\" padded \"\n"},
        {"carriage returns after the equals sign", "[A]\nk=\r\r1\n", "A", "k", "", "[A]\nk=\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(WriteAll(Path(), row.before));
        const TProfile profile(Path());
        EXPECT_TRUE(profile.WriteString(Q(row.section), Q(row.key), Q(row.value)));
        // Hex makes a difference in line ends, NUL bytes or encoding visible in the failure
        // message.
        EXPECT_EQ(ReadAll(Path()).toHex(' ').toStdString(), row.after.toHex(' ').toStdString());
        // The object that wrote also reads back, so it must not answer with what the file held
        // before. For the padded value this also shows that the added quotes are taken off again.
        EXPECT_EQ(profile.ReadString(Q(row.section), Q(row.key), QString()), Q(row.value));
    }
}

TEST_F(ProfileFile, AValueTheFileHoldsIsNotWrittenAgain)
{
    // The spacing, the quotes and the case of the names differ from what a fresh write would give.
    // Equality is therefore judged by the value read, not by the text of the line.
    const QByteArray file = "[General] \r\n AppWindowWidth = 700 \r\nFontName=\"Arial\"\r\n";
    ASSERT_TRUE(WriteAll(Path(), file));
    // The bytes alone would not show a rewrite with equal content; a file put in the old one's
    // place has another inode.
    const ino_t before = Inode(Path());
    const TProfile profile(Path());
    EXPECT_TRUE(profile.WriteString(Q("general"), Q("appwindowwidth"), Q("700")));
    EXPECT_TRUE(profile.WriteString(Q("General"), Q("FontName"), Q("Arial")));
    EXPECT_EQ(ReadAll(Path()), file);
    EXPECT_EQ(Inode(Path()), before) << "the file was rewritten";
}

TEST_F(ProfileFile, ValuesReadAsTheFileHoldsThem)
{
    struct Row {
        const char* name;
        QByteArray file;
        QString value;
    };
    const Row rows[] = {
        {"UTF-8", "[Grid]\nFontName=Sch\xC3\xB6n\n", QStringLiteral("Sch\u00F6n")},
        {"Windows Western", "[Grid]\nFontName=Sch\xF6n \x80\n", QStringLiteral("Sch\u00F6n \u20AC")},
        {"UTF-16", Utf16(u"[Grid]\r\nFontName=Sch\u00F6n\r\n", true), QStringLiteral("Sch\u00F6n")},
        {"quoted", "[Grid]\nFontName=' Arial '\n", QStringLiteral(" Arial ")},
        {"a character cut at 254 stays whole",
         "[Grid]\nFontName=" + QByteArray(253, 'a') + "\xF0\x9F\x98\x80" + "z\n", QString(253, QLatin1Char('a'))},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(WriteAll(Path(), row.file));
        EXPECT_EQ(TProfile(Path()).ReadString(Q("grid"), Q("fontname"), QString()), row.value);
    }
}

// A settings file that is no regular file, or is too large to be one the
// program wrote, reads as missing and is left as it is. A read that waits on
// the FIFO or never ends on /dev/zero is ended by the test's time limit.
TEST_F(ProfileFile, OnlyARegularFileOfAtMostOneMegabyteIsReadOrWritten)
{
    const QByteArray settings = "[General]\nAppWindowWidth=700\n";
    // The setting stands at the front, so a reader that merely stopped at a size limit would still
    // find 700. The default expected below shows that the whole file is refused.
    QByteArray large = settings + "; " + QByteArray(2 << 20, 'x') + "\n";
    struct Row {
        const char* name;
        std::function<bool(const QByteArray& path)> make;
    };
    // Each maker creates its object at the given path and tells whether that worked. The last one
    // captures large by reference, so large must keep its content until the rows are done.
    const Row rows[] = {
        {"fifo", [](const QByteArray& path) { return ::mkfifo(path.constData(), 0600) == 0; }},
        {"link-to-dev-zero", [](const QByteArray& path) { return ::symlink("/dev/zero", path.constData()) == 0; }},
        {"folder", [](const QByteArray& path) { return ::mkdir(path.constData(), 0700) == 0; }},
        {"2-megabytes", [&large](const QByteArray& path) { return WriteAll(QFile::decodeName(path), large); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = Path(row.name);
        ASSERT_TRUE(row.make(QFile::encodeName(path)));
        // lstat describes the link to /dev/zero itself; stat would describe the device and miss a
        // link that was replaced by a file.
        struct stat before {};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &before), 0);
        {
            const TProfile profile(path);
            EXPECT_EQ(profile.ReadInteger(Q("General"), Q("AppWindowWidth"), 5), 5);
            EXPECT_EQ(profile.ReadString(Q("General"), Q("AppWindowWidth"), Q("d")), Q("d"));
            EXPECT_FALSE(profile.WriteString(Q("General"), Q("AppWindowWidth"), Q("800")));
        }
        struct stat after {};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_size, before.st_size);
    }
    EXPECT_EQ(ReadAll(Path("2-megabytes")), large);

    // One megabyte itself is still a settings file.
    large.resize(1 << 20);
    // Cut to exactly 1 << 20 = 1048576 bytes, the largest size accepted. The cut falls in the long
    // comment, so the setting at the front is intact.
    ASSERT_TRUE(WriteAll(Path(), large));
    EXPECT_EQ(TProfile(Path()).ReadInteger(Q("General"), Q("AppWindowWidth"), 5), 700);
}

TEST_F(ProfileFile, AWriteReplacesTheFileWholeAndKeepsItsPermissions)
{
    const QByteArray old = "[General]\nAppWindowWidth=700\n";
    ASSERT_TRUE(WriteAll(Path(), old));
    // An unusual mode, so that the check below cannot pass merely because a new file happened to
    // get the same default permissions.
    ASSERT_EQ(::chmod(QFile::encodeName(Path()).constData(), 0604), 0);
    // Opened before the write and read after it. An open file stays bound to the old inode, so it
    // still gives the old text if the write put a new file in place, and the new text if it
    // changed the old one.
    QFile reader(Path());
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));

    EXPECT_TRUE(TProfile(Path()).WriteString(Q("General"), Q("AppWindowWidth"), Q("800")));
    EXPECT_EQ(ReadAll(Path()), "[General]\nAppWindowWidth=800\n");
    EXPECT_EQ(reader.readAll(), old) << "the old file was changed in place";
    struct stat s {};
    ASSERT_EQ(::stat(QFile::encodeName(Path()).constData(), &s), 0);
    // The mask leaves the permission bits and drops the file type that st_mode also holds.
    EXPECT_EQ(s.st_mode & 07777, 0604u);
    EXPECT_EQ(Folder(), QStringList{Q("SHRTIDE.INI")});
}

TEST_F(ProfileFile, AWriteThatFailsHalfWayLeavesTheOldFile)
{
    // About 200 KB, twice the limit set below, so the new content cannot be written in full.
    const QByteArray old = "[General]\nAppWindowWidth=700\n; " + QByteArray(200 << 10, 'x') + "\n";
    ASSERT_TRUE(WriteAll(Path(), old));

    // The disk fills after 100 KB.
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    // Only the soft limit is lowered. The hard limit stays, since a process without privileges
    // could not raise it again afterwards.
    const rlimit small{100 << 10, limit.rlim_max};
    // Going past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write call fail with an error that the profile can report.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked later, so that the limit and the signal handler are restored
    // before a check can write output or leave the test.
    const bool written = TProfile(Path()).WriteString(Q("General"), Q("AppWindowWidth"), Q("800"));
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadAll(Path()), old);
    EXPECT_EQ(Folder(), QStringList{Q("SHRTIDE.INI")});
}

TEST_F(ProfileFile, ALinkedSettingsFileIsWrittenWhereItLies)
{
    ASSERT_TRUE(WriteAll(Path("real.ini"), "[General]\nAppWindowWidth=700\n"));
    // The target is relative and so is resolved from the link's own folder, which is where
    // real.ini lies.
    ASSERT_EQ(::symlink("real.ini", QFile::encodeName(Path()).constData()), 0);
    const TProfile profile(Path());
    EXPECT_EQ(profile.ReadInteger(Q("General"), Q("AppWindowWidth"), 0), 700);
    EXPECT_TRUE(profile.WriteString(Q("General"), Q("AppWindowWidth"), Q("800")));
    EXPECT_EQ(ReadAll(Path("real.ini")), "[General]\nAppWindowWidth=800\n");
    // Replacing the link with a regular file would also give the right content under this name, so
    // the link itself is checked.
    EXPECT_EQ(QFileInfo(Path()).symLinkTarget(), Path("real.ini"));
}

TEST_F(ProfileFile, AHardLinkedOrReadOnlySettingsFileIsNeverCutOff)
{
    // A settings file shared by a second name (as some dotfile tools keep
    // them) stays shared; one whose mode lets nobody write it is left alone,
    // also for the superuser.
    ASSERT_TRUE(WriteAll(Path(), "[General]\nAppWindowWidth=700\n"));
    ASSERT_EQ(::link(QFile::encodeName(Path()).constData(), QFile::encodeName(Path("kept.ini")).constData()), 0);
    EXPECT_TRUE(TProfile(Path()).WriteString(Q("General"), Q("AppWindowWidth"), Q("800")));
    // The new text under the second name shows that the shared inode was written. Putting a new
    // file in place would have left kept.ini with 700.
    EXPECT_EQ(ReadAll(Path("kept.ini")), "[General]\nAppWindowWidth=800\n");
    EXPECT_EQ(Folder().size(), 2);  // no copy left beside them

    ASSERT_EQ(::chmod(QFile::encodeName(Path()).constData(), 0444), 0);
    EXPECT_FALSE(TProfile(Path()).WriteString(Q("General"), Q("AppWindowWidth"), Q("900")));
    EXPECT_EQ(ReadAll(Path()), "[General]\nAppWindowWidth=800\n");
}

} // namespace
} // namespace sharetide
