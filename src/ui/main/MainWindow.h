#pragma once

#include <QMainWindow>
#include <QSet>

#include <functional>

class QStackedWidget;

namespace Ui {
class MainWindow;
}

namespace velkor::core::wallet {
class Wallet;
}
namespace velkor::models {
class NotificationsTableModel;
}

// The window of an opened wallet: the side bar on the left, the page area on the right and the
// bar of page buttons under it. The pages and the side bar are built by SetupInternalWidgets, after
// the application object has attached the notification hub and set the title.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // Page numbers of the buttons; 3 is not used.
    enum Page {
        kPageNone = 0,
        kPageExchange = 1,
        kPageOtc = 2,
        kPageHistory = 4,
        kPageSettings = 5,
        kPageQuickSwap = 6
    };

    // `wallet` is the opened wallet, not owned. Builds the form only.
    explicit MainWindow(velkor::core::wallet::Wallet* wallet, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The number of the last page button pressed; kPageNone before SetupInternalWidgets.
    int CurrentPage() const { return current_page_; }
    // The page stack; null before SetupInternalWidgets.
    QStackedWidget* PageStack() const { return page_stack_; }

    // The text of the close warning for the given state; empty when closing needs no question.
    static QString CloseWarningText(bool ownOrders, bool activeSwaps);

Q_SIGNALS:
    // A close of the window was accepted.
    void ApplicationIsClosing();
    // SetupInternalWidgets has built the side bar and the pages.
    void WidgetsSetupComplete();

public Q_SLOTS:
    // Builds the side bar and the page stack, shows the exchange page and emits
    // WidgetsSetupComplete. Called once.
    void SetupInternalWidgets();

private Q_SLOTS:
    void on_btnQuickSwap_clicked();
    void on_btnExchange_clicked();
    void on_btnOtc_clicked();
    void on_btnHistory_clicked();
    void on_btnSettings_clicked();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Makes `page` current under `number`; nothing when that number is current already.
    void ShowPage(int number, QWidget* page);
    // The first time it is called for `page`, an empty place in the stack, puts the page `make`
    // builds there, in the same position; answers the page.
    QWidget* BuiltPage(QWidget*& page, const std::function<QWidget*()>& make);
    // Whether the user has orders on the order book.
    bool HasOwnOrders() const;
    // Whether the wallet's swap processor runs a swap that has not finished.
    bool HasActiveSwaps() const;

    Ui::MainWindow* ui_;
    velkor::core::wallet::Wallet* wallet_;
    int current_page_ = kPageNone;
    QWidget* side_bar_ = nullptr;
    QStackedWidget* page_stack_ = nullptr;
    QWidget* exchange_page_ = nullptr;
    // The history and settings pages are empty places until first opened.
    QWidget* settings_page_ = nullptr;
    QWidget* history_page_ = nullptr;
    QWidget* quick_swap_page_ = nullptr;
    // The empty places of pages not built yet.
    QSet<QWidget*> unbuilt_pages_;
    // The notifications log of the history page, collecting from the window's setup on.
    velkor::models::NotificationsTableModel* notifications_ = nullptr;
};
