/*
 * Requests the Merkle branch of a transaction and checks its form before any of it is kept. The
 * two numbers go through WholeNumber, and the sibling hashes are checked one by one and brought to
 * lower case. Nothing here hashes the branch, so a proof that settles is well formed but not yet
 * proven.
 */
#include "core/bitcoin/electrum/RequestMerkleMessage.h"

#include "app/utils/TextUtils.h"
#include "core/Error.h"

#include <nlohmann/json.hpp>

namespace velkor::core::bitcoin::electrum {

namespace {

// A branch deeper than this would describe a block of more transactions than any block can hold.
constexpr size_t kLongestBranch = 32;

// A missing key, a fraction and a negative number are all refused. So is an integer of 2^63 or
// more, because it turns negative when read as int64_t.
int64_t WholeNumber(const nlohmann::json& result, const char* key) {
    const auto found = result.find(key);
    if (found == result.end() || !found->is_number_integer() || found->get<int64_t>() < 0) {
        throw Error{2, "malformed merkle proof"};
    }
    return found->get<int64_t>();
}

}  // namespace

RequestMerkleMessage::RequestMerkleMessage(const std::string& txid, int64_t height)
    : ElectrumRequest(QStringLiteral("blockchain.transaction.get_merkle"),
                      {JsonTextParam(txid), QString::number(height)}) {}

void RequestMerkleMessage::ParseResult(const nlohmann::json& reply) {
    SettleFrom(reply, [](const nlohmann::json& result) -> std::optional<MerkleProof> {
        if (!result.is_object()) {
            throw Error{2, "malformed merkle proof"};
        }
        MerkleProof proof;
        proof.block_height = WholeNumber(result, "block_height");
        proof.pos = WholeNumber(result, "pos");
        const auto branch = result.find("merkle");
        // An empty branch passes: in a block with a single transaction, the transaction id is
        // itself the root.
        if (branch == result.end() || !branch->is_array() || branch->size() > kLongestBranch) {
            throw Error{2, "malformed merkle proof"};
        }
        for (const auto& item : *branch) {
            // An item that is not a string becomes an empty text, which the length check below
            // refuses.
            const std::string text = item.is_string() ? item.get<std::string>() : std::string();
            if (text.size() != 64 || !utils::IsPlainHex(text)) {
                throw Error{2, "malformed merkle proof"};
            }
            // One letter case lets later comparisons be made on the text itself.
            proof.merkle.push_back(utils::ToLower(text));
        }
        return proof;
    });
}

}  // namespace velkor::core::bitcoin::electrum
