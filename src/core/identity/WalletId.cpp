#include "core/identity/WalletId.h"

#include "app/utils/ValueCache.h"
#include "core/private/crypto/Crypto.h"

#include <openssl/crypto.h>

namespace velkor::core {

WalletId::WalletId() : WalletId(appdata::GetLegacyWalletUuid()) {}

WalletId::WalletId(const QUuid& id) : uuid(id), text(id.toString(QUuid::WithoutBraces).toStdString()) {}

WalletId MakeWalletUuid(const std::vector<std::string>& words) {
    // The joined phrase and the first digests are as secret as the words; only the last digest,
    // which the id shows, may stay behind.
    std::string phrase;
    size_t size = 0;
    for (const std::string& word : words) {
        size += word.size() + 1;
    }
    phrase.reserve(size);
    for (size_t i = 0; i < words.size(); ++i) {
        if (i > 0) {
            phrase += ' ';
        }
        phrase += words[i];
    }
    using crypto::Keccak256;
    using crypto::Sha256;
    using crypto::ToByteVector;
    auto d1 = Sha256(phrase);
    OPENSSL_cleanse(phrase.data(), phrase.size());
    auto d2 = Keccak256(d1.data(), d1.size());
    auto d3 = Sha256(d2.data(), d2.size());
    auto d4 = Keccak256(d3.data(), d3.size());
    auto d5 = Sha256(d4.data(), d4.size());
    for (auto* digest : {&d1, &d2, &d3, &d4}) {
        OPENSSL_cleanse(digest->data(), digest->size());
    }
    // The last digest is hashed once more and folded to 16 bytes by the shared UUID folding.
    return WalletId(utils::FoldToUuid(ToByteVector(d5)));
}

}  // namespace velkor::core

namespace velkor::core::appdata {

const QUuid& GetLegacyWalletUuid() {
    static const QUuid legacy = QUuid::fromString(QStringLiteral("ffffffff-ffff-ffff-ffff-ffffffffffff"));
    return legacy;
}

}  // namespace velkor::core::appdata
