#pragma once

#include <string>
#include <vector>

namespace velkor::core::hdwallet {
class HDWallet;
}

namespace velkor::core::wallet {

// The HD wallet's seed phrase as its word list (secret); empty before the wallet is initialised.
std::vector<std::string> MnemonicWords(const hdwallet::HDWallet& wallet);

}  // namespace velkor::core::wallet
