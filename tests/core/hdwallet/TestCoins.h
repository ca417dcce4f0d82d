/*
 * Shared fixtures for the HD wallet tests: a fixed mnemonic, a Bitcoin test coin and a maker of
 * derivation paths. Coin and paths agree on purpose 84 and on Bitcoin's coin type 0, so a key at
 * such a path fits the coin. Everything is inline, which lets several test sources of one program
 * include the header.
 */
#pragma once

#include "core/coins/Coin.h"
#include "core/coins/CoinBuilder.h"
#include "core/hdwallet/DerivationPath.h"

#include <memory>
#include <string>
#include <vector>

namespace velkor::test {

// The mnemonic the HD wallet tests restore their wallets from (24 words, valid checksum).
inline const std::vector<std::string> kWords = {"hamster", "diagram", "private", "dutch",   "cause", "delay",
                                                "private", "meat",    "slide",   "toddler", "razor", "book",
                                                "happy",   "fancy",   "gospel",  "tennis",  "maple", "dilemma",
                                                "loan",    "word",    "shrug",   "inflict", "delay", "length"};

// Each call makes a new Coin. Only the keys policy and the code vary; the rest has to stay in step
// with TestPath.
inline velkor::core::coins::CoinPtr MakeTestCoin(velkor::core::coins::KeysPolicy policy,
                                                 const std::string& code) {
    using namespace velkor::core::coins;
    return std::make_shared<Coin>(CoinBuilder()
                                      .SetPurposeType(PurposeType::BIP84)
                                      .SetCoinType(CoinType::Bitcoin)
                                      .SetDerivationCoinType(CoinType::Bitcoin)
                                      .SetPublicKeyType(PublicKeyType::Secp256k1)
                                      .SetKeysPolicy(policy)
                                      .SetCode(code)
                                      .Build());
}

// m/84'/0'/<account>'/<change>/<index>
inline velkor::core::hdwallet::DerivationPath TestPath(int account, int change, int index) {
    // TestPath(2, 1, 9) gives m/84'/0'/2'/1/9: the account is hardened, change and index are not.
    return velkor::core::hdwallet::DerivationPath::FromString(
        "m/84'/0'/" + std::to_string(account) + "'/" + std::to_string(change) + "/" + std::to_string(index));
}

}  // namespace velkor::test
