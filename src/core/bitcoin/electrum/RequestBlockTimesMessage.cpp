/*
 * Requests a run of block headers and keeps just the four time bytes of each. ParseResult checks
 * the hex text, decodes it in one go and steps through the bytes a header at a time, so the times
 * come out in the order of the headers.
 */
#include "core/bitcoin/electrum/RequestBlockTimesMessage.h"

#include "app/utils/TextUtils.h"
#include "core/Error.h"

#include <nlohmann/json.hpp>

namespace velkor::core::bitcoin::electrum {

namespace {

constexpr size_t kHeaderBytes = 80;
// Version (4), previous block (32) and merkle root (32) come before the time.
constexpr size_t kTimeOffset = 68;

}  // namespace

RequestBlockTimesMessage::RequestBlockTimesMessage(int64_t startHeight, int64_t count)
    : ElectrumRequest(QStringLiteral("blockchain.block.headers"),
                      {QString::number(startHeight), QString::number(count)}),
      count_(count) {}

void RequestBlockTimesMessage::ParseResult(const nlohmann::json& reply) {
    SettleFrom(reply, [this](const nlohmann::json& result) -> std::optional<std::vector<uint32_t>> {
        // find is used on an object only; the end iterator stands in for a missing key otherwise,
        // and the test below turns both cases into the same error.
        const auto hex = result.is_object() ? result.find("hex") : result.end();
        if (!result.is_object() || hex == result.end() || !hex->is_string() ||
            !velkor::utils::IsPlainHex(hex->get_ref<const std::string&>())) {
            throw Error{2, "unreadable block headers"};
        }
        const auto bytes = velkor::utils::FromHex(hex->get<std::string>());
        // Whole headers are what keep the reads below in range: the last byte read is at offset 68
        // + 3 = 71 of an 80-byte header.
        if (bytes.size() % kHeaderBytes != 0 || bytes.size() / kHeaderBytes > uint64_t(count_)) {
            throw Error{2, "unreadable block headers"};
        }
        std::vector<uint32_t> times;
        for (size_t at = 0; at < bytes.size(); at += kHeaderBytes) {
            const size_t t = at + kTimeOffset;
            // Little-endian: 01 02 00 00 gives 1 + 2 * 256 = 513. The casts keep the shifts
            // unsigned, so a top byte of 0x80 or more does not reach a sign bit.
            times.push_back(uint32_t(bytes[t]) | uint32_t(bytes[t + 1]) << 8 | uint32_t(bytes[t + 2]) << 16 |
                            uint32_t(bytes[t + 3]) << 24);
        }
        return times;
    });
}

}  // namespace velkor::core::bitcoin::electrum
