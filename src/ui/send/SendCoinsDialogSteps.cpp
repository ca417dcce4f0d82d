// The Amount, Summary and Done steps of the send dialog: what each button, edit and result does.

#include "ui/send/SendCoinsDialog.h"

#include "app/notifications/Informer.h"
#include "app/utils/DecimalUtils.h"
#include "app/utils/Log.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/accounts/IAccount.h"
#include "core/coins/Coin.h"
#include "core/ethereum/aleth/Address.h"
#include "core/network/service/ICoinNetworkObserver.h"
#include "ui/overlays/LockScreen.h"
#include "ui/send/SendAmountText.h"
#include "ui/send/SendDestination.h"
#include "ui/send/SendErrorText.h"
#include "ui/widgets/ElideMiddle.h"

#include "ui_SendCoinsDialog.h"

#include <QFontMetrics>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace velkor::widgets {

namespace {

using core::coins::CoinType;

const char* const kFieldStyle =
    "QLineEdit {\nfont-family: \"Roboto Mono\";\nfont-weight: 400;\nfont-size: 12px;\ncolor: #FFFFFF;\n"
    "background-color: transparent;\nborder-top: 1px solid transparent;\nborder-left: 1px solid transparent;\n"
    "border-right: 1px solid transparent;\nborder-bottom: 1px dashed #9B9B9B;\n}\n";
const char* const kFieldErrorStyle =
    "QLineEdit {\nfont-family: \"Roboto Mono\";\nfont-weight: 400;\nfont-size: 12px;\ncolor: #FFFFFF;\n"
    "background-color: transparent;\nborder-top: 1px solid rgba(255, 0, 0, 150);\n"
    "border-left: 1px solid rgba(255, 0, 0, 150);\nborder-right: 1px solid rgba(255, 0, 0, 150);\n"
    "border-bottom: 1px solid rgba(255, 0, 0, 150);\n}\n";

// The property of an error label that holds the field text its message was said of.
const char* const kSaidOf = "said-of";

bool IsBitcoinFamily(const core::coins::Coin& coin) {
    return coin.coin_type == CoinType::Bitcoin || coin.coin_type == CoinType::Orvelle;
}

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

QString AmountText(const core::coins::Coin& coin, const uint256_t& units, int digits) {
    return QStringLiteral("%1 %2").arg(
        Text(utils::DecimalToString(coin.coin_value.FromSmallestUnits(units), static_cast<unsigned>(digits), true)),
        Text(coin.code));
}

QString DollarText(const core::coins::Coin& coin, const uint256_t& units, std::optional<double> price) {
    if (!price) {
        return QStringLiteral("$0.00");
    }
    const float100_t value = coin.coin_value.FromSmallestUnits(units) * float100_t(*price);
    return QStringLiteral("$%1").arg(Text(utils::DecimalToString(value, 2, true)));
}

// An account's or a server's own words go to the log only: the user is told in a sentence next
// to the field it concerns, and the notifications would keep the raw text long after.
void LogError(const std::string& text) {
    VLOG_ERROR(velkor::log::Main) << "send: " << text;
}

// The exact amount with its code: the Summary is the last look before the coins leave, so no
// digit of the smallest units is cut.
QString ExactAmountText(const core::coins::Coin& coin, const uint256_t& units) {
    return QStringLiteral("%1 %2").arg(send_amount::ExactText(units, static_cast<int>(coin.coin_value.scale_digits)),
                                       Text(coin.code));
}

// The recipient in full, wrapped anywhere (an address has no spaces to wrap at) and selectable,
// its view as high as its lines at the width the page's layout gives it.
void ShowWholeAddress(QTextEdit& view, const QString& address) {
    view.setWordWrapMode(QTextOption::WrapAnywhere);
    view.document()->setDocumentMargin(0);
    view.setPlainText(address);
    // At the far side from its caption, as the value labels beside it are; an address reads left to
    // right whatever the language, so the side follows the layout, not the text.
    view.setAlignment(view.layoutDirection() == Qt::RightToLeft ? Qt::AlignLeft : Qt::AlignRight);
    if (QWidget* page = view.parentWidget(); page != nullptr && page->layout() != nullptr) {
        page->layout()->activate();
    }
    view.document()->setTextWidth(view.viewport()->width());
    view.setFixedHeight(static_cast<int>(std::ceil(view.document()->size().height())) + 2 * view.frameWidth());
}

}  // namespace

// ---- Amount step ---------------------------------------------------------------------------

float100_t SendCoinsDialog::GetAvailableAmount() const {
    return KnownAvailableAmount().value_or(float100_t(0));
}

std::optional<float100_t> SendCoinsDialog::KnownAvailableAmount() const {
    if (!currency_data) {
        return std::nullopt;
    }
    const core::coins::Coin& coin = *account->GetCoin();
    const QVariant& data = currency_data->coin_data;
    std::optional<core::Balance> balance;
    int256_t units = 0;
    if (coin.coin_type == CoinType::Monero && data.canConvert<XmrData>()) {
        balance = data.value<XmrData>().balance;
        units = balance ? int256_t(balance->confirmed) : int256_t(0);
    } else if (IsBitcoinFamily(coin) && data.canConvert<BtcData>()) {
        balance = data.value<BtcData>().balance;
        units = balance ? int256_t(balance->confirmed) + balance->unconfirmed : int256_t(0);
    } else if (!IsBitcoinFamily(coin) && coin.coin_type != CoinType::Monero) {
        if (coin.token_standard != core::coins::TokenStandard::None && data.canConvert<Erc20Data>()) {
            balance = data.value<Erc20Data>().balance;
        } else if (coin.token_standard == core::coins::TokenStandard::None && data.canConvert<EthData>()) {
            balance = data.value<EthData>().balance;
        }
        // Two whole balances, at "latest" and at "pending": only what both hold can be spent
        // (a pending spend lowers the second, a payment not yet mined raises only the second).
        if (balance) {
            units = std::min(int256_t(balance->confirmed), balance->unconfirmed);
        }
    }
    if (!balance) {
        return std::nullopt;
    }
    return units < 0 ? float100_t(0) : coin.coin_value.FromSmallestUnits(units);
}

QList<QRegularExpression> SendCoinsDialog::GetAddressPatterns(bool complete) const {
    const core::coins::Coin& coin = *account->GetCoin();
    if (coin.coin_type == CoinType::Monero) {
        return send_destination::MoneroPatterns(complete);
    }
    if (IsBitcoinFamily(coin)) {
        send_destination::Bech32Parts parts;
        if (const auto* bitcoin = dynamic_cast<const core::accounts::BitcoinAccount*>(account)) {
            parts = {bitcoin->GetBech32Hrp(false), bitcoin->GetBech32Hrp(true)};
        }
        return send_destination::BitcoinPatterns(parts, complete);
    }
    return send_destination::EthereumPatterns(complete);
}

void SendCoinsDialog::OnAmount25PushButtonClicked() {
    SetAmountPercent(ui->amount_25_push_button, 0.25);
}

void SendCoinsDialog::OnAmount50PushButtonClicked() {
    SetAmountPercent(ui->amount_50_push_button, 0.5);
}

void SendCoinsDialog::OnAmount75PushButtonClicked() {
    SetAmountPercent(ui->amount_75_push_button, 0.75);
}

void SendCoinsDialog::OnAmount100PushButtonClicked() {
    SetAmountPercent(ui->amount_100_push_button, 1.0);
}

void SendCoinsDialog::SetAmountPercent(QAbstractButton* button, double fraction) {
    for (QPushButton* each : {ui->amount_25_push_button, ui->amount_50_push_button, ui->amount_75_push_button,
                              ui->amount_100_push_button}) {
        each->setChecked(false);
    }
    button->setChecked(true);
    last_edited_amount = ui->amount_coin_line_edit;
    const float100_t amount = GetAvailableAmount() * float100_t(fraction);
    ui->amount_coin_line_edit->setText(
        Text(utils::DecimalToString(amount, account->GetCoin()->coin_value.scale_digits, true)));
    ui->amount_coin_line_edit->setFocus();
}

void SendCoinsDialog::OnAmountAddressLineEditTextChanged() {
    // What was said of the address was said of the text it replaced; what is wrong with the new
    // text whatever comes after it is said at once.
    SetFieldError(ui->amount_address_line_edit, ui->amount_address_error_label,
                  AddressFormRefusal(EnteredAddress()));
}

QString SendCoinsDialog::ForeignAddressRefusal(const QString& address) const {
    const core::coins::Coin& coin = *account->GetCoin();
    const std::string family = IsBitcoinFamily(coin)                 ? coin.code
                               : coin.coin_type == CoinType::Monero ? std::string("XMR")
                                                                     : std::string("ETH");
    const std::string other = send_destination::AddressCoin(address.toStdString());
    if (other.empty() || other == family) {
        return QString();
    }
    return QObject::tr("This is an address for %1; this account sends %2.")
        .arg(QString::fromStdString(other), Text(coin.code));
}

QString SendCoinsDialog::AddressFormRefusal(const QString& address) const {
    if (address.isEmpty()) {
        return QString();
    }
    if (const QString foreign = ForeignAddressRefusal(address); !foreign.isEmpty()) {
        return foreign;
    }
    const QList<QRegularExpression> beginnings = GetAddressPatterns(false);
    const bool possible = std::any_of(beginnings.begin(), beginnings.end(), [&](const QRegularExpression& pattern) {
        return pattern.match(address).hasMatch();
    });
    return possible ? QString()
                    : QObject::tr("This is not a valid %1 address, or it is mistyped.").arg(Text(account->GetCoin()->code));
}

QString SendCoinsDialog::AmountFormatRefusal() const {
    const core::coins::CoinPrecision& precision = account->GetCoin()->coin_value;
    const int decimals = static_cast<int>(precision.scale_digits);
    return send_amount::Refusal(ui->amount_coin_line_edit->text(),
                                static_cast<int>(precision.precision_digits) - decimals, decimals,
                                Text(account->GetCoin()->code));
}

void SendCoinsDialog::OnAmountCoinLineEditTextChanged() {
    const QString text = ui->amount_coin_line_edit->text();
    // Any change ends what was said of the former amount; an amount that cannot be read is said
    // at once, since CONTINUE stays off for it.
    const QString refusal = AmountFormatRefusal();
    if (ui->amount_coin_error_label->property(kSaidOf).toString() != text) {
        SetFieldError(ui->amount_coin_line_edit, ui->amount_coin_error_label, refusal);
    }
    QString dollars = QStringLiteral("0");
    const auto price = SentCoinPrice();
    if (price && refusal.isEmpty() && utils::IsDecimalNumber(text.toStdString(), true)) {
        dollars = Text(utils::DecimalToString(float100_t(text.toStdString()) * float100_t(*price), 2, true));
    }
    const bool blocked = ui->amount_equivalent_line_edit->blockSignals(true);
    if (ui->amount_equivalent_line_edit->text() != dollars) {
        ui->amount_equivalent_line_edit->setText(dollars);
    }
    ui->amount_equivalent_line_edit->blockSignals(blocked);
    KeepAmountMessageInStep(false);
    UpdateContinueButton();
    if (refusal.isEmpty() && !input_amount_timer->isActive()) {
        input_amount_timer->start();
    }
}

void SendCoinsDialog::OnAmountEquivalentLineEditTextChanged() {
    if (!(IsToken() ? token_market_info : native_market_info)) {
        ui->amount_equivalent_line_edit->setText(QStringLiteral("0"));
        return;
    }
    const QString text = ui->amount_equivalent_line_edit->text();
    QString coins = QStringLiteral("0");
    const auto price = SentCoinPrice();
    if (price && *price > 0 && utils::IsDecimalNumber(text.toStdString(), true)) {
        coins = Text(account->GetCoin()->coin_value.ToString(float100_t(text.toStdString()) / float100_t(*price)));
    }
    const bool blocked = ui->amount_coin_line_edit->blockSignals(true);
    if (ui->amount_coin_line_edit->text() != coins) {
        ui->amount_coin_line_edit->setText(coins);
    }
    ui->amount_coin_line_edit->blockSignals(blocked);
    if (ui->amount_coin_error_label->property(kSaidOf).toString() != coins) {
        SetFieldError(ui->amount_coin_line_edit, ui->amount_coin_error_label, AmountFormatRefusal());
    }
    KeepAmountMessageInStep(false);
    UpdateContinueButton();
}

void SendCoinsDialog::OnAmountCoinLineEditTextEdited() {
    // A typed comma is the decimal separator of many languages; every other character stands as
    // typed, and what cannot be read is said next to the field instead of being dropped.
    QLineEdit* field = ui->amount_coin_line_edit;
    if (field->text().contains(QLatin1Char(','))) {
        const int cursor = field->cursorPosition();
        field->setText(field->text().replace(QLatin1Char(','), QLatin1Char('.')));
        field->setCursorPosition(cursor);
    }
    for (QPushButton* each : {ui->amount_25_push_button, ui->amount_50_push_button, ui->amount_75_push_button,
                              ui->amount_100_push_button}) {
        each->setChecked(false);
    }
    last_edited_amount = ui->amount_coin_line_edit;
}

void SendCoinsDialog::OnAmountEquivalentLineEditTextEdited() {
    for (QPushButton* each : {ui->amount_25_push_button, ui->amount_50_push_button, ui->amount_75_push_button,
                              ui->amount_100_push_button}) {
        each->setChecked(false);
    }
    last_edited_amount = ui->amount_equivalent_line_edit;
}

void SendCoinsDialog::UpdateContinueButton() {
    // An amount that cannot be read is said next to the field while CONTINUE is off; whatever
    // else is wrong with it is said at CONTINUE: a button that stays grey tells nobody why.
    // An account that cannot send says why under the fields instead (UpdateSendingState).
    ui->amount_continue_push_button->setEnabled(currency_data != nullptr &&
                                                !ui->amount_coin_line_edit->text().isEmpty() &&
                                                AmountFormatRefusal().isEmpty() && SendingProblem().isEmpty());
}

void SendCoinsDialog::SetFieldError(QLineEdit* field, QLabel* label, const QString& message) {
    // What the message was said of: the periodic refreshes run the amount's handlers again, and
    // a refusal stands until the text it concerns changes.
    label->setProperty(kSaidOf, field->text());
    field->setStyleSheet(message.isEmpty() ? kFieldStyle : kFieldErrorStyle);
    label->setText(message);
    label->setVisible(!message.isEmpty());
    if (field == ui->amount_coin_line_edit) {
        amount_message_amount = field->text();
        amount_message_checked = false;
        amount_message_fee_coin_balance.reset();
    }
}

void SendCoinsDialog::KeepAmountMessageInStep(bool recheck) {
    if (ui->amount_coin_error_label->text().isEmpty()) {
        return;
    }
    const QString amount = ui->amount_coin_line_edit->text();
    if (amount != amount_message_amount) {
        SetFieldError(ui->amount_coin_line_edit, ui->amount_coin_error_label, QString());
        return;
    }
    if (!recheck) {
        return;
    }
    if (amount_message_checked) {
        SetFieldError(ui->amount_coin_line_edit, ui->amount_coin_error_label, CheckAmount(amount));
        amount_message_checked = true;
    } else if (const std::optional<uint256_t> balance = amount_message_fee_coin_balance) {
        // Said again with the footer's new fee while that is still more than the balance.
        if (last_estimated_fee > *balance) {
            ShowFeeCoinShortfall(*balance);
        } else {
            SetFieldError(ui->amount_coin_line_edit, ui->amount_coin_error_label, QString());
        }
    }
}

void SendCoinsDialog::ShowFeeCoinShortfall(const uint256_t& balance) {
    const core::coins::Coin& coin = *account->GetCoin();
    const core::coins::Coin& feeCoin = coin.GetParent() ? *coin.GetParent() : coin;
    SetFieldError(ui->amount_coin_line_edit, ui->amount_coin_error_label,
                  QObject::tr("The network fee of up to %1 is paid in %2, and this address holds %3. "
                              "Add %2 to it first.")
                      .arg(FeeText(last_estimated_fee), Text(feeCoin.code),
                           AmountText(feeCoin, balance, static_cast<int>(feeCoin.coin_value.scale_digits))));
    amount_message_fee_coin_balance = balance;
}

QString SendCoinsDialog::EnteredAddress() const {
    return ui->amount_address_line_edit->text().trimmed();
}

QString SendCoinsDialog::CheckDestination(const QString& address) const {
    const core::coins::Coin& coin = *account->GetCoin();
    const QString code = Text(coin.code);
    if (address.isEmpty()) {
        return QObject::tr("Enter the address to send to.");
    }
    if (const QString foreign = ForeignAddressRefusal(address); !foreign.isEmpty()) {
        return foreign;
    }
    const QList<QRegularExpression> patterns = GetAddressPatterns(true);
    const bool formed = std::any_of(patterns.begin(), patterns.end(),
                                    [&](const QRegularExpression& pattern) { return pattern.match(address).hasMatch(); });
    if (IsBitcoinFamily(coin)) {
        const auto* bitcoin = dynamic_cast<const core::accounts::BitcoinAccount*>(account);
        if (bitcoin == nullptr) {
            return QObject::tr("This is not a valid %1 address, or it is mistyped.").arg(code);
        }
        // Both networks' forms pass the patterns; only the account's own network can be paid.
        switch (send_destination::CheckBitcoinAddress(address.toStdString(),
                                                      {bitcoin->GetBech32Hrp(false), bitcoin->GetBech32Hrp(true)},
                                                      bitcoin->IsTestnet())) {
            case send_destination::Verdict::Valid:
                return QString();
            case send_destination::Verdict::OtherNetwork:
                return bitcoin->IsTestnet()
                           ? QObject::tr("This is a main network %1 address; this wallet runs on the test network.")
                                 .arg(code)
                           : QObject::tr("This is a test network %1 address; this wallet runs on the main network.")
                                 .arg(code);
            case send_destination::Verdict::Invalid:
                break;
        }
        return QObject::tr("This is not a valid %1 address, or it is mistyped.").arg(code);
    }
    if (formed && coin.coin_type == CoinType::Monero) {
        return QString();
    }
    // An Ethereum chain's account pays only what its build takes as a recipient.
    switch (formed ? dev::checkRecipientAddress(address.toStdString()) : dev::RecipientCheck::Malformed) {
        case dev::RecipientCheck::Valid:
            return QString();
        case dev::RecipientCheck::WrongChecksum:
            return QObject::tr("The capital letters of this address do not match its checksum: a character is "
                               "mistyped.");
        case dev::RecipientCheck::Zero:
            return QObject::tr("This is the zero address: nobody can spend what is sent to it.");
        case dev::RecipientCheck::Malformed:
            break;
    }
    return QObject::tr("This is not a valid %1 address, or it is mistyped.").arg(code);
}

QString SendCoinsDialog::CheckAmount(const QString& text) const {
    const core::coins::Coin& coin = *account->GetCoin();
    const QString code = Text(coin.code);
    if (const QString refusal = AmountFormatRefusal(); !refusal.isEmpty()) {
        return refusal;
    }
    if (!utils::IsDecimalNumber(text.toStdString())) {
        return QObject::tr("Enter the amount as a number, such as 0.5.");
    }
    const float100_t value(text.toStdString());
    if (value <= 0 || coin.coin_value.ToSmallestUnits(value) == 0) {
        return QObject::tr("Enter an amount above zero.");
    }
    const uint256_t units = coin.coin_value.ToSmallestUnits(value);
    // The limit depends on the recipient's output type; the address was checked before.
    const auto* bitcoin = dynamic_cast<const core::accounts::BitcoinAccount*>(account);
    const uint64_t dust =
        bitcoin != nullptr ? send_destination::DustLimit(*bitcoin, EnteredAddress().toStdString()) : 0;
    if (units < dust) {
        return QObject::tr("The network does not relay payments below %1.")
            .arg(AmountText(coin, dust, coin.coin_value.scale_digits));
    }
    const float100_t available = GetAvailableAmount();
    const QString availableText = QStringLiteral("%1 %2").arg(Text(coin.coin_value.ToString(available)), code);
    if (value > available) {
        return QObject::tr("The amount is more than the %1 available.").arg(availableText);
    }
    // 100% asks for everything less the fee; any other amount must leave room for the fee.
    const bool sendAll = ui->amount_100_push_button->isChecked();
    if (!sendAll && !IsToken() && coin.coin_type != CoinType::Monero && last_estimated_fee > 0 &&
        coin.coin_value.FromSmallestUnits(units + last_estimated_fee) > available) {
        return QObject::tr("The amount and the network fee of %1 are more than the %2 available. "
                           "Lower the amount, or press 100% to send everything less the fee.")
            .arg(FeeText(last_estimated_fee), availableText);
    }
    return QString();
}

void SendCoinsDialog::OnAmountContinuePushButtonClicked() {
    // Only the Amount page prepares a payment; the Summary's stays the one shown.
    if (ui->steps_stacked_widget->currentWidget() != ui->amount_page) {
        return;
    }
    // CONTINUE is off then; a press that came before the account's state changed does nothing.
    if (!currency_data || !SendingProblem().isEmpty()) {
        UpdateSendingState();
        return;
    }
    const QString address = EnteredAddress();
    if (const QString refusal = CheckDestination(address); !refusal.isEmpty()) {
        SetFieldError(ui->amount_address_line_edit, ui->amount_address_error_label, refusal);
        return;
    }
    const std::string utf8 = address.toStdString();
    const auto& own = currency_data->used_addresses;
    if (std::find(own.begin(), own.end(), utf8) != own.end()) {
        lock_screen->SetStatusText(QString());
        ShowLockScreen(true);
        // The box runs an event loop of its own: the dialog may be closed, and deleted, meanwhile.
        const QPointer<SendCoinsDialog> self(this);
        const bool yes = Informer::Instance().ShowMessageBox(
            QObject::tr("WARNING"),
            QObject::tr("You are trying to send coins to your address. Do you really want to do this?"),
            QObject::tr("YES"), QObject::tr("NO"));
        if (!self || is_closing) {
            return;
        }
        ShowLockScreen(false);
        if (!yes) {
            SetFieldError(ui->amount_address_line_edit, ui->amount_address_error_label,
                          QObject::tr("This is an address of this account."));
            return;
        }
    }
    SetFieldError(ui->amount_address_line_edit, ui->amount_address_error_label, QString());
    const QString amount = ui->amount_coin_line_edit->text();
    if (const QString refusal = CheckAmount(amount); !refusal.isEmpty()) {
        SetFieldError(ui->amount_coin_line_edit, ui->amount_coin_error_label, refusal);
        amount_message_checked = true;
        return;
    }
    SetFieldError(ui->amount_coin_line_edit, ui->amount_coin_error_label, QString());
    lock_screen->SetStatusText(QObject::tr("Preparing transaction..."));
    SetBusy(true);
    RequestTxFeeSummary(address, amount);
}

// ---- Summary step --------------------------------------------------------------------------

void SendCoinsDialog::OnTxFeeSummaryReceived(TransactionData data) {
    Retire(tx_fee_summary_future);
    if (is_closing) {
        DeleteLaterIfIdle();
        return;
    }
    if (data.has_error && data.fee_coin_balance) {
        // A token's fee is paid in the parent coin: the token balance is not what falls short.
        LogError(data.error);
        // The fee of the payment itself is the better estimate: the footer shows it too.
        last_estimated_fee = data.fee;
        if (!sending_blocked) {
            ShowFee(last_estimated_fee);
        }
        ShowFeeCoinShortfall(*data.fee_coin_balance);
        SetBusy(false);
        return;
    }
    if (data.has_error) {
        LogError(data.error);
        const send_error::Field field = send_error::FieldOf(data.error);
        if (field == send_error::Field::Address) {
            SetFieldError(ui->amount_address_line_edit, ui->amount_address_error_label,
                          send_error::UserText(data.error, Text(account->GetCoin()->code)));
        } else {
            SetFieldError(ui->amount_coin_line_edit, ui->amount_coin_error_label,
                          send_error::UserText(data.error, Text(account->GetCoin()->code)));
        }
        SetBusy(false);
        return;
    }
    tx_data = std::make_unique<TransactionData>(std::move(data));
    ui->summary_back_push_button->setEnabled(true);
    ui->summary_back_push_button->show();
    ui->summary_error_label->hide();
    ui->steps_stacked_widget->setCurrentWidget(ui->summary_page);
    UpdateStepLine(Summary);
    ShowSummary(*tx_data);
    SetBusy(false);
}

void SendCoinsDialog::ShowSummary(const TransactionData& data) {
    const core::coins::Coin& coin = *account->GetCoin();
    const core::coins::Coin& feeCoin = IsToken() && coin.GetParent() ? *coin.GetParent() : coin;
    const auto set = [](QLabel* label, const QString& text, const QString& tip) {
        label->setText(text);
        label->setToolTip(tip);
    };
    set(ui->summary_coin_name_label, Text(coin.name), Text(coin.name));
    set(ui->summary_coin_code_label, Text(coin.code), Text(coin.code));
    ShowWholeAddress(*ui->summary_address_view, Text(data.address));
    const QString amount = ExactAmountText(coin, data.amount);
    set(ui->summary_coin_amount_label, amount, amount);
    const QString amountDollars = DollarText(coin, data.amount, SentCoinPrice());
    set(ui->summary_equivalent_amount_label, amountDollars, amountDollars);
    const QString fee = ExactAmountText(feeCoin, data.fee);
    set(ui->summary_coin_txfee_label, fee, fee);
    const QString feeDollars = DollarText(feeCoin, data.fee, FeeCoinPrice());
    set(ui->summary_equivalent_txfee_label, feeDollars, feeDollars);
    const QString total = ExactAmountText(coin, data.total_amount);
    set(ui->summary_coin_total_amount_label, total, total);
    const QString totalDollars = DollarText(coin, data.total_amount, SentCoinPrice());
    set(ui->summary_equivalent_total_amount_label, totalDollars, totalDollars);
}

void SendCoinsDialog::ClearSummaryLabels() {
    ui->summary_address_view->clear();
    for (QLabel* label :
         {ui->summary_coin_name_label, ui->summary_coin_code_label, ui->summary_coin_amount_label,
          ui->summary_equivalent_amount_label, ui->summary_coin_txfee_label, ui->summary_equivalent_txfee_label,
          ui->summary_coin_total_amount_label, ui->summary_equivalent_total_amount_label}) {
        label->clear();
        label->setToolTip(QString());
    }
}

void SendCoinsDialog::OnSummaryBackPushButtonClicked() {
    // Once SEND was pressed the transaction may be out whatever the answer said: a new one for
    // the same payment would pay twice, so Back stays off until the dialog closes.
    if (!ui->summary_back_push_button->isEnabled()) {
        return;
    }
    // The prepared transaction is dropped here and never sent; CONTINUE prepares a new one.
    tx_data.reset();
    ui->steps_stacked_widget->setCurrentWidget(ui->amount_page);
    UpdateStepLine(Amount);
    ClearSummaryLabels();
    ui->summary_error_label->hide();
}

void SendCoinsDialog::OnSummarySendPushButtonClicked() {
    // A second press while the broadcast runs finds the page disabled and the send task running.
    if (!tx_data || !send_tx_future.isFinished()) {
        return;
    }
    ui->summary_error_label->hide();
    // Its style draws no disabled look: a Back that does nothing is hidden as well.
    ui->summary_back_push_button->setEnabled(false);
    ui->summary_back_push_button->hide();
    lock_screen->SetStatusText(QObject::tr("Broadcasting transaction..."));
    SetBusy(true);
    SendTxData(*tx_data);
}

void SendCoinsDialog::OnSendTxReceived(SendTransactionData data) {
    Retire(send_tx_future);
    if (is_closing) {
        NotifyClosedOutcome(data);
        DeleteLaterIfIdle();
        return;
    }
    if (data.has_error) {
        // The same transaction stays prepared: a second SEND broadcasts it again, never another.
        LogError(data.error);
        ui->summary_error_label->setText(send_error::UserText(data.error, Text(account->GetCoin()->code)));
        ui->summary_error_label->show();
        SetBusy(false);
        return;
    }
    tx_data.reset();
    account->UpdateBalance();
    ui->steps_stacked_widget->setCurrentWidget(ui->done_page);
    UpdateStepLine(Done);
    ShowDone(data);
    SetBusy(false);
}

void SendCoinsDialog::NotifyClosedOutcome(const SendTransactionData& data) {
    const QString code = Text(account->GetCoin()->code);
    if (!data.has_error) {
        tx_data.reset();
        account->UpdateBalance();
        Informer::Post(2, QObject::tr("%1 %2 sent to %3. Transaction: %4")
                              .arg(Text(data.amount_text), code, Text(data.address), Text(data.txid)));
        return;
    }
    VLOG_ERROR(velkor::log::Main) << data.error;
    // The failure may be a lost answer: the payment may be out although nothing said so.
    QString payment = code;
    if (tx_data) {
        const core::coins::Coin& coin = *account->GetCoin();
        payment = QObject::tr("%1 to %2")
                      .arg(AmountText(coin, tx_data->amount, static_cast<int>(coin.coin_value.scale_digits)),
                           Text(tx_data->address));
    }
    Informer::Post(4, QObject::tr("The payment of %1 may not have gone out. Look for it in the history before "
                                  "sending it again.")
                          .arg(payment));
}

// ---- Done step -----------------------------------------------------------------------------

void SendCoinsDialog::ShowDone(const SendTransactionData& data) {
    const QString address = Text(data.address);
    const QString shortened =
        ElideMiddle(address, QStringLiteral("..."), QFontMetrics(ui->done_tx_info_label->font()),
                    ui->done_tx_info_label->width());
    // Everything put into the rich text is escaped: the address is the user's own typing.
    const QString highlight = QStringLiteral("<span style=\" color:#fbcc00;\">%1</span>");
    ui->done_tx_info_label->setText(
        QStringLiteral("<html><head/><body><p>%1<br/><br/>%2</p></body></html>")
            .arg(QObject::tr("%1 %2 sent to %3")
                     .arg(highlight.arg(Text(data.amount_text).toHtmlEscaped()),
                          Text(account->GetCoin()->code).toHtmlEscaped(), highlight.arg(shortened.toHtmlEscaped())),
                 QObject::tr("Track at:").toHtmlEscaped()));
    ui->done_tx_info_label->setToolTip(address);
    const QString link = ExplorerLink(data.txid);
    if (link.isEmpty()) {
        // No explorer page to offer: the hash as plain text, never a link.
        ui->done_tx_ref_label->setTextFormat(Qt::PlainText);
        ui->done_tx_ref_label->setText(ElideMiddle(Text(data.txid), QStringLiteral("..."),
                                                   QFontMetrics(ui->done_tx_ref_label->font()),
                                                   ui->done_tx_ref_label->width()));
        ui->done_tx_ref_label->setToolTip(Text(data.txid));
        return;
    }
    ui->done_tx_ref_label->setTextFormat(Qt::RichText);
    ui->done_tx_ref_label->setText(
        QStringLiteral("<html><head/><body><p><a href=\"%1\"><span style=\" text-decoration: underline; "
                       "color:#007af4;\">%2</span></a></p></body></html>")
            .arg(link.toHtmlEscaped(),
                 ElideMiddle(link, QStringLiteral("..."), QFontMetrics(ui->done_tx_ref_label->font()),
                             ui->done_tx_ref_label->width())
                     .toHtmlEscaped()));
    ui->done_tx_ref_label->setToolTip(link);
}

QString SendCoinsDialog::ExplorerLink(const std::string& txid) const {
    core::network::ICoinNetworkObserver* observer = account->GetNetworkObserver();
    if (observer == nullptr || txid.empty()) {
        return QString();
    }
    // The hash comes from the server: only a plain hexadecimal id goes into the address.
    static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]{1,128}$"));
    if (!hex.match(Text(txid)).hasMatch()) {
        return QString();
    }
    const config::ServerSettings settings = observer->GetServerSettings();
    if (settings.explorer_url.isEmpty()) {
        return QString();
    }
    const QUrl url(settings.explorer_url.toString() + Text(settings.tx_path) + Text(txid), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QStringLiteral("https") || url.host().isEmpty()) {
        return QString();
    }
    return url.toString(QUrl::FullyEncoded);
}

}  // namespace velkor::widgets
