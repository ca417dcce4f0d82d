/*
 * Checks that private keys turn into Monero seed words a real wallet accepts. Two cases work in
 * memory and test the shape of the output: word count, checksum word, rejected lengths and
 * language names, and byte order. The last case starts a regtest chain and a monero-wallet-rpc
 * process tied to it, restores a wallet from the words of a random key, and compares the wallet's
 * seed, spend key and address with values computed here. That process must answer its first call
 * before the test goes on, and must end before its folder and the chain go away.
 */
#include "core/monero/Address.h"
#include "core/monero/MoneroWalletRpcServer.h"
#include "core/monero/SeedWords.h"
#include "core/private/crypto/Crypto.h"
#include "core/private/crypto/ec/Ed25519.h"

#include "chains/HttpJson.h"
#include "chains/MoneroChain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace velkor::core::monero {
namespace {

namespace ed = velkor::core::crypto::ed25519;

// Stream extraction skips runs of whitespace, so this counts words and cannot show stray spaces; a
// text without words gives an empty vector.
std::vector<std::string> Split(const std::string& text) {
    std::istringstream stream(text);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) {
        words.push_back(word);
    }
    return words;
}

TEST(MoneroSeedWords, ZeroKeyAndKeyShapes) {
    std::string words;
    // 32 bytes are 8 groups of 4, and a group gives 3 words: 24 data words plus one checksum word
    // makes 25. The checksum word is picked from the data words, so when all of those are the same
    // word it must be that word too.
    ASSERT_TRUE(mnemonic::KeyToSeedWords(std::vector<uint8_t>(32, 0), words, "English"));
    std::string abbey;
    for (int i = 0; i < 25; ++i) {
        abbey += i == 0 ? "abbey" : " abbey";
    }
    EXPECT_EQ(words, abbey);

    for (std::size_t length : {0u, 31u, 33u}) {
        std::string unused;
        EXPECT_FALSE(mnemonic::KeyToSeedWords(std::vector<uint8_t>(length, 7), unused, "English")) << length;
    }
    // The language name is matched with its case: "english" is refused where "English" works.
    for (const char* name : {"english", "Deutsch", ""}) {
        std::string unused;
        EXPECT_FALSE(mnemonic::KeyToSeedWords(std::vector<uint8_t>(32, 7), unused, name)) << name;
    }

    // A 4-byte key: 3 data words and a checksum word chosen among them.
    ASSERT_TRUE(mnemonic::KeyToSeedWords(std::vector<uint8_t>{1, 2, 3, 4}, words, "English"));
    // The string still held the 25 words from above, so a count of 4 also shows that the call
    // replaces its output instead of appending.
    const std::vector<std::string> short_seed = Split(words);
    ASSERT_EQ(short_seed.size(), 4u);
    EXPECT_TRUE(short_seed[3] == short_seed[0] || short_seed[3] == short_seed[1] || short_seed[3] == short_seed[2]);
}

TEST(MoneroSeedWords, KeyBytesAreReadAsLittleEndianGroups) {
    std::vector<uint8_t> key = velkor::core::crypto::RandomBytes(32);
    // Different first and last bytes ensure that the reversed key below is not the same key,
    // whatever the random bytes are.
    key[0] = 1;
    key[31] = 2;
    std::string words;
    std::string again;
    ASSERT_TRUE(mnemonic::KeyToSeedWords(key, words, "English"));
    ASSERT_TRUE(mnemonic::KeyToSeedWords(key, again, "English"));
    EXPECT_EQ(words, again);
    const std::vector<std::string> seed = Split(words);
    // This has to be an ASSERT: the next check reads seed[24] and would run past the end of a
    // shorter vector.
    ASSERT_EQ(seed.size(), 25u);
    // The search covers the 24 data words, and its end iterator means "not found", so the checksum
    // word must repeat one of them.
    EXPECT_NE(std::find(seed.begin(), seed.begin() + 24, seed[24]), seed.begin() + 24);
    // Checked on the raw string because Split would hide a leading or trailing space.
    EXPECT_EQ(words.front(), seed.front().front());
    EXPECT_NE(words.back(), ' ');

    std::vector<uint8_t> reversed(key.rbegin(), key.rend());
    ASSERT_TRUE(mnemonic::KeyToSeedWords(reversed, again, "English"));
    EXPECT_NE(words, again);
}

// A monero-wallet-rpc of Debian's monero package beside a regtest daemon, without login: the test
// runs in a namespace that has nothing but loopback.
class WalletRpc {
public:
    // As long as the program waits for its own wallet-rpc to answer.
    static constexpr qint64 kStartWaitMs = MoneroWalletRpcServer::kCallWaitMs;

    explicit WalletRpc(const QString& daemon_address) {
        // Listening on port 0 makes the system pick a free port. The number is read before
        // close(), and the socket is closed before the process starts, since that process has to
        // bind the same port.
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0)) {
            throw std::runtime_error("no free port");
        }
        port_ = probe.serverPort();
        probe.close();
        const QString program = QStandardPaths::findExecutable("monero-wallet-rpc");
        if (program.isEmpty()) {
            throw std::runtime_error("monero-wallet-rpc not installed");
        }
        process_.setProgram(program);
        // Wallets, log and ring database all go under the temporary folder and are removed with
        // it.
        process_.setArguments({"--rpc-bind-ip", "127.0.0.1", "--rpc-bind-port", QString::number(port_),
                               "--wallet-dir", dir_.path(), "--daemon-address", daemon_address,
                               "--trusted-daemon", "--non-interactive", "--disable-rpc-login",
                               // Plain HTTP both ways, as the program runs it: on "autodetect" the
                               // process makes a 4096-bit RSA key for its own port at every start,
                               // which alone outlasted the wait below on a loaded machine.
                               "--rpc-ssl", "disabled", "--daemon-ssl", "disabled",
                               "--log-file", dir_.filePath("wallet-rpc.log"), "--shared-ringdb-dir",
                               dir_.filePath("ringdb")});
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start();
        if (!process_.waitForStarted(10000)) {
            throw std::runtime_error("monero-wallet-rpc did not start");
        }
        QElapsedTimer timer;
        timer.start();
        // A refused call is normal until the process listens, so failures are retried every 250
        // ms. The limits are checked after a failed call. On a throw from here ~WalletRpc does not
        // run, but QProcess's own destructor kills the process.
        while (true) {
            try {
                Call("get_version");
                return;
            } catch (const std::runtime_error&) {
                if (timer.elapsed() > kStartWaitMs || process_.state() != QProcess::Running) {
                    throw std::runtime_error("monero-wallet-rpc did not answer");
                }
                QThread::msleep(250);
            }
        }
    }

    ~WalletRpc() {
        // The process may already be gone, and an exception leaving a destructor would end the
        // test program, so a failed stop request is dropped and the wait below decides whether to
        // kill.
        try {
            Call("stop_wallet");
        } catch (const std::runtime_error&) {
        }
        if (!process_.waitForFinished(20000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    // A wallet the process makes or restores costs it a fresh 4096-bit RSA key: minutes on a
    // loaded machine.
    QJsonValue Call(const QString& method, const QJsonObject& params = {}) const {
        return test::JsonRpcCall(QString("http://127.0.0.1:%1/json_rpc").arg(port_), method, params, 600000);
    }

private:
    // Declared before process_, so it is destroyed after it: the folder is deleted once the
    // process has ended.
    QTemporaryDir dir_;
    quint16 port_ = 0;
    QProcess process_;
};

// The words of a random spend key restore, in the real wallet, to that spend key, and the
// wallet's own address for it is the one made here from the public keys.
TEST(MoneroSeedWords, RandomKeyRestoresInWalletRpcToTheSameKeyAndAddress) {
    // Declared before rpc so that the daemon outlives the wallet process using it.
    test::MoneroChain chain;
    WalletRpc rpc(chain.DaemonAddress());

    for (int round = 0; round < 2; ++round) {
        // Reduced to a valid scalar first: the wallet reduces the key it reads from a seed, so an
        // unreduced one would come back as different hex.
        const ed::Key spend = ed::ReduceScalarFromBytes(velkor::core::crypto::RandomBytes(32), false);
        std::string words;
        ASSERT_TRUE(mnemonic::KeyToSeedWords(ed::KeyToBytes(spend, false), words, "English"));

        // A name per round, as both wallets land in the same folder.
        const QString name = QString("restored-%1").arg(round);
        const QJsonObject restored =
            rpc.Call("restore_deterministic_wallet", QJsonObject{{"filename", name},
                                                                  {"seed", QString::fromStdString(words)},
                                                                  {"password", ""},
                                                                  {"restore_height", 0},
                                                                  {"language", "English"}})
                .toObject();
        EXPECT_EQ(restored.value("seed").toString().toStdString(), words);

        // Restoring leaves the new wallet open, and the queries from here on act on the open
        // wallet without naming it.
        const QString spend_hex = rpc.Call("query_key", QJsonObject{{"key_type", "spend_key"}})
                                      .toObject()
                                      .value("key")
                                      .toString();
        EXPECT_EQ(spend_hex.toStdString(), ed::KeyToHex(spend, false));

        // The view key comes from the wallet, so the comparison below covers building the address
        // from two public keys, not deriving the view key.
        const ed::Key view = ed::KeyFromHex(
            rpc.Call("query_key", QJsonObject{{"key_type", "view_key"}}).toObject().value("key").toString().toStdString(),
            false);
        const std::string expected =
            PublicAddressFromKeys(0, false, ed::KeyToBytes(ed::ScalarToPoint(spend), false),
                                  ed::KeyToBytes(ed::ScalarToPoint(view), false));
        const QString address =
            rpc.Call("get_address", QJsonObject{{"account_index", 0}}).toObject().value("address").toString();
        EXPECT_EQ(address.toStdString(), expected);
        rpc.Call("close_wallet");
    }
}

}  // namespace
}  // namespace velkor::core::monero
