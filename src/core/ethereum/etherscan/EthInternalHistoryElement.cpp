/*
 * Converts internal-transaction rows to and from JSON by way of one key table that both directions
 * share.
 */
#include "core/ethereum/etherscan/EthInternalHistoryElement.h"

#include "core/ethereum/etherscan/TextFields.h"

namespace velkor::core::ethereum::etherscan {

namespace {

// This row has its own key set: traceId, type and errCode appear here, while nonce, blockHash and
// gasPrice do not. Keys in a reply that the table does not list are ignored.
const TextFieldList<EthInternalHistoryElement>& InternalFields() {
    static const TextFieldList<EthInternalHistoryElement> fields = {
        {"blockNumber", &EthInternalHistoryElement::blockNumber},
        {"timeStamp", &EthInternalHistoryElement::timeStamp},
        {"hash", &EthInternalHistoryElement::hash},
        {"from", &EthInternalHistoryElement::from},
        {"to", &EthInternalHistoryElement::to},
        {"value", &EthInternalHistoryElement::value},
        {"contractAddress", &EthInternalHistoryElement::contractAddress},
        {"input", &EthInternalHistoryElement::input},
        {"type", &EthInternalHistoryElement::type},
        {"gas", &EthInternalHistoryElement::gas},
        {"gasUsed", &EthInternalHistoryElement::gasUsed},
        {"traceId", &EthInternalHistoryElement::traceId},
        {"isError", &EthInternalHistoryElement::isError},
        {"errCode", &EthInternalHistoryElement::errCode},
    };
    return fields;
}

}  // namespace

// Reading a row and writing it back therefore drops unlisted keys and adds the missing ones as
// empty text, given a fresh record.
void from_json(const nlohmann::json& json, EthInternalHistoryElement& element) {
    ReadTextFields(json, InternalFields(), element);
}

void to_json(nlohmann::json& json, const EthInternalHistoryElement& element) {
    WriteTextFields(json, InternalFields(), element);
}

}  // namespace velkor::core::ethereum::etherscan
