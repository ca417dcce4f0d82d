/*
 * Checks the database secret made from a wallet seed: how it is derived, which texts count as one,
 * and that DatabaseSettings keeps it. The secret is an HMAC-SHA256 with the seed as key and a
 * fixed label as message, written as 64 lower-case hex digits.
 */
#include "core/identity/DatabaseSecret.h"
#include "core/identity/DatabaseSettings.h"

#include <gtest/gtest.h>
#include <QByteArray>
#include <QMessageAuthenticationCode>

#include <stdexcept>
#include <string>
#include <vector>

using velkor::core::database::DatabaseSettings;
using velkor::core::database::IsDatabaseSecret;
using velkor::core::database::MakeDatabaseSecret;

namespace {

// Bytes rise in steps of 7 and wrap at 256: with first 200, the byte at index 8 is 200 + 56 = 256,
// stored as 0.
std::vector<uint8_t> Seed(uint8_t first) {
    std::vector<uint8_t> seed(64);
    for (size_t i = 0; i < seed.size(); ++i) {
        seed[i] = static_cast<uint8_t>(first + i * 7);
    }
    return seed;
}

}  // namespace

TEST(DatabaseSecretTest, IsTheHexHmacOfTheLabelUnderTheSeed) {
    for (const uint8_t first : {0, 1, 200}) {
        const std::vector<uint8_t> seed = Seed(first);
        // Qt's own HMAC, apart from the library call the secret is made with. The label is part
        // of every stored file's keys: changing it would leave old rows unreadable.
        const QByteArray expected = QMessageAuthenticationCode::hash(
            QByteArray("velkor wallet database row secret v1"),
            QByteArray(reinterpret_cast<const char*>(seed.data()), int(seed.size())),
            QCryptographicHash::Sha256);
        const std::string secret = MakeDatabaseSecret(seed.data(), seed.size());
        EXPECT_EQ(secret, expected.toHex().toStdString());
        EXPECT_TRUE(IsDatabaseSecret(secret));
    }
    EXPECT_NE(MakeDatabaseSecret(Seed(0).data(), 64), MakeDatabaseSecret(Seed(1).data(), 64));
    // An empty seed is refused, since an HMAC under an empty key would be the same for every
    // wallet.
    EXPECT_THROW(MakeDatabaseSecret(nullptr, 0), std::runtime_error);
}

TEST(DatabaseSecretTest, OnlySixtyFourLowerCaseHexDigitsAreASecret) {
    const std::string good(64, 'a');
    struct Case {
        std::string text;
        bool secret;
    };
    // In ASCII '/' and ':' stand right beside '0' and '9', and 'g' follows 'f', so these rows
    // catch a range that is off by one. The last row has the right length and fails on its NUL
    // alone.
    const Case cases[] = {
        {good, true},
        {std::string(32, '0') + std::string(32, 'f'), true},
        {std::string(63, 'a'), false},
        {std::string(65, 'a'), false},
        {std::string(), false},
        {std::string(63, 'a') + "A", false},
        {std::string(63, 'a') + "g", false},
        {std::string(63, 'a') + "/", false},
        {std::string(63, 'a') + ":", false},
        {std::string(63, 'a') + '\0', false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsDatabaseSecret(c.text), c.secret) << c.text;
    }
}

TEST(DatabaseSecretTest, SettingsCarryTheSecretThroughCopiesAndMoves) {
    DatabaseSettings settings;
    EXPECT_TRUE(settings.database_secret.empty());
    const std::string secret = MakeDatabaseSecret(Seed(3).data(), 64);
    settings.SetDatabaseSecret(secret);
    DatabaseSettings copy = settings;
    EXPECT_EQ(copy.database_secret, secret);
    DatabaseSettings assigned;
    assigned = copy;
    EXPECT_EQ(assigned.database_secret, secret);
    // copy is moved from here and is not read again.
    DatabaseSettings moved = std::move(copy);
    EXPECT_EQ(moved.database_secret, secret);
    // Assigning fresh settings must clear the secret, or an object reused for another wallet would
    // carry the old one along.
    assigned = DatabaseSettings();
    EXPECT_TRUE(assigned.database_secret.empty());
}
