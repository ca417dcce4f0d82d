/*
 * Requests a run of block headers and cuts the reply into 80-byte arrays, with helpers that read
 * the time and the hash out of one such array. ParseResult first brings both reply shapes to a
 * single hex text, then checks that text as a whole, and only then decodes it header by header.
 * Each refusal carries the same error, whichever shape the reply had.
 */
#include "core/bitcoin/electrum/RequestBlockHeadersMessage.h"

#include "app/utils/TextUtils.h"
#include "core/Error.h"
#include "core/private/crypto/Crypto.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace velkor::core::bitcoin::electrum {

namespace {

// 80 bytes at two hex digits each.
constexpr size_t kHeaderHexSize = 160;
constexpr size_t kTimeOffset = 68;  // version, previous block and merkle root come first

}  // namespace

int64_t HeaderTime(const BlockHeaderBytes& header) {
    int64_t time = 0;
    for (size_t i = 0; i < 4; ++i) {
        // The field is little-endian. Each byte is widened before the shift, so a high top byte
        // cannot turn the time negative: 00 00 00 80 gives 2147483648.
        time |= int64_t(header[kTimeOffset + i]) << (8 * i);
    }
    return time;
}

std::string HeaderHashHex(const BlockHeaderBytes& header) {
    const auto digest = velkor::core::crypto::DoubleSha256(header.data(), header.size());
    // The flag reverses the digest into display order.
    return velkor::utils::ToHex(velkor::utils::Bytes(digest.begin(), digest.end()), true);
}

RequestBlockHeadersMessage::RequestBlockHeadersMessage(int64_t startHeight, int64_t count)
    : ElectrumRequest(QStringLiteral("blockchain.block.headers"), {QString::number(startHeight), QString::number(count)}),
      count_(count) {}

void RequestBlockHeadersMessage::ParseResult(const nlohmann::json& reply) {
    SettleFrom(reply, [this](const nlohmann::json& result) -> std::optional<std::vector<BlockHeaderBytes>> {
        // Protocol 1.4 sends the headers as one hex text, 1.6 as a list of them.
        std::string hex;
        if (result.is_object() && result.contains("hex") && result["hex"].is_string()) {
            hex = result["hex"].get<std::string>();
        } else if (result.is_object() && result.contains("headers") && result["headers"].is_array()) {
            for (const auto& header : result["headers"]) {
                // The length is checked per item because the joined text would hide a bad split:
                // items of 80 and 240 digits add up to two whole headers.
                if (!header.is_string() || header.get_ref<const std::string&>().size() != kHeaderHexSize) {
                    throw Error{2, "malformed block headers"};
                }
                hex += header.get<std::string>();
            }
        } else {
            throw Error{2, "malformed block headers"};
        }
        // The text must be whole headers, as many as the reply's own count, and no more than were
        // asked for. A negative count_ is raised to 0 before the cast, since -1 would otherwise
        // become a huge unsigned limit.
        if (!result.contains("count") || !result["count"].is_number_unsigned() || hex.size() % kHeaderHexSize != 0 ||
            hex.size() / kHeaderHexSize != result["count"].get<uint64_t>() ||
            hex.size() / kHeaderHexSize > uint64_t(std::max<int64_t>(count_, 0)) || !velkor::utils::IsPlainHex(hex)) {
            throw Error{2, "malformed block headers"};
        }
        std::vector<BlockHeaderBytes> headers;
        for (size_t at = 0; at < hex.size(); at += kHeaderHexSize) {
            // 160 checked hex digits decode to 80 bytes, so the copy below fills the array
            // exactly.
            const auto bytes = velkor::utils::FromHex(hex.substr(at, kHeaderHexSize));
            BlockHeaderBytes header{};
            std::copy(bytes.begin(), bytes.end(), header.begin());
            headers.push_back(header);
        }
        return headers;
    });
}

}  // namespace velkor::core::bitcoin::electrum
