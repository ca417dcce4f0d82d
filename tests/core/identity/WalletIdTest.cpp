#include "core/identity/WalletId.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using velkor::core::MakeWalletUuid;
using velkor::core::WalletId;

namespace {

std::vector<std::string> Phrase(const std::string& last) {
    std::vector<std::string> words(23, "abandon");
    words.push_back(last);
    return words;
}

}  // namespace

TEST(WalletIdTest, LegacyIdIsAllOnesAndIsTheDefault) {
    const WalletId legacy(velkor::core::appdata::GetLegacyWalletUuid());
    EXPECT_EQ(legacy.text, "ffffffff-ffff-ffff-ffff-ffffffffffff");
    EXPECT_EQ(WalletId().text, legacy.text);
    EXPECT_TRUE(WalletId() == legacy);
}

TEST(WalletIdTest, SeedPhraseGivesAFixedIdOfItsOwn) {
    // Golden values from data/golden_wallet_id.py, which follows the derivation by hand with
    // hashlib's SHA-256 and its own Keccak-256 (checked there against published digests):
    //   python3 data/golden_wallet_id.py abandon (23 times) art
    //   python3 data/golden_wallet_id.py            (the empty word list)
    const auto id = MakeWalletUuid(Phrase("art"));
    EXPECT_EQ(id.text, "2aac35dc-4bf5-b5fa-88c3-adcd9eb7420d");
    EXPECT_EQ(id.uuid, QUuid::fromString(QStringLiteral("2aac35dc-4bf5-b5fa-88c3-adcd9eb7420d")));
    EXPECT_EQ(MakeWalletUuid({}).text, "f4f153f2-cbfa-ef68-a6c6-c27571004a24");

    EXPECT_EQ(MakeWalletUuid(Phrase("art")).text, id.text);
    EXPECT_NE(MakeWalletUuid(Phrase("zoo")).text, id.text);
    // Only the words count: they are joined anew with single spaces.
    EXPECT_EQ(MakeWalletUuid({"abandon abandon", "art"}).text,
              MakeWalletUuid({"abandon", "abandon", "art"}).text);
}
