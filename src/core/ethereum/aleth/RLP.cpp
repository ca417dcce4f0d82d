/*
 * Writes and reads RLP, the nested byte-string and list format. The stream writes items directly,
 * but a list's header depends on its payload size, so each open list waits on a stack until its
 * last item arrives and the header is then inserted in front. Decoding recurses through the bytes
 * and refuses lengths that have a shorter form, and any failure gives an empty optional.
 */
#include "core/ethereum/aleth/RLP.h"

namespace dev {

namespace {

// Bytes needed to hold the value: 255 takes 1, 256 takes 2 and zero takes 0.
size_t ByteCount(size_t value) {
    size_t count = 0;
    for (; value != 0; value >>= 8) {
        ++count;
    }
    return count;
}

void PutBigEndian(bytes& out, size_t value, size_t count) {
    for (size_t i = count; i > 0; --i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * (i - 1))));
    }
}

}  // namespace

RLPStream& RLPStream::append(const bigint& value) {
    // Zero has no significant bytes, so it is written as the empty string. By contrast, 1024
    // becomes 82 04 00.
    if (value == 0) {
        out_.push_back(0x80);
    } else if (value < 0x80) {
        out_.push_back(static_cast<uint8_t>(value));
    } else {
        const bytes be = toCompactBigEndian(value);
        if (be.size() < 56) {
            out_.push_back(static_cast<uint8_t>(0x80 + be.size()));
        } else {
            const size_t brbr = ByteCount(be.size());
            if (0xB7 + brbr > 0xFF) {
                BOOST_THROW_EXCEPTION(RLPException() << errinfo_comment("Number too large for RLP"));
            }
            out_.push_back(static_cast<uint8_t>(0xB7 + brbr));
            PutBigEndian(out_, be.size(), brbr);
        }
        out_.insert(out_.end(), be.begin(), be.end());
    }
    noteAppended(1);
    return *this;
}

RLPStream& RLPStream::append(const bytes& data, bool compact) {
    auto begin = data.begin();
    // Compact form treats the data as a number: 00 00 05 shrinks to the single byte 05, and all
    // zeros become the empty string 0x80.
    if (compact) {
        while (begin != data.end() && *begin == 0) {
            ++begin;
        }
    }
    const size_t length = static_cast<size_t>(data.end() - begin);
    if (length == 1 && *begin < 0x80) {
        out_.push_back(*begin);
    } else {
        if (length < 56) {
            out_.push_back(static_cast<uint8_t>(0x80 + length));
        } else {
            // A length of 56 gives B8 38: one length byte, then the length.
            pushCount(length, 0xB7);
        }
        out_.insert(out_.end(), begin, data.end());
    }
    noteAppended(1);
    return *this;
}

RLPStream& RLPStream::appendList(size_t count) {
    // An empty list is complete at once and counts as an item of its parent. Any other list writes
    // nothing yet; only its expected item count and start position are stored.
    if (count == 0) {
        out_.push_back(0xC0);
        noteAppended(1);
    } else {
        listStack_.emplace_back(count, out_.size());
    }
    return *this;
}

const bytes& RLPStream::out() const {
    // A list still short of items has no header in the bytes, so they can't be handed out.
    if (!listStack_.empty()) {
        BOOST_THROW_EXCEPTION(RLPException() << errinfo_comment("listStack is not empty"));
    }
    return out_;
}

void RLPStream::pushCount(size_t count, uint8_t base) {
    const size_t length = ByteCount(count);
    if (base + length > 0xFF) {
        BOOST_THROW_EXCEPTION(RLPException() << errinfo_comment("Count too large for RLP"));
    }
    out_.push_back(static_cast<uint8_t>(base + length));
    PutBigEndian(out_, count, length);
}

// Counts an item towards the innermost open list and closes each list this completes. For [1, [2]]
// the bytes are 01 02 when the inner list fills; its header makes them 01 C1 02, and the closed
// list then completes the outer one, giving C3 01 C1 02.
void RLPStream::noteAppended(size_t count) {
    while (count != 0 && !listStack_.empty()) {
        auto& [expected, start] = listStack_.back();
        if (expected < count) {
            BOOST_THROW_EXCEPTION(RLPException() << errinfo_comment("itemCount too large")
                                                 << errinfo_required(bigint(expected))
                                                 << errinfo_got(bigint(count)));
        }
        expected -= count;
        if (expected != 0) {
            return;
        }
        // Copied because `start` refers into the stack entry that is popped next.
        const size_t payloadStart = start;
        listStack_.pop_back();
        const size_t payload = out_.size() - payloadStart;
        bytes header;
        if (payload < 56) {
            header.push_back(static_cast<uint8_t>(0xC0 + payload));
        } else {
            const size_t length = ByteCount(payload);
            if (0xF7 + length > 0xFF) {
                BOOST_THROW_EXCEPTION(RLPException() << errinfo_comment("itemCount too large for RLP"));
            }
            header.push_back(static_cast<uint8_t>(0xF7 + length));
            PutBigEndian(header, payload, length);
        }
        // Enclosing lists start at or before this position, so their stored starts stay right
        // after the insertion.
        out_.insert(out_.begin() + static_cast<std::ptrdiff_t>(payloadStart), header.begin(), header.end());
        count = 1;
    }
}

namespace {

// Bounds the recursion, whose depth is otherwise set by the input.
constexpr int kMaxDepth = 64;

// Reads one item at `pos`, moving `pos` past it.
bool DecodeItem(const bytes& data, size_t& pos, int depth, RLPItem& item) {
    if (pos >= data.size() || depth > kMaxDepth) {
        return false;
    }
    const uint8_t prefix = data[pos++];
    if (prefix < 0x80) {
        item.data.assign(1, prefix);
        return true;
    }
    const bool isList = prefix >= 0xC0;
    const uint8_t shortBase = isList ? 0xC0 : 0x80;
    size_t length = 0;
    if (prefix < shortBase + 56) {
        length = prefix - shortBase;
    } else {
        // The prefix tells how many length bytes follow: B8 and F8 give 1, BF and FF give 8. A
        // leading zero among them is refused, as the length would fit in fewer bytes.
        const size_t lengthBytes = prefix - shortBase - 55;
        if (lengthBytes > sizeof(size_t) || data.size() - pos < lengthBytes || data[pos] == 0) {
            return false;
        }
        for (size_t i = 0; i < lengthBytes; ++i) {
            length = (length << 8) | data[pos++];
        }
        if (length < 56) {
            return false;
        }
    }
    // Compared by subtraction because pos + length could overflow with a huge claimed length.
    if (data.size() - pos < length) {
        return false;
    }
    item.isList = isList;
    if (!isList) {
        // A single byte below 0x80 has a shorter form of its own.
        if (length == 1 && data[pos] < 0x80) {
            return false;
        }
        item.data.assign(data.begin() + static_cast<std::ptrdiff_t>(pos),
                         data.begin() + static_cast<std::ptrdiff_t>(pos + length));
        pos += length;
        return true;
    }
    const size_t end = pos + length;
    while (pos < end) {
        RLPItem child;
        // A child can fit in the data yet overrun its list: in C1 82 01 02 the list ends at
        // position 2, but the child ends at 4.
        if (!DecodeItem(data, pos, depth + 1, child) || pos > end) {
            return false;
        }
        item.items.push_back(std::move(child));
    }
    return true;
}

void EncodeItem(RLPStream& stream, const RLPItem& item) {
    if (!item.isList) {
        stream.append(item.data);
        return;
    }
    // The count announced must match the children appended below, or the list would stay open and
    // out() would throw.
    stream.appendList(item.items.size());
    for (const auto& child : item.items) {
        EncodeItem(stream, child);
    }
}

}  // namespace

std::optional<RLPItem> decodeRLP(const bytes& data) {
    RLPItem item;
    size_t pos = 0;
    // Bytes left over after the first item make the whole input invalid.
    if (!DecodeItem(data, pos, 0, item) || pos != data.size()) {
        return std::nullopt;
    }
    return item;
}

bytes encodeRLP(const RLPItem& item) {
    RLPStream stream;
    EncodeItem(stream, item);
    return stream.out();
}

}  // namespace dev
