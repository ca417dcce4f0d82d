#pragma once

// Where the start screen finds wallets to open: the two older layouts of the application-data
// folder and the last wallet of the wallets index.

#include <QUuid>

namespace velkor::ui::start {

// "quorvex.wallet" lies directly in the application-data folder (the oldest layout).
bool LegacyWalletFileExists();

// The folder of the legacy wallet uuid exists in the application-data folder.
bool LegacyWalletFolderExists();

// The wallets index (or DEV_QUORVEX_LAST_WALLET_UUID) names a wallet whose wallet file exists.
bool LastWalletExists();

// Whether a wallet created or restored now belongs to the test network: the "net-type" of the
// configuration of the wallet "last-wallet" names ("testnet" when the key is missing); false
// when that configuration cannot be read.
bool IsLastWalletTestnet();

// The same test for the configuration of the wallet `wallet`.
bool IsWalletTestnet(const QUuid& wallet);

}  // namespace velkor::ui::start
