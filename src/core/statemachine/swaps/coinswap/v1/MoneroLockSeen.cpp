/*
 * Asks two sources in turn whether a transaction went out: the node's pool, through the swaps'
 * observer, and then the wallet account. Either can settle on Out, while NotOut needs a pool
 * without the txid, a synced wallet and no transfer found there.
 */
#include "core/statemachine/swaps/coinswap/v1/MoneroLockSeen.h"

#include "app/utils/Log.h"
#include "app/utils/TextUtils.h"
#include "core/IWalletContext.h"
#include "core/accounts/MoneroAccount.h"
#include "core/monero/MoneroObserver.h"
#include "core/monero/rpcserver/GetTransactionPoolHashesRequest.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"

#include <nlohmann/json.hpp>

#include <exception>

namespace velkor::core::statemachine::swaps::coinswap::v1 {

LockSeen MoneroLockSeen(IState& state, velkor::core::accounts::MoneroAccount& account, const std::string& txid,
                        int64_t timeoutMs) {
    const auto* context = ContextOf(state).WalletContext();
    velkor::core::monero::MoneroObserver* observer = context != nullptr ? context->GetMoneroSwapsObserver() : nullptr;
    if (observer == nullptr) {
        return LockSeen::Unsure;
    }
    try {
        const nlohmann::json pool =
            observer->SendRequestWithTimeout<velkor::core::monero::rpcserver::GetTransactionPoolHashesRequest>(
                velkor::core::monero::MoneroObserver::Recipient::Daemon, timeoutMs);
        const auto hashes = pool.find("tx_hashes");
        // A reply without the field counts as an empty pool and the wallet is still asked; a field
        // of another type leaves the pool unknown.
        if (hashes != pool.end() && !hashes->is_array()) {
            return LockSeen::Unsure;
        }
        if (hashes != pool.end()) {
            for (const nlohmann::json& hash : *hashes) {
                // Hex case may differ between the two, and a missed match here could end as
                // NotOut.
                if (hash.is_string() && velkor::utils::ToLower(hash.get<std::string>()) == velkor::utils::ToLower(txid)) {
                    return LockSeen::Out;
                }
            }
        }
        if (!account.IsSynced()) {
            return LockSeen::Unsure;
        }
        // A lookup that throws ends as Unsure in the catch, so an error is not taken for a missing
        // transfer.
        return account.FindTransfer(txid).get().is_null() ? LockSeen::NotOut : LockSeen::Out;
    } catch (const std::exception& error) {
        VLOG_ERROR(velkor::log::Main) << "monero lock lookup: " << error.what();
        return LockSeen::Unsure;
    }
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
