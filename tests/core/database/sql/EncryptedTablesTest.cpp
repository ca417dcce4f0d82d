/*
 * Checks how swap, order and confirmation rows are encrypted in the database file, measured
 * against a second calculation: the key and IV are rebuilt from Qt digests and the stored column
 * is decrypted by the openssl program, which must be found on the path. Records enter through the
 * fixture's store, while raw SQL looks at the rows beside it or plants damaged ones for the store
 * to read back. Changed copies of the settings open the same file as a foreign wallet, or as one
 * without its secret or client uuid. Results tell two things apart: the returned bool is success,
 * the optional is whether something was found.
 */
#include "RecordsFixture.h"
#include "StoreFixture.h"

#include "app/utils/Log.h"
#include "core/database/sql/RowCipher.h"
#include "core/orders/OrderJson.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <vector>

namespace velkor::test {
namespace {

using core::database::DatabaseSettings;
using core::database::sql::VelkorDatabase;
using core::swaps::coinswap::CoinSwap;
using velkor::swaps::coinswap::protocol::MessageConfirm;

// Neither id has a column of its own in coin_swaps, whose columns are swap_id, finished, sm_end
// and data. A filter by maker or taker therefore depends on the decrypted record.
const std::string kMaker = "{maker-client}";
const std::string kTaker = "{taker-client}";

// Key and IV recomputed here from their definition with Qt's own digests, as hex.
std::pair<QByteArray, QByteArray> ExpectedKeyAndIv(const DatabaseSettings& settings,
                                                   const std::string& rowKey) {
    // The order is part of the definition: secret, then the uuid text with its braces, then the
    // row key. Swapping two parts or dropping the braces changes the input of both digests and
    // with it the key of every stored row.
    const QByteArray s = QByteArray::fromStdString(settings.database_secret) +
                         settings.client_uuid.toString(QUuid::WithBraces).toUtf8() +
                         QByteArray::fromStdString(rowKey);
    // Both digests run over the same input and give 32 bytes, which are joined byte by byte with
    // XOR: 0x5a and 0x0f make 0x55. Qt's Keccak_256 pads differently from RealSha3_256, so one
    // cannot replace the other.
    const QByteArray a = QCryptographicHash::hash(s, QCryptographicHash::Sha256);
    const QByteArray b = QCryptographicHash::hash(s, QCryptographicHash::Keccak_256);
    QByteArray key(32, 0);
    for (int i = 0; i < 32; ++i) {
        key[i] = char(a[i] ^ b[i]);
    }
    // The IV depends on nothing but the key: SHA-256 of the key, Keccak-256 of that, then the 32
    // bytes folded in half, byte 0 with byte 16 and byte 15 with byte 31. With no random part, the
    // same record under the same row key encrypts to the same bytes.
    const QByteArray c = QCryptographicHash::hash(key, QCryptographicHash::Sha256);
    const QByteArray d = QCryptographicHash::hash(c, QCryptographicHash::Keccak_256);
    QByteArray iv(16, 0);
    for (int i = 0; i < 16; ++i) {
        iv[i] = char(d[i] ^ d[i + 16]);
    }
    // Hex is what openssl takes for -K and -iv: 64 digits for the key and 32 for the IV.
    return {key.toHex(), iv.toHex()};
}

// Decrypts with the openssl command-line tool, an implementation of AES-CBC apart from the store's.
QByteArray OpensslDecrypt(const QByteArray& ciphertext, const std::pair<QByteArray, QByteArray>& keyAndIv) {
    QProcess process;
    // Giving -K and -iv directly keeps openssl from deriving a key from a password or looking for
    // a salt header, so the input is bare ciphertext. Its default padding is PKCS#7, which it
    // checks and strips.
    process.start(
        QStringLiteral("openssl"),
        {QStringLiteral("enc"), QStringLiteral("-d"), QStringLiteral("-aes-256-cbc"), QStringLiteral("-K"),
         QString::fromLatin1(keyAndIv.first), QStringLiteral("-iv"), QString::fromLatin1(keyAndIv.second)});
    process.write(ciphertext);
    // openssl reads until its input ends. With the channel left open it would wait for more bytes,
    // and the wait below would give up after ten seconds.
    process.closeWriteChannel();
    // EXPECT is used because an ASSERT needs a function returning void. After a failure the caller
    // still gets whatever output there was, and its own comparison fails too.
    EXPECT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

class EncryptedTablesTest : public StoreTest {
protected:
    // Another wallet's settings on the same file: other secret, or other client uuid.
    DatabaseSettings Other(bool otherSecret) const {
        // Works on a copy, so the fixture's settings and store stay as they are. One input changes
        // per call, which shows that the secret and the uuid each matter by themselves.
        DatabaseSettings other = settings;
        if (otherSecret) {
            other.SetDatabaseSecret(SecretOfSeed(0x17));
        } else {
            other.SetClientUuid(QUuid::fromString(QStringLiteral("{00000000-1111-4222-8333-444444444444}")));
        }
        return other;
    }

    // Returns the column as it lies in the file, still Base64 and encrypted. The names and the key
    // are put into the SQL as plain text, so a key must not contain a single quote.
    QByteArray Column(const QString& table, const QString& keyColumn, const std::string& key) {
        return QByteArray::fromStdString(Sql(QStringLiteral("SELECT data FROM %1 WHERE %2 = '%3';")
                                                 .arg(table, keyColumn, QString::fromStdString(key))));
    }
};

TEST_F(EncryptedTablesTest, ColumnIsBase64OfAesUnderTheDerivedKey) {
    const CoinSwap swap = MakeSwap("swap-1", kMaker, kTaker, "s3cr3t-preimage");
    ASSERT_TRUE(store.AddOrUpdateCoinSwap(swap));
    ASSERT_TRUE(store.AddOrUpdateOrder(MakeOrder("order-1", kMaker)));
    ASSERT_TRUE(store.AddOrUpdateMessageConfirm(MakeConfirm("own", "msg-1", 5)));

    // The columns have the type blob although their content is ASCII text. UNION ALL is needed
    // because a plain UNION would merge the three equal results into one line.
    EXPECT_EQ(
        Sql(QStringLiteral("SELECT typeof(data) FROM coin_swaps UNION ALL SELECT typeof(data) FROM orders "
                           "UNION ALL SELECT typeof(data) FROM message_confirm;")),
        "blob\nblob\nblob");
    // The anchors and the character set also rule out line breaks inside the text; at most two
    // padding signs may end it.
    const QRegularExpression base64(QStringLiteral("^[A-Za-z0-9+/]+={0,2}$"));
    const QByteArray swapColumn = Column(QStringLiteral("coin_swaps"), QStringLiteral("swap_id"), "swap-1");
    const QByteArray orderColumn = Column(QStringLiteral("orders"), QStringLiteral("order_id"), "order-1");
    const QByteArray confirmColumn =
        Column(QStringLiteral("message_confirm"), QStringLiteral("uuid"), "msg-1");
    for (const QByteArray& column : {swapColumn, orderColumn, confirmColumn}) {
        EXPECT_TRUE(base64.match(QString::fromLatin1(column)).hasMatch()) << column.toStdString();
    }

    // The row key is the swap id, the order id or the id of the confirmed message; for the
    // confirmation that is "msg-1" and not its own id "own". Swaps and orders are encrypted as
    // JSON text, confirmations as serialized protobuf bytes. The comparison with a freshly built
    // order or confirmation needs the builders to give equal records for equal arguments.
    EXPECT_EQ(OpensslDecrypt(QByteArray::fromBase64(swapColumn), ExpectedKeyAndIv(settings, "swap-1"))
                  .toStdString(),
              CompactJson(swap));
    nlohmann::json order;
    core::orders::OrderToJson(order, MakeOrder("order-1", kMaker));
    EXPECT_EQ(OpensslDecrypt(QByteArray::fromBase64(orderColumn), ExpectedKeyAndIv(settings, "order-1"))
                  .toStdString(),
              order.dump());
    EXPECT_EQ(OpensslDecrypt(QByteArray::fromBase64(confirmColumn), ExpectedKeyAndIv(settings, "msg-1"))
                  .toStdString(),
              MakeConfirm("own", "msg-1", 5).SerializeAsString());
}

TEST_F(EncryptedTablesTest, SameRecordTwiceGivesTheSameBlobAndOtherKeysDiffer) {
    const CoinSwap swap = MakeSwap("swap-1", kMaker, kTaker, "x");
    ASSERT_TRUE(store.AddOrUpdateCoinSwap(swap));
    const QByteArray first = Column(QStringLiteral("coin_swaps"), QStringLiteral("swap_id"), "swap-1");
    // An equal column after the second write shows that no random salt or IV goes in, and the
    // count of 1 that the row was replaced and not added again.
    ASSERT_TRUE(store.AddOrUpdateCoinSwap(swap));
    EXPECT_EQ(Column(QStringLiteral("coin_swaps"), QStringLiteral("swap_id"), "swap-1"), first);
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM coin_swaps;")), "1");

    // The same bytes under another row key, secret or client uuid encrypt differently.
    const QByteArray plain = QByteArray::fromStdString(CompactJson(swap));
    const auto own = core::database::sql::EncryptRow(settings, "swap-1", plain);
    ASSERT_TRUE(own);
    // EncryptRow returns the raw ciphertext while the column holds its Base64 form, hence the
    // encoding before the comparison.
    EXPECT_EQ(own->toBase64(), first);
    for (const auto& other : {core::database::sql::EncryptRow(settings, "swap-2", plain),
                              core::database::sql::EncryptRow(Other(true), "swap-1", plain),
                              core::database::sql::EncryptRow(Other(false), "swap-1", plain)}) {
        ASSERT_TRUE(other);
        EXPECT_NE(*other, *own);
    }
}

// A row that cannot be decrypted has two outcomes. A list read skips it and succeeds, here with an
// absent list because no row is left; a read by id returns false, since the row exists but cannot
// be given back.
TEST_F(EncryptedTablesTest, RowsOfAnotherWalletAreNotReadable) {
    ASSERT_TRUE(store.AddOrUpdateCoinSwap(MakeSwap("swap-1", kMaker, kTaker, "x")));
    ASSERT_TRUE(store.AddOrUpdateOrder(MakeOrder("order-1", kMaker)));
    ASSERT_TRUE(store.AddOrUpdateMessageConfirm(MakeConfirm("own", "msg-1", 5)));

    for (const bool otherSecret : {true, false}) {
        SCOPED_TRACE(otherSecret ? "other secret" : "other client uuid");
        VelkorDatabase other(Other(otherSecret));
        std::optional<std::vector<CoinSwap>> swaps;
        EXPECT_TRUE(other.GetAllCoinSwaps(swaps, std::nullopt, std::nullopt));
        EXPECT_FALSE(swaps);
        std::optional<std::vector<core::orders::OrderPtr>> orders;
        EXPECT_TRUE(other.GetAllOrders(orders, std::nullopt));
        EXPECT_FALSE(orders);
        std::optional<CoinSwap> swap;
        EXPECT_FALSE(other.GetCoinSwap("swap-1", swap, std::nullopt));
        EXPECT_FALSE(swap);
        std::optional<core::orders::OrderPtr> order;
        EXPECT_FALSE(other.GetOrder("order-1", order, std::nullopt));
        EXPECT_FALSE(order);
        std::optional<MessageConfirm> confirm;
        EXPECT_FALSE(other.GetMessageConfirm("msg-1", confirm));
        EXPECT_FALSE(confirm);
    }

    // The own wallet still reads every row.
    std::optional<CoinSwap> swap;
    // Shows that the failed reads through the other settings neither removed nor rewrote the row.
    EXPECT_TRUE(store.GetCoinSwap("swap-1", swap, std::nullopt));
    ASSERT_TRUE(swap);
    EXPECT_EQ(CompactJson(*swap), CompactJson(MakeSwap("swap-1", kMaker, kTaker, "x")));
}

// Searches the raw bytes of the database file together with its log, so that text left outside the
// encrypted column would be found as well.
TEST_F(EncryptedTablesTest, NoSwapTextReachesTheFile) {
    const std::string secret = "preimage-7f3a9c0e5b21d864";
    const CoinSwap swap = MakeSwap("swap-1", kMaker, kTaker, secret);
    ASSERT_TRUE(store.AddOrUpdateCoinSwap(swap));
    // The repeated write takes the path that replaces a row, so its traces in the log are searched
    // along with those of the insert.
    ASSERT_TRUE(store.AddOrUpdateCoinSwap(swap));
    const QByteArray bytes = FileBytesWithLog(settings.GetFilePath());
    EXPECT_FALSE(bytes.contains(QByteArray::fromStdString(secret)));
    EXPECT_FALSE(bytes.contains(QByteArray::fromStdString(kMaker)));
    EXPECT_FALSE(bytes.contains("Übergabe"));

    // The search does find text that is stored in the clear.
    ASSERT_TRUE(store.SetUserData("probe", secret));
    // This hit gives the absences above their meaning: with a wrong path or an empty read they
    // would hold for any content.
    EXPECT_TRUE(FileBytesWithLog(settings.GetFilePath()).contains(QByteArray::fromStdString(secret)));
}

TEST_F(EncryptedTablesTest, SwapRowsFiltersAndRewrites) {
    CoinSwap running = MakeSwap("swap-run", kMaker, kTaker, "a");
    CoinSwap done = MakeSwap("swap-done", "{someone}", kTaker, "b");
    // Two entries of the common data become plain columns beside the encrypted record:
    // "swap-is-finished" fills finished and "state-machine-finished" fills sm_end. An entry that
    // was not set is stored as 0, as the row of swap-run shows.
    done.SetCommonData("swap-is-finished", true);
    done.SetCommonData("state-machine-finished", true);
    ASSERT_TRUE(store.AddOrUpdateCoinSwap(running));
    ASSERT_TRUE(store.AddOrUpdateCoinSwap(done));
    EXPECT_EQ(Sql(QStringLiteral("SELECT swap_id, finished, sm_end FROM coin_swaps ORDER BY swap_id;")),
              "swap-done|1|1\nswap-run|0|0");

    // An absent maker or end means that this filter is off. The ids are listed in sorted order, to
    // match the sorted result below.
    struct Case {
        std::optional<std::string> maker;
        std::optional<bool> end;
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, {"swap-done", "swap-run"}},
        {std::nullopt, true, {"swap-done"}},
        {std::nullopt, false, {"swap-run"}},
        {kMaker, std::nullopt, {"swap-run"}},
        {kTaker, std::nullopt, {"swap-done", "swap-run"}},  // matched through the taker order
        {std::string("{nobody}"), std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maker.value_or("-") + (c.end ? (*c.end ? " end" : " running") : ""));
        std::optional<std::vector<CoinSwap>> swaps;
        ASSERT_TRUE(store.GetAllCoinSwaps(swaps, c.maker, c.end));
        std::vector<std::string> ids;
        // value_or returns the vector by value and the loop keeps that temporary alive, so an
        // absent list runs through as an empty one.
        for (const auto& swap : swaps.value_or(std::vector<CoinSwap>())) {
            ids.push_back(swap.GetSwapId());
        }
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.ids);
        // Nothing found leaves the list absent.
        EXPECT_EQ(swaps.has_value(), !c.ids.empty());
    }

    // The keyed read applies the maker filter; an unknown id leaves the out value absent.
    std::optional<CoinSwap> swap;
    // The result is true although nothing comes back: swap-done exists, but its maker is
    // "{someone}" and its taker kTaker, so kMaker matches neither side. False is kept for rows
    // that cannot be read.
    EXPECT_TRUE(store.GetCoinSwap("swap-done", swap, kMaker));
    EXPECT_FALSE(swap);
    EXPECT_TRUE(store.GetCoinSwap("missing", swap, std::nullopt));
    EXPECT_FALSE(swap);

    // A second write replaces the flags and the record.
    running.SetCommonData("state-machine-finished", true);
    ASSERT_TRUE(store.AddOrUpdateCoinSwap(running));
    // Gives 0|1 because running had just the state machine entry set; the two flags are
    // independent.
    EXPECT_EQ(Sql(QStringLiteral("SELECT finished, sm_end FROM coin_swaps WHERE swap_id = 'swap-run';")),
              "0|1");
    EXPECT_TRUE(store.GetCoinSwap("swap-run", swap, std::nullopt));
    ASSERT_TRUE(swap);
    EXPECT_TRUE(swap->IsStateMachineFinished());
}

// Plants three rows that fail at different stages between two good ones, and checks that the list
// keeps the good ones while the log names the others.
TEST_F(EncryptedTablesTest, UnreadableSwapRowsAreLoggedByIdAndSkipped) {
    const QString logs = TemporaryHome() + QStringLiteral("/logs");
    SetupLogging(static_cast<uint8_t>(log::Severity::Error), logs.toStdString());
    ASSERT_TRUE(store.AddOrUpdateCoinSwap(MakeSwap("swap-a", kMaker, kTaker, "a")));
    ASSERT_TRUE(store.AddOrUpdateCoinSwap(MakeSwap("swap-c", kMaker, kTaker, "c")));
    // A row written under another key text, a row that is not Base64 of whole blocks, and a
    // record whose JSON has a value of the wrong type.
    const auto moved = core::database::sql::EncryptRow(settings, "swap-a", QByteArray("{}"));
    nlohmann::json wrongType = nlohmann::json::object();
    MakeSwap("swap-t", kMaker, kTaker, "t").ToJson(wrongType);
    // This row decrypts and parses as JSON; it fails later, when the text is taken as a number.
    wrongType["creation_timestamp"] = "not a number";
    const auto typed =
        core::database::sql::EncryptRow(settings, "swap-t", QByteArray::fromStdString(wrongType.dump()));
    ASSERT_TRUE(moved && typed);
    // Raw SQL goes around the store's encryption. The words "not encrypted" hold twelve Base64
    // letters: even with the space skipped they decode to 9 bytes, less than one 16-byte block.
    Sql(QStringLiteral(
            "INSERT INTO coin_swaps VALUES ('swap-b', 0, 0, CAST('%1' AS BLOB)), "
            "('swap-x', 0, 0, CAST('not encrypted' AS BLOB)), ('swap-t', 0, 0, CAST('%2' AS BLOB));")
            .arg(QString::fromLatin1(moved->toBase64()), QString::fromLatin1(typed->toBase64())));

    std::optional<std::vector<CoinSwap>> swaps;
    ASSERT_TRUE(store.GetAllCoinSwaps(swaps, std::nullopt, std::nullopt));
    ASSERT_TRUE(swaps);
    std::vector<std::string> ids;
    for (const auto& swap : *swaps) {
        ids.push_back(swap.GetSwapId());
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{"swap-a", "swap-c"}));
    std::optional<CoinSwap> swap;
    // The same row that the list passes over makes the read by id fail.
    EXPECT_FALSE(store.GetCoinSwap("swap-t", swap, std::nullopt));
    EXPECT_FALSE(swap);

    const QString text = QString::fromUtf8(FileBytes(logs + QStringLiteral("/database.log")));
    for (const char* id : {"swap-b", "swap-x", "swap-t"}) {
        EXPECT_TRUE(
            text.contains(QStringLiteral("Stored swap record cannot be read, swap id: ") + QLatin1String(id)))
            << id << "\n"
            << text.toStdString();
    }
    EXPECT_FALSE(text.contains(QStringLiteral("swap id: swap-a")));
    // The log may carry the id of a bad row but not the data stored in it.
    EXPECT_FALSE(text.contains(QStringLiteral("not encrypted")));
}

TEST_F(EncryptedTablesTest, OrdersAreStoredFilteredAndDeletedAsAWhole) {
    ASSERT_TRUE(store.AddOrUpdateOrders({MakeOrder("o-mine", kMaker), MakeOrder("o-theirs", "{other}")}));
    // One order that cannot be stored fails the whole list.
    EXPECT_FALSE(store.AddOrUpdateOrders({MakeOrder("o-new", kMaker), nullptr}));
    // o-new stood before the null order in the list, so its absence shows that nothing of a failed
    // list stays behind, even the part that could be stored.
    EXPECT_EQ(Sql(QStringLiteral("SELECT order_id FROM orders ORDER BY order_id;")), "o-mine\no-theirs");

    std::optional<std::vector<core::orders::OrderPtr>> orders;
    ASSERT_TRUE(store.GetAllOrders(orders, kMaker));
    ASSERT_TRUE(orders);
    ASSERT_EQ(orders->size(), 1u);
    EXPECT_TRUE(core::orders::OrdersEqual(orders->front(), MakeOrder("o-mine", kMaker)));
    std::optional<core::orders::OrderPtr> order;
    // True with an absent order means that the row was read and its maker did not match; without
    // the filter the same id is found.
    EXPECT_TRUE(store.GetOrder("o-theirs", order, kMaker));
    EXPECT_FALSE(order);
    EXPECT_TRUE(store.GetOrder("o-theirs", order, std::nullopt));
    ASSERT_TRUE(order);
    EXPECT_EQ((*order)->GetMaker().id, "{other}");

    // With a maker filter another maker's readable order stays and an unreadable row goes.
    Sql(QStringLiteral("INSERT INTO orders VALUES ('o-broken', CAST('AAAA' AS BLOB));"));
    // Of the four ids, o-mine goes because its maker matches and o-broken because it cannot be
    // read, while o-theirs stays. The id without a row does not turn the result to false.
    EXPECT_TRUE(store.DeleteOrders({"o-theirs", "o-broken", "o-mine", "o-missing"}, kMaker));
    EXPECT_EQ(Sql(QStringLiteral("SELECT order_id FROM orders;")), "o-theirs");
    EXPECT_TRUE(store.DeleteOrder("o-theirs", std::nullopt));
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM orders;")), "0");
}

TEST_F(EncryptedTablesTest, ConfirmationsAreKeyedByTheConfirmedMessage) {
    ASSERT_TRUE(store.AddOrUpdateMessageConfirm(MakeConfirm("own-1", "msg-1", 100, false)));
    std::optional<MessageConfirm> confirm;
    // The lookup goes by the confirmed message, so the confirmation's own id finds nothing, which
    // is still a success. For the same reason own-2 replaces own-1 below: both confirm msg-1.
    EXPECT_TRUE(store.GetMessageConfirm("own-1", confirm));
    EXPECT_FALSE(confirm);
    ASSERT_TRUE(store.AddOrUpdateMessageConfirm(MakeConfirm("own-2", "msg-1", 200, true)));
    EXPECT_EQ(Sql(QStringLiteral("SELECT uuid, confirmed, timestamp FROM message_confirm;")), "msg-1|1|200");
    EXPECT_TRUE(store.GetMessageConfirm("msg-1", confirm));
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->SerializeAsString(), MakeConfirm("own-2", "msg-1", 200, true).SerializeAsString());

    // A confirmation of default values encodes to no bytes: one block of ciphertext.
    ASSERT_TRUE(store.AddOrUpdateMessageConfirm(MessageConfirm()));
    // Padding turns zero bytes into one full block of 16, and Base64 writes 16 bytes as 24
    // characters: 20 for the first 15 bytes and 4 for the last.
    EXPECT_EQ(Sql(QStringLiteral("SELECT length(data) FROM message_confirm WHERE uuid = '';")), "24");
    EXPECT_TRUE(store.GetMessageConfirm("", confirm));
    // A record that is present but empty must not be taken for a missing one.
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->ByteSizeLong(), 0u);
}

TEST_F(EncryptedTablesTest, DecryptionRefusesDamagedBytesAndReadsCommentedJson) {
    namespace sql = core::database::sql;
    // Ciphertexts that are empty or not whole blocks never decrypt.
    for (const int size : {0, 15, 17, 31}) {
        EXPECT_FALSE(store.DecryptCoinSwap("swap-1", QByteArray(size, 'x'))) << size;
        EXPECT_FALSE(store.DecryptMessageConfirm("msg-1", QByteArray(size, 'x'))) << size;
        EXPECT_FALSE(store.DecryptOrder("order-1", QByteArray(size, 'x'))) << size;
    }
    // Plaintexts the records reject, and one with a leading comment that still reads.
    const auto encrypt = [&](const char* text) {
        return *sql::EncryptRow(settings, "swap-1", QByteArray(text));
    };
    // The first text is valid JSON without being an object, the second breaks off in the middle.
    // Both decrypt correctly and are refused while being read.
    EXPECT_FALSE(store.DecryptCoinSwap("swap-1", encrypt("null")));
    EXPECT_FALSE(store.DecryptCoinSwap("swap-1", encrypt("{\"swap_id\":")));
    EXPECT_FALSE(store.DecryptOrder("swap-1", encrypt("null")));
    // JSON has no comments of its own, so the parser has to be told to skip them for this record
    // to load.
    const auto commented = store.DecryptCoinSwap("swap-1", encrypt("/* kept */ {\"swap_id\":\"swap-1\"}"));
    ASSERT_TRUE(commented);
    EXPECT_EQ(commented->GetSwapId(), "swap-1");
    // An empty row key still derives a key, apart from every other row's.
    const auto empty = store.MakeCipherParams("");
    const auto other = store.MakeCipherParams("swap-1");
    ASSERT_TRUE(empty && other);
    EXPECT_EQ(empty->key.size(), 32u);
    EXPECT_EQ(empty->iv.size(), 16u);
    EXPECT_NE(empty->key, other->key);
    EXPECT_NE(empty->iv, other->iv);
}

// Without the wallet's secret, or without its saved client UUID (a row keyed under the null UUID
// could not be read once the wallet stores its real one), no encrypted row is written or read.
TEST_F(EncryptedTablesTest, WithoutTheSecretOrTheClientUuidNothingIsWrittenOrRead) {
    // Stored with the full settings first, so the refused stores meet a real row that they must
    // neither return nor delete.
    ASSERT_TRUE(store.AddOrUpdateOrder(MakeOrder("o-1", kMaker)));
    DatabaseSettings noSecret = settings;
    noSecret.SetDatabaseSecret(std::string());
    DatabaseSettings noClientUuid = settings;
    noClientUuid.SetClientUuid(QUuid());
    for (const DatabaseSettings& locked : {noSecret, noClientUuid}) {
        SCOPED_TRACE(locked.client_uuid.isNull() ? "no client uuid" : "no secret");
        VelkorDatabase refused(locked);
        EXPECT_FALSE(refused.AddOrUpdateCoinSwap(MakeSwap("s", kMaker, kTaker, "x")));
        EXPECT_FALSE(refused.AddOrUpdateOrder(MakeOrder("o-2", kMaker)));
        EXPECT_FALSE(refused.AddOrUpdateMessageConfirm(MakeConfirm("u", "m", 1)));
        std::optional<std::vector<core::orders::OrderPtr>> orders;
        // Unlike the foreign wallet, whose list read succeeds with nothing found, a store that
        // cannot derive a key reports failure. Deleting without a maker filter is refused as well.
        EXPECT_FALSE(refused.GetAllOrders(orders, std::nullopt));
        EXPECT_FALSE(refused.DeleteOrder("o-1", std::nullopt));
        EXPECT_FALSE(refused.MakeCipherParams("o-1"));
        // The first order is still there and none of the attempted writes left a row.
        EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM orders UNION ALL SELECT COUNT(*) FROM coin_swaps "
                                     "UNION ALL SELECT COUNT(*) FROM message_confirm;")),
                  "1\n0\n0");
    }
}

}  // namespace
}  // namespace velkor::test
