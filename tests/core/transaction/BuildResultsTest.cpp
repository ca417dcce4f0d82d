// The values build and send results answer by key, the one way callers read them without knowing
// the coin family.

#include "core/coins/Coin.h"
#include "core/transaction/BtcBuildParams.h"
#include "core/transaction/BtcBuildResult.h"
#include "core/transaction/BtcSendResult.h"

#include <gtest/gtest.h>

namespace velkor::core::transaction {
namespace {

// Covers unset values, zero, amounts beyond 64 bits and near-miss keys, since a caller going by
// key can tell "not set" from a real value only by the empty answer.
TEST(BuildResults, KeysAnswerOnlyWhatIsSetAndExactlyThatKey) {
    BtcBuildResult build;
    EXPECT_FALSE(build.HasError());
    EXPECT_EQ(build.GetError(), "");
    for (const char* key : {"send-amount", "send-total-amount", "send-tx-fee", "send-tx-fee-coin-uid", "send-txid"}) {
        EXPECT_FALSE(build.GetValue(key)) << key;
    }
    // A fee of zero counts as set and reads "0", while the total, not yet set, stays empty.
    build.SetSendAmount(15000).SetSendTxFee(0);
    EXPECT_EQ(build.GetValue("send-amount"), "15000");
    EXPECT_EQ(build.GetValue("send-tx-fee"), "0");
    EXPECT_FALSE(build.GetValue("send-total-amount"));
    EXPECT_FALSE(build.GetValue("SEND-AMOUNT"));
    // 2 to the power 70 does not fit in 64 bits, so the exact digits show that amounts are neither
    // truncated nor rounded.
    build.SetSendTotalAmount(BtcBuildResult::Amount(1) << 70);
    EXPECT_EQ(build.GetValue("send-total-amount"), "1180591620717411303424");

    // Setting a null coin is allowed and leaves the uid key without an answer.
    build.SetSendTxFeeCoin(nullptr);
    EXPECT_FALSE(build.GetValue("send-tx-fee-coin-uid"));
    auto coin = std::make_shared<coins::Coin>();
    coin->coin_uid = "uid-of-coin";
    build.SetSendTxFeeCoin(coin);
    EXPECT_EQ(build.GetValue("send-tx-fee-coin-uid"), "uid-of-coin");
    EXPECT_FALSE(build.GetValue("send-tx-fee-coin"));
    EXPECT_FALSE(build.GetValue("send-txid"));

    BtcSendResult send;
    EXPECT_FALSE(send.GetValue("send-txid"));
    // The send result answers for its txid but does not pass other keys on to the attached build
    // result, although that one has a send amount.
    send.SetTxid("ab").SetBuildResult(std::make_shared<BtcBuildResult>(build));
    EXPECT_EQ(send.GetValue("send-txid"), "ab");
    EXPECT_FALSE(send.GetValue("send-amount"));

    BtcBuildParams params("send");
    // Setting the field does not make it readable by key.
    params.amount = 5;
    EXPECT_EQ(params.GetType(), "send");
    EXPECT_FALSE(params.GetValue("amount"));
}

}  // namespace
}  // namespace velkor::core::transaction
