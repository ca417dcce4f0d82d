#pragma once

#include <QUuid>

#include <string>
#include <vector>

namespace velkor::core {

// A wallet's UUID and its text without braces; names the wallet's folder and keys every
// per-wallet registry.
struct WalletId {
    QUuid uuid;
    std::string text;

    WalletId();
    explicit WalletId(const QUuid& id);

    bool operator==(const WalletId& other) const { return uuid == other.uuid; }
};

// The wallet id of a seed phrase: the words joined by single spaces, hashed through alternating
// SHA-256 and Keccak-256 rounds and folded to 16 bytes. Deterministic; cannot fail.
WalletId MakeWalletUuid(const std::vector<std::string>& words);

}  // namespace velkor::core

namespace velkor::core::appdata {

// The all-ones UUID that stands for "no wallet chosen yet".
const QUuid& GetLegacyWalletUuid();

}  // namespace velkor::core::appdata
