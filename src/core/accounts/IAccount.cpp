#include "core/accounts/IAccount.h"

#include "core/coins/Coin.h"

namespace velkor::core::accounts {

IAccount::IAccount(wallet::Wallet* wallet, hdwallet::HDWalletWrapper* hdWallet, std::shared_ptr<coins::Coin> coin,
                   thread_pool* pool, QObject* parent)
    : QObject(parent), wallet(wallet), hd_wallet(hdWallet), coin(std::move(coin)), pool(pool) {
    RegisterAccountMetaTypes();
}

IAccount::~IAccount() {
    coin.reset();
}

bool IAccount::IsTestnet() const {
    return coin && coin->derivation_coin_type == coins::CoinType::TestnetCoin;
}

bool IAccount::IsScanningBlockchain() const {
    return scanning.load();
}

void RegisterAccountMetaTypes() {
    qRegisterMetaType<Balance>("velkor::core::Balance");
    qRegisterMetaType<FeeInfo>("velkor::core::FeeInfo");
    qRegisterMetaType<IAccount::Addresses>("velkor::core::accounts::IAccount::Addresses");
    RegisterAddressHistoryMetaType();
}

}  // namespace velkor::core::accounts
