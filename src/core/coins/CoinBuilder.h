#pragma once

#include "core/coins/Coin.h"

namespace velkor::core::coins {

// Fluent builder of coin descriptors; Build stamps the coin uid and returns a copy, keeping the
// builder's state (Reset starts over from a default coin).
class CoinBuilder {
public:
    CoinBuilder& Reset();
    CoinBuilder& SetLayerType(LayerType value);
    CoinBuilder& SetCurrencyType(CurrencyType value);
    CoinBuilder& SetPurposeType(PurposeType value);
    CoinBuilder& SetCoinType(CoinType value);
    CoinBuilder& SetDerivationCoinType(CoinType value);
    CoinBuilder& SetPublicKeyType(PublicKeyType value);
    CoinBuilder& SetKeysPolicy(KeysPolicy value);
    CoinBuilder& SetTokenType(TokenType value);
    CoinBuilder& SetTokenStandard(TokenStandard value);
    CoinBuilder& SetName(const std::string& value);
    CoinBuilder& SetCode(const std::string& value);
    CoinBuilder& SetSymbol(const std::string& value);
    CoinBuilder& SetChainId(const std::string& value);
    CoinBuilder& SetNetworkName(const std::string& value);
    CoinBuilder& SetNetworkId(const std::string& value);
    CoinBuilder& SetContractAddress(const std::string& value);
    CoinBuilder& SetCoinValue(const CoinPrecision& value);
    CoinBuilder& SetParent(const CoinPtr& value);
    Coin Build();

private:
    Coin coin_;
};

}  // namespace velkor::core::coins
