// Building and sending Monero payments. A build runs "transfer" (one destination) or "sweep_all"
// (every unlocked output of account 0) with do_not_relay set, so the wallet builds and signs the
// transactions without publishing them and hands back their ids and metadata; the send relays
// exactly those transactions from their metadata. A send repeated after a lost answer relays the
// same transactions again, never a new build: a second build would be a second payment.

#include "core/accounts/MoneroAccount.h"

#include "app/utils/Log.h"
#include "app/utils/TextUtils.h"
#include "app/utils/ThreadPool.h"
#include "core/coins/Coin.h"
#include "core/monero/MoneroObserver.h"
#include "core/Error.h"
#include "core/accounts/FailureText.h"
#include "core/database/IVelkorDatabase.h"
#include "core/IWalletContext.h"
#include "core/monero/rpcserver/GetTransactionPoolHashesRequest.h"
#include "core/monero/rpcserver/GetTransferByTxidRequest.h"
#include "core/monero/rpcserver/RelayTxRequest.h"
#include "core/monero/rpcserver/SweepAllRequest.h"
#include "core/monero/rpcserver/TransferRequest.h"
#include "core/transaction/XmrBuildParams.h"
#include "core/transaction/XmrBuildResult.h"
#include "core/transaction/XmrSendResult.h"

#include <QDateTime>

#include <algorithm>
#include <set>
#include <exception>
#include <limits>
#include <map>
#include <utility>
#include <vector>

namespace velkor::core::accounts {

namespace {

using Recipient = monero::MoneroObserver::Recipient;
constexpr int64_t kSendTimeoutMs = 60000;
constexpr uint64_t kRingSize = 7;

// An amount the wallet-rpc can take: it counts in unsigned 64-bit atomic units, and a larger
// value would wrap around to a different amount.
uint64_t ToAtomicUnits(const uint256_t& amount) {
    if (amount > std::numeric_limits<uint64_t>::max()) {
        throw std::runtime_error("amount too large");
    }
    return static_cast<uint64_t>(amount);
}

monero::rpcserver::TransferParams MakeTransferParams(const std::string& address, uint64_t amount) {
    monero::rpcserver::TransferParams params;
    params.destinations = nlohmann::json::array({{{"amount", amount}, {"address", address}}});
    params.ring_size = kRingSize;
    // Nodes refuse transactions with any other unlock time.
    params.unlock_time = 0;
    params.get_tx_key = true;
    params.do_not_relay = true;
    params.get_tx_hex = true;
    params.get_tx_metadata = true;
    return params;
}

monero::rpcserver::SweepAllParams MakeSweepParams(const std::string& address) {
    monero::rpcserver::SweepAllParams params;
    params.address = address;
    params.subaddr_indices_all = true;
    params.ring_size = kRingSize;
    params.unlock_time = 0;
    params.get_tx_keys = true;
    params.do_not_relay = true;
    params.get_tx_hex = true;
    params.get_tx_metadata = true;
    return params;
}

// The wallet-rpc's only answer to a relay whose broadcast failed: the node's refusal, but also a
// node that took the transaction and whose own answer was lost on the way.
bool IsCommitFailure(const std::string& message) {
    return utils::ToLower(message).find("failed to commit tx") != std::string::npos;
}

// Whether a relay that failed may still have put its transaction on the network. Only an error
// answer of the wallet-rpc to the request itself (a negative code: metadata it cannot read, no
// wallet open) says it did not; no answer, a lost or malformed one, a time-out and the wallet's
// word for a failed broadcast say nothing either way.
bool MayHaveGoneOut(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const Error& error) {
        return error.code >= 0 || IsCommitFailure(error.message);
    } catch (...) {
        return true;
    }
}

uint256_t Sum(const std::vector<uint64_t>& values) {
    uint256_t sum = 0;
    for (uint64_t value : values) {
        sum += value;
    }
    return sum;
}

}  // namespace

std::future<MoneroAccount::SendBuildResult> MoneroAccount::BuildTransactionForSend(const SendBuildParams& params) {
    return tasks.submit([this, params] { return BuildForSendBody(params); });
}

MoneroAccount::SendBuildResult MoneroAccount::BuildForSendBody(const SendBuildParams& params) {
    SendBuildResult result;
    try {
        CheckConnected();
        const uint64_t amount = ToAtomicUnits(params.amount);
        // A sweep is refused like any other zero amount: a caller that asked for nothing must
        // not have the whole balance built instead.
        if (amount == 0) {
            throw std::runtime_error("amount is zero");
        }
        result.data = BuildWithWallet(params, amount);
        result.params = params;
    } catch (const Error& error) {
        result = SendBuildResult{};
        result.error = true;
        result.error_text = error.message;
    } catch (const std::exception& error) {
        result = SendBuildResult{};
        result.error = true;
        result.error_text = error.what();
    }
    return result;
}

MoneroAccount::TransactionData MoneroAccount::BuildWithWallet(const SendBuildParams& params, uint64_t amount) {
    TransactionData data;
    if (params.sweep_all) {
        const auto sweep = MakeSweepParams(params.address);
        const auto response = observer_->SendRequestWithTimeout<monero::rpcserver::SweepAllRequest>(
            Recipient::RpcServer, kSendTimeoutMs, sweep);
        data.is_sweep = true;
        data.fee = Sum(response.fee_list);
        data.amount = Sum(response.amount_list);
        data.sweep_params = sweep;
        data.sweep_response = response;
    } else {
        const auto transfer = MakeTransferParams(params.address, amount);
        const auto response = observer_->SendRequestWithTimeout<monero::rpcserver::TransferRequest>(
            Recipient::RpcServer, kSendTimeoutMs, transfer);
        data.fee = response.fee;
        data.amount = response.amount;
        data.transfer_params = transfer;
        data.transfer_response = response;
    }
    data.total_amount = data.amount + data.fee;
    return data;
}

std::future<std::string> MoneroAccount::SendTransaction(const TransactionData& data) {
    return tasks.submit([this, data] { return SendBody(data); });
}

std::vector<std::pair<std::string, std::string>> MoneroAccount::PreparedTransactions(const TransactionData& data) {
    std::vector<std::pair<std::string, std::string>> prepared;
    if (data.is_sweep) {
        if (data.sweep_response && data.sweep_response->tx_hash_list.size() == data.sweep_response->tx_metadata_list.size()) {
            for (size_t i = 0; i < data.sweep_response->tx_hash_list.size(); ++i) {
                prepared.emplace_back(data.sweep_response->tx_hash_list[i], data.sweep_response->tx_metadata_list[i]);
            }
        }
    } else if (data.transfer_response) {
        prepared.emplace_back(data.transfer_response->tx_hash, data.transfer_response->tx_metadata);
    }
    if (prepared.empty() || std::any_of(prepared.begin(), prepared.end(), [](const auto& transaction) {
            return transaction.first.empty() || transaction.second.empty();
        })) {
        throw std::runtime_error("no prepared transaction to send");
    }
    return prepared;
}

std::string MoneroAccount::SendBody(const TransactionData& data) {
    CheckConnected();
    const auto prepared = PreparedTransactions(data);
    for (size_t i = 0; i < prepared.size(); ++i) {
        const auto& [txid, metadata] = prepared[i];
        try {
            if (RelayRequest(metadata) != txid) {
                throw std::runtime_error("the wallet relayed another transaction");
            }
        } catch (const std::exception&) {
            // A relay whose answer was lost may have gone out: the wallet then keeps the
            // transaction as its own, and the node took it.
            const std::exception_ptr failure = std::current_exception();
            bool known = false;
            try {
                known = !FindTransferBody(txid).is_null();
            } catch (const std::exception&) {
            }
            if (known) {
                continue;
            }
            // Told apart for the user: a payment that may be out must not be made again before
            // the history has been looked at, while a refused one may. Once a transaction of a
            // sweep went out, the payment is partly out whatever the next one's answer says.
            const std::string text = FailureText(failure);
            if (i > 0 || MayHaveGoneOut(failure)) {
                RememberUnsureSend(data);
                throw std::runtime_error(std::string(kOutcomeUnknown) + ": " + text);
            }
            throw std::runtime_error(text);
        }
    }
    // The history passes come minutes apart; the payment is listed now, from what was relayed.
    try {
        RecordSentPayment(SentPaymentItems(data));
    } catch (const std::exception& e) {
        VLOG_WARN(log::Accounts) << "Sent transfer left to the next history pass: " << e.what();
    }
    StoreSentPayment();
    (void)UpdateBalance();
    return prepared.front().first;
}

void MoneroAccount::StoreSentPayment() {
    // The wallet-rpc holds a payment's recipients and key in memory until it stores the wallet: a
    // process that ends before its next store (killed when its node stops answering) would give the
    // payment back without them, and the history row would lose its recipient. The payment is out
    // whatever the store's outcome: a failure must not turn the send into an error.
    try {
        (void)StoreWalletBody(kSendTimeoutMs);
    } catch (const std::exception& e) {
        VLOG_WARN(log::Accounts) << "Wallet not stored after a payment: " << e.what();
    }
}

AddressHistory MoneroAccount::SentPaymentItems(const TransactionData& data) const {
    AddressHistory sent;
    if (data.is_sweep) {
        if (data.sweep_response && data.sweep_params &&
            data.sweep_response->amount_list.size() == data.sweep_response->tx_hash_list.size()) {
            for (size_t i = 0; i < data.sweep_response->tx_hash_list.size(); ++i) {
                sent.items.push_back(SentRow(data.sweep_response->tx_hash_list[i], data.sweep_response->amount_list[i],
                                             {data.sweep_params->address}));
            }
        }
    } else if (data.transfer_response && data.transfer_params) {
        std::vector<std::string> to;
        for (const auto& destination : data.transfer_params->destinations) {
            if (destination.is_object() && destination.contains("address") && destination.at("address").is_string()) {
                to.push_back(destination.at("address").get<std::string>());
            }
        }
        sent.items.push_back(SentRow(data.transfer_response->tx_hash, data.transfer_response->amount, std::move(to)));
    }
    return sent;
}

TxHistoryItem MoneroAccount::SentRow(const std::string& txid, uint64_t amount, std::vector<std::string> to) const {
    TxHistoryItem item;
    item.tx_hash = txid;
    item.coin_uid = coin->coin_uid;
    item.direction = 1;
    item.amount = coin->coin_value.ToString(coin->coin_value.FromSmallestUnits(uint256_t(amount)));
    item.from = std::vector<std::string>{GetCurrentAddress().value_or(std::string())};
    item.to = std::move(to);
    return item;
}

void MoneroAccount::RecordRelayed(const std::string& txid) {
    try {
        const nlohmann::json transfer = FindTransferBody(txid);
        const auto amount = transfer.is_object() ? transfer.find("amount") : transfer.end();
        if (amount == transfer.end() || !amount->is_number_unsigned()) {
            VLOG_WARN(log::Accounts) << "Relayed transfer left to the next history pass: the wallet has no record of it";
            return;
        }
        std::vector<std::string> to;
        if (const auto destinations = transfer.find("destinations");
            destinations != transfer.end() && destinations->is_array()) {
            for (const auto& destination : *destinations) {
                if (destination.is_object() && destination.contains("address") &&
                    destination.at("address").is_string()) {
                    to.push_back(destination.at("address").get<std::string>());
                }
            }
        }
        AddressHistory sent;
        sent.items.push_back(SentRow(txid, amount->get<uint64_t>(), std::move(to)));
        RecordSentPayment(sent);
    } catch (const std::exception& e) {
        VLOG_WARN(log::Accounts) << "Relayed transfer left to the next history pass: " << e.what();
    }
}

std::string MoneroAccount::RelayBody(const std::string& metadata) {
    try {
        return RelayRequest(metadata);
    } catch (const Error& error) {
        throw std::runtime_error(error.message);
    }
}

std::string MoneroAccount::RelayRequest(const std::string& metadata) {
    if (metadata.empty()) {
        throw std::runtime_error("invalid tx metadata");
    }
    const nlohmann::json response = observer_->SendRequestWithTimeout<monero::rpcserver::RelayTxRequest>(
        Recipient::RpcServer, kSendTimeoutMs, metadata);
    const auto hash = response.find("tx_hash");
    if (hash == response.end() || !hash->is_string() || hash->get<std::string>().empty()) {
        throw std::runtime_error("failed to broadcast tx");
    }
    return hash->get<std::string>();
}

std::future<std::string> MoneroAccount::RelayTransaction(const std::string& metadata) {
    return tasks.submit([this, metadata] {
        CheckConnected();
        const std::string txid = RelayBody(metadata);
        // A swap's lock goes out here: the history lists it now, not at the next pass minutes on.
        RecordRelayed(txid);
        StoreSentPayment();
        (void)UpdateBalance();
        return txid;
    });
}

namespace {

// The store's key of the sends of `coinUid` whose outcome is unknown.
std::string UnsureSendsKey(const std::string& coinUid) {
    return "monero-account::" + coinUid + "::unsure-sends";
}

// A remembered send is looked for this long; one the node has not shown by then did not go out.
constexpr int64_t kUnsureSendLifeSeconds = 24 * 3600;
// The node's list of its pool is a quick answer; a node that does not give it is asked later.
constexpr int64_t kPoolLookupTimeoutMs = 10000;

nlohmann::json ReadUnsureSends(database::IVelkorDatabase& database, const std::string& coinUid) {
    std::optional<std::string> text;
    if (!database.GetUserData(UnsureSendsKey(coinUid), text) || !text) {
        return nlohmann::json::array();
    }
    nlohmann::json sends = nlohmann::json::parse(*text, nullptr, false);
    return sends.is_array() ? sends : nlohmann::json::array();
}

}  // namespace

std::set<std::string> MoneroAccount::NodePoolHashes() {
    std::set<std::string> pool;
    const nlohmann::json hashes =
        observer_->SendRequestWithTimeout<monero::rpcserver::GetTransactionPoolHashesRequest>(Recipient::Daemon,
                                                                                              kPoolLookupTimeoutMs)
            .value("tx_hashes", nlohmann::json::array());
    for (const auto& hash : hashes) {
        if (hash.is_string()) {
            pool.insert(utils::ToLower(hash.get<std::string>()));
        }
    }
    return pool;
}

void MoneroAccount::RememberUnsureSend(const TransactionData& data) {
    try {
        const auto database = WalletContext()->GetDatabase();
        if (!database) {
            return;
        }
        utils::LockGuard lock(unsure_sends_mutex_);
        nlohmann::json sends = ReadUnsureSends(*database, coin->coin_uid);
        const int64_t now = QDateTime::currentSecsSinceEpoch();
        // The balance takes each one off while the pool holds it (UnsureSendsSpent): the wallet
        // process counts its inputs as unspent and its change as a payment from someone else.
        std::map<std::string, UnsureSend> spent;
        if (data.is_sweep && data.sweep_response &&
            data.sweep_response->fee_list.size() == data.sweep_response->tx_hash_list.size() &&
            data.sweep_response->amount_list.size() == data.sweep_response->tx_hash_list.size()) {
            for (size_t i = 0; i < data.sweep_response->tx_hash_list.size(); ++i) {
                UnsureSend& send = spent[data.sweep_response->tx_hash_list[i]];
                send.spent = data.sweep_response->amount_list[i] + data.sweep_response->fee_list[i];
                if (i < data.sweep_response->spent_key_images_list.size()) {
                    send.key_images = data.sweep_response->spent_key_images_list[i].key_images;
                }
            }
        } else if (!data.is_sweep && data.transfer_response) {
            spent[data.transfer_response->tx_hash] = {data.transfer_response->amount + data.transfer_response->fee,
                                                      data.transfer_response->spent_key_images};
        }
        for (const TxHistoryItem& row : SentPaymentItems(data).items) {
            nlohmann::json send = {{"txid", row.tx_hash},
                                   {"amount", row.amount},
                                   {"to", row.to.value_or(std::vector<std::string>())},
                                   {"since", now}};
            if (const auto found = spent.find(row.tx_hash); found != spent.end()) {
                send["spent"] = found->second.spent;
                send["key-images"] = found->second.key_images;
            }
            sends.push_back(std::move(send));
        }
        if (!database->SetUserData(UnsureSendsKey(coin->coin_uid), sends.dump())) {
            VLOG_WARN(log::Accounts) << "Send of unknown outcome not remembered";
        }
    } catch (const std::exception& e) {
        VLOG_WARN(log::Accounts) << "Send of unknown outcome not remembered: " << e.what();
    }
}

void MoneroAccount::ListUnsureSends() {
    try {
        const auto database = WalletContext()->GetDatabase();
        if (!database) {
            return;
        }
        utils::LockGuard lock(unsure_sends_mutex_);
        const nlohmann::json sends = ReadUnsureSends(*database, coin->coin_uid);
        if (sends.empty()) {
            return;
        }
        CheckConnected();
        const std::set<std::string> pool = NodePoolHashes();
        const int64_t now = QDateTime::currentSecsSinceEpoch();
        nlohmann::json kept = nlohmann::json::array();
        AddressHistory seen;
        for (const auto& send : sends) {
            if (!send.is_object() || !send.value("txid", nlohmann::json()).is_string()) {
                continue;
            }
            const std::string txid = send.at("txid").get<std::string>();
            const bool pooled = pool.count(utils::ToLower(txid)) != 0;
            if (pooled) {
                // Still counted off the balance until its block, when the wallet knows it.
                kept.push_back(send);
            }
            bool out = pooled;
            if (!out) {
                const nlohmann::json transfer = FindTransferBody(txid);
                out = transfer.is_object();
            }
            if (!out) {
                if (now - send.value("since", int64_t(0)) < kUnsureSendLifeSeconds) {
                    kept.push_back(send);
                }
                continue;
            }
            TxHistoryItem row = SentRow(txid, 0, send.value("to", std::vector<std::string>()));
            row.amount = send.value("amount", row.amount);
            std::optional<TxHistoryItem> stored;
            if (database->GetTxHistory(txid, stored) && stored && stored->coin_uid == row.coin_uid) {
                // A pass listed it first, from a wallet that knows no recipient: the row keeps
                // what it has and gets the recipients of the send.
                if (stored->to && !stored->to->empty()) {
                    continue;
                }
                stored->to = row.to;
                if (database->AddOrUpdateTxHistory(*stored)) {
                    seen.items.push_back(*stored);
                }
                continue;
            }
            RecordSentPayment(AddressHistory{0, {row}});
        }
        if (!database->SetUserData(UnsureSendsKey(coin->coin_uid), kept.dump())) {
            VLOG_WARN(log::Accounts) << "Sends of unknown outcome not updated";
        }
        if (!seen.items.empty()) {
            Q_EMIT HistoryUpdated(seen);
        }
    } catch (const std::exception& e) {
        VLOG_VERBOSE(log::Accounts) << "Sends of unknown outcome left to a later look: " << e.what();
    }
}

std::map<std::string, MoneroAccount::UnsureSend> MoneroAccount::UnsureSendsInPool() {
    std::map<std::string, UnsureSend> spent;
    try {
        const auto database = WalletContext()->GetDatabase();
        if (!database) {
            return spent;
        }
        {
            utils::LockGuard lock(unsure_sends_mutex_);
            for (const auto& send : ReadUnsureSends(*database, coin->coin_uid)) {
                if (send.is_object() && send.value("txid", nlohmann::json()).is_string() &&
                    send.value("spent", nlohmann::json()).is_number_unsigned()) {
                    UnsureSend& entry = spent[utils::ToLower(send.at("txid").get<std::string>())];
                    entry.spent = send.at("spent").get<uint64_t>();
                    for (const auto& image : send.value("key-images", nlohmann::json::array())) {
                        if (image.is_string()) {
                            entry.key_images.push_back(image.get<std::string>());
                        }
                    }
                }
            }
        }
        if (spent.empty()) {
            return spent;
        }
        CheckConnected();
        const std::set<std::string> pool = NodePoolHashes();
        for (auto it = spent.begin(); it != spent.end();) {
            bool keep = pool.count(it->first) != 0;
            if (keep) {
                // A process that learnt of it after all (a late answer, the same send made again)
                // has taken its inputs off already.
                const nlohmann::json transfer = FindTransferBody(it->first);
                const std::string type = transfer.is_object() ? transfer.value("type", std::string()) : std::string();
                keep = type != "pending" && type != "out";
            }
            it = keep ? std::next(it) : spent.erase(it);
        }
    } catch (const std::exception& e) {
        VLOG_VERBOSE(log::Accounts) << "Sends of unknown outcome not looked for in the pool: " << e.what();
        spent.clear();
    }
    return spent;
}

void MoneroAccount::ConfirmSentTransfers() {
    ListUnsureSends();
    ConfirmSentPayments([this](const std::vector<TxHistoryItem>& rows) {
        CheckConnected();
        std::map<std::string, int64_t> mined;
        for (const TxHistoryItem& row : rows) {
            const nlohmann::json transfer = FindTransferBody(row.tx_hash);
            const auto height = transfer.is_object() ? transfer.find("height") : transfer.end();
            if (!transfer.is_object() || height == transfer.end() || !height->is_number_unsigned() ||
                height->get<uint64_t>() == 0) {
                continue;
            }
            const auto time = transfer.find("timestamp");
            mined.emplace(row.tx_hash, time != transfer.end() && time->is_number_unsigned()
                                           ? static_cast<int64_t>(time->get<uint64_t>())
                                           : 0);
        }
        return mined;
    });
}

nlohmann::json MoneroAccount::FindTransferBody(const std::string& txid) {
    try {
        const nlohmann::json response = observer_->SendRequestWithTimeout<monero::rpcserver::GetTransferByTxidRequest>(
            Recipient::RpcServer, kSendTimeoutMs, txid);
        const auto transfer = response.find("transfer");
        return transfer != response.end() && transfer->is_object() ? *transfer : nlohmann::json();
    } catch (const Error& error) {
        // The wallet-rpc refuses (negative code) a transaction it has no record of; any other
        // failure (no answer, no connection) is no verdict.
        if (error.code < 0) {
            return nlohmann::json();
        }
        throw std::runtime_error(error.message);
    }
}

std::future<nlohmann::json> MoneroAccount::FindTransfer(const std::string& txid) {
    return tasks.submit([this, txid] {
        CheckConnected();
        return FindTransferBody(txid);
    });
}

std::future<std::shared_ptr<transaction::IBuildResult>> MoneroAccount::BuildTransaction(
    std::shared_ptr<transaction::IBuildParams> params) {
    return tasks.submit([this, params] { return BuildTransactionBody(params); });
}

std::shared_ptr<transaction::IBuildResult> MoneroAccount::BuildTransactionBody(
    const std::shared_ptr<transaction::IBuildParams>& params) {
    auto result = std::make_shared<transaction::XmrBuildResult>();
    result->SetBuildParams(params);
    const auto fail = [&](const std::string& text) {
        result->SetHasError(true);
        result->SetError(text);
        return result;
    };
    try {
        CheckConnected();
        const auto* xmr = dynamic_cast<const transaction::XmrBuildParams*>(params.get());
        if (xmr == nullptr || (xmr->GetType() != "send" && xmr->GetType() != "fund-tx")) {
            return fail("unsupported tx type");
        }
        if (!xmr->address) {
            return fail("invalid address");
        }
        const bool sweep = xmr->sweep.value_or(false);
        const bool funding = xmr->GetType() == "fund-tx";
        if (xmr->amount && *xmr->amount == 0 && !funding) {
            return fail("amount is zero");
        }
        if (!xmr->amount && (funding || !sweep)) {
            return fail("invalid amount");
        }
        SendBuildParams typed;
        typed.sweep_all = sweep;
        typed.amount = xmr->amount.value_or(0);
        typed.address = *xmr->address;
        SendBuildResult built;
        if (funding) {
            // The typed build refuses a zero amount, a sweep's included.
            built = BuildForSendBody(typed);
        } else {
            // The amount was checked above: a sweep without one takes every unlocked output.
            built.data = BuildWithWallet(typed, ToAtomicUnits(typed.amount));
        }
        if (built.error) {
            if (funding) {
                result->SetBuildParams(nullptr);
            }
            return fail(built.error_text);
        }
        result->SetSendAmount(built.data.amount);
        result->SetSendTxFee(built.data.fee);
        result->SetSendTotalAmount(built.data.total_amount);
        if (!funding) {
            result->SetSendTxFeeCoin(coin);
        }
        result->SetTransferParams(built.data.transfer_params)
            .SetTransferResponse(built.data.transfer_response)
            .SetSweepParams(built.data.sweep_params)
            .SetSweepResponse(built.data.sweep_response);
        return result;
    } catch (const Error& error) {
        return fail(error.message);
    } catch (const std::exception& error) {
        return fail(error.what());
    } catch (...) {
        return fail("unknown error");
    }
}

std::future<std::shared_ptr<transaction::ISendResult>> MoneroAccount::SendTransaction(
    std::shared_ptr<transaction::IBuildResult> built) {
    return tasks.submit([this, built] { return SendTransactionBody(built); });
}

std::shared_ptr<transaction::ISendResult> MoneroAccount::SendTransactionBody(
    const std::shared_ptr<transaction::IBuildResult>& built) {
    auto result = std::make_shared<transaction::XmrSendResult>();
    result->SetBuildResult(built);
    try {
        CheckConnected();
        const auto* xmr = dynamic_cast<const transaction::XmrBuildResult*>(built.get());
        // A failed build, or one without its parameters, has nothing to send.
        if (xmr == nullptr || xmr->HasError() || !xmr->GetBuildParams()) {
            throw std::runtime_error(xmr != nullptr && xmr->HasError() ? xmr->GetError() : "invalid build result");
        }
        const auto* params = dynamic_cast<const transaction::XmrBuildParams*>(xmr->GetBuildParams().get());
        TransactionData data;
        data.is_sweep = params != nullptr && params->sweep.value_or(false);
        data.transfer_params = xmr->GetTransferParams();
        data.transfer_response = xmr->GetTransferResponse();
        data.sweep_params = xmr->GetSweepParams();
        data.sweep_response = xmr->GetSweepResponse();
        result->SetTxid(SendBody(data));
    } catch (const Error& error) {
        result->SetHasError(true);
        result->SetError(error.message);
    } catch (const std::exception& error) {
        result->SetHasError(true);
        result->SetError(error.what());
    } catch (...) {
        result->SetHasError(true);
        result->SetError("unknown error");
    }
    return result;
}

}  // namespace velkor::core::accounts
