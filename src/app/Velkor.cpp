#include "app/Velkor.h"

#include "app/NetworkAccess.h"
#include "app/config/VelkorConfigurator.h"
#include "app/languages/Languages.h"
#include "app/notifications/Informer.h"
#include "app/utils/Log.h"
#include "app/utils/WalletRunState.h"
#include "core/appdata/AppData.h"
#include "core/identity/WalletId.h"

#include <QLocale>
#include <QMetaType>
#include <QNetworkAccessManager>
#include <QSslSocket>
#include <QSysInfo>
#include <QTimer>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <algorithm>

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
    InitLanguage();

    auto* network = new QNetworkAccessManager();
    SetNetworkAccessManager(network);
    network->clearAccessCache();
    network->clearConnectionCache();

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

    if (QNetworkAccessManager* network = GetNetworkAccessManager()) {
        network->clearAccessCache();
        network->clearConnectionCache();
        SetNetworkAccessManager(nullptr);
    }
}

void Velkor::OnScheduleOperation(int timeout_ms, std::function<void()> func) {
    if (func) {
        QTimer::singleShot(std::max(0, timeout_ms), this, std::move(func));
    }
}

void Velkor::InitLogging() {
    log_severity_ = ConfiguredLogSeverity(LastWalletIdText());
    SetupLogging(log_severity_);
}

void Velkor::InitLanguage() {
    QString code = StoredLanguage();
    if (code.isEmpty()) {
        code = SystemLanguageCode();
    }
    i18n::InstallTranslator(i18n::GetTranslator(), code);
}

uint8_t Velkor::ConfiguredLogSeverity(const std::string& walletId) {
    config::VelkorConfigurator configurator(walletId);
    nlohmann::json config;
    if (!configurator.GetConfig(config)) {
        return kDefaultLogSeverity;
    }
    const uint64_t level =
        config::VelkorConfigurator::GetLogLevel(config, kDefaultLogSeverity).value_or(kDefaultLogSeverity);
    return uint8_t(std::min<uint64_t>(level, uint64_t(log::Severity::Verbose)));
}

QString Velkor::SystemLanguageCode() {
    const QLocale system = QLocale::system();
    return QLocale::languageToCode(system.language()) + QLatin1Char('_') +
           QLocale::territoryToCode(system.territory());
}

std::string Velkor::LastWalletIdText() {
    const std::optional<QUuid> last = core::appdata::AppData::GetLastWallet();
    return last ? last->toString(QUuid::WithoutBraces).toStdString() : std::string();
}

QString Velkor::StoredLanguage() {
    const std::optional<std::string> language = core::appdata::AppData::GetLanguage();
    return language ? QString::fromStdString(*language) : QString();
}

std::unique_ptr<QWidget> Velkor::MakeStartScreen() {
    // A plain window until the start screen (create, restore or open a wallet) is built here with
    // the working HD wallet and its unlock signal is connected to the wallet-opening sequence.
    auto window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("startScreen"));
    window->resize(960, 640);
    return window;
}

}  // namespace velkor
