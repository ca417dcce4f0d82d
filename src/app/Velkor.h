#pragma once

#include "app/utils/ThreadPool.h"
#include "common/NotificationType.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QDialog;
class QWidget;
class InitUIWidget;
class MainWindow;

namespace velkor::core {
struct WalletId;
}
namespace velkor::core::database {
struct DatabaseSettings;
}
namespace velkor::core::hdwallet {
class HDWallet;
class HDWalletWrapper;
}  // namespace velkor::core::hdwallet
namespace velkor::core::wallet {
class Wallet;
}
namespace velkor::config {
class IConfigurator;
}
namespace velkor::updater {
class Updater;
}

namespace velkor {

// The application object: one per process, made by the program entry once the single-instance
// lock is held. It sets up logging, owns the application thread pool, the working HD wallet of the
// start screen, the opened wallet's identity, configuration, database settings and Wallet, and the
// windows. It carries a wallet from the start screen through the database update to the main
// window, and its destructor performs the orderly shutdown.
class Velkor : public QObject {
    Q_OBJECT

public:
    static constexpr uint32_t kPoolThreads = 2;
    static constexpr uint8_t kDefaultLogSeverity = 3;
    // The exit status after "Failed to create or update database".
    static constexpr int kDatabaseFailureExitCode = 1;
    // How long the database step of an opening may run before its progress dialog and the busy
    // overlay are shown; most steps end well within it.
    static constexpr int kDatabaseProgressDelayMs = 300;

    explicit Velkor(QObject* parent = nullptr);
    ~Velkor() override;

    // The application pool: database updates and other work kept off the GUI thread.
    thread_pool& ThreadPool() { return pool_; }
    // "log-level" of the wallet's configuration clamped to 0..6, or kDefaultLogSeverity when the
    // configuration cannot be read or holds none.
    static uint8_t ConfiguredLogSeverity(const std::string& walletId);
    // The system locale's language and territory codes joined by "_" ("de_DE").
    static QString SystemLanguageCode();

    // The severity the logging channels were set up with.
    uint8_t LogSeverity() const { return log_severity_; }
    // The start screen while it exists, else null.
    QWidget* StartScreen() const;
    // The main window while it exists, else null.
    QWidget* MainWindowWidget() const;
    // The opened wallet's composition root, else null.
    core::wallet::Wallet* GetWallet() const { return wallet_.get(); }
    // The opened wallet's id, else null.
    const core::WalletId* GetWalletId() const { return wallet_id_.get(); }
    // The opened wallet's database settings, else null.
    const core::database::DatabaseSettings* GetDatabaseSettings() const { return database_settings_.get(); }
    // The application's HD wallet behind its access lock.
    core::hdwallet::HDWalletWrapper* GetHDWalletWrapper() const { return hd_wallet_wrapper_.get(); }
    // True unless the opened wallet's configuration names a network other than "testnet".
    bool IsTestnet() const { return testnet_; }

Q_SIGNALS:
    void VelkorDatabaseUpdated(bool success);
    void VelkorDatabaseUpdateCallback(uint64_t index, uint64_t max);
    // Runs `func` on the GUI thread `timeout_ms` milliseconds later; may be emitted from any thread.
    void ScheduleOperation(int timeout_ms, std::function<void()> func);

public Q_SLOTS:
    // The start screen has opened a wallet: install its configuration and update its database,
    // behind the progress dialog once the update runs longer than kDatabaseProgressDelayMs.
    void OnWalletUnlocked();
    // The main window is set up: start the wallet's services.
    void OnWidgetsSetupComplete();
    // The database task has ended: build the Wallet and the main window, or report and quit.
    void OnVelkorDatabaseUpdated(bool success);
    // Tears the main window and the Wallet down and runs the database step again.
    void OnWalletReinit();
    // Shows a wallet event as a banner.
    void OnWalletNotification(velkor::common::NotificationType type, QString msg);
    void OnScheduleOperation(int timeout_ms, std::function<void()> func);

private:
    // Runs the database step of the opened wallet on the application pool; it always ends with
    // VelkorDatabaseUpdated.
    void InitDatabase();
    // Waits, taking no user input, for the database step of an opening; shows its progress
    // dialog and the busy overlay only when it runs longer than kDatabaseProgressDelayMs.
    void WaitForDatabaseStep();
    // Sets the run state and builds the Wallet.
    void CreateWallet();
    // The update box that the first manifest read of the opened wallet's `updater` calls for, if
    // any; when the version is unsupported it then closes the program through the main window.
    void ShowUpdateNotice(const updater::Updater* updater);
    // Closes the GUI thread's connections to the opened wallet's database.
    void CloseDatabaseConnections();
    // A banner when the store file is missing or empty although backups show it existed.
    void WarnOfLostStore();
    // Why the store was refused when it is not a database, or another program's database; empty
    // for every other failure.
    QString StoreRefusal() const;
    // A banner, once per start, with the number of stored swaps that cannot be read.
    void WarnOfUnreadableSwaps();
    void InitLogging();
    void InitLanguage();
    // The wallet id text (UUID without braces) of the wallet named by DEV_QUORVEX_LAST_WALLET_UUID
    // or, failing that, of the last opened wallet; empty when there is none.
    static std::string LastWalletIdText();
    // The UI language stored in the wallets index; empty when there is none.
    static QString StoredLanguage();

    // Declaration order is destruction order in reverse: the pool goes last, after everything its
    // tasks may use.
    thread_pool pool_{kPoolThreads};
    bool testnet_ = true;
    std::unique_ptr<core::WalletId> wallet_id_;
    std::unique_ptr<core::database::DatabaseSettings> database_settings_;
    std::unique_ptr<core::hdwallet::HDWallet> hd_wallet_;
    std::unique_ptr<core::hdwallet::HDWalletWrapper> hd_wallet_wrapper_;
    std::unique_ptr<config::IConfigurator> configurator_;
    uint8_t log_severity_ = kDefaultLogSeverity;
    std::unique_ptr<core::wallet::Wallet> wallet_;
    std::unique_ptr<MainWindow> main_window_;
    std::unique_ptr<InitUIWidget> start_screen_;
    // A wallet is being opened; a second unlock signal meanwhile is ignored.
    bool opening_ = false;
    // The progress dialog of a database step that runs long, while it is shown.
    QPointer<QDialog> database_dialog_;
    // Runs from the unlock to the main window taking input, for the log.
    QElapsedTimer unlock_clock_;
};

}  // namespace velkor
