#include "app/Velkor.h"

#include "app/notifications/Informer.h"
#include "app/utils/Log.h"
#include "app/utils/WalletRunState.h"
#include "core/identity/WalletId.h"

#include <QMetaType>
#include <QSslSocket>
#include <QSysInfo>
#include <QTimer>
#include <QWidget>

Q_DECLARE_METATYPE(std::function<void()>)

namespace velkor {

namespace {

// The platform and TLS library in the main log, for bug reports.
void PrintSystemInfo() {
    if (!log::IsEnabled(log::Main, log::Severity::Verbose)) {
        return;
    }
    const std::pair<const char*, QString> rows[] = {
        {"[system] build abi:                ", QSysInfo::buildAbi()},
        {"[system] build cpu architecture:   ", QSysInfo::buildCpuArchitecture()},
        {"[system] current cpu architecture: ", QSysInfo::currentCpuArchitecture()},
        {"[system] kernel type:              ", QSysInfo::kernelType()},
        {"[system] kernel version:           ", QSysInfo::kernelVersion()},
        {"[system] pretty product name:     ", QSysInfo::prettyProductName()},
        {"[system] product type:             ", QSysInfo::productType()},
        {"[system] product version:          ", QSysInfo::productVersion()},
    };
    for (const auto& [label, value] : rows) {
        VLOG_VERBOSE(log::Main) << label << value.toStdString();
    }
    VLOG_VERBOSE(log::Main) << "Support SSL:  " << int(QSslSocket::supportsSsl())
                            << "\nLib Version Number: " << QSslSocket::sslLibraryVersionNumber()
                            << "\nLib Version String: " << QSslSocket::sslLibraryVersionString().toStdString()
                            << "\nLib Build Version Number: " << QSslSocket::sslLibraryBuildVersionNumber()
                            << "\nLib Build Version String: "
                            << QSslSocket::sslLibraryBuildVersionString().toStdString();
}

}  // namespace

Velkor::Velkor(QObject* parent) : QObject(parent) {
    qRegisterMetaType<std::function<void()>>();
    InitLogging();
    PrintSystemInfo();

    connect(this, &Velkor::ScheduleOperation, this, &Velkor::OnScheduleOperation, Qt::QueuedConnection);

    start_screen_ = MakeStartScreen();
    Informer::Instance().Attach(start_screen_.get());
    start_screen_->installEventFilter(&Informer::Instance());
    start_screen_->setWindowTitle(QStringLiteral("Orvelle \u2022 Quorvex - Init"));
    start_screen_->show();
    start_screen_->raise();
}

Velkor::~Velkor() {
    // Long waits of accounts, swaps and UI tasks read these flags and give up, so the pool drains.
    if (wallet_id_) {
        utils::WalletRunState::SetActive(wallet_id_->text, false);
        utils::WalletRunState::SetStopping(wallet_id_->text, true);
        utils::WalletRunState::SetUiStopping(wallet_id_->text, true);
    }
    pool_.wait_for_tasks();
    Informer::Instance().Clear();
    if (start_screen_) {
        start_screen_->removeEventFilter(&Informer::Instance());
    }
    start_screen_.reset();
}

void Velkor::OnScheduleOperation(int timeout_ms, std::function<void()> func) {
    if (func) {
        QTimer::singleShot(std::max(0, timeout_ms), this, std::move(func));
    }
}

void Velkor::InitLogging() {
    log_severity_ = ConfiguredLogSeverity();
    SetupLogging(log_severity_);
}

uint8_t Velkor::ConfiguredLogSeverity() {
    // Wired to the last wallet's "log-level" once the wallets index and the configuration readers
    // are part of the program; until then every run uses the default.
    return kDefaultLogSeverity;
}

std::unique_ptr<QWidget> Velkor::MakeStartScreen() {
    // Stands in for the start screen (create, restore or open a wallet) until that page exists.
    auto window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("startScreen"));
    window->resize(960, 640);
    return window;
}

}  // namespace velkor
