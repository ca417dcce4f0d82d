#pragma once

#include "app/utils/ThreadPool.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace velkor::core {
struct WalletId;
}

namespace velkor {

// The application object: one per process, made by the program entry once the single-instance
// lock is held. It sets up logging, owns the application thread pool and the windows, and its
// destructor performs the orderly shutdown.
class Velkor : public QObject {
    Q_OBJECT

public:
    static constexpr uint32_t kPoolThreads = 2;
    static constexpr uint8_t kDefaultLogSeverity = 3;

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
    // The start window while it exists, else null.
    QWidget* StartScreen() const { return start_screen_.get(); }

Q_SIGNALS:
    void VelkorDatabaseUpdated(bool success);
    void VelkorDatabaseUpdateCallback(uint64_t index, uint64_t max);
    // Runs `func` on the GUI thread `timeout_ms` milliseconds later; may be emitted from any thread.
    void ScheduleOperation(int timeout_ms, std::function<void()> func);

public Q_SLOTS:
    void OnScheduleOperation(int timeout_ms, std::function<void()> func);

private:
    void InitLogging();
    void InitLanguage();
    // The wallet id text (UUID without braces) of the wallet named by DEV_QUORVEX_LAST_WALLET_UUID
    // or, failing that, of the last opened wallet; empty when there is none.
    static std::string LastWalletIdText();
    // The UI language stored in the wallets index; empty when there is none.
    static QString StoredLanguage();
    // The window shown until a wallet is opened.
    static std::unique_ptr<QWidget> MakeStartScreen();

    // Declaration order is destruction order in reverse: the pool goes last, after everything its
    // tasks may use.
    thread_pool pool_{kPoolThreads};
    bool testnet_ = true;
    std::unique_ptr<core::WalletId> wallet_id_;
    uint8_t log_severity_ = kDefaultLogSeverity;
    std::unique_ptr<QWidget> start_screen_;
};

}  // namespace velkor
