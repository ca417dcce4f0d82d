#pragma once

#include "app/utils/Float100.h"
#include "core/accounts/Balance.h"
#include "core/accounts/FeeInfo.h"
#include "core/bitcoin/UtxoData.h"
#include "core/quotes/MarketInfo.h"

#include <QDialog>
#include <QFuture>
#include <QList>
#include <QMetaType>
#include <QRegularExpression>
#include <QString>
#include <QThreadPool>
#include <QVariant>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class LockScreen;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QTimer;

namespace Ui {
class SendCoinsDialog;
}
namespace velkor::core::accounts {
class IAccount;
}

namespace velkor::widgets {

// The modal dialog in which the user sends coins from one account, in three steps: Amount
// (destination and amount, with the network fee estimated while typing), Summary (the very
// transaction the account built, with its fee and total) and Done (its hash as a link to the
// coin's block explorer). SEND broadcasts exactly the transaction the Summary showed, and only
// once per press; nothing is built again in between. Once SEND was pressed, Back is off for that
// Summary: its transaction may be out although no answer said so, and a new one built for the same
// payment would be a second payment. A repeated SEND sends the same transaction.
//
// Every wait on the account runs as a task on Qt's global pool, at most one of each kind at a
// time, and reports by one queued signal. Closing hides the dialog at once; it deletes itself
// when its last task has reported, so the opener never deletes it. A broadcast still running when
// the dialog was closed goes on, and its outcome reaches the user as a notification.
//
// While the account cannot send (offline, still connecting, loading its first snapshot or
// syncing) the Amount step says so and keeps CONTINUE off; it follows the account's connection and
// recovers by itself. Its fields take typing all the while, and nothing the account reports
// changes what was typed.
class SendCoinsDialog : public QDialog {
    Q_OBJECT

public:
    enum Step { Amount = 0, Summary = 1, Done = 2 };

    // The snapshot of a BTC-like account.
    struct BtcData {
        std::optional<core::Balance> balance;
        std::optional<core::FeeInfo> network_fee;
        std::optional<core::bitcoin::UtxoData> utxos;
    };
    // The snapshot of an Ethereum-chain account's native coin.
    struct EthData {
        std::optional<core::Balance> balance;
        std::optional<core::FeeInfo> network_fee;
        std::optional<uint256_t> nonce_unconfirmed;
        std::optional<uint256_t> nonce_confirmed;
    };
    // The snapshot of an ERC-20 token account; the same members as EthData.
    struct Erc20Data {
        std::optional<core::Balance> balance;
        std::optional<core::FeeInfo> network_fee;
        std::optional<uint256_t> nonce_unconfirmed;
        std::optional<uint256_t> nonce_confirmed;
    };
    // The snapshot of a Monero account.
    struct XmrData {
        std::optional<core::Balance> balance;
        std::optional<core::FeeInfo> network_fee;
    };
    // The account's snapshot: its cached values, its own addresses and the per-coin part.
    struct CurrencyData {
        bool has_error = false;
        QString error;
        std::vector<std::string> used_addresses;
        QVariant coin_data;
        // The account's view of its chain was current when the snapshot was taken.
        bool synced = false;
    };
    // A transaction the account built: the fee in the fee coin's smallest units (a token's
    // parent coin), the amounts in the account coin's; account_tx_data holds the account's own
    // record, which SEND broadcasts unchanged.
    struct TransactionData {
        bool has_error = false;
        std::string error;
        // With an error: the fee coin's balance, when the fee (at most `fee`) is more than it.
        std::optional<uint256_t> fee_coin_balance;
        uint256_t requested_amount = 0;
        std::string address;
        uint256_t fee = 0;
        uint256_t amount = 0;
        uint256_t total_amount = 0;
        QVariant account_tx_data;
    };
    // The outcome of a broadcast.
    struct SendTransactionData {
        bool has_error = false;
        std::string error;
        std::string address;
        uint256_t amount = 0;
        std::string amount_text;
        std::string txid;
    };

    // `account` is not owned and must outlive the dialog's last task.
    SendCoinsDialog(core::accounts::IAccount* account, QWidget* parent);
    // Waits for the running tasks.
    ~SendCoinsDialog() override;

    // The amount the account can send, in coin units: 0 until its balance is known.
    float100_t GetAvailableAmount() const;
    // Why the account cannot send now, in the user's words; empty when it can.
    QString SendingProblem() const;
    // The address forms of the coin: complete ones decide CONTINUE; the others are what can still
    // become one, and text outside them is said to be no address of the coin while it is typed.
    QList<QRegularExpression> GetAddressPatterns(bool complete) const;
    Step GetStep() const;

Q_SIGNALS:
    void CurrencyDataReceived(velkor::widgets::SendCoinsDialog::CurrencyData data);
    void TxFeeReceived(velkor::widgets::SendCoinsDialog::TransactionData data);
    void TxFeeSummaryReceived(velkor::widgets::SendCoinsDialog::TransactionData data);
    void SendTxReceived(velkor::widgets::SendCoinsDialog::SendTransactionData data);

public Q_SLOTS:
    void accept() override;
    void reject() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void OnCurrencyDataTimerTimeout();
    void OnCurrencyMarketInfoTimerTimeout();
    void OnInputAmountTimerTimeout();
    void OnCurrencyDataReceived(velkor::widgets::SendCoinsDialog::CurrencyData data);
    void OnTxFeeReceived(velkor::widgets::SendCoinsDialog::TransactionData data);
    void OnTxFeeSummaryReceived(velkor::widgets::SendCoinsDialog::TransactionData data);
    void OnSendTxReceived(velkor::widgets::SendCoinsDialog::SendTransactionData data);
    void OnCurrencyMarketInfoReceived(velkor::core::quotes::MarketInfo info);
    void OnAccountConnectionStateChanged(bool connected);
    void OnClosePushButtonClicked();
    void OnAmount25PushButtonClicked();
    void OnAmount50PushButtonClicked();
    void OnAmount75PushButtonClicked();
    void OnAmount100PushButtonClicked();
    void OnAmountAddressLineEditTextChanged();
    void OnAmountCoinLineEditTextChanged();
    void OnAmountCoinLineEditTextEdited();
    void OnAmountEquivalentLineEditTextChanged();
    void OnAmountEquivalentLineEditTextEdited();
    void OnAmountContinuePushButtonClicked();
    void OnSummaryBackPushButtonClicked();
    void OnSummarySendPushButtonClicked();
    void OnDoneGotItPushButtonClicked();

private:
    // What the fee tasks hand the account: the snapshot in the estimate, nothing in the summary.
    struct FeeRequest {
        QString address;
        QString amount;
        bool is_summary = false;
        // The account may take the fee out of the amount.
        bool subtract_fee = false;
        bool sweep_all = false;
        QVariant coin_data;
    };

    void ConnectSignals();
    void InitWidgets();
    void SetBusy(bool busy);
    void ShowLockScreen(bool show);
    void UpdateStepLine(Step step);
    void CloseDialog();
    void DeleteLaterIfIdle();
    void UnlockIfIdle();

    void RequestCurrencyData();
    void RequestCurrencyMarketInfo(bool readCache);
    void RequestTxFee();
    void RequestTxFeeSummary(const QString& address, const QString& amount);
    void SendTxData(const TransactionData& data);

    void SetAmountPercent(QAbstractButton* button, double fraction);
    // The amount the account can send, in coin units; none while its balance is not known.
    std::optional<float100_t> KnownAvailableAmount() const;
    // Whether the account reaches its server; empty before it has said so. Any thread.
    std::optional<bool> ConnectionState() const;
    void UpdateContinueButton();
    // Says under the amount available to send how much more of an XMR balance is still locked (the
    // change of a payment among it); hidden when nothing is.
    void ShowLockedPart();
    // Shows or clears the reason the account cannot send, and what depends on it.
    void UpdateSendingState();
    // The footer's network fee; the fee a message quotes is this same one.
    void ShowFee(const uint256_t& fee);
    QString FeeText(const uint256_t& fee) const;
    // Drops the amount's message once the amount it spoke of has changed; with `recheck`, a
    // refusal found here is worked out again from the current balance and fee.
    void KeepAmountMessageInStep(bool recheck);
    // Says under the amount that the footer's fee is more than the fee coin's `balance`.
    void ShowFeeCoinShortfall(const uint256_t& balance);
    // Keeps the finished task's future for the destructor, which waits for the task's very end.
    void Retire(QFuture<void>& future);
    // The outcome of a broadcast whose dialog was closed, told through the notifications.
    void NotifyClosedOutcome(const SendTransactionData& data);
    void ConvertDrivingAmount();
    // Marks the field red with `message` under it, or back to normal with an empty message.
    void SetFieldError(QLineEdit* field, QLabel* label, const QString& message);
    // The address field's text without white space at its ends: an address copied from a page or
    // a message often brings a space or a line break along. White space inside stays, and is
    // refused as no address.
    QString EnteredAddress() const;
    // The destination's refusal in the user's words; empty when the coin's network takes it.
    QString CheckDestination(const QString& address) const;
    // "This is an address for X; ..." when `address` is another coin's complete address; empty otherwise.
    QString ForeignAddressRefusal(const QString& address) const;
    // What is wrong with the address field's text whatever is typed after it: another coin's
    // address, or text no address of the coin begins with; empty otherwise (and for no text).
    QString AddressFormRefusal(const QString& address) const;
    // The amount's refusal in the user's words; empty when it may be sent.
    QString CheckAmount(const QString& text) const;
    // Why the amount field's text cannot be read as an amount of the coin; empty when it can.
    QString AmountFormatRefusal() const;
    void ShowSummary(const TransactionData& data);
    void ShowDone(const SendTransactionData& data);
    void ClearSummaryLabels();
    // The block explorer's page of the transaction: https only; empty when there is none.
    QString ExplorerLink(const std::string& txid) const;
    std::optional<double> SentCoinPrice() const;
    std::optional<double> FeeCoinPrice() const;
    bool IsToken() const;

    // Task bodies, run on the global pool; each emits its signal exactly once.
    void RunCurrencyData();
    void RunTxFee(FeeRequest request);
    void RunSendTx(TransactionData data);
    TransactionData BuildForFee(const FeeRequest& request);

    bool is_testnet = true;
    core::accounts::IAccount* account;
    QTimer* currency_data_timer;
    QTimer* market_info_timer;
    QTimer* input_amount_timer;
    Ui::SendCoinsDialog* ui;
    LockScreen* lock_screen;
    std::atomic<bool> is_closing{false};
    // The threads of the tasks below. Each waits on the account's server, whose answers reach the
    // account through the GUI thread; Qt paints large areas with helpers on the shared global
    // pool and the GUI thread waits for them. With these tasks on that pool, on a machine with
    // two cores both of its threads could wait for answers the blocked GUI thread never handed
    // over, until the server's time limit failed them and the window had stood frozen meanwhile.
    QThreadPool task_pool;
    QFuture<void> currency_data_future;
    QFuture<void> tx_fee_future;
    QFuture<void> tx_fee_summary_future;
    QFuture<void> send_tx_future;
    std::unique_ptr<CurrencyData> currency_data;
    std::unique_ptr<core::quotes::MarketInfo> native_market_info;
    std::unique_ptr<core::quotes::MarketInfo> token_market_info;
    std::unique_ptr<TransactionData> tx_data;
    QLineEdit* last_edited_amount = nullptr;
    // The fee of the last estimate, in the fee coin's smallest units.
    uint256_t last_estimated_fee = 0;
    // Futures of tasks that have reported but whose thread may still be leaving the task.
    QList<QFuture<void>> retired_futures;
    // The last snapshot failed; the one before (if any) stays in use.
    bool currency_data_failed = false;
    // The amount the shown amount message speaks of, and whether the dialog's own check found it
    // (else the account's build did, which only a new CONTINUE repeats).
    QString amount_message_amount;
    bool amount_message_checked = false;
    // The fee coin's balance the shown amount message speaks of (a token payment that lacks the
    // fee coin); the message quotes the footer's fee and follows it.
    std::optional<uint256_t> amount_message_fee_coin_balance;
    // Set once the account has had its time to make its first connection.
    bool first_connection_over = false;
    // The Amount step shows a reason the account cannot send.
    bool sending_blocked = false;
};

}  // namespace velkor::widgets

Q_DECLARE_METATYPE(velkor::widgets::SendCoinsDialog::BtcData)
Q_DECLARE_METATYPE(velkor::widgets::SendCoinsDialog::EthData)
Q_DECLARE_METATYPE(velkor::widgets::SendCoinsDialog::Erc20Data)
Q_DECLARE_METATYPE(velkor::widgets::SendCoinsDialog::XmrData)
Q_DECLARE_METATYPE(velkor::widgets::SendCoinsDialog::CurrencyData)
Q_DECLARE_METATYPE(velkor::widgets::SendCoinsDialog::TransactionData)
Q_DECLARE_METATYPE(velkor::widgets::SendCoinsDialog::SendTransactionData)
