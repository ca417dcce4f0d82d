#include "app/wallet/MnemonicWords.h"

#include "core/hdwallet/HDWallet.h"

#include <algorithm>

namespace velkor::core::wallet {

std::vector<std::string> MnemonicWords(const hdwallet::HDWallet& wallet) {
    // The phrase is the words joined by single spaces, and no word holds a space.
    std::vector<std::string> words;
    const std::string phrase = wallet.GetMnemonic();
    size_t start = 0;
    while (start < phrase.size()) {
        const size_t end = std::min(phrase.find(' ', start), phrase.size());
        words.push_back(phrase.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

}  // namespace velkor::core::wallet
