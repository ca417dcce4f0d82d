#include "core/identity/WalletId.h"

#include "core/private/crypto/Crypto.h"

namespace velkor::core {

WalletId::WalletId() : WalletId(appdata::GetLegacyWalletUuid()) {}

WalletId::WalletId(const QUuid& id)
    : uuid(id), text(id.toString(QUuid::WithoutBraces).toStdString()) {}

WalletId MakeWalletUuid(const std::vector<std::string>& words) {
    std::string phrase;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i > 0) {
            phrase += ' ';
        }
        phrase += words[i];
    }
    using crypto::Keccak256;
    using crypto::Sha256;
    auto d1 = Sha256(phrase);
    auto d2 = Keccak256(d1.data(), d1.size());
    auto d3 = Sha256(d2.data(), d2.size());
    auto d4 = Keccak256(d3.data(), d3.size());
    auto d5 = Sha256(d4.data(), d4.size());
    const auto h = Sha256(d5.data(), d5.size());

    uint8_t x[16];
    for (int i = 0; i < 16; ++i) {
        x[i] = h[i] ^ h[i + 16];
    }
    const uint32_t data1 = uint32_t(x[0]) | uint32_t(x[1]) << 8 | uint32_t(x[2]) << 16 |
                           uint32_t(x[3]) << 24;
    const uint16_t data2 = uint16_t(x[4] | x[5] << 8);
    const uint16_t data3 = uint16_t(x[6] | x[7] << 8);
    return WalletId(QUuid(data1, data2, data3, x[8], x[9], x[10], x[11], x[12], x[13], x[14], x[15]));
}

}  // namespace velkor::core

namespace velkor::core::appdata {

const QUuid& GetLegacyWalletUuid() {
    static const QUuid legacy = QUuid::fromString(QStringLiteral("ffffffff-ffff-ffff-ffff-ffffffffffff"));
    return legacy;
}

}  // namespace velkor::core::appdata
