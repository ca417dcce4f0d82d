// The buy and sell forms of the trade page: totals, percentages of the balance with the fee
// reserve, lot sizes, market prices and validation.

#include "ui/exchange/ExchangeTradePage.h"

#include "app/notifications/Informer.h"
#include "app/utils/DecimalUtils.h"
#include "app/wallet/Wallet.h"
#include "core/accounts/IAccount.h"
#include "core/accounts/ShownBalance.h"
#include "core/assets/Asset.h"
#include "core/coins/Coin.h"
#include "core/currencies/CurrencyPair.h"
#include "core/orders/LotSizes.h"
#include "core/swaps/SwapContractCheck.h"
#include "ui/exchange/ExchangeTradePageFormSide.h"
#include "ui/exchange/TradeFormsPanel.h"
#include "ui/widgets/InputLineEdit.h"

#include "ui_TradeFormsPanel.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStringList>
#include <QStyle>

#include <algorithm>

using velkor::utils::IsDecimalNumber;
using velkor::utils::ParseFloat100;

namespace {

// Share of the estimated swap fee that the 100% buttons keep back.
const float100_t& FeeReserveFactor() {
    static const float100_t kFactor = ParseFloat100("1.2");
    return kFactor;
}

std::optional<std::string> CurrentText(const QComboBox* combo) {
    if (combo->currentIndex() < 0) {
        return std::nullopt;
    }
    return combo->currentText().toStdString();
}

bool IsNonZero(const QString& text) {
    return IsDecimalNumber(text.toStdString(), true);
}

bool IsFinite(const float100_t& value) {
    return boost::multiprecision::isfinite(value);
}

// Writes a typed decimal comma as the point and gives a leading point its zero: the same number,
// in the form the rest of the page reads. Any other text stays as typed, to be refused with a
// reason.
void TakeTypedAmount(QLineEdit* field) {
    QString text = field->text();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    int cursor = field->cursorPosition();
    if (text.startsWith(QLatin1Char('.'))) {
        text.prepend(QLatin1Char('0'));
        ++cursor;
    }
    if (text != field->text()) {
        field->setText(text);
        field->setCursorPosition(std::min(cursor, static_cast<int>(text.size())));
    }
}

}  // namespace

bool ExchangeTradePage::GetPriceAndFactor(const velkor::widgets::PriceWidget* widget, std::string& price,
                                          std::string& factor) const {
    if (widget == nullptr || !widget->IsValid()) {
        return false;
    }
    try {
        float100_t value;
        float100_t multiplier = 0;
        if (widget->GetMode() == velkor::widgets::PriceWidget::Fixed) {
            value = ParseFloat100(widget->GetLimitPriceText().toStdString());
        } else {
            multiplier = 1 + ParseFloat100(widget->GetSignedOffsetText().toStdString()) / 100;
            value = ParseFloat100(widget->GetSpotPriceText().toStdString()) * multiplier;
        }
        // A price that is not a finite positive number never goes into an order.
        if (!IsFinite(value) || value <= 0 || !IsFinite(multiplier)) {
            return false;
        }
        price = velkor::utils::ToString(value);
        factor = velkor::utils::ToString(multiplier);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::optional<uint256_t> ExchangeTradePage::SpendableUnits(const std::string& coinUid) const {
    const auto found = balances.find(coinUid);
    if (found == balances.end() || !found->second.first) {
        return std::nullopt;
    }
    // Each account type fills the balance its own way (an Ethereum account's unconfirmed part is
    // its whole pending balance): read as the side bar reads it.
    const auto shown = velkor::core::accounts::ShowBalance(*found->second.first, found->second.second);
    return shown.amount - std::min(shown.locked, shown.amount);
}

std::optional<std::string> ExchangeTradePage::AvailableText(const std::string& coinUid) const {
    const auto units = SpendableUnits(coinUid);
    if (!units) {
        return std::nullopt;
    }
    try {
        return velkor::utils::ToString(balances.at(coinUid).first->coin_value.FromSmallestUnits(*units));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool ExchangeTradePage::ValidateBuyForm(std::optional<std::string>& error) const {
    return ValidateForm(BuySide(), error);
}

bool ExchangeTradePage::ValidateSellForm(std::optional<std::string>& error) const {
    return ValidateForm(SellSide(), error);
}

std::optional<std::string> ExchangeTradePage::ReadAmount(const QString& text) {
    // Only plain decimals: the number parser would also take "1e5" or "-1", which no user means
    // as an amount of coins.
    static const QRegularExpression kPlainDecimal(QStringLiteral("^[0-9]+(\\.[0-9]*)?$"));
    if (!kPlainDecimal.match(text).hasMatch()) {
        return std::nullopt;
    }
    QString read = text;
    if (read.endsWith(QLatin1Char('.'))) {
        read.chop(1);
    }
    return read.toStdString();
}

bool ExchangeTradePage::ValidateForm(const FormSide& side, std::optional<std::string>& error,
                                     bool* amount_refused) const {
    error.reset();
    if (amount_refused != nullptr) {
        *amount_refused = false;
    }
    if (!base_coin || !quote_coin || !currency_pair) {
        return false;
    }
    // Each refusal is what the disabled button's tool tip and the line under the amount tell the
    // user, in the user's language.
    const auto refuse = [&error](const QString& text) {
        error = text.toStdString();
        return false;
    };
    const auto refuseAmount = [&](const QString& text) {
        if (amount_refused != nullptr) {
            *amount_refused = true;
        }
        return refuse(text);
    };
    // Nothing typed can make up for a swap that could never fund: said before anything else.
    if (const QString missing = velkor::core::swaps::MissingSwapContractText(*base_coin, *quote_coin);
        !missing.isEmpty()) {
        return refuse(missing);
    }
    const QString typed = side.amount->text();
    const auto amountText = ReadAmount(typed);
    // What the user just typed and the form cannot read is said first, and never rewritten into
    // some other amount.
    if (!typed.isEmpty() && !amountText) {
        // A long paste (an address, say) is quoted by its start, so the line stays short.
        constexpr int kQuoted = 24;
        const QString quoted = typed.size() > kQuoted ? typed.left(kQuoted - 1) + QChar(0x2026) : typed;
        return refuseAmount(
            tr("Cannot read \"%1\" as an amount: use digits and one point, such as 0.05").arg(quoted));
    }
    if (!side.price->IsValid()) {
        return refuse(side.price->GetMode() == velkor::widgets::PriceWidget::Floating
                          ? tr("No spot price yet: a floating price needs market data, a fixed one does not")
                          : tr("Enter a valid limit price"));
    }
    const std::string totalText = side.total->text().toStdString();
    if (!amountText) {
        return refuse(tr("Enter a valid amount"));
    }
    if (!currency_pair->alpha_asset) {
        return refuse(tr("The pair's base asset is unknown"));
    }
    if (!currency_pair->beta_asset) {
        return refuse(tr("The pair's quote asset is unknown"));
    }
    const QString baseCode = QString::fromStdString(base_coin->code);
    const QString quoteCode = QString::fromStdString(quote_coin->code);
    try {
        const float100_t amount = ParseFloat100(*amountText);
        const std::string& minAmount = currency_pair->alpha_asset->min_amount;
        if (amount < ParseFloat100(minAmount)) {
            return refuseAmount(
                tr("Below the minimum order of %1 %2").arg(QString::fromStdString(minAmount), baseCode));
        }
        // An order is placed as whole lots; an amount they cannot make up would be refused only at
        // the click.
        if (side.lots != nullptr && !side.lots->GetEntries().empty() && !side.lots->AmountToLots(*amountText)) {
            const QString smallest = QString::fromStdString(side.lots->GetEntries().back().text);
            return refuseAmount(tr("Not a whole number of lots: use a multiple of %1 %2").arg(smallest, baseCode));
        }
        if (!IsDecimalNumber(totalText, true)) {
            return refuse(tr("Enter a valid total"));
        }
        const float100_t total = ParseFloat100(totalText);
        const std::string& minTotal = currency_pair->beta_asset->min_amount;
        if (total < ParseFloat100(minTotal)) {
            return refuseAmount(
                tr("The total is below the minimum of %1 %2").arg(QString::fromStdString(minTotal), quoteCode));
        }
        const CoinPtr& paying = side.buy ? quote_coin : base_coin;
        const QString payingCode = QString::fromStdString(paying->code);
        const auto available = AvailableText(paying->coin_uid);
        if (!available) {
            // No balance read has come from the account yet (its server may be unreachable).
            return refuse(tr("The %1 balance is not known yet").arg(payingCode));
        }
        const float100_t spendable = ParseFloat100(*available);
        const QString availableText = QString::fromStdString(paying->coin_value.ToString(spendable));
        float100_t required = side.buy ? total : amount;
        if (!IsFinite(required) || !IsFinite(spendable) || required > spendable) {
            return refuseAmount(tr("Above your balance of %1 %2").arg(availableText, payingCode));
        }
        // The swap's own fee comes out of the same balance when the paying coin is the chain's
        // native coin, so the order must leave room for it.
        if (paying->token_type == velkor::core::coins::TokenType::Native) {
            if (const auto fee = SwapFeeOfCoin(side.operation, paying->coin_uid)) {
                const float100_t feeAmount = paying->coin_value.FromSmallestUnits(uint256_t(*fee));
                required += feeAmount;
                if (!IsFinite(required) || required > spendable) {
                    return refuseAmount(tr("Above your balance of %1 %2 once the network fee of %3 %2 is added")
                                            .arg(availableText, payingCode,
                                                 QString::fromStdString(paying->coin_value.ToString(feeAmount))));
                }
            }
        }
    } catch (const std::exception&) {
        return refuseAmount(tr("Enter a valid amount"));
    }
    return true;
}

void ExchangeTradePage::ShowFormReason(const FormSide& side, const QString& reason, bool amount_refused) {
    // Every balance read of every account comes here: a widget is changed only when what it shows
    // changes, since each change repaints the forms.
    if (side.reason->text() != reason) {
        side.reason->setText(reason);
    }
    if (side.reason->isHidden() != reason.isEmpty()) {
        side.reason->setHidden(reason.isEmpty());
    }
    QWidget* box = side.amount->parentWidget();
    if (box->property("refused").toBool() != amount_refused) {
        box->setProperty("refused", amount_refused);
        // A dynamic property takes effect in the style sheet only once the widget is polished again.
        box->style()->unpolish(box);
        box->style()->polish(box);
    }
}

void ExchangeTradePage::UpdateForms() {
    if (!base_coin || !quote_coin) {
        for (const FormSide& side : {BuySide(), SellSide()}) {
            ShowFormReason(side, QString(), false);
        }
        return;
    }
    for (const FormSide& side : {BuySide(), SellSide()}) {
        std::string price;
        std::string factor;
        const auto amountText = ReadAmount(side.amount->text());
        if (GetPriceAndFactor(side.price, price, factor) && amountText && IsDecimalNumber(*amountText, true)) {
            const float100_t total = ParseFloat100(price) * ParseFloat100(*amountText);
            side.total->setText(QString::fromStdString(
                quote_coin->coin_value.ToString(total, side.total->GetMaxDecimalDigits())));
        } else {
            side.total->clear();
        }
    }
    for (const FormSide& side : {BuySide(), SellSide()}) {
        std::optional<std::string> error;
        bool amountRefused = false;
        const bool valid = ValidateForm(side, error, &amountRefused);
        side.action->setEnabled(valid);
        // A disabled button takes no click that could say why: its tool tip does.
        const QString tip = valid || !error ? QString() : QString::fromStdString(*error);
        if (side.action->toolTip() != tip) {
            side.action->setToolTip(tip);
        }
        // Under the amount the reason shows once something is typed: an untouched form is not
        // refused, only not yet filled in.
        ShowFormReason(side, side.amount->text().isEmpty() ? QString() : tip, amountRefused);
    }
}

void ExchangeTradePage::ApplyPercentSelection(bool snap_to_lot) {
    if (!base_coin || !quote_coin || !currency_pair) {
        return;
    }
    if (!ApplyPercentToForm(BuySide(), snap_to_lot)) {
        return;
    }
    ApplyPercentToForm(SellSide(), snap_to_lot);
}

bool ExchangeTradePage::ApplyPercentToForm(const FormSide& side, bool snap_to_lot) {
    if (!side.percent->has_value()) {
        return true;
    }
    float100_t price = 1;
    if (side.buy) {
        std::string priceText;
        std::string factor;
        if (!GetPriceAndFactor(side.price, priceText, factor)) {
            return false;
        }
        price = ParseFloat100(priceText);
    }
    const CoinPtr& paying = side.buy ? quote_coin : base_coin;
    const auto available = AvailableText(paying->coin_uid);
    if (!available) {
        return true;
    }
    const auto& [buttonText, fraction] = **side.percent;
    float100_t spend = ParseFloat100(*available) * float100_t(fraction);
    if (buttonText == "100%" && paying->token_type == velkor::core::coins::TokenType::Native) {
        if (const auto fee = SwapFeeOfCoin(side.operation, paying->coin_uid)) {
            const float100_t reserve = paying->coin_value.FromSmallestUnits(uint256_t(*fee)) * FeeReserveFactor();
            spend = reserve > spend ? float100_t(0) : float100_t(spend - reserve);
        }
    }
    const float100_t amount = spend / price;
    {
        const QSignalBlocker blocker(side.amount);
        if (!IsFinite(amount) || amount < 0) {
            side.amount->clear();
        } else {
            side.amount->setText(
                QString::fromStdString(base_coin->coin_value.ToString(amount, side.amount->GetMaxDecimalDigits())));
        }
        if (snap_to_lot) {
            OnLotSizeComboBoxChanged(side);
        } else {
            SelectDividingLotSize(side.amount, side.lot_combo, *side.lots);
        }
    }
    return true;
}

void ExchangeTradePage::UpdateMarketPrices() {
    if (!base_coin || !quote_coin) {
        return;
    }
    const double rate = GetRate(base_coin->code, quote_coin->code);
    for (velkor::widgets::PriceWidget* widget : {forms_ui->buy_price_edit, forms_ui->sell_price_edit}) {
        if (rate > 0) {
            const unsigned digits = static_cast<unsigned>(std::clamp(widget->GetLimitPriceDecimals(), 0, 5));
            const QString text = QString::fromStdString(velkor::utils::DecimalToString(float100_t(rate), digits, false));
            if (widget->property("use-market-price").toBool()) {
                widget->SetLimitPriceText(text);
            }
            widget->SetSpotPriceText(text);
        } else {
            // Only a price that followed the market goes with it; a price the user typed stays,
            // whatever the market data does.
            if (widget->property("use-market-price").toBool()) {
                widget->ClearLimitPrice();
            }
            widget->SetSpotPriceText("pending...");
        }
    }
}

void ExchangeTradePage::UpdateAvailableBalances() {
    if (!base_coin || !quote_coin) {
        return;
    }
    // Each side shows its own coin's balance as soon as that one is known, whatever the other
    // account (whose server may not answer) does; an unknown one is shown as missing, never as the
    // amount of the pair shown before.
    const std::pair<QLabel*, const CoinPtr&> labels[] = {{forms_ui->buy_available_balance_label, quote_coin},
                                                         {forms_ui->sell_available_balance_label, base_coin}};
    for (const auto& [label, shown] : labels) {
        const auto units = SpendableUnits(shown->coin_uid);
        if (!units) {
            // Shown as missing like every other unknown value, with the reason on the tool tip;
            // an empty field read as a layout fault and a zero would be a false amount.
            label->setText(QStringLiteral("-"));
            label->setToolTip(tr("The %1 balance is not known yet").arg(QString::fromStdString(shown->code)));
            continue;
        }
        const float100_t spendable = shown->coin_value.FromSmallestUnits(*units);
        label->setText(QString::fromStdString(velkor::utils::DecimalToString(spendable, 8, false)));
        label->setToolTip(QString::fromStdString(shown->coin_value.ToString(spendable)));
    }
}

void ExchangeTradePage::UpdatePairTexts() {
    if (currency_pair && currency_pair->alpha_asset && currency_pair->beta_asset) {
        const QString minAmount = tr("min ") + QString::fromStdString(currency_pair->alpha_asset->min_amount);
        const QString minTotal = tr("min ") + QString::fromStdString(currency_pair->beta_asset->min_amount);
        forms_ui->buy_amount_line_edit->setPlaceholderText(minAmount);
        forms_ui->sell_amount_line_edit->setPlaceholderText(minAmount);
        forms_ui->buy_total_line_edit->setPlaceholderText(minTotal);
        forms_ui->sell_total_line_edit->setPlaceholderText(minTotal);
    }
    if (base_coin) {
        forms_ui->buy_push_button->setText(tr("BUY %1").arg(QString::fromStdString(base_coin->code)));
        forms_ui->sell_push_button->setText(tr("SELL %1").arg(QString::fromStdString(base_coin->code)));
    } else {
        forms_ui->buy_push_button->setText(tr("BUY"));
        forms_ui->sell_push_button->setText(tr("SELL"));
    }
    if (currency_pair && base_coin && quote_coin) {
        const QString base = QString::fromStdString(base_coin->code);
        const QString quote = QString::fromStdString(quote_coin->code);
        forms_ui->buy_amount_code_label->setText(base);
        forms_ui->sell_amount_code_label->setText(base);
        forms_ui->sell_available_balance_code_label->setText(base);
        forms_ui->buy_total_code_label->setText(quote);
        forms_ui->sell_total_code_label->setText(quote);
        forms_ui->buy_available_balance_code_label->setText(quote);
        forms_ui->buy_price_edit->SetCurrency(quote, 10, currency_pair->price_precision);
        forms_ui->sell_price_edit->SetCurrency(quote, 10, currency_pair->price_precision);
    }
}

void ExchangeTradePage::ResetForm(const FormSide& side) {
    side.price->ClearLimitPrice();
    side.price->setProperty("use-market-price", true);
    side.amount->clear();
    side.total->clear();
    ClearPercent(side);
    UpdateMarketPrices();
}

void ExchangeTradePage::ResetBuyForm() {
    ResetForm(BuySide());
}

void ExchangeTradePage::ResetSellForm() {
    ResetForm(SellSide());
}

void ExchangeTradePage::ClearPercent(const FormSide& side) {
    for (QPushButton* button : side.percents) {
        button->setChecked(false);
    }
    side.percent->reset();
}

void ExchangeTradePage::ClearBuyPercent() {
    ClearPercent(BuySide());
}

void ExchangeTradePage::ClearSellPercent() {
    ClearPercent(SellSide());
}

void ExchangeTradePage::OnPercentPushButtonClicked(const FormSide& side) {
    ClearPercent(side);
    auto* button = qobject_cast<QPushButton*>(sender());
    if (!base_coin || !quote_coin || !currency_pair || button == nullptr) {
        return;
    }
    bool ok = false;
    const double fraction = button->property("percents").toDouble(&ok);
    if (!ok) {
        return;
    }
    if (button->text() == "100%" && !CheckSwapFeeKnown()) {
        return;
    }
    button->setChecked(true);
    *side.percent = std::make_pair(button->text().toStdString(), fraction);
    ApplyPercentSelection(false);
    UpdateForms();
}

void ExchangeTradePage::OnBuyPercentPushButtonClicked() {
    OnPercentPushButtonClicked(BuySide());
}

void ExchangeTradePage::OnSellPercentPushButtonClicked() {
    OnPercentPushButtonClicked(SellSide());
}

void ExchangeTradePage::OnLotSizeComboBoxChanged(const FormSide& side) {
    QComboBox* combo = side.lot_combo;
    TradeFormsPanel::ShowLotSizeChoice(combo);
    if (combo->currentIndex() < 0) {
        side.amount->clear();
        return;
    }
    if (combo->currentIndex() == 0) {
        return;
    }
    // Text the form cannot read stays as typed, with its reason, rather than becoming some amount.
    const auto amountText = ReadAmount(side.amount->text());
    if (!amountText || !base_coin) {
        return;
    }
    if (!IsDecimalNumber(*amountText, true)) {
        side.amount->clear();
        return;
    }
    try {
        const float100_t amount = ParseFloat100(*amountText);
        const float100_t lot = ParseFloat100(combo->currentText().toStdString());
        if (lot <= 0 || amount < lot) {
            side.amount->clear();
            return;
        }
        const float100_t lots = boost::multiprecision::trunc(float100_t(amount / lot));
        const float100_t snapped = lots * lot;
        if (snapped != amount) {
            const QSignalBlocker blocker(side.amount);
            // In plain digits, as the form reads amounts: a small multiple written as "3e-05"
            // would be refused as unreadable.
            side.amount->setText(QString::fromStdString(base_coin->coin_value.ToString(snapped)));
        }
    } catch (const std::exception&) {
        side.amount->clear();
    }
}

void ExchangeTradePage::OnBuyLotSizeComboBoxChanged() {
    OnLotSizeComboBoxChanged(BuySide());
}

void ExchangeTradePage::OnSellLotSizeComboBoxChanged() {
    OnLotSizeComboBoxChanged(SellSide());
}

void ExchangeTradePage::SelectDividingLotSize(QLineEdit* amount, QComboBox* combo,
                                              const velkor::core::orders::LotSizes& lots) {
    if (combo->currentText() == "Optimized" || !IsNonZero(amount->text())) {
        return;
    }
    try {
        const auto lot = lots.IsLotMultiple(amount->text().toStdString());
        if (!lot) {
            return;
        }
        const int index = combo->findText(QString::fromStdString(*lot));
        if (index >= 0) {
            const QSignalBlocker blocker(combo);
            combo->setCurrentIndex(index);
        }
    } catch (const std::exception&) {
    }
}

bool ExchangeTradePage::CheckSwapFeeKnown() {
    if (HasSwapFeeCache()) {
        return true;
    }
    // The estimate is made in the background and does not come while a server of the pair is
    // away: waiting for it here froze the window for ten seconds. The refusal says which server.
    QStringList unreachable;
    for (const CoinPtr& coin : {base_coin, quote_coin}) {
        velkor::core::accounts::IAccount* account = coin ? wallet->FindAccount(coin->coin_uid) : nullptr;
        if (account == nullptr || account->GetConnectionState() != false) {
            continue;
        }
        const QString code = QString::fromStdString(coin->code);
        const QString problem = QString::fromStdString(account->GetConnectionProblem());
        unreachable << (problem.isEmpty() ? tr("the %1 server does not answer").arg(code)
                                          : tr("the %1 server cannot be reached (%2)").arg(code, problem));
    }
    Informer::Post(4, unreachable.isEmpty()
                          ? tr("The network fee is still being estimated: try again in a moment")
                          : tr("The network fee is unknown: %1").arg(unreachable.join(QStringLiteral("; "))));
    return false;
}

std::optional<std::string> ExchangeTradePage::GetBuyLotSize() const {
    return CurrentText(forms_ui->buy_lot_size_combo_box);
}

std::optional<std::string> ExchangeTradePage::GetSellLotSize() const {
    return CurrentText(forms_ui->sell_lot_size_combo_box);
}

void ExchangeTradePage::OnBuyPriceTextChanged(QString) {
    ApplyPercentSelection(true);
    UpdateForms();
}

void ExchangeTradePage::OnSellPriceTextChanged(QString) {
    ApplyPercentSelection(true);
    UpdateForms();
}

void ExchangeTradePage::OnBuyPriceModeSwitched(velkor::widgets::PriceWidget::Mode) {
    ApplyPercentSelection(true);
    UpdateForms();
}

void ExchangeTradePage::OnSellPriceModeSwitched(velkor::widgets::PriceWidget::Mode) {
    ApplyPercentSelection(true);
    UpdateForms();
}

void ExchangeTradePage::OnBuyPriceTextEdited(QString) {
    forms_ui->buy_price_edit->setProperty("use-market-price", false);
    ApplyPercentSelection(true);
    UpdateMarketPrices();
    UpdateForms();
}

void ExchangeTradePage::OnSellPriceTextEdited(QString) {
    forms_ui->sell_price_edit->setProperty("use-market-price", false);
    ApplyPercentSelection(true);
    UpdateMarketPrices();
    UpdateForms();
}

void ExchangeTradePage::OnBuyAmountLineEditTextChanged(QString) {
    ClearBuyPercent();
    SelectDividingLotSize(forms_ui->buy_amount_line_edit, forms_ui->buy_lot_size_combo_box, *buy_lot_sizes);
    UpdateForms();
}

void ExchangeTradePage::OnBuyAmountLineEditTextEdited(QString text) {
    TakeTypedAmount(forms_ui->buy_amount_line_edit);
    OnBuyAmountLineEditTextChanged(text);
}

void ExchangeTradePage::OnSellAmountLineEditTextChanged(QString) {
    ClearSellPercent();
    SelectDividingLotSize(forms_ui->sell_amount_line_edit, forms_ui->sell_lot_size_combo_box, *sell_lot_sizes);
    UpdateForms();
}

void ExchangeTradePage::OnSellAmountLineEditTextEdited(QString text) {
    TakeTypedAmount(forms_ui->sell_amount_line_edit);
    OnSellAmountLineEditTextChanged(text);
}

void ExchangeTradePage::OnBuyAdvancedPushButtonClicked() {
    forms_ui->buy_advanced_stacked_widget->setCurrentIndex(1);
}

void ExchangeTradePage::OnBuyLotSizeClosePushButtonClicked() {
    forms_ui->buy_advanced_stacked_widget->setCurrentIndex(0);
}

void ExchangeTradePage::OnSellAdvancedPushButtonClicked() {
    forms_ui->sell_advanced_stacked_widget->setCurrentIndex(1);
}

void ExchangeTradePage::OnSellLotSizeClosePushButtonClicked() {
    forms_ui->sell_advanced_stacked_widget->setCurrentIndex(0);
}
