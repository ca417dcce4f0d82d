/*
 * Converts normal-transaction rows to and from JSON, with a single key table driving both
 * directions.
 */
#include "core/ethereum/etherscan/EthHistoryElement.h"

#include "core/ethereum/etherscan/TextFields.h"

namespace velkor::core::ethereum::etherscan {

namespace {

// The keys must match the explorer's spelling exactly, including the underscore in
// txreceipt_status: a key that matches nothing is skipped without an error, and its field just
// stays unfilled.
const TextFieldList<EthHistoryElement>& EthFields() {
    static const TextFieldList<EthHistoryElement> fields = {
        {"blockNumber", &EthHistoryElement::blockNumber},
        {"blockHash", &EthHistoryElement::blockHash},
        {"timeStamp", &EthHistoryElement::timeStamp},
        {"hash", &EthHistoryElement::hash},
        {"nonce", &EthHistoryElement::nonce},
        {"transactionIndex", &EthHistoryElement::transactionIndex},
        {"from", &EthHistoryElement::from},
        {"to", &EthHistoryElement::to},
        {"value", &EthHistoryElement::value},
        {"gas", &EthHistoryElement::gas},
        {"gasPrice", &EthHistoryElement::gasPrice},
        {"input", &EthHistoryElement::input},
        {"contractAddress", &EthHistoryElement::contractAddress},
        {"cumulativeGasUsed", &EthHistoryElement::cumulativeGasUsed},
        {"isError", &EthHistoryElement::isError},
        {"txreceipt_status", &EthHistoryElement::txreceipt_status},
        {"gasUsed", &EthHistoryElement::gasUsed},
        {"confirmations", &EthHistoryElement::confirmations},
    };
    return fields;
}

}  // namespace

// Numbers are not converted: a value such as 21000 must arrive as the text "21000", and a bare
// JSON number throws.
void from_json(const nlohmann::json& json, EthHistoryElement& element) {
    ReadTextFields(json, EthFields(), element);
}

// Replaces whatever the target held with a new object, so earlier members do not survive.
void to_json(nlohmann::json& json, const EthHistoryElement& element) {
    WriteTextFields(json, EthFields(), element);
}

}  // namespace velkor::core::ethereum::etherscan
