#include "ui/sidebar/CurWalletWidget.h"

#include "app/notifications/Informer.h"
#include "app/utils/DecimalUtils.h"
#include "app/utils/Log.h"
#include "app/wallet/Wallet.h"
#include "core/accounts/IAccount.h"
#include "core/accounts/ShownBalance.h"
#include "core/assets/Assets.h"
#include "core/coins/Coin.h"
#include "core/coins/CoinIcons.h"
#include "core/orders/IOrder.h"
#include "core/quotes/MarketInfo.h"
#include "core/quotes/QuotesManager.h"
#include "ui/quotes/QuotesControlWidget.h"
#include "ui/quotes/QuotesViewWidget.h"
#include "ui/send/OtherNetworkText.h"
#include "ui/send/SendCoinsDialog.h"
#include "ui/sidebar/CurControlWidget.h"
#include "ui/sidebar/CurDepositeWidget.h"
#include "ui/sidebar/SideBarStyle.h"
#include "ui/widgets/ElideMiddle.h"
#include "ui/widgets/IconImage.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>

namespace {


QString TypeText(const velkor::core::coins::Coin& coin) {
    using velkor::core::coins::TokenStandard;
    using velkor::core::coins::TokenType;
    if (coin.token_type == TokenType::Native) {
        return QObject::tr("Native");
    }
    if (coin.token_type == TokenType::Token && coin.token_standard == TokenStandard::ERC20) {
        return QStringLiteral("ERC-20");
    }
    return QString();
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& style) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setStyleSheet(style);
    return label;
}

}  // namespace

CurWalletWidget::CurWalletWidget(velkor::core::accounts::IAccount* account,
                                 const std::shared_ptr<velkor::core::coins::Coin>& coin, QWidget* parent)
    : QWidget(parent), account_(account), coin_(coin) {
    setObjectName("CurWalletWidget");
    resize(276, 96);
    auto* outer = new QGridLayout(this);
    outer->setObjectName("gridLayout_2");
    outer->setSpacing(12);
    outer->setContentsMargins(15, 0, 15, 0);
    auto* grid = new QGridLayout();
    grid->setObjectName("gridLayout");
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(10);

    currencyIcon_ = new velkor::widgets::IconImage<QWidget>(this);
    currencyIcon_->setObjectName("currencyIcon");
    currencyIcon_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    currencyIcon_->setFixedSize(24, 24);
    const QString valueStyle = QString("QLabel {\ncolor: #ffffff;\nfont-family: \"Roboto Mono\";\nfont-size: 14px;\n"
                                       "font-weight: 500;\n}\n");
    labelName_ = MakeLabel(this, "labelName",
                           "QLabel {\ncolor: #ffffff;\nfont-family: \"Montserrat\";\nfont-size: 14px;\nfont-weight: 500;\n}\n");
    labelCurrencyCode_ = MakeLabel(this, "labelCurrencyCode", valueStyle);
    labelBalance_ = MakeLabel(this, "labelBalance", valueStyle + sidebar_style::kTooltip);
    coinInfoLabel_ = MakeLabel(this, "coin_info_label",
                               QString("QLabel {\nfont-family: \"Roboto Mono\";\nfont-size: 11px;\nfont-weight: 300;\n"
                                       "color: #eeeeee;\nbackground-color: transparent;\nborder: none;\n"
                                       "text-align: left;\n}\n") +
                                   sidebar_style::kTooltip);
    depositAddressButton_ = new QPushButton(this);
    depositAddressButton_->setObjectName("deposit_address_push_button");
    depositAddressButton_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    depositAddressButton_->setCursor(Qt::PointingHandCursor);
    depositAddressButton_->setStyleSheet(
        QString("QPushButton {\nfont-family: \"Roboto Mono\";\nfont-size: 10px;\nfont-weight: 300;\nline-height: 15px;\n"
                "color: #9B9B9B;\nbackground-color: transparent;\nborder: none;\ntext-align: left;\n}\n") +
        sidebar_style::kTooltip);
    grid->addWidget(currencyIcon_, 0, 0);
    grid->addItem(new QSpacerItem(10, 5, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 1);
    grid->addWidget(labelName_, 0, 2);
    grid->addItem(new QSpacerItem(10, 16, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 3);
    grid->addWidget(labelCurrencyCode_, 0, 5);
    grid->addItem(new QSpacerItem(10, 16, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 6);
    grid->addWidget(labelBalance_, 0, 7);
    connectionStateLabel_ = MakeLabel(this, "connectionStateLabel",
                                      QString("QLabel {\nfont-family: \"Roboto Mono\";\nfont-size: 11px;\n"
                                              "font-weight: 500;\ncolor: #F5A623;\n}\n") +
                                          sidebar_style::kTooltip);
    connectionStateLabel_->hide();
    lockedBalanceLabel_ = MakeLabel(this, "lockedBalanceLabel",
                                    QString("QLabel {\nfont-family: \"Roboto Mono\";\nfont-size: 11px;\n"
                                            "font-weight: 300;\ncolor: #b2b2c0;\n}\n") +
                                        sidebar_style::kTooltip);
    lockedBalanceLabel_->hide();
    pendingBalanceLabel_ = MakeLabel(this, "pendingBalanceLabel",
                                     QString("QLabel {\nfont-family: \"Roboto Mono\";\nfont-size: 11px;\n"
                                             "font-weight: 300;\ncolor: #b2b2c0;\n}\n") +
                                         sidebar_style::kTooltip);
    pendingBalanceLabel_->hide();
    // The network line and the offline mark share one row that follows the layout direction:
    // the line keeps to the name's side and the mark to the far side, a gap apart. The line's
    // text may run the other way than the window (a Latin network name in a right-to-left
    // language) and a label aligns such text to its own start, so the line is only as wide as
    // its text; spread over the row it would be drawn right against the mark.
    auto* infoRow = new QHBoxLayout();
    infoRow->setSpacing(kInfoGap);
    infoRow->addWidget(coinInfoLabel_);
    infoRow->addStretch(1);
    infoRow->addWidget(lockedBalanceLabel_);
    infoRow->addWidget(pendingBalanceLabel_);
    infoRow->addWidget(connectionStateLabel_);
    grid->addLayout(infoRow, 1, 2, 1, 6);
    grid->addWidget(depositAddressButton_, 2, 2, 1, 7);
    outer->addLayout(grid, 0, 0);

    switchableWidget_ = new QWidget(this);
    switchableWidget_->setObjectName("switchableWidget");
    auto* panelLayout = new QHBoxLayout(switchableWidget_);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(switchableWidget_, 1, 0);

    if (coin_) {
        // Transparent over the entry's background, which a widget without a sheet of its own takes.
        currencyIcon_->setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 0);"));
        currencyIcon_->SetImage(QString::fromStdString(velkor::core::coins::GetCoinIconPath(coin_)));
        labelName_->setText(QString::fromStdString(coin_->name));
        labelCurrencyCode_->setText(QString::fromStdString(coin_->code));
        ShowCoinInfo();
    }
    OnAddressUpdated(std::string());

    velkor::core::accounts::RegisterAccountMetaTypes();
    connect(depositAddressButton_, &QPushButton::clicked, this, &CurWalletWidget::OnDepositAddressPushButtonClicked);
    connect(account_, &velkor::core::accounts::IAccount::AddressUpdated, this, &CurWalletWidget::OnAddressUpdated,
            Qt::QueuedConnection);
    connect(account_, &velkor::core::accounts::IAccount::BalanceUpdated, this, &CurWalletWidget::OnBalanceUpdated,
            Qt::QueuedConnection);
    connect(account_, &velkor::core::accounts::IAccount::ConnectionStateChanged, this,
            &CurWalletWidget::OnConnectionStateChanged, Qt::QueuedConnection);
    // One look after the grace time, not a poll: later changes arrive by signal.
    QTimer::singleShot(kFirstConnectionGraceMs, this, [this] {
        first_connection_over_ = true;
        UpdateConnectionState();
    });
    UpdateConnectionState();
    SwitchPanel(Wallet);
    UpdateBalanceLabel();
    account_->UpdateAddress();
}

CurWalletWidget::~CurWalletWidget() = default;

void CurWalletWidget::ElideAddress() {
    const QString address = depositAddressButton_->toolTip();
    const int width = depositAddressButton_->width() < 1 ? 0 : depositAddressButton_->width();
    depositAddressButton_->setText(
        address.isEmpty() ? QString()
                          : velkor::widgets::ElideMiddle(address, QStringLiteral("..."),
                                                         QFontMetrics(depositAddressButton_->font()), width));
}

void CurWalletWidget::OnAddressUpdated(std::string address) {
    // The tooltip keeps the whole address: copying and re-eliding read it from there.
    depositAddressButton_->setToolTip(QString::fromStdString(address));
    // An empty button is no place for the keyboard focus.
    depositAddressButton_->setFocusPolicy(address.empty() ? Qt::NoFocus : Qt::StrongFocus);
    ElideAddress();
}

void CurWalletWidget::ShowCoinInfo() {
    if (!coin_) {
        return;
    }
    const QString type = TypeText(*coin_);
    coinInfoLabel_->setText(QString::fromStdString(coin_->network_name) + " - " + type);
    coinInfoLabel_->setToolTip(QObject::tr("Name: %1\nCode: %2\nSymbol: %3\nToken type: %4\nChainID: %5\nNetworkID: %6\n"
                                           "Network name: %7\nContract: %8")
                                   .arg(QString::fromStdString(coin_->name), QString::fromStdString(coin_->code),
                                        QString::fromStdString(coin_->symbol), type,
                                        QString::fromStdString(coin_->chain_id),
                                        QString::fromStdString(coin_->network_id),
                                        QString::fromStdString(coin_->network_name),
                                        QString::fromStdString(coin_->contract_address)));
}

void CurWalletWidget::changeEvent(QEvent* event) {
    // The coin's type ("Native"), the offline mark and the locked part of the balance are
    // translated text.
    if (event->type() == QEvent::LanguageChange) {
        ShowCoinInfo();
        UpdateConnectionState();
        UpdateBalanceLabel();
    }
    QWidget::changeEvent(event);
}

void CurWalletWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!depositAddressButton_->toolTip().isEmpty()) {
        ElideAddress();
    }
}

void CurWalletWidget::OnDepositAddressPushButtonClicked() {
    QClipboard* clipboard = QApplication::clipboard();
    const QString address = depositAddressButton_->toolTip();
    if (clipboard == nullptr || address.isEmpty()) {
        return;
    }
    clipboard->setText(address);
    Informer::Post(2, QObject::tr("Copied to clipboard"));
}

void CurWalletWidget::OnBalanceUpdated(velkor::core::Balance balance) {
    balance_ = balance;
    UpdateBalanceLabel();
    Q_EMIT NeedResize();
}

std::string CurWalletWidget::UsdSymbol() const {
    std::string symbol = coin_ ? coin_->code : std::string();
    symbol.append("/USD");
    return symbol;
}

void CurWalletWidget::OnQuotesUpdated(const velkor::core::quotes::MarketInfo& info) {
    if (!info.IsValid()) {
        VLOG_VERBOSE(velkor::log::Main) << "invalid quotes ignored";
        return;
    }
    const std::optional<double> price = info.GetPrice();
    // A source that lacks the price may send zero in its place; no coin trades for nothing.
    if (info.GetSymbol() == UsdSymbol() && price && *price > 0) {
        usd_price_ = *price;
        UpdateBalanceLabel();
    }
}

void CurWalletWidget::FollowQuotes() {
    auto* quotes = velkor::core::quotes::QuotesManager::Instance();
    if (!following_quotes_) {
        following_quotes_ = true;
        // The entry is the context: a rebuilt window never gets quotes in freed widgets.
        connect(quotes, &velkor::core::quotes::QuotesManager::QuotesRequestComplete, this,
                [this](const velkor::core::quotes::MarketInfo& info) { OnQuotesUpdated(info); });
    }
    if (const auto info = quotes->GetMarketInfo(UsdSymbol())) {
        OnQuotesUpdated(*info);
    } else {
        // The quote view that asks for the symbol periodically is not part of the program yet.
        Q_EMIT quotes->Update(UsdSymbol());
    }
}

void CurWalletWidget::UpdateBalanceLabel() {
    if (panel_type_ == QuotesControl || panel_type_ == QuotesView) {
        const QString price =
            usd_price_ ? QString::fromStdString(velkor::utils::DecimalToString(float100_t(*usd_price_), 2, true))
                       : QStringLiteral("-");
        labelBalance_->setText(price);
        labelBalance_->setToolTip(usd_price_ ? price : QString());
        lockedBalanceLabel_->hide();
        pendingBalanceLabel_->hide();
        depositAddressButton_->hide();
        return;
    }
    if (!balance_) {
        labelBalance_->setText(QStringLiteral("..."));
        labelBalance_->setToolTip(QString());
        lockedBalanceLabel_->hide();
        pendingBalanceLabel_->hide();
        depositAddressButton_->show();
        return;
    }
    velkor::core::wallet::Wallet* wallet = account_->GetWallet();
    if (wallet == nullptr || !wallet->GetAssets() || !coin_) {
        return;
    }
    const auto asset = wallet->GetAssets()->FindByCoinUid(coin_->coin_uid);
    if (!asset) {
        return;
    }
    const velkor::core::coins::CoinPrecision& precision = coin_->coin_value;
    // The balance drops at once by what this wallet has sent and the chain has not mined yet;
    // what others sent it waits apart until it is mined. An XMR balance counts the outputs the
    // network still holds locked: right after a payment its change is all of it, and the
    // unlocked part alone would read as an empty account.
    const velkor::core::accounts::ShownBalance shown = velkor::core::accounts::ShowBalance(*coin_, *balance_);
    const float100_t amount = precision.FromSmallestUnits(int256_t(shown.amount));
    const QString code = QString::fromStdString(coin_->code);
    labelBalance_->setText(QString::fromStdString(precision.ToString(amount, asset->display_digits)));
    if (shown.locked > 0) {
        const float100_t lockedAmount = precision.FromSmallestUnits(int256_t(shown.locked));
        const QString tip =
            QObject::tr("%1 %3 in all, of which %2 %3 is still locked by the network: the coins of a payment, its "
                        "change among them, can be sent 10 blocks after it was mined.")
                .arg(QString::fromStdString(precision.ToString(amount)),
                     QString::fromStdString(precision.ToString(lockedAmount)), code);
        labelBalance_->setToolTip(tip);
        // Written as a label before the amount: an amount is seldom a whole number, so no plural
        // form of a word after it reads right in the languages that inflect one.
        lockedBalanceLabel_->setText(
            QObject::tr("locked: %1").arg(QString::fromStdString(precision.ToString(lockedAmount, asset->display_digits))));
        lockedBalanceLabel_->setToolTip(tip);
        lockedBalanceLabel_->show();
    } else {
        labelBalance_->setToolTip(QString::fromStdString(precision.ToString(amount)));
        lockedBalanceLabel_->hide();
    }
    if (shown.pending > 0) {
        const float100_t pendingAmount = precision.FromSmallestUnits(int256_t(shown.pending));
        pendingBalanceLabel_->setText(QObject::tr("pending: +%1").arg(
            QString::fromStdString(precision.ToString(pendingAmount, asset->display_digits))));
        pendingBalanceLabel_->setToolTip(
            QObject::tr("%1 %2 sent to this account are not yet in a block: they count once they are.")
                .arg(QString::fromStdString(precision.ToString(pendingAmount)), code));
        pendingBalanceLabel_->show();
    } else {
        pendingBalanceLabel_->setToolTip(QString());
        pendingBalanceLabel_->hide();
    }
    depositAddressButton_->show();
}

void CurWalletWidget::OnConnectionStateChanged(bool) {
    UpdateConnectionState();
}

void CurWalletWidget::UpdateConnectionState() {
    const std::optional<bool> connected = account_->GetConnectionState();
    const bool offline = connected ? !*connected : first_connection_over_;
    if (!offline) {
        connectionStateLabel_->hide();
        connectionStateLabel_->setToolTip(QString());
        return;
    }
    const QString problem = QString::fromStdString(account_->GetConnectionProblem());
    const auto mismatch = velkor::widgets::other_network::Of(*account_);
    connectionStateLabel_->setText(mismatch ? QObject::tr("offline: other network") : QObject::tr("offline"));
    QString why;
    if (mismatch) {
        why = velkor::widgets::other_network::Explanation(*mismatch);
    } else if (problem.isEmpty()) {
        why = QObject::tr("The server of this account does not answer.");
    } else {
        why = QObject::tr("The server of this account cannot be reached: %1").arg(problem);
    }
    connectionStateLabel_->setToolTip(why + "\n" +
                                      QObject::tr("A balance shown is the last one known and may be out of date."));
    connectionStateLabel_->show();
}

void CurWalletWidget::ClearPanel() {
    QLayout* layout = switchableWidget_->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // A panel may be switched away from inside its own click handling: delete it later.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    panel_ = nullptr;
}

void CurWalletWidget::SwitchPanel(int panelType) {
    panel_type_ = panelType;
    if (panelType == Deposit) {
        const std::optional<std::string> address = account_->GetCurrentAddress();
        if (address && !address->empty()) {
            Informer::Instance().ShowBusyOverlay(QStringLiteral("..."));
            auto* panel = new CurDepositeWidget(QString::fromStdString(*address), coin_, switchableWidget_);
            panel->setModal(true);
            panel->exec();
            Informer::Instance().HideBusyOverlay();
            delete panel;
        }
    } else {
        ClearPanel();
        if (panelType == Wallet) {
            auto* bar = new CurControlWidget(account_, switchableWidget_);
            connect(bar, &CurControlWidget::QrCodeButtonClicked, this, [this] { SwitchPanel(Deposit); });
            connect(bar, &CurControlWidget::SendButtonClicked, this, &CurWalletWidget::OnSendButtonClicked);
            panel_ = bar;
            labelCurrencyCode_->setText(coin_ ? QString::fromStdString(coin_->code) : QString());
        } else if (panelType == QuotesControl) {
            auto* bar = new QuotesControlWidget(switchableWidget_);
            connect(bar, &QuotesControlWidget::Clicked, this, [this] { SwitchPanel(QuotesView); });
            panel_ = bar;
            labelCurrencyCode_->setText(QStringLiteral("$"));
            FollowQuotes();
        } else if (panelType == QuotesView) {
            auto* card = new QuotesViewWidget(coin_, switchableWidget_);
            connect(card, &QuotesViewWidget::Clicked, this, [this] { SwitchPanel(QuotesControl); });
            connect(velkor::core::quotes::QuotesManager::Instance(),
                    &velkor::core::quotes::QuotesManager::QuotesRequestComplete, card,
                    &QuotesViewWidget::OnQuotesUpdated);
            // The card first, so it shows the cached quote before the entry's price line does.
            if (const auto info = velkor::core::quotes::QuotesManager::Instance()->GetMarketInfo(UsdSymbol())) {
                card->OnQuotesUpdated(*info);
            }
            panel_ = card;
            labelCurrencyCode_->setText(QStringLiteral("$"));
            FollowQuotes();
        }
        if (panel_ != nullptr) {
            switchableWidget_->layout()->addWidget(panel_);
            switchableWidget_->setStyleSheet(panel_->styleSheet());
        }
    }
    UpdateBalanceLabel();
    Q_EMIT NeedResize();
}

void CurWalletWidget::OnSendButtonClicked() {
    Informer::Instance().ShowBusyOverlay(QObject::tr("Send coins..."));
    auto* dialog = new velkor::widgets::SendCoinsDialog(account_, this);
    dialog->resize(430, 428);
    dialog->setModal(true);
    dialog->exec();
    // The closed dialog deletes itself once its last background task has reported. It stays a
    // child of the entry: a broadcast still running when the window goes is then waited for by
    // the dialog's destructor before the Wallet and the account it sends from go too.
    Informer::Instance().HideBusyOverlay();
}

#include "moc_CurWalletWidget.cpp"
