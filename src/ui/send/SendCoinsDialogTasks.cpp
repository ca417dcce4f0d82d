// The send dialog's background work: the account snapshot, the fee requests and the broadcast.
// Each launcher runs on the GUI thread and starts at most one task of its kind; each task runs on
// Qt's global pool, waits there on the account's future, and ends with exactly one emission of
// its signal, whatever happens, since the closed dialog deletes itself only when all have ended.

#include "ui/send/SendCoinsDialog.h"

#include "app/utils/DecimalUtils.h"
#include "app/utils/Log.h"
#include "app/utils/ValueCache.h"
#include "app/wallet/Wallet.h"
#include "core/Error.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/accounts/EthereumAccount.h"
#include "core/accounts/EthereumErc20Account.h"
#include "core/accounts/MoneroAccount.h"
#include "core/bitcoin/chain/OutPoint.h"
#include "core/bitcoin/chain/SegwitAddress.h"
#include "core/coins/Coin.h"
#include "core/database/IVelkorDatabase.h"
#include "core/orders/OrderAsset.h"

#include "ui_SendCoinsDialog.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QThreadPool>

// Built stores this record in a QVariant and RunSendTx takes it out again by type. The macro has
// to stand at global scope, outside velkor::widgets, and ahead of the first QVariant use of the
// type.
Q_DECLARE_METATYPE(velkor::core::accounts::MoneroAccount::TransactionData)

namespace velkor::widgets {

namespace {

using core::accounts::BitcoinAccount;
using core::accounts::EthereumAccount;
using core::accounts::EthereumErc20Account;
using core::accounts::MoneroAccount;
using core::coins::CoinType;
using core::coins::TokenStandard;

// The account families the tasks switch on. Bitcoin also covers Orvelle, since both go through
// BitcoinAccount.
enum class Kind { Monero, Bitcoin, Erc20, Ethereum };

// The coin type decides first, and the token standard is looked at only for what is neither Monero
// nor BTC-like. Any other coin therefore counts as Ethereum-chain: with a token standard set it is
// Erc20, without one it is Ethereum.
Kind KindOf(const core::coins::Coin& coin) {
    if (coin.coin_type == CoinType::Monero) {
        return Kind::Monero;
    }
    if (coin.coin_type == CoinType::Bitcoin || coin.coin_type == CoinType::Orvelle) {
        return Kind::Bitcoin;
    }
    return coin.token_standard != TokenStandard::None ? Kind::Erc20 : Kind::Ethereum;
}

// Throws instead of returning null, so callers use the result unchecked; a null account fails the
// same way. The pointer is borrowed from the dialog's account. The texts passed in begin with
// "failed dynamic cast", and RunSendTx tests for that prefix, so reword them only together.
template <typename T>
T* CastAccount(core::accounts::IAccount* account, const char* text) {
    auto* cast = dynamic_cast<T*>(account);
    if (cast == nullptr) {
        throw std::runtime_error(text);
    }
    return cast;
}

// Reads one figure the account left in the cache, under a key such as "Account::abc::Balance" for
// uid "abc". A missing entry and one of another type both come back as nullopt, so a new account
// yields gaps in the snapshot, not an error.
template <typename T>
std::optional<T> Cached(const std::string& walletId, const std::string& uid, const char* name) {
    const QVariant value = utils::ValueCache::Get(walletId, "Account::" + uid + "::" + name);
    if (!value.isValid() || !value.canConvert<T>()) {
        return std::nullopt;
    }
    return value.value<T>();
}

// Unpacks the snapshot part of one coin family. An empty QVariant converts to none of the part
// types, so a request made without a snapshot ends here with the caller's text.
template <typename T>
T CoinDataAs(const QVariant& data, const char* text) {
    if (!data.canConvert<T>()) {
        throw std::runtime_error(text);
    }
    return data.value<T>();
}

// The placeholder destination of a fee estimate: any well-formed address of the network and of
// the type most payments go to serves, so a BTC-like one is made with the account's own prefix.
std::string PlaceholderAddress(core::accounts::IAccount* account, bool testnet) {
    const core::coins::Coin& coin = *account->GetCoin();
    // Asks for the account class, not the coin type, so each BTC-like coin gets its own prefix
    // from GetNetworkBech32Hrp.
    if (const auto* bitcoin = dynamic_cast<const BitcoinAccount*>(account)) {
        // Witness version 0 with a 20-byte program is the pay-to-witness-key-hash form. The bytes
        // are filler: the address only has to encode properly.
        return core::bitcoin::chain::EncodeSegwitAddress(bitcoin->GetNetworkBech32Hrp(), 0,
                                                         core::bitcoin::chain::Bytes(20, 0x11));
    }
    // Monero addresses differ between networks, so the flag has to match the account's network.
    if (coin.coin_type == CoinType::Monero) {
        return testnet ? "9zK2gLjqDa88bGCsFjpd2XXfSKMnK2EC12rsuLJQLbWPCsRAygU9d2LbfDUpgHNAyhAQjx25PcRmce7FFAzz1ouiPGf1AY6"
                       : "44AFFq5kSiGBoZ4NMDwYtN18obc8AemS33DBLWs3H7otXft3XjrpDtQGv7SqSsaBYBb98uNbr2VBBEt7f2wfn3RVGQBEP3A";
    }
    // Not the zero address: the Ethereum accounts refuse to pay it.
    return "0x1111111111111111111111111111111111111111";
}

// The dialog's record of a built transaction: its figures and the account's own record.
template <typename Record>
SendCoinsDialog::TransactionData Built(const uint256_t& fee, const uint256_t& amount, const uint256_t& total,
                                       const Record& record) {
    // Leaves requested_amount and address unset: RunBuild fills them in afterwards for each kind
    // of coin.
    SendCoinsDialog::TransactionData data;
    data.fee = fee;
    data.amount = amount;
    data.total_amount = total;
    // The QVariant remembers the exact type deduced for Record, and RunSendTx asks for that same
    // type before it broadcasts. A caller holding a derived result must convert it to the
    // account's TransactionData first.
    data.account_tx_data = QVariant::fromValue(record);
    return data;
}

// An Ethereum-chain estimate builds from the snapshot: balance, fee rate and both counters.
template <typename Part>
void TakeSnapshot(const Part& part, EthereumAccount::SendBuildParams& params) {
    // A template because EthData and Erc20Data are separate types that share these field names.
    // The unconfirmed counter becomes the pending nonce and the confirmed one the latest nonce;
    // swapping them would still compile.
    params.balance = part.balance;
    params.fee_info = part.network_fee;
    params.pending_nonce = part.nonce_unconfirmed;
    params.latest_nonce = part.nonce_confirmed;
}

// The has_error flag marks the failure, not the text: RunTxFee also passes an empty string for
// estimates that need no message.
SendCoinsDialog::TransactionData Failure(std::string error) {
    SendCoinsDialog::TransactionData data;
    data.has_error = true;
    data.error = std::move(error);
    return data;
}

// Waits for the account's build and turns its answer into the dialog's record.
template <typename Params, typename Call, typename Convert>
SendCoinsDialog::TransactionData RunBuild(const Params& params, Call call, Convert convert) {
    // Both checks run before the account is asked, so no build starts for them. The amount is
    // tested on its own, so zero is refused even when sweep_all is set.
    if (params.address.empty()) {
        return Failure("incorrect address");
    }
    if (params.amount == 0) {
        return Failure("zero amount");
    }
    try {
        // The get() blocks this pool thread until the account has answered, and rethrows what its
        // future holds. The convert step sits inside the same try, so a converter may throw to
        // report a failed result and the text ends up in Failure.
        SendCoinsDialog::TransactionData data = convert(call(params).get());
        // Keeps the amount that was asked for beside data.amount, which is the figure the account
        // reports for the built transaction.
        data.requested_amount = params.amount;
        data.address = params.address;
        return data;
    } catch (const core::Error& e) {
        return Failure(e.message);
    } catch (const std::exception& e) {
        return Failure(e.what());
    }
}

}  // namespace

// ---- the account snapshot ------------------------------------------------------------------

void SendCoinsDialog::RequestCurrencyData() {
    // A default-constructed QFuture counts as finished, so the first request passes. A request
    // made while a snapshot is running is dropped, not queued. The test and the assignment below
    // need no lock because both happen on the GUI thread.
    if (is_closing || !currency_data_future.isFinished()) {
        return;
    }
    // The lambda captures the raw dialog pointer, so the dialog has to outlive the task.
    currency_data_future = QtConcurrent::run(&task_pool, [this] { RunCurrencyData(); });
}

void SendCoinsDialog::RunCurrencyData() {
    CurrencyData data;
    try {
        const core::coins::Coin& coin = *account->GetCoin();
        core::wallet::Wallet* wallet = account->GetWallet();
        // A missing wallet is tolerated at this point and gives an empty id. Only the Bitcoin case
        // insists on a wallet, because it needs the database.
        const std::string walletId = wallet != nullptr ? wallet->GetWalletId().text : std::string();
        const std::string& uid = coin.coin_uid;
        switch (KindOf(coin)) {
            case Kind::Monero: {
                auto* monero = CastAccount<MoneroAccount>(account, "failed dynamic cast to XMR account");
                // The cached figures are copied before the Update calls, whose results are not
                // read here. The snapshot thus shows what was known at the start, and the updates
                // serve later reads.
                XmrData part{Cached<core::Balance>(walletId, uid, "Balance"),
                             Cached<core::FeeInfo>(walletId, uid, "NetworkFee")};
                monero->UpdateBalance();
                monero->UpdateNetworkFee();
                data.coin_data = QVariant::fromValue(part);
                break;
            }
            case Kind::Bitcoin: {
                auto* bitcoin = CastAccount<BitcoinAccount>(account, "failed dynamic cast to BTC account");
                BtcData part{Cached<core::Balance>(walletId, uid, "Balance"),
                             Cached<core::FeeInfo>(walletId, uid, "NetworkFee"), std::nullopt};
                const auto database = wallet != nullptr ? wallet->GetDatabase() : nullptr;
                // Without a database the whole snapshot is given up, whereas a failed read of the
                // outputs below is only logged and the balance and fee still reach the dialog.
                if (!database) {
                    VLOG_ERROR(velkor::log::Database) << "Failed to get an instance of the database class";
                    throw std::runtime_error("Failed to get an instance of the database class");
                }
                if (!database->GetBtcUtxos(uid, part.utxos)) {
                    VLOG_ERROR(velkor::log::Database) << "Failed to get BTC UTXOs";
                }
                bitcoin->UpdateBalance();
                bitcoin->UpdateNetworkFee();
                bitcoin->GetUtxo();
                data.coin_data = QVariant::fromValue(part);
                break;
            }
            case Kind::Erc20:
            case Kind::Ethereum: {
                const bool token = KindOf(coin) == Kind::Erc20;
                // Each branch checks against the exact class it names, then the token pointer
                // converts to its base so that the calls below are shared.
                EthereumAccount* ethereum =
                    token ? CastAccount<EthereumErc20Account>(account, "failed dynamic cast to ERC20 account")
                          : CastAccount<EthereumAccount>(account, "failed dynamic cast to ETH account");
                EthData part{Cached<core::Balance>(walletId, uid, "Balance"),
                             Cached<core::FeeInfo>(walletId, uid, "NetworkFee"),
                             Cached<uint256_t>(walletId, uid, "NonceUnconfirmed"),
                             Cached<uint256_t>(walletId, uid, "NonceConfirmed")};
                ethereum->UpdateBalance();
                ethereum->UpdateNetworkFee();
                ethereum->GetNonceUnconfirmed();
                ethereum->GetNonceConfirmed();
                // BuildForFee unpacks Erc20Data for tokens and EthData otherwise. The token's
                // figures are therefore copied into the other type, though the four values are the
                // same; storing part directly would fail there with "invalid currency data for
                // ERC20".
                data.coin_data = token ? QVariant::fromValue(Erc20Data{part.balance, part.network_fee,
                                                                       part.nonce_unconfirmed, part.nonce_confirmed})
                                       : QVariant::fromValue(part);
                break;
            }
        }
        // Blocks until the address list is there. If it fails, the handlers below discard the coin
        // data gathered so far as well.
        data.used_addresses = account->GetAllAddresses().get();
        // A new account has used no key yet; paying its own receive address is still worth a word.
        if (const std::optional<std::string> current = account->GetCurrentAddress(); current && !current->empty()) {
            data.used_addresses.push_back(*current);
        }
        // Asks the account's server where the account has one: this runs off the GUI thread.
        data.synced = ConnectionState() == true && account->IsSynced();
    } catch (const core::Error& e) {
        // Assigns a whole new record, so nothing half-filled before the throw goes out with the
        // error.
        data = CurrencyData{true, QStringLiteral("Got error in get currency data: %1").arg(QString::fromStdString(e.message)),
                            {}, {}, false};
    } catch (const std::exception& e) {
        data = CurrencyData{true, QStringLiteral("Got exception in get currency data: %1").arg(e.what()), {}, {}, false};
    } catch (...) {
        // Catches what has neither of the types above. An exception escaping from here would skip
        // the emission below, and the dialog would wait for an answer that never comes.
        data = CurrencyData{true, QStringLiteral("Got exception in get currency data: unknown error"), {}, {}, false};
    }
    // Emitted on the pool thread. A receiver that touches widgets needs a queued delivery, which
    // Qt's automatic connection gives to an object living in the GUI thread.
    Q_EMIT CurrencyDataReceived(data);
}

// ---- the fee requests ----------------------------------------------------------------------

void SendCoinsDialog::RequestTxFee() {
    // An estimate needs the snapshot and the amount page, and gives way to a running summary as
    // well as to an earlier estimate. The reverse does not hold: a summary looks only at its own
    // future.
    if (is_closing || !currency_data || !tx_fee_future.isFinished() || !tx_fee_summary_future.isFinished() ||
        ui->steps_stacked_widget->currentWidget() != ui->amount_page) {
        return;
    }
    // Everything read from widgets is copied into the request now, because the task runs off the
    // GUI thread and must not touch them.
    FeeRequest request;
    request.address = QString::fromStdString(PlaceholderAddress(account, is_testnet));
    // An empty field becomes a number that parses, so it is not rejected as "invalid amount".
    request.amount = ui->amount_coin_line_edit->text().isEmpty() ? QStringLiteral("0.0")
                                                                 : ui->amount_coin_line_edit->text();
    request.is_summary = false;
    // Only the fee is shown: an amount that leaves no room for it still gets one.
    request.subtract_fee = true;
    request.sweep_all = ui->amount_100_push_button->isChecked();
    request.coin_data = currency_data->coin_data;
    tx_fee_future = QtConcurrent::run(&task_pool, [this, request] { RunTxFee(request); });
}

void SendCoinsDialog::RequestTxFeeSummary(const QString& address, const QString& amount) {
    if (is_closing || !tx_fee_summary_future.isFinished()) {
        return;
    }
    FeeRequest request;
    request.address = address;
    request.amount = amount;
    request.is_summary = true;
    // The fee comes out of the amount only where the user asked for everything.
    request.subtract_fee = ui->amount_100_push_button->isChecked();
    request.sweep_all = ui->amount_100_push_button->isChecked();
    // With no snapshot the request still goes out, carrying an empty QVariant. CoinDataAs then
    // throws, and the user gets the error through TxFeeSummaryReceived instead of no answer.
    request.coin_data = currency_data ? currency_data->coin_data : QVariant();
    tx_fee_summary_future = QtConcurrent::run(&task_pool, [this, request] { RunTxFee(request); });
}

// Serves both fee requests; is_summary picks the signal and whether thrown errors are worded.
// Failures that RunBuild returns come back as ordinary records and keep their text in both cases.
void SendCoinsDialog::RunTxFee(FeeRequest request) {
    TransactionData data;
    try {
        data = BuildForFee(request);
    } catch (const std::exception& e) {
        // Reached by what BuildForFee throws outside RunBuild, such as "invalid amount" while the
        // user is still typing. An estimate then reports failure with an empty text; a summary
        // says why.
        data = Failure(request.is_summary ? std::string("Failed request tx fee: ") + e.what() : std::string());
    } catch (...) {
        data = Failure(request.is_summary ? "Failed request tx fee: unknown error" : "");
    }
    if (request.is_summary) {
        Q_EMIT TxFeeSummaryReceived(data);
    } else {
        Q_EMIT TxFeeReceived(data);
    }
}

SendCoinsDialog::TransactionData SendCoinsDialog::BuildForFee(const FeeRequest& request) {
    const core::coins::Coin& coin = *account->GetCoin();
    const std::string amountText = request.amount.toStdString();
    // A lambda, so the text is parsed only after the account and the coin data have passed their
    // checks. The text is tested before float100_t is built from it. For a coin with eight
    // decimals "0.5" becomes 50000000.
    const auto amount = [&] {
        if (!utils::IsDecimalNumber(amountText)) {
            throw std::runtime_error("invalid amount");
        }
        return coin.coin_value.ToSmallestUnits(float100_t(amountText));
    };
    const std::string address = request.address.toStdString();
    // Only estimates are built from the snapshot's figures. A summary leaves those parameters
    // unset, yet its coin data is still unpacked and so must be of the right type.
    const bool estimate = !request.is_summary;
    switch (KindOf(coin)) {
        case Kind::Bitcoin: {
            auto* bitcoin = CastAccount<BitcoinAccount>(account, "failed dynamic cast to BTC account");
            const auto part = CoinDataAs<BtcData>(request.coin_data, "invalid currency data for BTC");
            BitcoinAccount::SendBuildParams params;
            params.amount = amount();
            params.address = address;
            params.subtract_fee = request.subtract_fee;
            if (estimate) {
                params.balance = part.balance;
                params.fee_info = part.network_fee;
                // The stored outputs carry their keys without the secrets that signing needs
                // ("failed fill and sign tx inputs"): the account gathers its own.
            }
            // RunBuild waits for the result before it returns, so the lambda's plain account
            // pointer is used only during this call.
            return RunBuild(
                params, [bitcoin](const auto& p) { return bitcoin->BuildTransactionForSend(p); },
                [](const BitcoinAccount::SendBuildResult& result) {
                    if (result.has_error) {
                        // Caught inside RunBuild, which turns it into a Failure with this same
                        // text.
                        throw std::runtime_error(result.error);
                    }
                    return Built(result.fee, result.amount, result.total_amount, result.ToTransactionData());
                });
        }
        case Kind::Erc20:
        case Kind::Ethereum: {
            const bool token = KindOf(coin) == Kind::Erc20;
            EthereumAccount* ethereum =
                token ? CastAccount<EthereumErc20Account>(account, "failed dynamic cast to ERC20 account")
                      : CastAccount<EthereumAccount>(account, "failed dynamic cast to ETH account");
            EthereumAccount::SendBuildParams params;
            if (token) {
                const auto part = CoinDataAs<Erc20Data>(request.coin_data, "invalid currency data for ERC20");
                if (estimate) {
                    TakeSnapshot(part, params);
                }
            } else {
                const auto part = CoinDataAs<EthData>(request.coin_data, "invalid currency data for ETH");
                if (estimate) {
                    TakeSnapshot(part, params);
                }
            }
            params.amount = amount();
            params.address = address;
            params.subtract_fee = request.subtract_fee;
            return RunBuild(
                params,
                [ethereum, token](const auto& p) {
                    // The static_cast rests on the token flag: CastAccount has already checked the
                    // object against EthereumErc20Account. It makes the call go through the token
                    // class.
                    return token ? static_cast<EthereumErc20Account*>(ethereum)->BuildTransactionForSend(p)
                                 : ethereum->BuildTransactionForSend(p);
                },
                [](const EthereumAccount::SendBuildResult& result) {
                    // This failure is returned, not thrown, because an exception would carry only
                    // the text. The fee and the balance of the coin that pays it have to reach the
                    // dialog along with the error.
                    if (result.has_error && result.fee_coin_balance) {
                        SendCoinsDialog::TransactionData data = Failure(result.error);
                        data.fee = result.fee;
                        data.fee_coin_balance = result.fee_coin_balance;
                        return data;
                    }
                    if (result.has_error) {
                        throw std::runtime_error(result.error);
                    }
                    // The cast to the base makes Built store a plain
                    // EthereumAccount::TransactionData. Passing the result itself would store a
                    // SendBuildResult, and RunSendTx would refuse it as "invalid transaction
                    // data".
                    return Built(result.fee, result.amount, result.total_amount,
                                 static_cast<const EthereumAccount::TransactionData&>(result));
                });
        }
        case Kind::Monero: {
            auto* monero = CastAccount<MoneroAccount>(account, "failed dynamic cast to XMR account");
            const auto part = CoinDataAs<XmrData>(request.coin_data, "invalid currency data for XMR");
            MoneroAccount::SendBuildParams params;
            // Monero takes the wish to send everything as this flag and does not read
            // subtract_fee; the other kinds do the opposite. The amount must still parse and be
            // above zero.
            params.sweep_all = request.sweep_all;
            params.amount = amount();
            params.address = address;
            if (estimate) {
                params.balance = part.balance;
                params.fee_info = part.network_fee;
            }
            return RunBuild(
                params, [monero](const auto& p) { return monero->BuildTransactionForSend(p); },
                [](const MoneroAccount::SendBuildResult& result) {
                    if (result.error) {
                        throw std::runtime_error(result.error_text);
                    }
                    return Built(result.data.fee, result.data.amount, result.data.total_amount, result.data);
                });
        }
    }
    // Each case above returns, so this is reached only by a Kind value outside the enum.
    throw std::runtime_error("unknown coin");
}

// ---- the broadcast -------------------------------------------------------------------------

void SendCoinsDialog::SendTxData(const TransactionData& data) {
    // A second call during a running broadcast is dropped, which keeps one dialog from sending
    // twice at the same time.
    if (is_closing || !send_tx_future.isFinished()) {
        return;
    }
    send_tx_future = QtConcurrent::run(&task_pool, [this, data] { RunSendTx(data); });
}

// Works in two layers. The inner try does the sending and labels its errors "Got ..."; the outer
// one turns every exception into a result and puts "Failed in send transaction: " before texts
// without that label.
void SendCoinsDialog::RunSendTx(TransactionData data) {
    SendTransactionData result;
    try {
        const core::coins::Coin& coin = *account->GetCoin();
        const Kind kind = KindOf(coin);
        uint256_t amount = 0;
        std::string txid;
        // The handler below compares against this exact text, so the two must change together.
        const auto invalid = [] { return std::runtime_error("invalid transaction data"); };
        try {
            switch (kind) {
                case Kind::Bitcoin: {
                    auto* bitcoin = CastAccount<BitcoinAccount>(account, "failed dynamic cast to BTC account");
                    // Needed before value(), which does not throw on a mismatch but returns a
                    // default-constructed record, and that would then be handed to the account to
                    // send.
                    if (!data.account_tx_data.canConvert<BitcoinAccount::TransactionData>()) {
                        throw invalid();
                    }
                    const auto record = data.account_tx_data.value<BitcoinAccount::TransactionData>();
                    // Taken from the built record, so the result reports what the transaction pays
                    // and not what the user typed.
                    amount = record.amount;
                    try {
                        txid = bitcoin->SendTransaction(record).get();
                    } catch (const std::exception& e) {
                        // A broadcast that timed out may still have reached the node; the same
                        // transaction sent again is then known there, and that is its success.
                        const std::string text = e.what();
                        // Any other error is rethrown unchanged and gets its label from the outer
                        // handlers.
                        if (!bitcoin->IsAlreadyKnownError(text)) {
                            throw;
                        }
                        // The failed call returned no hash, so it is computed from the transaction
                        // that was sent.
                        txid = core::bitcoin::chain::HashToHex(record.transaction.Txid());
                    }
                    break;
                }
                case Kind::Erc20:
                case Kind::Ethereum: {
                    EthereumAccount* ethereum =
                        kind == Kind::Erc20
                            ? CastAccount<EthereumErc20Account>(account, "failed dynamic cast to ERC20 account")
                            : CastAccount<EthereumAccount>(account, "failed dynamic cast to ETH account");
                    if (!data.account_tx_data.canConvert<EthereumAccount::TransactionData>()) {
                        throw invalid();
                    }
                    const auto record = data.account_tx_data.value<EthereumAccount::TransactionData>();
                    amount = record.amount;
                    txid = ethereum->SendTransaction(record).get();
                    break;
                }
                case Kind::Monero: {
                    auto* monero = CastAccount<MoneroAccount>(account, "failed dynamic cast to XMR account");
                    if (!data.account_tx_data.canConvert<MoneroAccount::TransactionData>()) {
                        throw invalid();
                    }
                    const auto record = data.account_tx_data.value<MoneroAccount::TransactionData>();
                    amount = record.amount;
                    txid = monero->SendTransaction(record).get();
                    break;
                }
            }
        } catch (const std::runtime_error& e) {
            const std::string text = e.what();
            // rfind with position 0 matches only at the start of the text. These errors arise
            // before anything is sent, so they pass on unlabelled: a bad cast ends as "Failed in
            // send transaction: failed dynamic cast to BTC account", while a "timeout" from the
            // account ends as "Got exception in send transaction: timeout".
            if (text.rfind("failed dynamic cast", 0) == 0 || text == "invalid transaction data") {
                throw;
            }
            throw std::runtime_error(std::string("Got exception in send transaction: ") + text);
        } catch (const core::Error& e) {
            throw std::runtime_error("Got error in send transaction: " + e.message);
        }
        // A send that returns without an exception but also without a hash counts as failed, since
        // there is nothing to show or look up.
        if (txid.empty()) {
            result.has_error = true;
            result.error = "Send transaction failed: empty transaction hash";
        } else {
            result.address = data.address;
            result.amount = amount;
            result.txid = txid;
            // Converts back to coin units for display, the reverse of the step in BuildForFee:
            // with eight decimals 50000000 reads as 0.5 again.
            result.amount_text = coin.coin_value.ToString(coin.coin_value.FromSmallestUnits(amount));
        }
    } catch (const std::exception& e) {
        const std::string text = e.what();
        // Starts from an empty result, so an exception while the success fields were being filled
        // leaves no address or txid beside the error.
        result = SendTransactionData{};
        result.has_error = true;
        result.error = text.rfind("Got ", 0) == 0 ? text : "Failed in send transaction: " + text;
    } catch (...) {
        result = SendTransactionData{};
        result.has_error = true;
        result.error = "Failed in send transaction: unknown error";
    }
    // Reached on success and after each handler, as the handlers above catch everything. It runs
    // on the pool thread, like the other signals.
    Q_EMIT SendTxReceived(result);
}

}  // namespace velkor::widgets
