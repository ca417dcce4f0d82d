#pragma once

// What the send dialog accepts as a destination, per coin: the address forms guarding typing and
// CONTINUE, and for BTC-like coins the full decoding of the address against the account's own
// network, so that a payment to another network's or another coin's address is refused before
// any transaction is built.

#include <QList>
#include <QRegularExpression>
#include <QString>

#include <cstdint>
#include <string>

namespace velkor::core::accounts {
class BitcoinAccount;
}

namespace velkor::widgets::send_destination {

// The human-readable parts of a BTC-like coin's segwit addresses on both networks.
struct Bech32Parts {
    std::string mainnet;
    std::string testnet;
};

// BTC-like address forms: the complete ones (legacy, short and long bech32 of either network),
// or the looser ones that let an address be typed character by character.
QList<QRegularExpression> BitcoinPatterns(const Bech32Parts& parts, bool complete);
// Monero: 95 base58 characters (complete) or up to 95 (typing).
QList<QRegularExpression> MoneroPatterns(bool complete);
// Ethereum chains: "0x" and 40 hexadecimal digits (complete) or a beginning of it (typing).
QList<QRegularExpression> EthereumPatterns(bool complete);

// The outcome of checking a BTC-like destination against the account's network.
enum class Verdict { Valid, OtherNetwork, Invalid };
// Valid when the address decodes (checksum included) as a native segwit address of version 0 or
// 1 with the network's human-readable part, or as a Base58Check key or script hash with the
// network's version byte; OtherNetwork when it decodes that way for the other network only.
Verdict CheckBitcoinAddress(const std::string& address, const Bech32Parts& parts, bool testnet);

// The code of the coin whose complete address form `address` has, among the coins of this
// wallet: "BTC" or "ORV" for a segwit address that decodes (checksum included) with either network's
// prefix of that coin, "ETH" for "0x" and 40 hexadecimal digits, "XMR" for 95 base58 characters;
// empty for anything else, legacy BTC-like addresses included (both coins share their forms).
std::string AddressCoin(const std::string& address);

// The smallest amount the network relays in a payment of the account to `address`: the dust limit
// of the address's output type, or that of the account's own outputs for an address the account
// cannot pay (which the destination check refuses before the amount is looked at).
uint64_t DustLimit(const core::accounts::BitcoinAccount& account, const std::string& address);

}  // namespace velkor::widgets::send_destination
