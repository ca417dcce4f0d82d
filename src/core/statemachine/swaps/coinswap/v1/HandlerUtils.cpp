/*
 * Gives the swap handlers their access to values kept two levels deep in a JSON document, plus
 * small conversions and lookups for accounts, transactions and road points. Reads share one lookup
 * that leaves the document unchanged, while writes share another that creates a missing section
 * before the key is set. Floating numbers are checked for range before they are cast, because an
 * out-of-range cast is undefined in C++. Nothing here keeps state between calls.
 */
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"

#include "app/utils/TextUtils.h"
#include "core/IWalletContext.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/accounts/EthereumAccount.h"
#include "core/accounts/MoneroAccount.h"
#include "core/bitcoin/observer/ChainVerifier.h"
#include "core/bitcoin/electrum/TransactionVerbose.h"
#include "core/bitcoin/observer/BitcoinObserver.h"
#include "core/ethereum/solidity/Address.h"
#include "core/ethereum/solidity/Integer.h"
#include "core/ethereum/solidity/Tuple.h"
#include "core/private/crypto/Crypto.h"
#include "core/transaction/EthBuildParams.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

namespace velkor::core::statemachine::swaps::coinswap::v1 {

namespace {

// The result points into the document itself, so it is good only until that document is changed or
// destroyed. A key stored as null gives a pointer to that null, which lets callers tell it from an
// absent key.
const nlohmann::json* FindValue(const nlohmann::json& json, const std::string& section, const std::string& key) {
    if (!json.is_object()) {
        return nullptr;
    }
    const auto sectionIt = json.find(section);
    if (sectionIt == json.end() || !sectionIt->is_object()) {
        return nullptr;
    }
    const auto keyIt = sectionIt->find(key);
    return keyIt == sectionIt->end() ? nullptr : &*keyIt;
}

// The first of the wallet's accounts of the coin, when it is of kind T.
template <typename T>
bool FindAccountOfKind(const velkor::core::wallet::Wallet* wallet, const std::string& coinUid, T*& account) {
    const auto* context = velkor::core::wallet::IWalletContext::Of(wallet);
    // The dynamic_cast yields null both for a missing account and for one of another kind, so a
    // single test below covers every failure and the caller's pointer is set only on success.
    T* found = context != nullptr ? dynamic_cast<T*>(context->FindAccount(coinUid)) : nullptr;
    if (found == nullptr) {
        return false;
    }
    account = found;
    return true;
}

nlohmann::json& SectionOf(nlohmann::json& json, const std::string& section) {
    if (json.is_null()) {
        json = nlohmann::json::object();
    }
    // Indexing a JSON object with a missing key inserts a null there, so a new section and one
    // stored as null both become an empty object below. The returned reference points into the
    // document.
    nlohmann::json& part = json[section];
    if (part.is_null()) {
        part = nlohmann::json::object();
    }
    return part;
}

// Floating values converted only when finite and inside the target's range.
template <typename T>
T FloatTo(double value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    const double truncated = std::trunc(value);
    // The upper bound is 2 to the power of the type's digits, which a double holds exactly,
    // whereas the largest uint64_t would round up to it. For uint64_t the value 2^64 therefore
    // gives 0, and -0.5, already truncated to zero, passes the lower bound.
    if (truncated < double(std::numeric_limits<T>::min()) || truncated >= std::ldexp(1.0, std::numeric_limits<T>::digits)) {
        return 0;
    }
    return static_cast<T>(truncated);
}

}  // namespace

uint32_t JsonToUInt32(const nlohmann::json& value) {
    if (value.is_number_unsigned() && value.get<uint64_t>() <= std::numeric_limits<uint32_t>::max()) {
        return static_cast<uint32_t>(value.get<uint64_t>());
    }
    // The library counts unsigned numbers as integers too, so an unsigned value that was too large
    // above is tested again here. It fails again: 2^32 exceeds the bound and falls through to the
    // throw.
    if (value.is_number_integer() && value.get<int64_t>() >= 0 &&
        value.get<int64_t>() <= int64_t(std::numeric_limits<uint32_t>::max())) {
        return static_cast<uint32_t>(value.get<int64_t>());
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // A double holds every 32-bit integer exactly, so the comparison loses nothing: 3.0 gives
        // 3, while 3.5, -1.0 and 4294967296.0 reach the throw.
        if (std::isfinite(number) && std::trunc(number) == number && number >= 0 &&
            number <= double(std::numeric_limits<uint32_t>::max())) {
            return static_cast<uint32_t>(number);
        }
    }
    throw std::runtime_error("invalid 32-bit number");
}

uint32_t GetJsonUInt32(const nlohmann::json& json, const std::string& section, const std::string& key) {
    const nlohmann::json* value = FindValue(json, section, key);
    // Only an absent or null value becomes 0. Text, a negative number or a fraction still throws
    // from the conversion, so callers must be ready for the exception.
    return value == nullptr || value->is_null() ? 0 : JsonToUInt32(*value);
}

int64_t GetJsonInt64(const nlohmann::json& json, const std::string& section, const std::string& key) {
    const nlohmann::json* value = FindValue(json, section, key);
    int64_t out = 0;
    // A failed conversion also ends in 0, so a caller that must tell a stored 0 from an unusable
    // value needs JsonNumberToInt64 itself.
    if (value == nullptr || !JsonNumberToInt64(*value, out)) {
        return 0;
    }
    return out;
}

uint64_t GetJsonUInt64(const nlohmann::json& json, const std::string& section, const std::string& key) {
    const nlohmann::json* value = FindValue(json, section, key);
    if (value == nullptr) {
        return 0;
    }
    if (value->is_number_unsigned()) {
        return value->get<uint64_t>();
    }
    if (value->is_number_integer()) {
        return static_cast<uint64_t>(value->get<int64_t>());
    }
    if (value->is_number_float()) {
        // The fraction is dropped, so 7.9 reads as 7, unlike the 32-bit getter, which rejects it.
        return FloatTo<uint64_t>(value->get<double>());
    }
    return 0;
}

std::string GetJsonString(const nlohmann::json& json, const std::string& section, const std::string& key) {
    const nlohmann::json* value = FindValue(json, section, key);
    return value != nullptr && value->is_string() ? value->get<std::string>() : std::string();
}

nlohmann::json GetJsonValue(const nlohmann::json& json, const std::string& section, const std::string& key) {
    const nlohmann::json* value = FindValue(json, section, key);
    // A stored null and an absent key look the same in this result; JsonHasKey tells them apart.
    return value != nullptr ? *value : nlohmann::json();
}

bool JsonHasKey(const nlohmann::json& json, const std::string& section, const std::string& key) {
    return FindValue(json, section, key) != nullptr;
}

nlohmann::json& SetJsonInt(nlohmann::json& json, const std::string& section, const std::string& key, int32_t value) {
    // The setters return the whole document rather than the section, so calls for different
    // sections can be chained.
    SectionOf(json, section)[key] = value;
    return json;
}

nlohmann::json& SetJsonUInt(nlohmann::json& json, const std::string& section, const std::string& key,
                            uint32_t value) {
    SectionOf(json, section)[key] = value;
    return json;
}

nlohmann::json& SetJsonInt64(nlohmann::json& json, const std::string& section, const std::string& key,
                             int64_t value) {
    SectionOf(json, section)[key] = value;
    return json;
}

nlohmann::json& SetJsonString(nlohmann::json& json, const std::string& section, const std::string& key,
                              const std::string& value) {
    SectionOf(json, section)[key] = value;
    return json;
}

nlohmann::json& SetJsonValue(nlohmann::json& json, const std::string& section, const std::string& key,
                             const nlohmann::json& value) {
    SectionOf(json, section)[key] = value;
    return json;
}

bool JsonEqualsString(const nlohmann::json& value, const std::string& text) {
    // The kind is tested first because get_ref throws when the value is not text; the reference
    // then avoids copying the string.
    return value.is_string() && value.get_ref<const std::string&>() == text;
}

bool JsonNumberToInt64(const nlohmann::json& value, int64_t& out) {
    // Unsigned values must be handled before the integer test, which is true for them as well.
    // Otherwise 2^63 would be read as a signed number and come out negative instead of failing.
    if (value.is_number_unsigned()) {
        const uint64_t number = value.get<uint64_t>();
        if (number > uint64_t(std::numeric_limits<int64_t>::max())) {
            return false;
        }
        out = int64_t(number);
        return true;
    }
    if (value.is_number_integer()) {
        out = value.get<int64_t>();
        return true;
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (!std::isfinite(number)) {
            return false;
        }
        const double truncated = std::trunc(number);
        // -2^63 is representable; 2^63 is not.
        if (truncated < -9223372036854775808.0 || truncated >= 9223372036854775808.0) {
            return false;
        }
        out = static_cast<int64_t>(truncated);
        return true;
    }
    return false;
}

std::string UInt32ToHex(uint32_t value, int byteCount, bool bigEndian) {
    char digits[16];
    // Eight digits are the most a 32-bit value needs, so the buffer has room to spare. The value
    // 0x123 prints as "123" and gets a leading zero below, since the byte reversal works on pairs
    // of digits.
    std::snprintf(digits, sizeof digits, "%02x", value);
    std::string hex = digits;
    if (hex.size() % 2 != 0) {
        hex.insert(hex.begin(), '0');
    }
    // The -1 test must come first: converted to size_t it would ask for an enormous padding. With
    // a byteCount of 4, "0123" becomes "00000123", or "23010000" with the least significant byte
    // first.
    if (byteCount != -1 && hex.size() < size_t(byteCount) * 2) {
        hex.insert(hex.begin(), size_t(byteCount) * 2 - hex.size(), '0');
    }
    return bigEndian ? hex : velkor::utils::ReverseHexBytes(hex);
}

uint32_t MakeFunctionSelector(const std::string& name, const velkor::core::ethereum::solidity::Address& address,
                              const velkor::core::ethereum::solidity::Integer& integer) {
    // The text is hashed exactly as built, so a space or another type name would give a different
    // selector. For "transfer" it is "transfer(address,uint256)", whose digest starts with a9 05
    // 9c bb and gives 0xa9059cbb.
    const std::string signature = name + "(" + address.GetType() + "," + integer.GetType() + ")";
    const auto digest = velkor::core::crypto::Keccak256(signature);
    // Each byte is widened to uint32_t before its shift, so a first byte of 0x80 or more does not
    // run into the sign bit of an int.
    return (uint32_t(digest[0]) << 24) | (uint32_t(digest[1]) << 16) | (uint32_t(digest[2]) << 8) | uint32_t(digest[3]);
}

velkor::core::ethereum::solidity::Tuple MakeAddressIntegerTuple(const velkor::core::ethereum::solidity::Address& address,
                                                                const velkor::core::ethereum::solidity::Integer& integer) {
    return velkor::core::ethereum::solidity::Tuple(address, integer);
}

std::shared_ptr<velkor::core::transaction::EthBuildParams> MakeEthBuildParams(
    const velkor::core::transaction::EthBuildParams& params) {
    return std::make_shared<velkor::core::transaction::EthBuildParams>(params);
}

bool FindBitcoinAccount(const velkor::core::wallet::Wallet* wallet, const std::string& coinUid,
                        velkor::core::accounts::BitcoinAccount*& account) {
    return FindAccountOfKind(wallet, coinUid, account);
}

bool FindMoneroAccount(const velkor::core::wallet::Wallet* wallet, const std::string& coinUid,
                       velkor::core::accounts::MoneroAccount*& account) {
    return FindAccountOfKind(wallet, coinUid, account);
}

bool FindEthereumAccount(const velkor::core::wallet::Wallet* wallet, const std::string& coinUid,
                         velkor::core::accounts::EthereumAccount*& account) {
    return FindAccountOfKind(wallet, coinUid, account);
}

std::optional<velkor::core::bitcoin::electrum::TransactionVerbose> RequestTransactionVerbose(
    velkor::core::bitcoin::BitcoinObserver& observer, const std::string& txid) {
    try {
        return observer.Chain().Transaction(txid);
    } catch (...) {
        // Every exception ends here, so the caller learns only that there is no transaction now,
        // not why. An empty result is no proof that the transaction does not exist.
        return std::nullopt;
    }
}

void RemoveRoadPoints(RoadPoints& points, const std::vector<std::string>& names) {
    // remove_if moves the kept entries forward in their order and erase cuts off the rest. Every
    // entry with a listed name goes, duplicates included, and an empty name list removes nothing.
    points.erase(std::remove_if(points.begin(), points.end(),
                                [&](const auto& point) {
                                    return std::find(names.begin(), names.end(), point.first) != names.end();
                                }),
                 points.end());
}

std::vector<std::string> GetRoadPointNames(const RoadPoints& points) {
    std::vector<std::string> names;
    for (const auto& point : points) {
        names.push_back(point.first);
    }
    return names;
}

int FindRoadPointIndex(const RoadPoints& points, const std::string& name) {
    // With duplicate names the earliest entry wins. The index holds only while the list is
    // unchanged, as a removal before it shifts the entries.
    for (size_t i = 0; i < points.size(); ++i) {
        if (points[i].first == name) {
            return int(i);
        }
    }
    return -1;
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
