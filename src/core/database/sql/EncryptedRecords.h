#pragma once

// The records of the encrypted store tables and their plaintexts: a swap record and an order as
// compact JSON (members in ascending key order, UTF-8 unescaped), a message confirmation as its
// protobuf bytes. Each is encrypted under its row key with the row cipher.

#include "core/identity/DatabaseSettings.h"
#include "core/orders/OrderPtr.h"

#include <QByteArray>

#include <memory>
#include <optional>
#include <string>

namespace velkor::core::swaps::coinswap {
class CoinSwap;
}
namespace velkor::swaps::coinswap::protocol {
class MessageConfirm;
}

namespace velkor::core::database::sql {

// The ciphertext of the swap's compact JSON under `swapId`; nothing when the cipher gives nothing.
// Throws the JSON library's error for text that is not valid UTF-8.
std::optional<QByteArray> EncryptCoinSwap(const DatabaseSettings& settings, const std::string& swapId,
                                          const swaps::coinswap::CoinSwap& swap);
// The swap record; nothing when the bytes do not decrypt under `swapId`, are not JSON, are JSON
// null or do not read as a swap record (a value of the wrong type included).
std::optional<swaps::coinswap::CoinSwap> DecryptCoinSwap(const DatabaseSettings& settings,
                                                         const std::string& swapId,
                                                         const QByteArray& ciphertext);

// The ciphertext of the order's compact JSON envelope under `orderId`; nothing on failure.
std::optional<QByteArray> EncryptOrder(const DatabaseSettings& settings, const std::string& orderId,
                                       const orders::OrderPtr& order);
// The order; null when the bytes do not decrypt, are not JSON or JSON null, or hold no order.
// Throws the order reader's errors for a value of the wrong type.
orders::OrderPtr DecryptOrder(const DatabaseSettings& settings, const std::string& orderId,
                              const QByteArray& ciphertext);

// The ciphertext of the confirmation's protobuf bytes under `msgUuid`; nothing when it does not
// serialise or the cipher gives nothing.
std::optional<QByteArray> EncryptMessageConfirm(
    const DatabaseSettings& settings, const std::string& msgUuid,
    const velkor::swaps::coinswap::protocol::MessageConfirm& confirm);
// The confirmation; nothing when the bytes do not decrypt or do not parse.
std::optional<velkor::swaps::coinswap::protocol::MessageConfirm> DecryptMessageConfirm(
    const DatabaseSettings& settings, const std::string& msgUuid, const QByteArray& ciphertext);

}  // namespace velkor::core::database::sql
