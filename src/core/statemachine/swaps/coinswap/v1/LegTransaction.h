#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace velkor::core::statemachine::swaps::coinswap::v1 {

// One swap transaction of one side of a swap (its "fund", "redeem" or "refund", the "deploy" of a
// token's contract, or a transaction that lifts one of them), as the blockchain-state part of the
// swap record keeps it: in the side's section ("alice" or "bob"), each member under
// "<kind>-<key>". This is the one place where those keys are spelled; handlers read a transaction
// whole, change what they learned and write it back before they act on it.
//
// Reading is lenient, as the getters of the record's parts are: a value of another JSON kind than
// its member's reads as absent (a number of any kind is taken when it fits 64 bits). Writing
// replaces the keys of the members that hold a value, removes those of the members that do not,
// and leaves every other key of the section as it is.
struct LegTransaction {
    // The kinds of a side's own swap transactions.
    static constexpr char kFund[] = "fund";
    static constexpr char kRedeem[] = "redeem";
    static constexpr char kRefund[] = "refund";
    // The deployment of a token's contract on Ethereum, before its funding.
    static constexpr char kDeploy[] = "deploy";
    // The child that lifts a fund waiting unconfirmed by spending its change.
    static constexpr char kFundChild[] = "fund-child";
    // The children that lift a redeem or a refund waiting unconfirmed by spending its output, which
    // the spender receives.
    static constexpr char kRedeemChild[] = "redeem-child";
    static constexpr char kRefundChild[] = "refund-child";

    std::optional<std::string> txid;              // "txid": recorded before it is sent
    std::optional<std::string> hex;               // "tx-hex": the signed transaction
    std::optional<int64_t> send_timestamp_ms;     // "send-timestamp-ms": known to be out since
    std::optional<int64_t> bump_timestamp_ms;     // "bump-timestamp-ms": the last try to lift its fee
    std::optional<int64_t> confirmations;         // "tx-confirmations": counted once there were enough
    std::optional<int64_t> confirm_timestamp_ms;  // "confirm-timestamp-ms": its block's time
    // "mined-timestamp-ms": when it was first seen in a block, at any depth. A transaction once
    // mined returns to the node's pool when a reorganisation takes its block back, unless the
    // winning chain took its inputs: one that then stays away is gone for good.
    std::optional<int64_t> mined_timestamp_ms;
    // "replaced": the versions a higher fee replaced, oldest first ({"txid", "hex"} each); kept as
    // stored.
    std::optional<nlohmann::json> replaced;
    // Of a contract's funding: "vout", the contract's output index as recorded (the counterparty's
    // as it announced it, checked where it is spent); "address" and "script", the contract's.
    std::optional<nlohmann::json> vout;
    std::optional<std::string> address;
    std::optional<std::string> script;
    // Of a fund, what a child lifting it needs: "fee", what the fund paid; "change-path", the
    // derivation path of its change key.
    std::optional<uint64_t> fee;
    std::optional<std::string> change_path;
    // Of a contract spend: "lost-timestamp-ms", when this side found the contract it was to take
    // already taken by the counterparty.
    std::optional<int64_t> lost_timestamp_ms;

    // The transaction of `kind` in `section` of the blockchain-state data; every member absent
    // when the data, the section or the keys are.
    static LegTransaction Read(const nlohmann::json& chain, const std::string& section, const std::string& kind);
    // Writes the members as described above; a null document or one without the section gets the
    // section first, unless there is nothing to write. A document or section of another JSON kind
    // throws the JSON library's type error when there is.
    void Write(nlohmann::json& chain, const std::string& section, const std::string& kind) const;
    // Reads the transaction, lets `change` edit it and writes it back.
    template <typename Change>
    static void Update(nlohmann::json& chain, const std::string& section, const std::string& kind, Change&& change) {
        LegTransaction tx = Read(chain, section, kind);
        change(tx);
        tx.Write(chain, section, kind);
    }

    // Recorded, but not known to be out.
    bool IsPending() const { return txid.has_value() && !send_timestamp_ms.has_value(); }
    // Forgets the recorded transaction and what was learned about its sending; its confirmations
    // and the contract's funding data stay.
    void ForgetSent();

    bool operator==(const LegTransaction& other) const = default;
};

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
