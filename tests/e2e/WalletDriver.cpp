// Runs the program's application object as the program does (the same names, the same
// single-instance lock) and drives its start screen like a user, for the tests that kill, block
// or damage it from outside. One action per run; the outcome is one line on standard output:
//   OPENED <wallet id> [swaps=<n> orders=<m>] [WARNED <banner>]  the main window came up
//   REFUSED <banner text>                                       a red banner, no wallet opened
//   DBFAIL <box text>                                           the database error box
//   NOWALLET                                                    only the start page is offered
//   LOCKED                                                      the single-instance lock was held
//   TIMEOUT
// Usage: quorvex_wallet_driver create|open|restore PASSWORD [PHRASE] [--write-rows N]
//        [--read-rows] [--hold MS] [--until-term] [--shot FILE] [--book] [--sell AMOUNT PRICE]
//        [--reinstate]
// --until-term runs the program's event loop after the outcome (and the hold) until SIGTERM or
// SIGINT, which end it as they end the program: in order, the exit code still the outcome's.
// "RUNNING" says the signals are taken from then on.
// --shot saves a picture of the main window, as the user sees it after the hold, to FILE.
// During the hold, after an OPENED outcome:
//   --book       prints "BOOK <ids>" (sorted, comma-separated, "-" for none) whenever the set of
//                orders in the wallet's order book changes, as the trade page files them
//   --sell       once the relay is connected, places an XMR/BTC sell of AMOUNT XMR (lots of 0.5)
//                at PRICE BTC through the order service: "PLACED <id>" or "PLACEFAILED"
//   --reinstate  answers the restore-orders dialog with REINSTATE: "REINSTATED"
#include "app/SingleInstance.h"
#include "app/TerminationSignals.h"
#include "app/Velkor.h"
#include "app/notifications/Informer.h"
#include "app/utils/LockFiles.h"
#include "app/wallet/Wallet.h"
#include "core/coins/Coin.h"
#include "core/coins/Coins.h"
#include "core/orders/LimitOrder.h"
#include "core/orderservice/IOrderServiceClient.h"
#include "core/p2p/P2PNetworkStatus.h"
#include "core/database/sql/MakeVelkorDatabase.h"
#include "core/database/IVelkorDatabase.h"
#include "core/identity/DatabaseSettings.h"
#include "core/identity/WalletId.h"
#include "common/FastWalletKey.h"
#include "core/database/sql/RecordsFixture.h"
#include "ui/common/UiTestHelpers.h"
#include "ui/overlays/MessageBoxDialog.h"
#include "ui/overlays/NotificationWidget.h"
#include "ui/widgets/PasswordLineEdit.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QLockFile>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <cstdio>
#include <iostream>
#include <set>
#include <unistd.h>

namespace {

// The log also writes to standard output, from other threads and through its own buffer, so a
// line printed piecewise could be split by a log line. The outcome goes out in one write, which
// a pipe never interleaves, and starts on a line of its own.
void PrintOutcome(const std::string& line) {
    std::cout.flush();
    std::fflush(stdout);
    const std::string text = "\n" + line + "\n";
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (n <= 0) {
            break;
        }
        done += std::size_t(n);
    }
}

using velkor::Velkor;

struct Outcome {
    QString line;
    int code = 4;
};

QWidget* Child(QWidget* parent, const char* name) {
    return parent == nullptr ? nullptr : parent->findChild<QWidget*>(name);
}

void Type(QWidget* start, const char* field, const QString& text) {
    if (QString(field) == "editSeed") {
        start->findChild<QPlainTextEdit*>(field)->setPlainText(text);
        return;
    }
    start->findChild<velkor::widgets::PasswordLineEdit*>(field)->GetLineEdit()->setText(text);
}

void Click(QWidget* start, const char* button) {
    if (auto* widget = start->findChild<QPushButton*>(button)) {
        widget->click();
    }
}

QString Page(QWidget* start) {
    auto* stack = start->findChild<QStackedWidget*>("stackedWidget");
    return stack ? stack->currentWidget()->objectName() : QString();
}

// Writes `count` swaps and orders under the opened wallet's keys, then reads everything back.
QString Rows(const velkor::core::database::DatabaseSettings& settings, int write, bool read) {
    const auto database = velkor::core::database::sql::MakeVelkorDatabase(settings);
    const std::string client = settings.client_uuid.toString(QUuid::WithBraces).toStdString();
    for (int i = 0; i < write; ++i) {
        const std::string id = "driver-swap-" + std::to_string(i);
        if (!database->AddOrUpdateCoinSwap(velkor::test::MakeSwap(id, client, "{peer}", "secret-" + id)) ||
            !database->AddOrUpdateOrder(velkor::test::MakeOrder("driver-order-" + std::to_string(i), client))) {
            return QStringLiteral(" write-failed");
        }
    }
    if (!read) {
        return QString();
    }
    std::optional<std::vector<velkor::core::swaps::coinswap::CoinSwap>> swaps;
    std::optional<std::vector<velkor::core::orders::OrderPtr>> orders;
    if (!database->GetAllCoinSwaps(swaps, std::nullopt, std::nullopt) ||
        !database->GetAllOrders(orders, std::nullopt)) {
        return QStringLiteral(" read-failed");
    }
    return QStringLiteral(" swaps=%1 orders=%2")
        .arg(swaps ? swaps->size() : 0)
        .arg(orders ? orders->size() : 0);
}

// The order ids of the wallet's order book, from the order service's events, printed on change.
class BookWatch {
public:
    explicit BookWatch(velkor::core::orderservice::IOrderServiceClient* client) {
        using velkor::core::orderservice::IOrderServiceClient;
        using velkor::core::orders::ConstOrderPtr;
        // The events come on the relay's delivery thread; the set is kept on this one.
        QObject::connect(client, &IOrderServiceClient::OrderAdded, &context_,
                         [this](const ConstOrderPtr& order) { Post(order->GetId(), true); }, Qt::DirectConnection);
        QObject::connect(client, &IOrderServiceClient::OrderDeleted, &context_,
                         [this](const ConstOrderPtr& order) { Post(order->GetId(), false); }, Qt::DirectConnection);
        Print();
    }

private:
    void Post(const std::string& id, bool added) {
        QMetaObject::invokeMethod(&context_, [this, id, added] {
            const bool changed = added ? ids_.insert(id).second : ids_.erase(id) > 0;
            if (changed) {
                Print();
            }
        }, Qt::QueuedConnection);
    }
    void Print() const {
        std::string line = "BOOK ";
        for (const std::string& id : ids_) {
            line += id + ",";
        }
        line += "-";
        PrintOutcome(line);
    }

    QObject context_;
    std::set<std::string> ids_;
};

// An XMR/BTC limit sell of `amount` XMR in lots of 0.5 at `price` BTC; the order service stamps
// its id and maker.
velkor::core::orders::OrderPtr Sell(const QString& amount, const QString& price) {
    using namespace velkor::core::orders;
    const velkor::core::coins::Coins coins(true);
    const float100_t alpha(amount.toStdString());
    const float100_t total = float100_t(alpha * float100_t(price.toStdString()));
    return std::make_shared<LimitOrder>(
        OrderOperation::Sell, "draft", OrderAsset(coins.mainnet_coins[0]->coin_uid, "XMR", alpha, alpha, float100_t("0.5")),
        OrderAsset(coins.mainnet_coins[1]->coin_uid, "BTC", total, total, float100_t(0)),
        float100_t(price.toStdString()), OrderMaker("", ""), QDateTime::currentMSecsSinceEpoch());
}

}  // namespace

int main(int argc, char** argv) {
    // The wallet files' key stretching is no crash point: cheap keys keep each run short.
    velkor::test::UseFastWalletKey();
    QApplication::setAttribute(Qt::AA_UseStyleSheetPropagationInWidgetStyles, false);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Orvelle"));
    QApplication::setApplicationName(QStringLiteral("Quorvex"));
    const QStringList args = QApplication::arguments();
    if (args.size() < 3) {
        std::cerr << "usage: quorvex_wallet_driver create|open|restore PASSWORD [PHRASE] [options]\n";
        return 64;
    }
    const QString action = args.at(1);
    const QString password = args.at(2);
    const QString phrase = action == "restore" && args.size() > 3 ? args.at(3) : QString();
    int writeRows = 0;
    bool readRows = false;
    int holdMs = 0;
    QString shot;
    bool watchBook = false;
    bool reinstate = false;
    bool untilTerm = false;
    QStringList sell;
    for (int i = 3; i < args.size(); ++i) {
        if (args.at(i) == "--write-rows" && i + 1 < args.size()) {
            writeRows = args.at(++i).toInt();
        } else if (args.at(i) == "--read-rows") {
            readRows = true;
        } else if (args.at(i) == "--hold" && i + 1 < args.size()) {
            holdMs = args.at(++i).toInt();
        } else if (args.at(i) == "--shot" && i + 1 < args.size()) {
            shot = args.at(++i);
        } else if (args.at(i) == "--book") {
            watchBook = true;
        } else if (args.at(i) == "--reinstate") {
            reinstate = true;
        } else if (args.at(i) == "--until-term") {
            untilTerm = true;
        } else if (args.at(i) == "--sell" && i + 2 < args.size()) {
            sell = {args.at(i + 1), args.at(i + 2)};
            i += 2;
        }
    }

    QLockFile lock(velkor::LockFilePath());
    if (!velkor::filesystem::TakeLockFile(lock, 250)) {
        PrintOutcome("LOCKED");
        return 5;
    }

    Outcome outcome;
    // Banners of the start (the application object raises some while it is made) and of the
    // opening: the last red one, and the last red or yellow one.
    QString refused;
    QString warned;
    QObject::connect(&Informer::Instance(), &Informer::newMessage, [&](const Notification& n) {
        if (n.level == 4) {
            refused = n.text;
        }
        if (n.level >= 3) {
            warned = n.text;
        }
    });
    Velkor velkor(&app);
    QString box;
    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* dialog = top->findChild<MessageBoxDialog*>();
            if (dialog == nullptr) {
                dialog = qobject_cast<MessageBoxDialog*>(top);
            }
            if (dialog != nullptr && dialog->isVisible()) {
                // Warnings are answered CONTINUE; an error box (no green button) is the outcome.
                QPushButton* red = dialog->findChild<QPushButton*>("red_push_button");
                QPushButton* green = dialog->findChild<QPushButton*>("green_push_button");
                if (green != nullptr && green->isVisible()) {
                    green->click();
                } else {
                    box = dialog->findChild<QLabel*>("message_label")->text();
                    red->click();
                }
            }
        }
    });
    boxes.start(20);

    QWidget* start = velkor.StartScreen();
    if (action == "create") {
        Click(start, Page(start) == "pageStart" ? "btnNewWalletFromStart" : "btnCreateWallet");
        Type(start, "editPassword", password);
        Type(start, "editPasswordRepeat", password);
        Click(start, "btnSetPassword");
        if (Page(start) == "pageShowSeed") {
            Click(start, "btnOpenWalletFromSeed");
        }
    } else if (action == "restore") {
        Click(start, Page(start) == "pageStart" ? "btnRestoreFromStart" : "btnRestoreFromAsk");
        Type(start, "editSeed", phrase);
        Click(start, "btnRestore");
        Type(start, "editPassword", password);
        Type(start, "editPasswordRepeat", password);
        Click(start, "btnSetPassword");
    } else if (Page(start) != "pageAskPassword") {
        PrintOutcome("NOWALLET");
        return 3;
    } else {
        Type(start, "editPasswordFromAsk", password);
        Click(start, "btnOpenWalletFromAsk");
    }

    const bool ended = velkor::test::WaitUntil(
        [&] {
            return !box.isEmpty() || (velkor.MainWindowWidget() && velkor.MainWindowWidget()->isVisible()) ||
                   (!refused.isEmpty() && velkor.GetWalletId() == nullptr);
        },
        60000);
    if (!box.isEmpty()) {
        outcome = {QStringLiteral("DBFAIL ") + box, 6};
    } else if (velkor.MainWindowWidget() != nullptr) {
        // Warnings the opening raised follow the outcome. The application object clears the
        // notification hub's connections when the main window comes, so the banners raised
        // after that are read off the window, as the user sees them. The stored swaps are
        // counted on the application's pool, which hands its banner back to this thread: a
        // queued call to the application object, which queues the banner to the hub in turn.
        // Each round below runs every event queued before it, so three rounds see the banner
        // however long the window's own first events take on a loaded machine (a fixed wait of
        // 50 ms could end after the first hop and report a wallet opened without its warning).
        velkor.ThreadPool().wait_for_tasks();
        for (int round = 0; round < 3; ++round) {
            bool reached = false;
            QMetaObject::invokeMethod(qApp, [&reached] { reached = true; }, Qt::QueuedConnection);
            velkor::test::WaitUntil([&reached] { return reached; }, 30000);
        }
        for (QWidget* top : QApplication::topLevelWidgets()) {
            for (auto* banner : top->findChildren<NotificationWidget*>()) {
                if (auto* label = banner->findChild<QLabel*>("labelMessage")) {
                    warned = label->text();
                }
            }
        }
        outcome = {QStringLiteral("OPENED ") + QString::fromStdString(velkor.GetWalletId()->text) +
                       Rows(*velkor.GetDatabaseSettings(), writeRows, readRows) +
                       (warned.isEmpty() ? QString() : QStringLiteral(" WARNED ") + warned),
                   0};
    } else if (ended) {
        outcome = {QStringLiteral("REFUSED ") + refused, 2};
    }
    PrintOutcome(outcome.line.toStdString());
    velkor::core::wallet::Wallet* wallet = outcome.code == 0 ? velkor.GetWallet() : nullptr;
    auto* orderService = wallet != nullptr ? wallet->GetOrderService() : nullptr;
    std::unique_ptr<BookWatch> book;
    if (watchBook && orderService != nullptr) {
        book = std::make_unique<BookWatch>(orderService);
    }
    QTimer actions;
    QObject::connect(&actions, &QTimer::timeout, [&] {
        if (!sell.isEmpty() && orderService != nullptr &&
            wallet->GetP2PNetworkStatus() == P2PNetworkStatus::Connected) {
            const auto [id, placed] = orderService->AddOrders({Sell(sell.at(0), sell.at(1))});
            PrintOutcome(placed ? "PLACED " + id : "PLACEFAILED");
            sell.clear();
        }
        if (reinstate) {
            for (QWidget* widget : QApplication::allWidgets()) {
                auto* button = widget->objectName() == "RestoreOrders" && widget->isVisible()
                                   ? widget->findChild<QPushButton*>("restore_push_button")
                                   : nullptr;
                if (button != nullptr) {
                    button->click();
                    PrintOutcome("REINSTATED");
                    reinstate = false;
                    break;
                }
            }
        }
    });
    actions.start(100);
    if (holdMs > 0) {
        QTest::qWait(holdMs);
    }
    if (!shot.isEmpty() && velkor.MainWindowWidget() != nullptr) {
        velkor.MainWindowWidget()->grab().save(shot);
    }
    if (untilTerm) {
        velkor::TerminationSignals termination(&app);
        if (termination.IsInstalled()) {
            PrintOutcome("RUNNING");
            QApplication::exec();
        }
    }
    return outcome.code;
}
