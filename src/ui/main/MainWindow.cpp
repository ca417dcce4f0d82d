#include "ui/main/MainWindow.h"

#include "app/notifications/Informer.h"
#include "app/wallet/Wallet.h"
#include "core/orderservice/IOrderServiceClient.h"
#include "core/swaps/ISwapProcessor.h"
#include "ui/exchange/ExchangePageWidget.h"
#include "ui/history/HistoryPageWidget.h"
#include "ui/models/NotificationsTableModel.h"
#include "ui/quickswap/QuickSwapPageWidget.h"
#include "ui/settings/SettingsPageWidget.h"
#include "ui/sidebar/SideBar.h"
#include "ui_MainWindow.h"

#include <QCloseEvent>
#include <QEvent>
#include <QStackedWidget>

MainWindow::MainWindow(velkor::core::wallet::Wallet* wallet, QWidget* parent)
    : QMainWindow(parent), ui_(new Ui::MainWindow), wallet_(wallet) {
    ui_->setupUi(this);
}

MainWindow::~MainWindow() {
    delete ui_;
}

void MainWindow::SetupInternalWidgets() {
    // Every widget is made with the parent it keeps: moving a built page under another parent
    // applies all of its style sheets again, half of what building the window cost.
    side_bar_ = new SideBar(wallet_, ui_->centralWidget);
    ui_->sideBarLayout->addWidget(side_bar_);
    page_stack_ = new QStackedWidget(ui_->contentWidget);
    ui_->contentWidget->layout()->addWidget(page_stack_);
    exchange_page_ = new ExchangePageWidget(wallet_, page_stack_);
    // The history and settings pages are built when first opened (their places are kept
    // meanwhile): nothing reads them before, and built with the window each took a good part of
    // its build and first styling. The history page's notifications log collects from now on.
    notifications_ = new velkor::models::NotificationsTableModel(this);
    quick_swap_page_ = new QuickSwapPageWidget(wallet_, page_stack_);
    for (QWidget** page : {&history_page_, &settings_page_}) {
        *page = new QWidget(page_stack_);
        unbuilt_pages_.insert(*page);
    }
    for (QWidget* page : {exchange_page_, history_page_, settings_page_, quick_swap_page_}) {
        page_stack_->addWidget(page);
    }
    ui_->btnQuickSwap->hide();
    ui_->btnOtc->hide();
    ui_->btnExchange->click();
    Q_EMIT WidgetsSetupComplete();
}

void MainWindow::ShowPage(int number, QWidget* page) {
    if (current_page_ == number) {
        return;
    }
    current_page_ = number;
    if (page && page_stack_) {
        page_stack_->setCurrentWidget(page);
    }
}

void MainWindow::on_btnQuickSwap_clicked() {
    ShowPage(kPageQuickSwap, quick_swap_page_);
}

void MainWindow::on_btnExchange_clicked() {
    ShowPage(kPageExchange, exchange_page_);
}

void MainWindow::on_btnOtc_clicked() {
    // Direct OTC has no page: the page shown stays.
    ShowPage(kPageOtc, nullptr);
}

void MainWindow::on_btnHistory_clicked() {
    ShowPage(kPageHistory, BuiltPage(history_page_, [this] {
                 return new HistoryPageWidget(wallet_, page_stack_, notifications_);
             }));
}

void MainWindow::on_btnSettings_clicked() {
    ShowPage(kPageSettings, BuiltPage(settings_page_, [this] { return new SettingsPageWidget(wallet_, page_stack_); }));
}

QWidget* MainWindow::BuiltPage(QWidget*& page, const std::function<QWidget*()>& make) {
    if (page_stack_ == nullptr || !unbuilt_pages_.remove(page)) {
        return page;
    }
    QWidget* place = page;
    page = make();
    page_stack_->insertWidget(page_stack_->indexOf(place), page);
    page_stack_->removeWidget(place);
    delete place;
    return page;
}

bool MainWindow::HasOwnOrders() const {
    const auto* orderService = wallet_ ? wallet_->GetOrderService() : nullptr;
    return orderService && !orderService->GetOrders().empty();
}

QString MainWindow::CloseWarningText(bool ownOrders, bool activeSwaps) {
    QString consequence;
    if (ownOrders && activeSwaps) {
        consequence = QObject::tr(
            "This will remove your orders from the order book until Quorvex restarts, and freeze "
            "ongoing swaps!");
    } else if (ownOrders) {
        consequence = QObject::tr("This will remove your orders from the order book until Quorvex restarts!");
    } else if (activeSwaps) {
        consequence = QObject::tr("This will freeze your ongoing swaps!");
    } else {
        return QString();
    }
    return QObject::tr("Are you sure you want to close Quorvex?") + "<br>" + consequence;
}

bool MainWindow::HasActiveSwaps() const {
    const auto* processor = wallet_ ? wallet_->GetSwapProcessor() : nullptr;
    return processor && processor->HasActiveSwaps();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Asked also when the version is no longer supported: closing still freezes running swaps.
    const QString warning = CloseWarningText(HasOwnOrders(), HasActiveSwaps());
    if (!warning.isEmpty() &&
        Informer::Instance().ShowMessageBox(QObject::tr("WARNING"), warning, QObject::tr("LEAVE IT OPEN"),
                                            QObject::tr("CLOSE ANYWAY"))) {
        event->ignore();
        return;
    }
    Q_EMIT ApplicationIsClosing();
    event->accept();
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        ui_->retranslateUi(this);
        ui_->btnSettings->setText(QString());
    }
    QMainWindow::changeEvent(event);
}

#include "moc_MainWindow.cpp"
