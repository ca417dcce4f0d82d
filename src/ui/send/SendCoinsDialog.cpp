/*
 * Runs the send dialog from construction to deletion and keeps its Amount step in line with the
 * account. Timers and connection changes request snapshots and rates; the answers arrive through
 * queued signals and are stored in currency_data, token_market_info and native_market_info.
 * UpdateSendingState then decides from the account and the snapshot whether sending is possible,
 * and the amount last edited is converted again. Background tasks are tracked by futures: closing
 * only hides the dialog and sets is_closing, and deletion waits until the tracked futures are
 * idle.
 */
#include "ui/send/SendCoinsDialog.h"

#include "app/utils/DecimalUtils.h"
#include "app/utils/Log.h"
#include "app/wallet/Wallet.h"
#include "core/accounts/IAccount.h"
#include "core/coins/Coin.h"
#include "core/coins/CoinIcons.h"
#include "core/monero/MoneroBalance.h"
#include "core/network/service/ICoinNetworkObserver.h"
#include "core/orders/IOrder.h"
#include "core/orders/OrderAsset.h"
#include "core/quotes/QuotesManager.h"
#include "ui/overlays/LockScreen.h"
#include "ui/send/OtherNetworkText.h"
#include "ui/widgets/StateLine.h"

#include "ui_SendCoinsDialog.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QTimer>

#include <algorithm>

namespace velkor::widgets {

namespace {

using core::coins::CoinType;
using core::coins::TokenStandard;
using core::coins::TokenType;

constexpr int kCurrencyDataPeriodMs = 15000;
constexpr int kMarketInfoPeriodMs = 60000;
constexpr int kInputAmountDelayMs = 1000;
constexpr int kFirstRequestDelayMs = 1000;
// While the account cannot send, its snapshot is taken more often, so that the dialog is ready
// soon after the account is.
constexpr int kBlockedCurrencyDataPeriodMs = 5000;
// How long an account that has not reported its first connection counts as connecting.
constexpr int kFirstConnectionGraceMs = 20000;
// The least widths of the fields: the line edits ask for the width of their whole text, and a
// long address (Monero, taproot) would otherwise widen the dialog; they scroll instead.
constexpr int kAddressFieldMinWidth = 100;
constexpr int kAmountFieldMinWidth = 40;

// The decimals that show a fee below 1 down to its first significant digit, and at least `least`.
int SendFeeDigits(const float100_t& fee, int least) {
    // Counts the multiplications by ten that bring the fee to 1 or more: 0.00042 takes four, so a
    // `least` of 8 wins, while 0.0000000021 takes nine and gets 9 decimals. Zero has to stay out
    // of the loop, because it would never reach 1.
    int firstDigit = 0;
    if (fee > 0 && fee < 1) {
        float100_t scaled = fee;
        while (scaled < 1) {
            scaled *= 10;
            ++firstDigit;
        }
    }
    return std::max(least, firstDigit);
}

const QColor kYellow(236, 195, 14);
const QColor kGrey(178, 178, 192);
const QColor kGreen(22, 191, 104);

}  // namespace

// The account is dereferenced at once, so it must not be null, and it has to outlive the dialog,
// which keeps the bare pointer for its handlers. The form is set up before ConnectSignals and
// InitWidgets, as both reach into its widgets.
SendCoinsDialog::SendCoinsDialog(core::accounts::IAccount* account, QWidget* parent)
    : QDialog(parent), account(account), currency_data_timer(new QTimer(this)), market_info_timer(new QTimer(this)),
      input_amount_timer(new QTimer(this)), ui(new Ui::SendCoinsDialog), lock_screen(new LockScreen(this)) {
    // The wallet was opened on its configured network; the accounts were built for it.
    if (core::wallet::Wallet* wallet = account->GetWallet()) {
        is_testnet = wallet->IsTestnet();
    }
    ui->setupUi(this);
    // One thread for each kind of task, whatever the number of cores: none waits behind another.
    task_pool.setMaxThreadCount(4);
    // Queued signals copy their arguments through Qt's meta-type system, which finds these types
    // by name. Registration therefore comes before the connections; an unregistered type would
    // leave its signal undelivered.
    qRegisterMetaType<core::quotes::MarketInfo>("MarketInfo");
    qRegisterMetaType<BtcData>("velkor::widgets::SendCoinsDialog::BtcData");
    qRegisterMetaType<EthData>("velkor::widgets::SendCoinsDialog::EthData");
    qRegisterMetaType<Erc20Data>("velkor::widgets::SendCoinsDialog::Erc20Data");
    qRegisterMetaType<CurrencyData>("velkor::widgets::SendCoinsDialog::CurrencyData");
    qRegisterMetaType<TransactionData>("velkor::widgets::SendCoinsDialog::TransactionData");
    qRegisterMetaType<SendTransactionData>("velkor::widgets::SendCoinsDialog::SendTransactionData");
    core::accounts::RegisterAccountMetaTypes();
    ConnectSignals();
    InitWidgets();
    // The fields take typing at once: the account's first snapshot can take many seconds (its
    // wallet may be taking in blocks), and keys pressed under a lock screen would be lost. Until
    // it comes, the Amount step says it is loading and CONTINUE stays off.
    SetBusy(false);
    // Nothing else may happen when the grace period ends, so the state is worked out again here:
    // the text then turns from connecting to offline. Passing `this` as context drops the call if
    // the dialog is gone by then.
    QTimer::singleShot(kFirstConnectionGraceMs, this, [this] {
        first_connection_over = true;
        UpdateSendingState();
    });
    // Started with the normal period before UpdateSendingState, which may restart it with the
    // shorter one. In the opposite order this line would overwrite the shorter period.
    currency_data_timer->start(kCurrencyDataPeriodMs);
    UpdateSendingState();
    input_amount_timer->setInterval(kInputAmountDelayMs);
    market_info_timer->start(kMarketInfoPeriodMs);
    // This is the one request that also reads the cached rates; the periodic ones pass false and
    // wait for fresh quotes.
    QTimer::singleShot(kFirstRequestDelayMs, this, [this] {
        RequestCurrencyData();
        RequestCurrencyMarketInfo(true);
    });
}

SendCoinsDialog::~SendCoinsDialog() {
    // The tasks read the account through this dialog; none may outlive it.
    for (QFuture<void>* future : {&currency_data_future, &tx_fee_future, &tx_fee_summary_future, &send_tx_future}) {
        // A future that was never given a task counts as finished, so waiting on it returns at
        // once.
        future->waitForFinished();
    }
    // These are tasks whose result had been handled, or whose place was taken, before they had
    // fully ended; they may still be in their last statements.
    for (QFuture<void>& future : retired_futures) {
        future.waitForFinished();
    }
    tx_data.reset();
    token_market_info.reset();
    native_market_info.reset();
    currency_data.reset();
    // Frees only the structure of pointers. The widgets it points to are children of the dialog
    // and are destroyed by the QWidget base afterwards.
    delete ui;
}

// Result signals are connected as queued, so their handlers run from the event loop of the
// dialog's thread even when a pool thread emits them. Handlers can then touch widgets and members
// such as currency_data without a lock.
void SendCoinsDialog::ConnectSignals() {
    connect(currency_data_timer, &QTimer::timeout, this, &SendCoinsDialog::OnCurrencyDataTimerTimeout);
    connect(market_info_timer, &QTimer::timeout, this, &SendCoinsDialog::OnCurrencyMarketInfoTimerTimeout);
    connect(input_amount_timer, &QTimer::timeout, this, &SendCoinsDialog::OnInputAmountTimerTimeout);
    connect(this, &SendCoinsDialog::CurrencyDataReceived, this, &SendCoinsDialog::OnCurrencyDataReceived,
            Qt::QueuedConnection);
    connect(this, &SendCoinsDialog::TxFeeReceived, this, &SendCoinsDialog::OnTxFeeReceived, Qt::QueuedConnection);
    connect(this, &SendCoinsDialog::TxFeeSummaryReceived, this, &SendCoinsDialog::OnTxFeeSummaryReceived,
            Qt::QueuedConnection);
    connect(this, &SendCoinsDialog::SendTxReceived, this, &SendCoinsDialog::OnSendTxReceived, Qt::QueuedConnection);
    // The manager is one shared instance, so quotes asked for elsewhere can arrive here too; the
    // handler picks out its own by symbol.
    connect(core::quotes::QuotesManager::Instance(), &core::quotes::QuotesManager::QuotesRequestComplete, this,
            &SendCoinsDialog::OnCurrencyMarketInfoReceived, Qt::QueuedConnection);
    connect(account, &core::accounts::IAccount::ConnectionStateChanged, this,
            &SendCoinsDialog::OnAccountConnectionStateChanged, Qt::QueuedConnection);
    connect(ui->close_push_button, &QPushButton::clicked, this, &SendCoinsDialog::OnClosePushButtonClicked);
    connect(ui->amount_25_push_button, &QPushButton::clicked, this, &SendCoinsDialog::OnAmount25PushButtonClicked);
    connect(ui->amount_50_push_button, &QPushButton::clicked, this, &SendCoinsDialog::OnAmount50PushButtonClicked);
    connect(ui->amount_75_push_button, &QPushButton::clicked, this, &SendCoinsDialog::OnAmount75PushButtonClicked);
    connect(ui->amount_100_push_button, &QPushButton::clicked, this, &SendCoinsDialog::OnAmount100PushButtonClicked);
    connect(ui->amount_continue_push_button, &QPushButton::clicked, this,
            &SendCoinsDialog::OnAmountContinuePushButtonClicked);
    connect(ui->summary_back_push_button, &QPushButton::clicked, this,
            &SendCoinsDialog::OnSummaryBackPushButtonClicked);
    connect(ui->summary_send_push_button, &QPushButton::clicked, this,
            &SendCoinsDialog::OnSummarySendPushButtonClicked);
    connect(ui->done_got_it_push_button, &QPushButton::clicked, this, &SendCoinsDialog::OnDoneGotItPushButtonClicked);
    connect(ui->amount_address_line_edit, &QLineEdit::textChanged, this,
            &SendCoinsDialog::OnAmountAddressLineEditTextChanged);
    // Both signals of a field are needed: textChanged also fires when code sets the text,
    // textEdited only when the user types. With one amount field computed from the other, that
    // difference tells which of them the user drives.
    connect(ui->amount_coin_line_edit, &QLineEdit::textChanged, this,
            &SendCoinsDialog::OnAmountCoinLineEditTextChanged);
    connect(ui->amount_coin_line_edit, &QLineEdit::textEdited, this,
            &SendCoinsDialog::OnAmountCoinLineEditTextEdited);
    connect(ui->amount_equivalent_line_edit, &QLineEdit::textChanged, this,
            &SendCoinsDialog::OnAmountEquivalentLineEditTextChanged);
    connect(ui->amount_equivalent_line_edit, &QLineEdit::textEdited, this,
            &SendCoinsDialog::OnAmountEquivalentLineEditTextEdited);
}

void SendCoinsDialog::InitWidgets() {
    const core::coins::Coin& coin = *account->GetCoin();
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    UpdateStepLine(Amount);
    // Without focus the buttons are skipped by Tab, and a click on a percentage leaves the cursor
    // in the field being edited.
    for (QWidget* button : {static_cast<QWidget*>(ui->close_push_button), static_cast<QWidget*>(ui->amount_25_push_button),
                            static_cast<QWidget*>(ui->amount_50_push_button),
                            static_cast<QWidget*>(ui->amount_75_push_button),
                            static_cast<QWidget*>(ui->amount_100_push_button)}) {
        button->setFocusPolicy(Qt::NoFocus);
    }
    ui->coin_icon_label->setStyleSheet(QString::fromStdString(core::coins::GetCoinIconStyleSheet(account->GetCoin())));
    ui->coin_name_label->setText(QObject::tr("SEND %1").arg(QString::fromStdString(coin.name).toUpper()));
    // The amount stands as typed: what cannot be read is said next to it, never silently dropped.
    ui->amount_coin_line_edit->SetPatterns(1, {QRegularExpression(QStringLiteral("^"))});
    ui->amount_equivalent_line_edit->SetMaxIntegerDigits(77);
    ui->amount_equivalent_line_edit->SetMaxDecimalDigits(2);
    ui->amount_address_line_edit->setMinimumWidth(kAddressFieldMinWidth);
    ui->amount_coin_line_edit->setMinimumWidth(kAmountFieldMinWidth);
    ui->amount_equivalent_line_edit->setMinimumWidth(kAmountFieldMinWidth);
    // A word longer than a message line (a server's reason) is cut rather than widening the
    // dialog. The address's message keeps the room of two lines while hidden, so that the amount
    // under it never moves; the amount's message and the account's state take the free room
    // above the footer, which stays where it is.
    for (QLabel* label : {ui->amount_address_error_label, ui->amount_coin_error_label, ui->amount_state_label}) {
        label->setMinimumWidth(1);
    }
    // Polishing applies the style sheet's font now. Measured earlier, the line height could be
    // that of the default font and the reserved room would not fit the text.
    ui->amount_address_error_label->ensurePolished();
    ui->amount_address_error_label->setMinimumHeight(
        2 * QFontMetrics(ui->amount_address_error_label->font()).lineSpacing());
    QSizePolicy addressErrorPolicy = ui->amount_address_error_label->sizePolicy();
    addressErrorPolicy.setRetainSizeWhenHidden(true);
    ui->amount_address_error_label->setSizePolicy(addressErrorPolicy);
    // The free room holds a message of three lines: showing one never makes the dialog taller.
    ui->amount_coin_error_label->ensurePolished();
    // With a line spacing of 15 and a grid spacing of 6, for example, 51 pixels are added to the
    // minimum height.
    const int messageRoom = 3 * QFontMetrics(ui->amount_coin_error_label->font()).lineSpacing() +
                            ui->gridLayout_6->verticalSpacing();
    setMinimumHeight(minimumSizeHint().height() + messageRoom);
    SetFieldError(ui->amount_address_line_edit, ui->amount_address_error_label, QString());
    SetFieldError(ui->amount_coin_line_edit, ui->amount_coin_error_label, QString());
    ui->amount_coin_code_label->setText(QStringLiteral(" %1").arg(QString::fromStdString(coin.code)));
    if (coin.coin_type == CoinType::Monero) {
        // The line of the locked part keeps its room while hidden: the fields under it stay put
        // when the account's snapshot shows or drops it.
        ui->amount_locked_label->ensurePolished();
        ui->amount_locked_label->setMinimumHeight(QFontMetrics(ui->amount_locked_label->font()).lineSpacing());
        QSizePolicy lockedPolicy = ui->amount_locked_label->sizePolicy();
        lockedPolicy.setRetainSizeWhenHidden(true);
        ui->amount_locked_label->setSizePolicy(lockedPolicy);
    }
    // A token's fee is paid in its parent coin, so the code and the scale of a fee come from the
    // parent. Other coins, and a token without a parent, use the coin itself. The same choice is
    // made wherever a fee is shown.
    const core::coins::Coin& feeCoin = IsToken() && coin.GetParent() ? *coin.GetParent() : coin;
    ui->amount_fee_coin_label->setText(QStringLiteral("0 %1").arg(QString::fromStdString(feeCoin.code)));
    // The address stands as typed or pasted: one that cannot be this coin's is said beside it
    // (another coin's is named), never cut to the characters a pattern lets through.
    ui->amount_address_line_edit->SetPatterns(1, {QRegularExpression(QStringLiteral("^"))});
    // Stays off until a rate is known, from the cache or from a quote; without one there is
    // nothing to convert with.
    ui->amount_equivalent_line_edit->setEnabled(false);
    ui->amount_continue_push_button->setEnabled(false);
}

bool SendCoinsDialog::IsToken() const {
    return account->GetCoin()->token_type == TokenType::Token;
}

// Relies on the pages of the stacked widget being in the same order as the values of Step; moving
// a page in the form means changing the enum too.
SendCoinsDialog::Step SendCoinsDialog::GetStep() const {
    return static_cast<Step>(ui->steps_stacked_widget->currentIndex());
}

// Disables the content and covers it with the lock screen, or undoes both. The first call that
// unlocks also puts the cursor in the address field.
void SendCoinsDialog::SetBusy(bool busy) {
    for (QWidget* widget : {static_cast<QWidget*>(ui->coin_icon_label), static_cast<QWidget*>(ui->coin_name_label),
                            static_cast<QWidget*>(ui->state_line_widget),
                            static_cast<QWidget*>(ui->steps_stacked_widget)}) {
        widget->setEnabled(!busy);
    }
    // The dynamic property is unset at first and reads as false, which makes this a one-time step:
    // later unlocks don't pull the cursor out of the field the user is in. The zero timer delays
    // the focus until control is back in the event loop, after the present call has finished.
    if (!busy && !ui->amount_address_line_edit->property("first-focus").toBool()) {
        QTimer::singleShot(0, this, [this] {
            ui->amount_address_line_edit->setProperty("first-focus", true);
            ui->amount_address_line_edit->setFocus(Qt::MouseFocusReason);
        });
    }
    ShowLockScreen(busy);
}

void SendCoinsDialog::ShowLockScreen(bool show) {
    // The lock screen is in no layout, so its geometry is set by hand here and again in
    // resizeEvent; otherwise part of the content could stay uncovered.
    lock_screen->move(0, 0);
    lock_screen->resize(size());
    lock_screen->setVisible(show);
    lock_screen->GetBackgroundWidget()->setStyleSheet(
        "QWidget#background {background-color: rgba(0, 0, 0, 200);border-radius: 5px; }");
    if (show) {
        lock_screen->StartAnimation();
        // Raised above its sibling widgets, so that it lies over the content and takes the clicks.
        lock_screen->raise();
    } else {
        lock_screen->StopAnimation();
    }
}

void SendCoinsDialog::UpdateStepLine(Step step) {
    const auto point = [](const QString& text, const QColor& color) {
        return StateLine::Point{text, color, color, color};
    };
    // Yellow marks steps reached, green finished ones, grey those ahead. On Summary the points are
    // yellow, yellow and grey; a step turns green only once the whole transfer is done.
    const QColor amount = step == Done ? kGreen : kYellow;
    const QColor summary = step == Amount ? kGrey : step == Summary ? kYellow : kGreen;
    const QColor done = step == Done ? kGreen : kGrey;
    ui->state_line_widget->SetPoints({point(QObject::tr("Amount"), amount), point(QObject::tr("Summary"), summary),
                                      point(QObject::tr("Done"), done)});
}

// The single way out, shared by the close event, accept and reject. The flag is set first so that
// results arriving from now on are discarded, and the timers stop so that they start no new work.
// The object itself may live on hidden until its tasks end.
void SendCoinsDialog::CloseDialog() {
    is_closing.exchange(true);
    currency_data_timer->stop();
    market_info_timer->stop();
    input_amount_timer->stop();
    disconnect(core::quotes::QuotesManager::Instance(), &core::quotes::QuotesManager::QuotesRequestComplete, this,
               &SendCoinsDialog::OnCurrencyMarketInfoReceived);
    hide();
    QDialog::done(0);
    DeleteLaterIfIdle();
}

// Called on closing and again by result handlers while closing. If a task still runs, nothing
// happens now and its result brings the next try. Deleting at once would make the destructor wait
// and freeze the interface.
void SendCoinsDialog::DeleteLaterIfIdle() {
    if (is_closing && currency_data_future.isFinished() && tx_fee_future.isFinished() &&
        tx_fee_summary_future.isFinished() && send_tx_future.isFinished()) {
        deleteLater();
    }
}

// Only the Summary's fee and the sending itself hold the lock; a snapshot or an estimate for the
// Amount step may go on behind usable fields.
void SendCoinsDialog::UnlockIfIdle() {
    if (tx_fee_summary_future.isFinished() && send_tx_future.isFinished()) {
        SetBusy(false);
    }
}

void SendCoinsDialog::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps Qt from closing the window by itself, so hiding and deletion stay
    // with CloseDialog.
    event->ignore();
    CloseDialog();
}

void SendCoinsDialog::accept() {
    CloseDialog();
}

// Escape ends up here. Without this override QDialog would only hide the dialog, with its timers
// still running and no deletion asked for.
void SendCoinsDialog::reject() {
    CloseDialog();
}

void SendCoinsDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi puts the form's own texts back, so the step line and the title with the
        // coin's name have to be set after it.
        ui->retranslateUi(this);
        UpdateStepLine(GetStep());
        ui->coin_name_label->setText(
            QObject::tr("SEND %1").arg(QString::fromStdString(account->GetCoin()->name).toUpper()));
    }
    QWidget::changeEvent(event);
}

void SendCoinsDialog::resizeEvent(QResizeEvent* event) {
    // Keeps the cover as large as the dialog even while it is hidden, so it fits when shown next.
    lock_screen->move(0, 0);
    lock_screen->resize(size());
    QWidget::resizeEvent(event);
}

void SendCoinsDialog::OnClosePushButtonClicked() {
    close();
}

void SendCoinsDialog::OnDoneGotItPushButtonClicked() {
    close();
}

// ---- market rates and the fee line ---------------------------------------------------------

void SendCoinsDialog::OnCurrencyDataTimerTimeout() {
    RequestCurrencyData();
}

void SendCoinsDialog::OnCurrencyMarketInfoTimerTimeout() {
    RequestCurrencyMarketInfo(false);
}

void SendCoinsDialog::OnCurrencyDataReceived(CurrencyData data) {
    // The result can be handled before its task has quite ended. Retiring the future first makes
    // the slot count as idle, which the checks for unlocking and deletion depend on.
    Retire(currency_data_future);
    if (is_closing) {
        DeleteLaterIfIdle();
        return;
    }
    if (data.has_error) {
        // The account's own words name its insides; the Amount step says what it means instead.
        VLOG_ERROR(velkor::log::Main) << data.error.toStdString();
        // The last good snapshot is kept. The failure changes the message only while there is no
        // snapshot at all, and the next success clears the flag.
        currency_data_failed = true;
        UnlockIfIdle();
        UpdateSendingState();
        return;
    }
    currency_data_failed = false;
    // Only the first snapshot unlocks; later ones come periodically and leave the lock as it is.
    if (!currency_data) {
        UnlockIfIdle();
    }
    // Stored before the rest is refreshed, because ShowLockedPart and SendingProblem read this
    // member. The argument has been moved from and must not be used below.
    currency_data = std::make_unique<CurrencyData>(std::move(data));
    const core::coins::Coin& coin = *account->GetCoin();
    const QString code = QString::fromStdString(coin.code);
    // The label gets the amount at 8 decimals, while the tooltip takes the text from the coin's
    // own value type.
    if (const std::optional<float100_t> available = KnownAvailableAmount()) {
        ui->amount_available_label->setText(
            QStringLiteral("%1 %2").arg(QString::fromStdString(utils::DecimalToString(*available, 8, true)), code));
        ui->amount_available_label->setToolTip(
            QStringLiteral("%1 %2").arg(QString::fromStdString(coin.coin_value.ToString(*available)), code));
    } else {
        // No balance known yet: not a balance of 0.
        ui->amount_available_label->setText(QStringLiteral("\u2013 %1").arg(code));
        ui->amount_available_label->setToolTip(QString());
    }
    ShowLockedPart();
    UpdateSendingState();
    ConvertDrivingAmount();
    KeepAmountMessageInStep(true);
}

void SendCoinsDialog::ShowLockedPart() {
    const core::coins::Coin& coin = *account->GetCoin();
    uint256_t locked = 0;
    // The snapshot's coin_data is a variant, so its type is checked before it is read. Another
    // coin, a missing snapshot or an unknown balance leaves `locked` at 0, and the line is hidden
    // and emptied.
    if (coin.coin_type == CoinType::Monero && currency_data && currency_data->coin_data.canConvert<XmrData>()) {
        if (const std::optional<core::Balance> balance = currency_data->coin_data.value<XmrData>().balance) {
            locked = core::monero::LockedPart(*balance);
        }
    }
    if (locked == 0) {
        ui->amount_locked_label->hide();
        ui->amount_locked_label->clear();
        ui->amount_locked_label->setToolTip(QString());
        return;
    }
    const QString code = QString::fromStdString(coin.code);
    const float100_t amount = coin.coin_value.FromSmallestUnits(int256_t(locked));
    // One template fills both label and tooltip, so they differ only in the precision of the
    // amount.
    const QString text = QObject::tr("%1 %2 more is locked and cannot be sent yet.");
    ui->amount_locked_label->setText(text.arg(QString::fromStdString(utils::DecimalToString(amount, 8, true)), code));
    ui->amount_locked_label->setToolTip(text.arg(QString::fromStdString(coin.coin_value.ToString(amount)), code));
    ui->amount_locked_label->show();
}

void SendCoinsDialog::OnAccountConnectionStateChanged(bool) {
    if (is_closing) {
        return;
    }
    // The message and the buttons follow the new state at once; the snapshot requested next brings
    // balances later and updates them again.
    UpdateSendingState();
    RequestCurrencyData();
}

// Three answers are possible: true, false for a reported loss, and empty when nothing has been
// reported yet. The last is worded as connecting until the grace period is over.
std::optional<bool> SendCoinsDialog::ConnectionState() const {
    const std::optional<bool> reported = account->GetConnectionState();
    // An account made after its observer had connected holds the flag without a report.
    if (!reported && account->IsConnected()) {
        return true;
    }
    return reported;
}

// Gives the first reason that stands against sending, or an empty text when there is none. Causes
// are tested from the outside in: the connection, then the snapshot, then the sync. A later test
// would mislead if an earlier one failed, since an offline account can still hold an old snapshot.
QString SendCoinsDialog::SendingProblem() const {
    const std::optional<bool> connected = ConnectionState();
    // Comparing the optional with true catches both false and empty.
    if (connected != true) {
        const core::network::ICoinNetworkObserver* observer = account->GetNetworkObserver();
        // A missing server and a server of another network are named before the general message,
        // which would have the user wait for an answer that can't come.
        if (observer != nullptr && observer->GetServerSettings().nodes.empty()) {
            return QObject::tr("This account is offline: no server is set for its network.");
        }
        if (const auto mismatch = other_network::Of(*account)) {
            return other_network::SendingRefusal(*mismatch);
        }
        if (connected == false || first_connection_over) {
            return QObject::tr("This account is offline: its server does not answer. Sending is possible here "
                               "as soon as it does.");
        }
        return QObject::tr("Connecting to the server of this account...");
    }
    if (!currency_data) {
        // Only reached without a snapshot; a failed refresh after a good one keeps the older data
        // in use.
        return currency_data_failed ? QObject::tr("The balance of this account could not be read. Trying again...")
                                    : QObject::tr("Loading data...");
    }
    // Being connected is not enough: a balance read halfway through a scan can still change, and
    // an unknown one can't be checked against an amount.
    if (!currency_data->synced || account->IsScanningBlockchain() || !KnownAvailableAmount()) {
        return QObject::tr("This account is still syncing with its network. Sending is possible here as soon as "
                           "it is done.");
    }
    return QString();
}

// Until it is overwritten near the end, sending_blocked holds the result of the previous call.
// Comparing it with the new one finds the moments when the account becomes ready or stops being
// so.
void SendCoinsDialog::UpdateSendingState() {
    const QString problem = SendingProblem();
    const bool blocked = !problem.isEmpty();
    ui->amount_state_label->setText(problem);
    if (blocked) {
        // A refusal of the amount spoke of a balance and fee that are not known now.
        SetFieldError(ui->amount_coin_line_edit, ui->amount_coin_error_label, QString());
        // An estimate needs the account: none is shown rather than a fee of 0.
        const core::coins::Coin& coin = *account->GetCoin();
        const core::coins::Coin& feeCoin = IsToken() && coin.GetParent() ? *coin.GetParent() : coin;
        ui->amount_fee_coin_label->setText(QStringLiteral("\u2013 %1").arg(QString::fromStdString(feeCoin.code)));
        ui->amount_fee_coin_label->setToolTip(QString());
        ui->amount_fee_equivalent_label->setText(QStringLiteral("$\u2013"));
        ui->amount_fee_equivalent_label->setToolTip(QString());
    } else if (sending_blocked) {
        // Reached only when the block has just been lifted. The stored fee replaces the dash at
        // once, and an entered amount gets a new estimate because the account may have changed
        // meanwhile.
        ShowFee(last_estimated_fee);
        if (!ui->amount_coin_line_edit->text().isEmpty()) {
            RequestTxFee();
        }
    }
    // Restarted only when the state changes. This method runs after every snapshot and would
    // otherwise keep pushing the next timeout back. While closing, the stopped timer must stay
    // stopped.
    if (blocked != sending_blocked && !is_closing) {
        currency_data_timer->start(blocked ? kBlockedCurrencyDataPeriodMs : kCurrencyDataPeriodMs);
    }
    sending_blocked = blocked;
    UpdateContinueButton();
}

// Frees a future's slot without losing the task behind it. Finished entries are dropped first, so
// the list doesn't grow with each request; an unfinished one is kept for the destructor to wait
// on. The slot then gets an empty future, which counts as finished.
void SendCoinsDialog::Retire(QFuture<void>& future) {
    retired_futures.erase(std::remove_if(retired_futures.begin(), retired_futures.end(),
                                         [](const QFuture<void>& each) { return each.isFinished(); }),
                          retired_futures.end());
    if (!future.isFinished()) {
        retired_futures.append(future);
    }
    future = QFuture<void>();
}

// Calls the handler of the field the user edited last as if its text had changed, so the other
// field follows a new rate or balance. Going by the last edit keeps the typed number fixed; if
// nothing was edited, neither runs.
void SendCoinsDialog::ConvertDrivingAmount() {
    if (last_edited_amount == ui->amount_coin_line_edit) {
        OnAmountCoinLineEditTextChanged();
    } else if (last_edited_amount == ui->amount_equivalent_line_edit) {
        OnAmountEquivalentLineEditTextChanged();
    }
}

// A token ABC whose parent is XYZ needs two rates, "ABC/USD" for the amount and "XYZ/USD" for the
// fee. Other coins need one, and parentSymbol stays empty.
void SendCoinsDialog::RequestCurrencyMarketInfo(bool readCache) {
    const core::coins::Coin& coin = *account->GetCoin();
    auto* quotes = core::quotes::QuotesManager::Instance();
    const std::string symbol = coin.code + "/USD";
    const std::string parentSymbol = IsToken() && coin.GetParent() ? coin.GetParent()->code + "/USD" : std::string();
    // Cached rates let the dollar field work before the manager answers; the requests below are
    // sent all the same and replace them.
    if (readCache) {
        if (IsToken()) {
            if (!parentSymbol.empty()) {
                if (auto info = quotes->GetMarketInfo(parentSymbol)) {
                    native_market_info = std::make_unique<core::quotes::MarketInfo>(*info);
                }
            }
            if (auto info = quotes->GetMarketInfo(symbol)) {
                token_market_info = std::make_unique<core::quotes::MarketInfo>(*info);
            }
        } else if (auto info = quotes->GetMarketInfo(symbol)) {
            native_market_info = std::make_unique<core::quotes::MarketInfo>(*info);
        }
        if (native_market_info || token_market_info) {
            ui->amount_equivalent_line_edit->setEnabled(true);
            UnlockIfIdle();
        }
    }
    if (!parentSymbol.empty()) {
        Q_EMIT quotes->Update(parentSymbol);
    }
    Q_EMIT quotes->Update(symbol);
    ConvertDrivingAmount();
}

void SendCoinsDialog::OnCurrencyMarketInfoReceived(core::quotes::MarketInfo info) {
    // Disconnecting doesn't withdraw a quote that is already queued, so one can still arrive after
    // CloseDialog.
    if (is_closing) {
        DeleteLaterIfIdle();
        return;
    }
    const core::coins::Coin& coin = *account->GetCoin();
    if (IsToken()) {
        // The symbol decides where the quote goes: for a token its own rate and its parent's are
        // kept apart, for other coins the single rate counts as native. A quote that matches
        // neither is not stored.
        if (info.GetSymbol() == coin.code + "/USD") {
            token_market_info = std::make_unique<core::quotes::MarketInfo>(info);
        } else if (coin.GetParent() && info.GetSymbol() == coin.GetParent()->code + "/USD") {
            native_market_info = std::make_unique<core::quotes::MarketInfo>(info);
        }
    } else if (info.GetSymbol() == coin.code + "/USD") {
        native_market_info = std::make_unique<core::quotes::MarketInfo>(info);
    }
    if ((IsToken() && token_market_info) || native_market_info) {
        ui->amount_equivalent_line_edit->setEnabled(true);
        UnlockIfIdle();
    }
    ConvertDrivingAmount();
}

void SendCoinsDialog::OnInputAmountTimerTimeout() {
    // Stopping the repeating timer here makes each start good for exactly one estimate.
    input_amount_timer->stop();
    RequestTxFee();
}

void SendCoinsDialog::OnTxFeeReceived(TransactionData data) {
    Retire(tx_fee_future);
    if (is_closing) {
        DeleteLaterIfIdle();
        return;
    }
    // A failed estimate carries a fee of 0.
    last_estimated_fee = data.has_error ? uint256_t(0) : data.fee;
    // While sending is blocked the fee is only remembered, so the dash stays; UpdateSendingState
    // shows the stored value when the block ends.
    if (!sending_blocked) {
        ShowFee(last_estimated_fee);
    }
    KeepAmountMessageInStep(true);
}

// `units` are smallest units of the fee coin, not of the token being sent. At least 8 decimals are
// asked for, and more when the first significant digit lies further out, so that a tiny fee
// doesn't read as 0.
QString SendCoinsDialog::FeeText(const uint256_t& units) const {
    const core::coins::Coin& coin = *account->GetCoin();
    const core::coins::Coin& feeCoin = IsToken() && coin.GetParent() ? *coin.GetParent() : coin;
    const float100_t fee = feeCoin.coin_value.FromSmallestUnits(units);
    return QStringLiteral("%1 %2").arg(QString::fromStdString(utils::DecimalToString(fee, SendFeeDigits(fee, 8), true)),
                                       QString::fromStdString(feeCoin.code));
}

// Fills the fee line in coins and dollars. The tooltip asks for at least as many decimals as the
// fee coin has, where the label may stop at 8.
void SendCoinsDialog::ShowFee(const uint256_t& units) {
    const core::coins::Coin& coin = *account->GetCoin();
    const core::coins::Coin& feeCoin = IsToken() && coin.GetParent() ? *coin.GetParent() : coin;
    const float100_t fee = feeCoin.coin_value.FromSmallestUnits(units);
    const QString code = QString::fromStdString(feeCoin.code);
    ui->amount_fee_coin_label->setText(FeeText(units));
    ui->amount_fee_coin_label->setToolTip(QStringLiteral("%1 %2").arg(
        QString::fromStdString(utils::DecimalToString(
            fee, SendFeeDigits(fee, static_cast<int>(feeCoin.coin_value.scale_digits)), true)),
        code));
    QString dollars = QStringLiteral("$0.00");
    // An unknown price and a value below one cent both leave "$0.00": a fee of 0.0001 at a price
    // of 30 is worth 0.003 and stays there, while 0.001 is worth 0.03 and is written out. The
    // limit is built from text to avoid the rounding of a double 0.01.
    if (const auto price = FeeCoinPrice()) {
        const float100_t value = fee * float100_t(*price);
        if (value >= float100_t("0.01")) {
            dollars = QStringLiteral("$%1").arg(QString::fromStdString(utils::DecimalToString(value, 2, true)));
        }
    }
    ui->amount_fee_equivalent_label->setText(dollars);
    ui->amount_fee_equivalent_label->setToolTip(dollars);
}

// Empty both when no quote has been stored and when the stored one has no price, so callers have a
// single case to handle.
std::optional<double> SendCoinsDialog::SentCoinPrice() const {
    const auto& info = IsToken() ? token_market_info : native_market_info;
    return info ? info->GetPrice() : std::nullopt;
}

// Uses the native rate even for a token, where it is the parent's, because the fee is paid in that
// coin.
std::optional<double> SendCoinsDialog::FeeCoinPrice() const {
    return native_market_info ? native_market_info->GetPrice() : std::nullopt;
}

}  // namespace velkor::widgets

#include "moc_SendCoinsDialog.cpp"
