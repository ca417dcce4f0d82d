/*
 * Turns swaps, orders and message confirmations into encrypted row bytes and back. Writing
 * serialises the record, hands the bytes to EncryptRow with the row key, then wipes the buffer it
 * encrypted; reading runs DecryptRow, wipes the decrypted bytes and builds the record. Swaps and
 * orders share the JSON route through EncryptText and DecryptJson, while confirmations go to the
 * cipher directly as protobuf bytes. No state is kept between calls.
 */
#include "core/database/sql/EncryptedRecords.h"

#include "core/database/sql/RowCipher.h"
#include "core/orders/OrderJson.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "protocol/coin-swap-msg-confirm.pb.h"

#include <nlohmann/json.hpp>

#include <openssl/crypto.h>

namespace velkor::core::database::sql {

namespace {

using velkor::swaps::coinswap::protocol::MessageConfirm;

// Plaintexts hold swap secrets: they are wiped once encrypted or read.
void Wipe(QByteArray& bytes) {
    if (!bytes.isEmpty()) {
        // OPENSSL_cleanse rather than memset, because a compiler may drop a memset on a buffer
        // that is not read again.
        OPENSSL_cleanse(bytes.data(), static_cast<size_t>(bytes.size()));
    }
}

void Wipe(std::string& text) {
    OPENSSL_cleanse(text.data(), text.size());
}

// Takes the text by value, so the string returned by dump() becomes this parameter and the wipe
// reaches its buffer. The QByteArray is a second copy of the plaintext and needs its own wipe
// after encryption.
std::optional<QByteArray> EncryptText(const DatabaseSettings& settings, const std::string& rowKey,
                                      std::string text) {
    QByteArray plain = QByteArray::fromStdString(text);
    Wipe(text);
    auto cipher = EncryptRow(settings, rowKey, plain);
    Wipe(plain);
    return cipher;
}

std::optional<nlohmann::json> DecryptJson(const DatabaseSettings& settings, const std::string& rowKey,
                                          const QByteArray& ciphertext) {
    auto plain = DecryptRow(settings, rowKey, ciphertext);
    if (!plain) {
        return std::nullopt;
    }
    std::string text = plain->toStdString();
    Wipe(*plain);
    // Exceptions are off and comments are allowed: malformed text gives a discarded value, which
    // the test below turns into nothing. The parsed value owns its strings, so the text can be
    // wiped at once.
    auto json = nlohmann::json::parse(text, nullptr, false, true);
    Wipe(text);
    if (json.is_discarded() || json.is_null()) {
        return std::nullopt;
    }
    return json;
}

}  // namespace

std::optional<QByteArray> EncryptCoinSwap(const DatabaseSettings& settings, const std::string& swapId,
                                          const swaps::coinswap::CoinSwap& swap) {
    // Starts as an object, so a swap that adds no members dumps as {} and not as null, which
    // DecryptJson refuses.
    nlohmann::json json = nlohmann::json::object();
    swap.ToJson(json);
    return EncryptText(settings, swapId, json.dump());
}

std::optional<swaps::coinswap::CoinSwap> DecryptCoinSwap(const DatabaseSettings& settings,
                                                         const std::string& swapId,
                                                         const QByteArray& ciphertext) {
    const auto json = DecryptJson(settings, swapId, ciphertext);
    if (!json) {
        return std::nullopt;
    }
    // A record that does not read is treated like one that does not decrypt, so that one
    // damaged row never hides the wallet's other swaps.
    try {
        swaps::coinswap::CoinSwap swap;
        swap.FromJson(*json);
        return swap;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<QByteArray> EncryptOrder(const DatabaseSettings& settings, const std::string& orderId,
                                       const orders::OrderPtr& order) {
    nlohmann::json json;
    orders::OrderToJson(json, order);
    return EncryptText(settings, orderId, json.dump());
}

// Unlike DecryptCoinSwap, this catches nothing, so a caller looping over rows has to expect a
// throw from OrderFromJson.
orders::OrderPtr DecryptOrder(const DatabaseSettings& settings, const std::string& orderId,
                              const QByteArray& ciphertext) {
    const auto json = DecryptJson(settings, orderId, ciphertext);
    orders::OrderPtr order;
    if (json) {
        orders::OrderFromJson(*json, order);
    }
    return order;
}

std::optional<QByteArray> EncryptMessageConfirm(const DatabaseSettings& settings, const std::string& msgUuid,
                                                const MessageConfirm& confirm) {
    // The array is left uninitialised because serialising fills exactly the ByteSizeLong bytes it
    // was sized for.
    QByteArray plain(static_cast<qsizetype>(confirm.ByteSizeLong()), Qt::Uninitialized);
    if (!confirm.SerializeToArray(plain.data(), static_cast<int>(plain.size()))) {
        return std::nullopt;
    }
    auto cipher = EncryptRow(settings, msgUuid, plain);
    Wipe(plain);
    return cipher;
}

std::optional<MessageConfirm> DecryptMessageConfirm(const DatabaseSettings& settings,
                                                    const std::string& msgUuid,
                                                    const QByteArray& ciphertext) {
    auto plain = DecryptRow(settings, msgUuid, ciphertext);
    if (!plain) {
        return std::nullopt;
    }
    MessageConfirm confirm;
    const bool parsed = confirm.ParseFromArray(plain->constData(), static_cast<int>(plain->size()));
    // The parsed message has its own copy of the fields, so the plaintext is wiped before the
    // result is tested, on success and failure alike.
    Wipe(*plain);
    if (!parsed) {
        return std::nullopt;
    }
    return confirm;
}

}  // namespace velkor::core::database::sql
