#pragma once

// RLP, the encoding of Ethereum transactions: a writer with list bookkeeping and a strict reader.

#include "core/ethereum/aleth/Common.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dev {

class RLPStream {
public:
    RLPStream() = default;

    // Appends an integer item (big-endian, no leading zero bytes).
    RLPStream& append(const bigint& value);
    RLPStream& append(const uint256_t& value) { return append(bigint(value)); }
    // Appends a byte-string item; with `compact` leading zero bytes are left out.
    RLPStream& append(const bytes& data, bool compact = false);
    RLPStream& append(const Address& address) { return append(address.AsBytes()); }
    RLPStream& append(const std::string& text) { return append(bytes(text.begin(), text.end())); }
    // Opens a list of `count` items; 0 appends the empty list at once.
    RLPStream& appendList(size_t count);

    // The encoding; throws RLPException "listStack is not empty" while a list is open.
    const bytes& out() const;

private:
    void noteAppended(size_t count);
    void pushCount(size_t count, uint8_t base);

    bytes out_;
    std::vector<std::pair<size_t, size_t>> listStack_;  // items still expected, payload start
};

// One decoded RLP item: a byte string or a list of items.
struct RLPItem {
    bool isList = false;
    bytes data;
    std::vector<RLPItem> items;
};

// The item that makes up all of `data`, read strictly: only the shortest (canonical) forms,
// nothing left over, at most 64 levels of nesting. Empty for anything else; never throws.
std::optional<RLPItem> decodeRLP(const bytes& data);

// The canonical encoding of an item.
bytes encodeRLP(const RLPItem& item);

}  // namespace dev
