/*
 * Builds and signs a one-input, one-output transaction that spends a swap script through its
 * secret branch. RedeemKeyOf takes the signing key out of an account, SigningOf picks the coin's
 * signing constants, and ScriptRedeem turns them into a complete witness. Broadcasting the result
 * is left to the caller.
 */
#include "ScriptRedeemByHand.h"

#include "AccountWalletFixture.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/hdwallet/KeyDataGuard.h"
#include "core/swaps/coinswap/CoinSwap.h"

#include <stdexcept>

namespace velkor::test {

namespace {

// The sequence of an input that signals replacement.
constexpr uint32_t kReplaceable = 0xfffffffd;

}  // namespace

WitnessSigning SigningOf(core::coins::CoinType coin) {
    return coin == core::coins::CoinType::Orvelle ? WitnessSigning{0x41, 0x5D41} : WitnessSigning{0x01, 0x01};
}

SwapRedeemKey RedeemKeyOf(core::accounts::BitcoinAccount& account, const core::swaps::coinswap::CoinSwap& swap) {
    auto guard = Await(account.FindSwapKeyDataGuard(swap.GetSwapKeys().htlc_redeem_path));
    if (!guard || !guard->GetKeyData()) {
        throw std::runtime_error("no redeem key");
    }
    const auto& secret = guard->GetKeyData()->private_key;
    // Braced initialisers run left to right, so the key bytes are copied into the TestKey while
    // `guard` still holds them, and only then is the guard moved out.
    return {TestKey(QByteArray(reinterpret_cast<const char*>(secret.data()), qsizetype(secret.size()))),
            std::move(guard)};
}

TestTransaction ScriptRedeem(core::coins::CoinType coin, const QString& fundTxid, uint32_t vout, int64_t value,
                             const QByteArray& script, const TestKey& key, const QByteArray& secret,
                             const QByteArray& payee, int64_t fee) {
    TestTransaction redeem;
    redeem.AddInput(fundTxid, vout, kReplaceable);
    redeem.AddOutput(value - fee, payee);
    const WitnessSigning signing = SigningOf(coin);
    // The hash covers the input and output, so both are added first; its type byte must match the
    // one appended to the signature.
    const QByteArray digest = redeem.WitnessSighash(0, script, value, signing.byte, signing.last_field);
    // The secret branch: signature, key, secret, the branch's selector, the script.
    redeem.inputs[0].witness = {key.SignDer(digest) + QByteArray(1, char(signing.byte)), key.PublicKey(), secret,
                                QByteArray(1, '\x01'), script};
    return redeem;
}

}  // namespace velkor::test
