/*
 * Checks how a gateway's identity survives on disk in "session.bin". Each test points a gateway at
 * a temporary folder through AddressOf, which builds a new gateway and so stands for one program
 * start, then compares addresses, file bytes, permissions and log lines between starts.
 * SessionKeys is also called directly, so that the parser's verdict on damaged bytes can be set
 * beside what a gateway does with the same bytes.
 */
#include "LogCapture.h"

#include "core/p2p/waku/IWakuConfigProvider.h"
#include "core/p2p/relay/SessionKeys.h"
#include "core/p2p/waku/WakuGateway.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class QuietNode : public IWakuConfigProvider {
public:
    std::string GetNodeConfig() const override { return R"({"host":"127.0.0.1","port":0,"logLevel":"error"})"; }
};

// The result of open is ignored: a file that is missing or unreadable comes back as an empty
// vector, which the callers' checks on size or on a valid key pair then reject.
std::vector<unsigned char> ReadFile(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    return {bytes.begin(), bytes.end()};
}

// Returns void because ASSERT_TRUE needs it. A failed open leaves only this helper, so the calling
// test goes on with the failure recorded.
void WriteFile(const QString& path, const std::vector<unsigned char>& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

// Start() is not called: construction and GetAddress are enough to load or create the keys. The
// gateway is destroyed on return, so the next call can get the identity only from the folder.
std::string AddressOf(const std::string& folder) {
    WakuGateway gateway(QuietNode(), folder);
    return gateway.GetAddress();
}

}  // namespace

TEST(SessionKeys, TheFirstStartWritesAnOwnerOnlyFileThatLaterStartsReadBack) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const QString path = QDir(dir.path()).filePath("session.bin");

    const std::string address = AddressOf(folder);
    // A 65-byte uncompressed public key in lower-case hex: 65 * 2 = 130 digits, the first byte 04.
    ASSERT_EQ(address.size(), 130u);
    EXPECT_EQ(address.rfind("04", 0), 0u);
    EXPECT_EQ(address.find_first_not_of("0123456789abcdef"), std::string::npos);
    const std::vector<unsigned char> bytes = ReadFile(path);
    // The layout is an 8-byte length, the public key, another 8-byte length and the private key: 8
    // + 65 + 8 + 32 = 113. So the key bytes begin at 8 and 81, the lengths at 0 and 73, low byte
    // first.
    ASSERT_EQ(bytes.size(), 113u);
    EXPECT_EQ(bytes[0], 65);
    EXPECT_EQ(bytes[8], 0x04);
    EXPECT_EQ(bytes[73], 32);
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFile::permissions(path) & others, QFileDevice::Permissions());
    EXPECT_TRUE(QFile::permissions(path) & QFileDevice::ReadUser);

    EXPECT_EQ(AddressOf(folder), address);
    EXPECT_EQ(ReadFile(path), bytes);

    // A file that others were allowed to read is narrowed again.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    EXPECT_EQ(AddressOf(folder), address);
    EXPECT_FALSE(QFile::permissions(path) & QFileDevice::ReadOther);
}

TEST(SessionKeys, AFileThatIsNotAValidKeyPairIsReplacedByANewIdentity) {
    const SessionKeys valid = SessionKeys::Generate();
    const std::vector<unsigned char> good = valid.ToFileBytes();
    // The undamaged bytes must parse, or the rejections below would prove nothing.
    ASSERT_TRUE(SessionKeys::FromFileBytes(good));
    EXPECT_EQ(SessionKeys::FromFileBytes(good)->address, valid.address);

    const SessionKeys other = SessionKeys::Generate();
    // Each entry spoils one property of a valid file. The one that copies from `other` keeps both
    // halves well formed but mismatched, so only a check that the private key belongs to the
    // public key can refuse it.
    const std::vector<std::function<void(std::vector<unsigned char>&)>> damages = {
        [](auto& b) { b.resize(100); },                                    // ends early
        [](auto& b) { b.push_back(0); },                                   // trailing byte
        [](auto& b) { b[0] = 64; },                                        // public length
        [](auto& b) { b[7] = 0xff; },                                      // absurd length
        [](auto& b) { b[73] = 31; },                                       // private length
        [](auto& b) { b[8] = 0x02; },                                      // not uncompressed
        [](auto& b) { b[40] ^= 1; },                                       // public key altered
        [](auto& b) { std::fill(b.begin() + 81, b.end(), 0); },            // zero private key
        [](auto& b) { std::fill(b.begin() + 81, b.end(), 0xff); },         // beyond the order
        [&](auto& b) { auto o = other.ToFileBytes(); std::copy(o.begin() + 81, o.end(), b.begin() + 81); },
        [](auto& b) { b.clear(); },
    };
    for (size_t i = 0; i < damages.size(); ++i) {
        std::vector<unsigned char> bytes = good;
        damages[i](bytes);
        EXPECT_FALSE(SessionKeys::FromFileBytes(bytes)) << "case " << i;

        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath("session.bin");
        WriteFile(path, bytes);
        // Created anew in each round, so the count of one covers this start alone.
        LogCapture log;
        const std::string address = AddressOf(dir.path().toStdString());
        EXPECT_EQ(log.Count("Error loading session keys"), 1u) << "case " << i;
        EXPECT_NE(address, valid.address);
        const auto rewritten = SessionKeys::FromFileBytes(ReadFile(path));
        ASSERT_TRUE(rewritten) << "case " << i;
        EXPECT_EQ(rewritten->address, address);
    }
}

TEST(SessionKeys, AFolderThatCannotBeWrittenGivesANewIdentityEveryStart) {
    QTemporaryDir dir;
    // The parent folder is absent too, and opening a QFile creates no directories, so the write
    // fails whatever rights the test runs with.
    const std::string folder = QDir(dir.path()).filePath("missing/folder").toStdString();
    LogCapture log;
    const std::string first = AddressOf(folder);
    const std::string second = AddressOf(folder);
    EXPECT_EQ(first.size(), 130u);
    EXPECT_NE(first, second);
    // One failed write for each of the two starts; neither stops the gateway from having an
    // address.
    EXPECT_EQ(log.Count("Failed to open session keys file for writing"), 2u);
}
