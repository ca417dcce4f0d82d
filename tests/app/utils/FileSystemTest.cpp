/*
 * Checks the file, folder and path helpers against a real file system, with the fixture giving
 * each case its own temporary folder and the calling thread's context. Two plain QFile helpers
 * prepare and read back raw bytes, so results on disk are judged without the code under test. The
 * rules for a write that stops half-way live in one shared function, run once on a small tmpfs and
 * once under a file size limit. Later cases look at paths in the app data folder and at what a
 * verbose log record reveals.
 */
#include "app/utils/FileSystem.h"
#include "app/utils/Log.h"
#include "common/TempHome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>
#include <csignal>

namespace velkor::filesystem {
namespace {

// An unopenable file yields a marker rather than an empty array, so it cannot pass for an empty
// file in a comparison.
QByteArray RawBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A failed ASSERT leaves only this helper: the failure is recorded, but the calling test runs on.
void WriteRaw(const QString& path, const QByteArray& data) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(data), data.size());
}

class FileSystemTest : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
    Context* context_ = GetContext();
};

TEST_F(FileSystemTest, ContextIsPerThreadAndStable) {
    ASSERT_NE(context_, nullptr);
    EXPECT_EQ(GetContext(), context_);
    Context* other = nullptr;
    // Joining first makes the result ready to read. The pointer is then only compared, never
    // followed, because its thread has ended.
    std::thread([&other] { other = GetContext(); }).join();
    EXPECT_NE(other, nullptr);
    EXPECT_NE(other, context_);
}

TEST_F(FileSystemTest, MakePathAndRemove) {
    const QString deep = PathOf("a/b/c");
    EXPECT_FALSE(Dir::Exists(deep));
    EXPECT_TRUE(context_->dir.MakePath(deep));
    EXPECT_TRUE(Dir::Exists(deep));
    EXPECT_TRUE(context_->dir.MakePath(deep.toStdString()));  // existing: still true

    const std::string file = PathOf("a/b/c/f.txt").toStdString();
    EXPECT_TRUE(context_->file.Remove(file));  // missing counts as removed
    WriteRaw(QString::fromStdString(file), "x");
    EXPECT_TRUE(File::Exists(file));
    EXPECT_TRUE(context_->file.Remove(file));
    EXPECT_FALSE(File::Exists(file));
}

TEST_F(FileSystemTest, ReadsAnswerNothingForMissingFilesAndEmptyForEmptyOnes) {
    EXPECT_FALSE(File::ReadTextFile(PathOf("missing")).has_value());
    EXPECT_FALSE(File::ReadBinFile(PathOf("missing")).has_value());
    WriteRaw(PathOf("empty"), QByteArray());
    const auto text = File::ReadTextFile(PathOf("empty"));
    // Has to stop the case on failure, since the next line dereferences the optional.
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->isEmpty());
    // A write mode passed to a read never truncates the file.
    WriteRaw(PathOf("kept"), "contents");
    EXPECT_EQ(File::ReadTextFile(PathOf("kept"), QIODevice::WriteOnly), QStringLiteral("contents"));
    EXPECT_EQ(RawBytes(PathOf("kept")), QByteArray("contents"));
    const auto bytes = File::ReadBinFile(PathOf("empty"));
    ASSERT_TRUE(bytes.has_value());
    EXPECT_TRUE(bytes->empty());
}

TEST_F(FileSystemTest, TextIsUtf8WithoutByteOrderMarkAndWritesTruncate) {
    const QString path = PathOf("text.json");
    // Longer than the text written next, so a write that did not truncate would leave a tail of z.
    WriteRaw(path, QByteArray(1000, 'z'));
    // The escapes are characters of two, two, three and four UTF-8 bytes; QString holds the last
    // one as a surrogate pair.
    const QString text =
        QString::fromUtf8("{\"name\": \"Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x94\x91\"}\n");
    ASSERT_TRUE(context_->file.WriteTextFile(path, text));
    EXPECT_EQ(RawBytes(path), text.toUtf8());  // truncated, UTF-8, no byte-order mark
    EXPECT_EQ(File::ReadTextFile(path), text);
    EXPECT_EQ(File::ReadResourceTextFile(path.toStdString()), text);

    // Zeros at both ends and bytes that are not valid UTF-8 would show up any text conversion or
    // stop at a zero.
    const std::vector<uint8_t> bytes{0, 1, 2, 0xff, 0x80, 0};
    ASSERT_TRUE(context_->file.WriteBinFile(path.toStdString(), bytes));
    EXPECT_EQ(File::ReadBinFile(path), bytes);
}

TEST_F(FileSystemTest, AppendModeAddsToTheFile) {
    const QString path = PathOf("log.txt");
    ASSERT_TRUE(context_->file.WriteTextFile(path, std::string("one\n")));
    ASSERT_TRUE(
        context_->file.WriteTextFile(path, std::string("two\n"), QIODevice::WriteOnly | QIODevice::Append));
    EXPECT_EQ(RawBytes(path), QByteArray("one\ntwo\n"));
}

TEST_F(FileSystemTest, WritesFailWhereTheFileCannotBeMade) {
    EXPECT_FALSE(context_->file.WriteTextFile(PathOf("no/such/folder/f.txt"), std::string("x")));
    // Writing does not create missing parent folders; MakePath has to come first.
    EXPECT_FALSE(context_->file.WriteBinFile(PathOf("no/such/folder/f.bin"), {1, 2}));
    // A read-only open cannot write: that is a failure, not a success.
    WriteRaw(PathOf("ro.txt"), "old");
    EXPECT_FALSE(context_->file.WriteTextFile(PathOf("ro.txt"), std::string("new"), QIODevice::ReadOnly));
    EXPECT_EQ(RawBytes(PathOf("ro.txt")), QByteArray("old"));
}

// Every write that stops half-way must answer false and leave the previous file whole.
void ExpectShortWritesKeepTheOldFile(Context* context, const QString& folder) {
    const QString path = folder + "/wallets.data";
    // The old file's 4 KiB fits within the 64 KiB that both callers allow, while the 512 KiB of
    // bytes and the 300 KiB of ASCII text below do not.
    const QByteArray old(4096, 'o');
    WriteRaw(path, old);
    const std::vector<uint8_t> big(512 * 1024, 0x5a);
    EXPECT_FALSE(context->file.WriteBinFile(path, big));
    EXPECT_EQ(RawBytes(path), old);
    EXPECT_FALSE(context->file.WriteTextFile(path, QString(300 * 1024, QChar('t'))));
    EXPECT_EQ(RawBytes(path), old);
    EXPECT_FALSE(context->file.WriteBinFile(path, big, QIODevice::WriteOnly | QIODevice::Append));
    // No temporary file is left behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"wallets.data"});
    // A write that fits still succeeds afterwards.
    context->file.Remove(path);
    EXPECT_TRUE(context->file.WriteTextFile(path, std::string("small")));
    EXPECT_EQ(RawBytes(path), QByteArray("small"));
}

TEST_F(FileSystemTest, FullDiskKeepsTheOldFile) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    }
    const QString folder = PathOf("full");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Even root may be refused a mount, for example in a container, so a refusal skips the case
    // instead of failing it.
    if (mount("tmpfs", folder.toLocal8Bit().constData(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "tmpfs mount not permitted here";
    }
    // A failed check in the helper does not end this case, so the umount below is still reached;
    // the fixture can remove its folder only once nothing is mounted in it.
    ExpectShortWritesKeepTheOldFile(context_, folder);
    EXPECT_EQ(umount(folder.toLocal8Bit().constData()), 0);
}

TEST_F(FileSystemTest, FileSizeLimitKeepsTheOldFile) {
    // The process may not write files beyond 64 KiB: each write past that fails with EFBIG.
    std::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ at its default action the first write past the limit would end the process
    // instead of returning an error. The hard limit is lowered too, and an unprivileged process
    // cannot raise it again, so it holds for the rest of the process.
    const rlimit limit{64 * 1024, 64 * 1024};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    ExpectShortWritesKeepTheOldFile(context_, dir_.path());
}

TEST_F(FileSystemTest, WalletsPathUsesForwardSlashes) {
    const std::string id = "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0";
    const QString testnet = GetWalletsPath(id, true);
    EXPECT_EQ(testnet, GetAppDataPath() + "/" + QString::fromStdString(id) + "/wallets/testnet");
    EXPECT_TRUE(GetWalletsPath(id, false).endsWith("/wallets/mainnet"));
    EXPECT_FALSE(testnet.contains('\\'));
    // The data folder must lie under the test's own home, because the calls below create real
    // folders there.
    EXPECT_TRUE(GetAppDataPath().startsWith(velkor::test::TemporaryHome()));
    EnsureWalletsPath(id, true);
    EXPECT_TRUE(Dir::Exists(testnet));
    EnsureAppDataPath();
    EXPECT_TRUE(Dir::Exists(GetAppDataPath()));
}

TEST_F(FileSystemTest, VerboseRecordsNameTheCallButNeverTheText) {
    const QString logs = PathOf("logs");
    SetupLogging(6, logs.toStdString());
    const QString secret = QStringLiteral("abandon ability able about above absent");
    ASSERT_TRUE(context_->file.WriteTextFile(PathOf("seed.txt"), secret));
    // Besides checking the folder, this call leaves the Dir::Exists record looked for at the end,
    // so it must stay ahead of reading the log.
    EXPECT_TRUE(Dir::Exists(logs));
    const QString log = QString::fromUtf8(RawBytes(logs + "/quorvex.log"));
    EXPECT_FALSE(log.contains("abandon")) << log.toStdString();
    const QString expected = QStringLiteral("[velkor::filesystem::File::WriteTextFile@");
    EXPECT_TRUE(log.contains(expected)) << log.toStdString();
    // The record gives the text's length in place of the text: 39 ASCII characters, so the size in
    // QChars equals the 39 bytes logged. The closing 2 is the numeric value of
    // QIODevice::WriteOnly, the mode used when the caller passes none.
    const QString call =
        QStringLiteral("File::WriteTextFile(%1, %2 bytes, 2)").arg(PathOf("seed.txt")).arg(secret.size());
    EXPECT_TRUE(log.contains(call)) << log.toStdString();
    EXPECT_TRUE(log.contains("[velkor::filesystem::Dir::Exists@")) << log.toStdString();
}

TEST_F(FileSystemTest, NullTextIsLoggedAsNull) {
    std::ostringstream out;
    // A null QString prints as (null), while an empty one prints nothing, which leaves the two
    // bars side by side in the expected text.
    out << Path(QString()) << "|" << Path(QString("")) << "|" << Path(std::string("\xC3\xA9"));
    EXPECT_EQ(out.str(), "(null)||\xC3\xA9");
    EXPECT_EQ(Path("x").ToQString(), QStringLiteral("x"));
    EXPECT_EQ(Path(QString::fromUtf8("\xC3\xA9")).ToStdString(), "\xC3\xA9");
}

}  // namespace
}  // namespace velkor::filesystem
