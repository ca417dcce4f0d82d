/*
 * Judges payment destinations at two strengths: regular expressions look only at the shape of a
 * text, while the decoders verify checksums and tell the network by prefix or version byte.
 * CheckBitcoinAddress runs one decoding routine for the account's network and then for the other,
 * and AddressCoin tries segwit decoding before it falls back on patterns. Nothing here keeps state
 * between calls, so they may come in any order.
 */
#include "ui/send/SendDestination.h"

#include "core/accounts/BitcoinAccount.h"
#include "core/accounts/OrvelleAccount.h"
#include "core/bitcoin/chain/PaymentAddress.h"
#include "core/bitcoin/chain/SegwitAddress.h"

#include <algorithm>

namespace velkor::widgets::send_destination {

namespace {

QList<QRegularExpression> Optimized(const QStringList& patterns) {
    QList<QRegularExpression> result;
    for (const QString& pattern : patterns) {
        QRegularExpression expression(pattern);
        expression.optimize();
        result.append(expression);
    }
    return result;
}

bool DecodesOn(const std::string& address, const std::string& hrp, bool testnet) {
    using core::bitcoin::chain::PaymentAddress;
    // A text that decodes as segwit is settled inside this branch: a version 2 program is refused
    // here and never tried as Base58Check.
    if (const auto program = core::bitcoin::chain::DecodeSegwitAddress(hrp, address)) {
        // The account pays version 0 (key or script hash) and version 1 (taproot) programs only,
        // and only from the lower-case form it classifies by.
        const bool lower = address.rfind(hrp + "1", 0) == 0;
        // rfind from position 0 is a starts-with test, so "BC1Q..." fails it against "bc1".
        return lower && (program->version == 0 || program->version == 1);
    }
    if (const auto legacy = PaymentAddress::Parse(address)) {
        // Only the version byte tells the network here; the human-readable part plays no role for
        // legacy addresses.
        return testnet ? legacy->version == PaymentAddress::kTestnetKeyHash ||
                             legacy->version == PaymentAddress::kTestnetScriptHash
                       : legacy->version == PaymentAddress::kMainnetKeyHash ||
                             legacy->version == PaymentAddress::kMainnetScriptHash;
    }
    return false;
}

}  // namespace

QList<QRegularExpression> BitcoinPatterns(const Bech32Parts& parts, bool complete) {
    if (!complete) {
        // As long as the longest complete form: a coin whose prefix is longer than "bc" has longer
        // addresses (a taproot address with "torv" has 64 characters).
        const int prefix = static_cast<int>(std::max({parts.mainnet.size(), parts.testnet.size(), std::size_t(2)})) + 1;
        // With "bc" and "tb" the prefix counts 2 + 1 = 3 characters including the separator, so up
        // to 3 + 59 = 62 may be typed. Both patterns start counting at zero, so a half-typed
        // address passes.
        return Optimized({"^([123]|n|m)[a-zA-HJ-NP-Z0-9]{0,39}$",
                          QStringLiteral("^[a-zA-HJ-NP-Z0-9]{0,%1}$").arg(prefix + 59)});
    }
    // The prefixes are escaped so that they match literally. After the separator, 39 characters
    // make a key hash address (42 in all with "bc") and 59 a script hash or taproot one (62 in
    // all).
    const QString head = QStringLiteral("^(%1|%2)")
                             .arg(QRegularExpression::escape(QString::fromStdString(parts.mainnet) + "1"),
                                  QRegularExpression::escape(QString::fromStdString(parts.testnet) + "1"));
    return Optimized({"^([123]|n|m)[a-zA-HJ-NP-Z0-9]{25,39}$", head + "[a-zA-HJ-NP-Z0-9]{39}$",
                      head + "[a-zA-HJ-NP-Z0-9]{59}$"});
}

QList<QRegularExpression> MoneroPatterns(bool complete) {
    const QString base58 = QStringLiteral("[123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz]");
    return Optimized({"^" + base58 + (complete ? "{95}$" : "{0,95}$")});
}

QList<QRegularExpression> EthereumPatterns(bool complete) {
    // A lone "0" has to match while typing, or the "x" could never follow it. The empty text
    // matches neither form.
    return Optimized({complete ? QStringLiteral("^0x[a-fA-F0-9]{40}$") : QStringLiteral("^(0|0x)[a-fA-F0-9]{0,40}$")});
}

Verdict CheckBitcoinAddress(const std::string& address, const Bech32Parts& parts, bool testnet) {
    if (DecodesOn(address, testnet ? parts.testnet : parts.mainnet, testnet)) {
        return Verdict::Valid;
    }
    // The prefix and the flag switch together, so that one network's prefix is never paired with
    // the other's version bytes.
    if (DecodesOn(address, testnet ? parts.mainnet : parts.testnet, !testnet)) {
        return Verdict::OtherNetwork;
    }
    return Verdict::Invalid;
}

std::string AddressCoin(const std::string& address) {
    using core::accounts::BitcoinAccount;
    using core::accounts::OrvelleAccount;
    const struct {
        const char* code;
        const char* hrps[2];
    } segwitCoins[] = {{"BTC", {BitcoinAccount::kMainnetHrp, BitcoinAccount::kTestnetHrp}},
                       {"ORV", {OrvelleAccount::kMainnetHrp, OrvelleAccount::kTestnetHrp}}};
    for (const auto& coin : segwitCoins) {
        for (const char* hrp : coin.hrps) {
            // Any decodable witness version names the coin here, even one that CheckBitcoinAddress
            // refuses to pay.
            if (core::bitcoin::chain::DecodeSegwitAddress(hrp, address)) {
                return coin.code;
            }
        }
    }
    const QString text = QString::fromStdString(address);
    const auto matches = [&text](const QList<QRegularExpression>& patterns) {
        return std::any_of(patterns.begin(), patterns.end(),
                           [&text](const QRegularExpression& pattern) { return pattern.match(text).hasMatch(); });
    };
    // The complete forms cannot overlap: this one has 42 characters, Monero's 95.
    if (matches(EthereumPatterns(true))) {
        return "ETH";
    }
    if (matches(MoneroPatterns(true))) {
        return "XMR";
    }
    return std::string();
}

uint64_t DustLimit(const core::accounts::BitcoinAccount& account, const std::string& address) {
    // An exception from the account becomes the fallback limit, so the caller gets a number even
    // for an address it cannot pay.
    try {
        return account.GetDustLimit(address);
    } catch (const std::exception&) {
        return core::accounts::BitcoinAccount::kDustLimit;
    }
}

}  // namespace velkor::widgets::send_destination
