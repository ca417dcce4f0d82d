#pragma once

#include "core/statemachine/swaps/coinswap/WorkerCreator.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velkor::core::coins {
struct Coin;
}
namespace velkor::core::orders {
struct OrderAsset;
}

namespace velkor::core::statemachine::swaps::coinswap::v1 {

// Handlers of the BTC-like/Ethereum swap and the helpers every pair with a hash-time-locked
// contract shares: which coin this side gives and receives, its role and side, the road map
// marks, the swap keys and the frame of a funding track.
class WorkerCreatorBtcEth : public WorkerCreator {
public:
    // Handlers every pair runs, taken unchanged from WorkerCreatorCommon.
    virtual Handler SetErrorState() const;
    virtual Handler SetFinishedState() const;
    virtual Handler WaitSendMessages() const;
    virtual Handler Restore() const;
    virtual Handler CheckBalanceSuccess() const;
    virtual Handler CheckBalanceError() const;
    virtual Handler SetupSwap() const;
    virtual Handler SetupSwapSuccess() const;
    virtual Handler SetupSwapError() const;
    virtual Handler SwapKeysFree() const;
    virtual Handler SetupCommunicationData() const;
    virtual Handler SetupCommunicationDataSuccess() const;
    virtual Handler SetupCommunicationDataError() const;
    virtual Handler CommunicationDataWaitApprove() const;
    virtual Handler CommunicationDataWaitAccept() const;

    // "swap-keys-generate": reserves a redeem key on the account of the coin received and a refund
    // key on the account of the coin given, stores both and goes to "swap-init".
    virtual Handler SwapKeysGenerate() const;
    // "swap-keys-restore-[r]": takes the stored keys back by path and resumes the saved state.
    virtual Handler SwapKeysRestore() const;
    // "xxx-start" goes to "xxx-fund"; "xxx-end" to "end-swap".
    virtual Handler XxxStart() const;
    virtual Handler XxxEnd() const;

    // Marks `point` on the road `road` ("redeem", "refund" or "no-swap") of the swap's road map:
    // the points before it Previous, it Current ("finish": Previous). False, with nothing
    // changed, for another road or a point not on the road.
    virtual bool UpdateSwapProgress(IState& state, const std::string& road, const std::string& point) const;

    // The swap coin whose uid equals the common value "from-coin-uid" (the alpha coin first);
    // empty when the value is absent or matches neither coin.
    virtual std::shared_ptr<velkor::core::coins::Coin> GetFromCoin(IState& state) const;
    // The same with "to-coin-uid".
    virtual std::shared_ptr<velkor::core::coins::Coin> GetToCoin(IState& state) const;
    // SLIP-44 coin types of those coins; throw "invalid coin" when the coin is not resolved.
    virtual uint32_t GetFromCoinType(IState& state) const;
    virtual uint32_t GetToCoinType(IState& state) const;

    // "alice" for role 1, "bob" for any other value.
    virtual std::string SwapRoleToString(int32_t role) const;
    // "Maker" or "Taker" for this node (or, with `counterparty`, for the other party); empty when
    // this node's relay address is on neither order of the trade.
    virtual std::string GetTradeSideName(IState& state, bool counterparty) const;
    // 2 for the maker's side, 1 for the taker's, 0 when this node is neither.
    virtual int32_t GetSwapRole(IState& state, bool counterparty) const;
    // The section name of that role in the communication and chain data.
    virtual std::string GetSwapRoleName(IState& state, bool counterparty) const;

    // True from 24 hours (the configured setup time) after "start-timestamp-ms"; false without it.
    virtual bool IsStartTimeoutExpired(IState& state) const;

    // The four bytes of the value, least significant first unless `reverse`.
    virtual std::array<uint8_t, 4> Uint32ToBytes(uint32_t value, bool reverse) const;
    virtual std::vector<uint8_t> Uint32ToByteVector(uint32_t value, bool reverse) const;

    // Whether the wallet's account of the coin given is a test-network account; throws
    // "invalid account" when the wallet has none.
    virtual bool IsFromAccountTestnet(IState& state) const;
    // The trade's alpha asset when `coin` is the swap's alpha coin, otherwise its beta asset.
    virtual velkor::core::orders::OrderAsset GetTradeAmount(IState& state,
                                                             const std::shared_ptr<velkor::core::coins::Coin>& coin) const;
};

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
