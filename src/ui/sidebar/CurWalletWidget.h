#pragma once

#include "core/accounts/Balance.h"
#include "ui/widgets/IconImage.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <string>

class QLabel;
class QPushButton;

namespace velkor::core::accounts {
class IAccount;
}
namespace velkor::core::coins {
struct Coin;
}
namespace velkor::core::quotes {
class MarketInfo;
}

// One entry of the side bar: the coin's icon, name and code, its network and token type, the
// account's receive address (elided in the middle, copied on click) and its balance (for XMR the
// whole of it, with the part still locked on the network line) or, while a
// quotes panel is shown, the coin's dollar price. An account that cannot reach its server is
// marked offline, with the reason in the mark's tooltip, so a balance shown is known to be the
// last one seen rather than a live one. Under it lies the panel area: the wallet bar or
// a quotes panel; the deposit panel and the send dialog open modally from it.
class CurWalletWidget : public QWidget {
    Q_OBJECT

public:
    enum PanelType { Wallet = 0, Deposit = 1, QuotesControl = 2, QuotesView = 3 };
    // How long an account may make its first connection before its entry says it is offline.
    static constexpr int kFirstConnectionGraceMs = 20000;
    // The least room between the network line and the offline mark.
    static constexpr int kInfoGap = 10;

    // `account` is not owned (the Wallet owns it and outlives the side bar); `coin` is its coin.
    CurWalletWidget(velkor::core::accounts::IAccount* account, const std::shared_ptr<velkor::core::coins::Coin>& coin,
                    QWidget* parent = nullptr);
    ~CurWalletWidget() override;

    // Shows a panel (a PanelType value); Deposit runs the deposit panel modally over the wallet bar.
    void SwitchPanel(int panelType);
    // Refreshes the value label, its tooltip and the address button's visibility.
    void UpdateBalanceLabel();
    // Takes a quote: a valid one of the coin's dollar symbol ("BTC/USD") with a price above zero
    // sets the price; others are ignored.
    void OnQuotesUpdated(const velkor::core::quotes::MarketInfo& info);
    // The coin's dollar symbol, the code followed by "/USD".
    std::string UsdSymbol() const;
    // Shows or hides the offline mark from the account's connection state; an account that has
    // not reported yet counts as offline once its first connection has had its grace time.
    void UpdateConnectionState();

    velkor::core::accounts::IAccount* GetAccount() const { return account_; }
    int GetPanelType() const { return panel_type_; }
    // The panel in the panel area; null when there is none.
    QWidget* GetPanel() const { return panel_; }

Q_SIGNALS:
    // The entry's content may have changed size.
    void NeedResize();

public Q_SLOTS:
    void OnAddressUpdated(std::string address);
    void OnBalanceUpdated(velkor::core::Balance balance);
    void OnDepositAddressPushButtonClicked();
    // Opens the send dialog for the account, modally.
    void OnSendButtonClicked();

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The line under the coin's name (network and token type) and its tooltip.
    void ShowCoinInfo();
    void OnConnectionStateChanged(bool connected);
    void ClearPanel();
    void ElideAddress();
    // Follows the quotes manager from the first quotes panel on, once.
    void FollowQuotes();

    velkor::core::accounts::IAccount* account_;
    std::shared_ptr<velkor::core::coins::Coin> coin_;
    std::optional<velkor::core::Balance> balance_;
    // Empty until a quote brings a price: a missing price is shown as missing, never as zero.
    std::optional<double> usd_price_;
    bool following_quotes_ = false;
    bool first_connection_over_ = false;
    int panel_type_ = Wallet;
    QWidget* panel_ = nullptr;
    velkor::widgets::IconImage<QWidget>* currencyIcon_ = nullptr;
    QLabel* labelName_ = nullptr;
    QLabel* labelCurrencyCode_ = nullptr;
    QLabel* labelBalance_ = nullptr;
    QLabel* coinInfoLabel_ = nullptr;
    QLabel* connectionStateLabel_ = nullptr;
    // The locked part of an XMR balance, beside the network line; hidden when nothing is locked.
    QLabel* lockedBalanceLabel_ = nullptr;
    // What others have paid the account that is not yet mined: not part of the balance shown.
    QLabel* pendingBalanceLabel_ = nullptr;
    QPushButton* depositAddressButton_ = nullptr;
    QWidget* switchableWidget_ = nullptr;
};
