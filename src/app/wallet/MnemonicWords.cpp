#include "app/wallet/MnemonicWords.h"

#include "core/hdwallet/HDWallet.h"

#include <openssl/crypto.h>

#include <algorithm>

namespace velkor::core::wallet {

std::vector<std::string> MnemonicWords(const hdwallet::HDWallet& wallet) {
    // The phrase is the words joined by single spaces, and no word holds a space.
    std::vector<std::string> words;
    std::string phrase = wallet.GetMnemonic();
    words.reserve(static_cast<size_t>(std::count(phrase.begin(), phrase.end(), ' ')) + 1);
    size_t start = 0;
    while (start < phrase.size()) {
        const size_t end = std::min(phrase.find(' ', start), phrase.size());
        words.emplace_back(phrase, start, end - start);
        start = end + 1;
    }
    OPENSSL_cleanse(phrase.data(), phrase.size());
    return words;
}

}  // namespace velkor::core::wallet
