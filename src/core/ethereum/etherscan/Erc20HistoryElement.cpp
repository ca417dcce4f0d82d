/*
 * Maps token-transfer rows between JSON and the record through one table of keys and member
 * pointers. Reading and writing walk the same table, so the two directions cannot drift apart.
 */
#include "core/ethereum/etherscan/Erc20HistoryElement.h"

#include "core/ethereum/etherscan/TextFields.h"

namespace velkor::core::ethereum::etherscan {

namespace {

// Built once, on the first call, then shared. A new field of the record needs an entry here as
// well, or it is neither read nor written.
const TextFieldList<Erc20HistoryElement>& Erc20Fields() {
    static const TextFieldList<Erc20HistoryElement> fields = {
        {"blockNumber", &Erc20HistoryElement::blockNumber},
        {"timeStamp", &Erc20HistoryElement::timeStamp},
        {"hash", &Erc20HistoryElement::hash},
        {"nonce", &Erc20HistoryElement::nonce},
        {"blockHash", &Erc20HistoryElement::blockHash},
        {"from", &Erc20HistoryElement::from},
        {"contractAddress", &Erc20HistoryElement::contractAddress},
        {"to", &Erc20HistoryElement::to},
        {"value", &Erc20HistoryElement::value},
        {"tokenName", &Erc20HistoryElement::tokenName},
        {"tokenSymbol", &Erc20HistoryElement::tokenSymbol},
        {"tokenDecimal", &Erc20HistoryElement::tokenDecimal},
        {"transactionIndex", &Erc20HistoryElement::transactionIndex},
        {"gas", &Erc20HistoryElement::gas},
        {"gasPrice", &Erc20HistoryElement::gasPrice},
        {"gasUsed", &Erc20HistoryElement::gasUsed},
        {"cumulativeGasUsed", &Erc20HistoryElement::cumulativeGasUsed},
        {"input", &Erc20HistoryElement::input},
        {"confirmations", &Erc20HistoryElement::confirmations},
    };
    return fields;
}

}  // namespace

// A missing key leaves the member as it was, so pass a fresh record to get empty text for it. If a
// member throws, the fields before it in the table are already filled.
void from_json(const nlohmann::json& json, Erc20HistoryElement& element) {
    ReadTextFields(json, Erc20Fields(), element);
}

void to_json(nlohmann::json& json, const Erc20HistoryElement& element) {
    WriteTextFields(json, Erc20Fields(), element);
}

}  // namespace velkor::core::ethereum::etherscan
