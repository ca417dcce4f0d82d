/*
 * Collects a coin's fields in one held coin and hands out copies of it stamped with their uid.
 * Each setter overwrites one field and returns the builder, so calls can be chained in any order
 * before Build. The held coin outlives Build, so values carry over to the next coin unless Reset
 * is called first.
 */
#include "core/coins/CoinBuilder.h"

namespace velkor::core::coins {

// Puts back the defaults of Coin, including an empty parent and uid.
CoinBuilder& CoinBuilder::Reset() {
    coin_ = Coin();
    return *this;
}

CoinBuilder& CoinBuilder::SetLayerType(LayerType value) {
    coin_.layer_type = value;
    return *this;
}

CoinBuilder& CoinBuilder::SetCurrencyType(CurrencyType value) {
    coin_.currency_type = value;
    return *this;
}

CoinBuilder& CoinBuilder::SetPurposeType(PurposeType value) {
    coin_.purpose_type = value;
    return *this;
}

CoinBuilder& CoinBuilder::SetCoinType(CoinType value) {
    coin_.coin_type = value;
    return *this;
}

// Independent of SetCoinType: setting one leaves the other at its earlier value or default, and
// the derivation path follows this one.
CoinBuilder& CoinBuilder::SetDerivationCoinType(CoinType value) {
    coin_.derivation_coin_type = value;
    return *this;
}

CoinBuilder& CoinBuilder::SetPublicKeyType(PublicKeyType value) {
    coin_.public_key_type = value;
    return *this;
}

CoinBuilder& CoinBuilder::SetKeysPolicy(KeysPolicy value) {
    coin_.keys_policy = value;
    return *this;
}

CoinBuilder& CoinBuilder::SetTokenType(TokenType value) {
    coin_.token_type = value;
    return *this;
}

CoinBuilder& CoinBuilder::SetTokenStandard(TokenStandard value) {
    coin_.token_standard = value;
    return *this;
}

CoinBuilder& CoinBuilder::SetName(const std::string& value) {
    coin_.name = value;
    return *this;
}

CoinBuilder& CoinBuilder::SetCode(const std::string& value) {
    coin_.code = value;
    return *this;
}

CoinBuilder& CoinBuilder::SetSymbol(const std::string& value) {
    coin_.symbol = value;
    return *this;
}

CoinBuilder& CoinBuilder::SetChainId(const std::string& value) {
    coin_.chain_id = value;
    return *this;
}

CoinBuilder& CoinBuilder::SetNetworkName(const std::string& value) {
    coin_.network_name = value;
    return *this;
}

CoinBuilder& CoinBuilder::SetNetworkId(const std::string& value) {
    coin_.network_id = value;
    return *this;
}

CoinBuilder& CoinBuilder::SetContractAddress(const std::string& value) {
    coin_.contract_address = value;
    return *this;
}

CoinBuilder& CoinBuilder::SetCoinValue(const CoinPrecision& value) {
    coin_.coin_value = value;
    return *this;
}

// The pointer is kept, so coins built from here share one parent object.
CoinBuilder& CoinBuilder::SetParent(const CoinPtr& value) {
    coin_.parent = value;
    return *this;
}

// The uid is computed last, from the fields as they stand now; setters called later change neither
// the returned copy nor its uid.
Coin CoinBuilder::Build() {
    coin_.coin_uid = MakeCoinUid(coin_);
    return coin_;
}

}  // namespace velkor::core::coins
