// What swaps of one wallet claim for themselves alone: one winner among setups that claim at the
// same time, and the claims of stored records (listed ones, and those of records from before
// swaps listed them) read back by a registry built over the same store.

#include "core/swaps/coinswap/SwapClaims.h"

#include "core/orders/LimitOrder.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/trades/Trade.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace velkor::test::swap_claims_test {

using namespace velkor::core;
using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::SwapClaims;
using json = nlohmann::json;

namespace {

CoinSwap Swap(const std::string& id) {
    const orders::OrderAsset alpha("btc-uid", "BTC", float100_t("0.5"), float100_t("0.5"), float100_t("0.01"));
    const orders::OrderAsset beta("eth-uid", "ETH", float100_t("8"), float100_t("8"), float100_t(0));
    const auto order = [&](orders::OrderOperation operation, const char* address) {
        return std::make_shared<orders::LimitOrder>(operation, std::string(address) + "-order", alpha, beta,
                                                    float100_t("16"), orders::OrderMaker("{client}", address), 1);
    };
    return CoinSwap(std::make_shared<trades::Trade>(id, alpha, beta, order(orders::OrderOperation::Sell, "maker"),
                                                    order(orders::OrderOperation::Buy, "taker")),
                    1);
}

// A registry over a store that holds `records`.
SwapClaims Over(std::vector<CoinSwap> records) {
    return SwapClaims([records] { return std::optional<std::vector<CoinSwap>>(records); });
}

const std::string kHash(64, 'a');
const std::string kContract = "0x" + std::string(40, 'c');

}  // namespace

TEST(SwapClaims, OfTwoSwapsClaimingOneValueAtOnceExactlyOneWins) {
    for (int round = 0; round < 200; ++round) {
        SwapClaims claims = Over({});
        CoinSwap first = Swap("first");
        CoinSwap second = Swap("second");
        std::atomic<int> ready{0};
        bool won[2] = {false, false};
        const auto claim = [&](CoinSwap& swap, bool& out) {
            ++ready;
            while (ready.load() < 2) {
            }
            out = claims.Claim(swap, {SwapClaims::SecretHash(kHash)});
        };
        std::thread a(claim, std::ref(first), std::ref(won[0]));
        std::thread b(claim, std::ref(second), std::ref(won[1]));
        a.join();
        b.join();
        ASSERT_NE(won[0], won[1]) << "round " << round;
        // The winner's record lists the hash, the loser's nothing.
        const CoinSwap& winner = won[0] ? first : second;
        const CoinSwap& loser = won[0] ? second : first;
        EXPECT_EQ(SwapClaims::HeldBy(winner), std::set<std::string>{SwapClaims::SecretHash(kHash)});
        EXPECT_TRUE(SwapClaims::HeldBy(loser).empty());
    }
}

TEST(SwapClaims, AValueIsHeldByOneSwapInWhateverCaseOrFormItIsNamed) {
    SwapClaims claims = Over({});
    CoinSwap own = Swap("own");
    CoinSwap other = Swap("other");
    ASSERT_TRUE(claims.Claim(own, {SwapClaims::SecretHash(kHash), SwapClaims::Funding(kContract)}));
    // The same swap claims again (a step run again after a restart).
    EXPECT_TRUE(claims.Claim(own, {SwapClaims::Funding(kContract)}));
    EXPECT_FALSE(claims.Claim(other, {SwapClaims::SecretHash("0x" + std::string(64, 'A'))}));
    EXPECT_FALSE(claims.Claim(other, {SwapClaims::Funding("0X" + std::string(40, 'C'))}));
    // A claim of several values of which one is held takes none of them.
    const std::string free = SwapClaims::Funding(std::string(64, 'd'), 1);
    EXPECT_FALSE(claims.Claim(other, {free, SwapClaims::Funding(kContract)}));
    CoinSwap third = Swap("third");
    EXPECT_TRUE(claims.Claim(third, {free}));
    // A hash and a funding of the same digits are different claims; one output is not another.
    EXPECT_TRUE(claims.Claim(other, {SwapClaims::Funding(kHash), SwapClaims::Funding(std::string(64, 'd'), 0)}));
}

TEST(SwapClaims, StoredSwapsHoldWhatTheyListOrWhatTheirRecordsNameFromBefore) {
    const std::string listedHash(64, 'b');
    const std::string legacyHash(64, 'e');
    const std::string legacyTxid(64, 'f');
    const std::string legacyContract = "0x" + std::string(40, '7');
    const std::string sharedSwap = "0x" + std::string(64, '9');
    const std::string refusedHash(64, '3');

    // A finished swap that listed its claims.
    CoinSwap listed = Swap("listed");
    {
        SwapClaims earlier = Over({});
        ASSERT_TRUE(earlier.Claim(listed, {SwapClaims::SecretHash(listedHash)}));
    }
    listed.SetCommonData("state-machine-finished", true);
    // A swap from before swaps listed their claims: its hash, a BTC-like output it took as
    // funding, a contract and a swap of the shared contract.
    CoinSwap legacy = Swap("legacy");
    legacy.GetCommunication().data = {{"alice", {{"secret-hash", legacyHash}}}};
    legacy.GetBlockchainState().data = {{"alice", {{"fund-txid", legacyTxid}, {"fund-vout", 1}}},
                                        {"bob", {{"fund-address", legacyContract}, {"fund-swap-id", sharedSwap}}}};
    // A swap whose setup was refused: its record names the hash it was refused, and lists nothing.
    CoinSwap refused = Swap("refused");
    refused.GetCommunication().data = {{"alice", {{"secret-hash", refusedHash}}}};
    refused.SetCommonData("claims", json::array());

    SwapClaims claims = Over({listed, legacy, refused});
    CoinSwap next = Swap("next");
    struct Case {
        const char* what;
        std::string value;
        bool free;
    };
    const std::vector<Case> cases = {
        {"a listed hash", SwapClaims::SecretHash(listedHash), false},
        {"a hash of an older record", SwapClaims::SecretHash(legacyHash), false},
        {"an output an older record took", SwapClaims::Funding(legacyTxid, 1), false},
        {"another output of that transaction", SwapClaims::Funding(legacyTxid, 0), true},
        {"a contract of an older record", SwapClaims::Funding(legacyContract), false},
        {"a shared contract's swap of an older record", SwapClaims::Funding(sharedSwap), false},
        {"the hash a refused setup named", SwapClaims::SecretHash(refusedHash), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(claims.Claim(next, {c.value}), c.free) << c.what;
    }
    // The stored swaps themselves still hold what they held.
    EXPECT_TRUE(claims.Claim(listed, {SwapClaims::SecretHash(listedHash)}));
    EXPECT_TRUE(claims.Claim(legacy, {SwapClaims::Funding(legacyContract)}));
    EXPECT_EQ(SwapClaims::HeldBy(legacy).count(SwapClaims::SecretHash(legacyHash)), 1u);
}

TEST(SwapClaims, AStoreThatCannotBeReadClaimsNothing) {
    bool readable = false;
    SwapClaims claims([&readable]() -> std::optional<std::vector<CoinSwap>> {
        if (!readable) {
            return std::nullopt;
        }
        return std::vector<CoinSwap>{};
    });
    CoinSwap swap = Swap("swap");
    EXPECT_THROW(claims.Claim(swap, {SwapClaims::SecretHash(kHash)}), std::runtime_error);
    EXPECT_FALSE(swap.GetCommonData("claims"));
    readable = true;
    EXPECT_TRUE(claims.Claim(swap, {SwapClaims::SecretHash(kHash)}));
}
}  // namespace velkor::test::swap_claims_test
