#include "app/Velkor.h"

#include "app/DatabaseUpdate.h"
#include "app/NetworkAccess.h"
#include "app/config/VelkorConfigurator.h"
#include "app/languages/Languages.h"
#include "app/notifications/Informer.h"
#include "app/notifications/UpdateNotices.h"
#include "app/utils/FileSystem.h"
#include "app/utils/Log.h"
#include "app/utils/WalletRunState.h"
#include "app/wallet/MarketDataSetup.h"
#include "app/wallet/MnemonicWords.h"
#include "app/wallet/Wallet.h"
#include "core/appdata/AppData.h"
#include "core/appdata/WalletLock.h"
#include "core/appdata/WalletsIndex.h"
#include "core/bip/Mnemonic.h"
#include "core/coins/Coin.h"
#include "core/database/sql/MakeVelkorDatabase.h"
#include "core/database/sql/VelkorDatabase.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/hdwallet/HDWallet.h"
#include "core/hdwallet/HDWalletWrapper.h"
#include "core/identity/DatabaseSecret.h"
#include "core/identity/DatabaseSettings.h"
#include "core/identity/WalletId.h"
#include "core/quotes/QuotesManager.h"
#include "ui/main/MainWindow.h"
#include "ui/start/InitUIWidget.h"
#include "ui/widgets/ProgressBar.h"
#include "ui/widgets/SettleLayouts.h"
#include "updater/Updater.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QMetaType>
#include <QNetworkAccessManager>
#include <QSslSocket>
#include <QSysInfo>
#include <QTimer>
#include <QWidget>

#include <nlohmann/json.hpp>
#include <openssl/crypto.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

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

// The banner level of a wallet notification; 0 for none.
int NotificationLevel(common::NotificationType type) {
    switch (type) {
        case common::Information:
        case common::Connected:
        case common::Notice:
            return 2;
        case common::Disconnected:
            return 3;
        case common::Error:
        case common::Critical:
            return 4;
        default:
            return 0;
    }
}

// True when both phrases hold the same words (secret); takes the same time wherever they differ.
bool SamePhrase(const std::vector<std::string>& left, const std::vector<std::string>& right) {
    if (left.size() != right.size()) {
        return false;
    }
    int differs = 0;
    for (size_t i = 0; i < left.size(); ++i) {
        differs |= int(left[i].size() != right[i].size());
        const size_t common = std::min(left[i].size(), right[i].size());
        differs |= CRYPTO_memcmp(left[i].data(), right[i].data(), common);
    }
    return differs == 0;
}

}  // namespace

Velkor::Velkor(QObject* parent) : QObject(parent) {
    qRegisterMetaType<std::function<void()>>();
    qRegisterMetaType<common::NotificationType>("velkor::common::NotificationType");
    // Until a wallet is opened the working HD wallet is known by the legacy id.
    const core::database::DatabaseSettings defaults;
    hd_wallet_ = std::make_unique<core::hdwallet::HDWallet>(defaults.wallet_id, defaults);
    hd_wallet_wrapper_ = std::make_unique<core::hdwallet::HDWalletWrapper>(hd_wallet_.get(), true);
    // Before anything reads the index (the log level, the language, the first page): a damaged
    // index would otherwise hide every wallet behind the new-wallet page.
    const auto indexRepair = core::appdata::WalletsIndex::RepairIfDamaged();
    InitLogging();
    InitLanguage();

    auto* network = new QNetworkAccessManager();
    SetNetworkAccessManager(network);
    network->clearAccessCache();
    network->clearConnectionCache();
    // The quotes come from the endpoints of the last wallet until a wallet is opened; a first
    // start has none.
    core::quotes::QuotesManager* quotes = core::quotes::QuotesManager::Instance();
    if (const std::string lastId = LastWalletIdText(); !lastId.empty()) {
        config::VelkorConfigurator last(lastId);
        nlohmann::json config;
        if (last.GetConfig(config)) {
            core::wallet::ApplyMarketDataSettings(config::VelkorConfigurator::GetMarketDataSettings(config), *quotes);
        }
    }
    quotes->SetNetworkAccessManager(network);

    PrintSystemInfo();

    connect(this, &Velkor::ScheduleOperation, this, &Velkor::OnScheduleOperation, Qt::QueuedConnection);

    start_screen_ = std::make_unique<InitUIWidget>(hd_wallet_.get());
    connect(start_screen_.get(), &InitUIWidget::WalletUnlocked, this, &Velkor::OnWalletUnlocked,
            Qt::QueuedConnection);
    Informer::Instance().Attach(start_screen_.get());
    start_screen_->installEventFilter(&Informer::Instance());
    start_screen_->setWindowTitle(QStringLiteral("Orvelle \u2022 Quorvex - Init"));
    start_screen_->show();
    start_screen_->raise();
    if (indexRepair) {
        VLOG_WARN(log::Main) << "the wallets index was rebuilt from " << indexRepair->wallets << " wallet folders";
        Q_EMIT Informer::Instance().newMessage(Notification{
            3,
            QObject::tr("The list of wallets was damaged and has been rebuilt from the wallet folders. "
                        "Enter the password of the last wallet used."),
            QDateTime::currentDateTime()});
    }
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
    if (main_window_) {
        main_window_->removeEventFilter(&Informer::Instance());
    }
    main_window_.reset();
    wallet_.reset();
    CloseDatabaseConnections();
    start_screen_.reset();

    core::quotes::QuotesManager::Instance()->SetNetworkAccessManager(nullptr);
    if (QNetworkAccessManager* network = GetNetworkAccessManager()) {
        network->clearAccessCache();
        network->clearConnectionCache();
        SetNetworkAccessManager(nullptr);
    }
}

QWidget* Velkor::StartScreen() const {
    return start_screen_.get();
}

QWidget* Velkor::MainWindowWidget() const {
    return main_window_.get();
}

void Velkor::OnWalletUnlocked() {
    if (opening_ || wallet_ || !hd_wallet_->IsInitialised()) {
        return;
    }
    unlock_clock_.start();
    // The wallet is named by the phrase stored in its document, which the start screen has just
    // loaded under the id of the HD wallet's phrase.
    std::vector<std::string> words = core::wallet::MnemonicWords(*hd_wallet_);
    const core::bip::WordsWipe wipeWords(words);
    const core::WalletId provisional = core::MakeWalletUuid(words);
    std::optional<std::vector<std::string>> stored = core::appdata::AppData::GetMnemonic(provisional);
    std::vector<std::string> noWords;
    const core::bip::WordsWipe wipeStored(stored ? *stored : noWords);
    if (!stored || stored->empty()) {
        // Never open a wallet under the id of an empty phrase: it would be a wallet of no one's.
        VLOG_ERROR(log::Main) << "Failed to get wallet mnemonic";
        Q_EMIT Informer::Instance().newMessage(
            Notification{4, QObject::tr("Failed to get wallet mnemonic!"), QDateTime::currentDateTime()});
        return;
    }
    // The encrypted store rows are keyed from a secret of the seed, so that the wallet id and
    // client uuid, which are not secret, never suffice to read them.
    std::string databaseSecret;
    try {
        // The HD wallet derived the seed of its phrase when the start screen opened it; only a
        // stored phrase that differs from it needs a derivation of its own (a slow one, on this
        // thread).
        const core::bip::SecureBytes seed =
            SamePhrase(words, *stored) ? hd_wallet_->GetSeed() : core::bip::MnemonicToSeed(*stored);
        if (seed.empty()) {
            throw std::runtime_error("no seed");
        }
        databaseSecret = core::database::MakeDatabaseSecret(seed.data(), seed.size());
    } catch (const std::exception& e) {
        VLOG_ERROR(log::Main) << "Failed to derive the database secret: " << e.what();
        Q_EMIT Informer::Instance().newMessage(
            Notification{4, QObject::tr("Failed to get wallet mnemonic!"), QDateTime::currentDateTime()});
        return;
    }
    const core::WalletId id = core::MakeWalletUuid(*stored);
    // The client UUID is made and saved under the wallet's lock, so no second copy can make one
    // of its own at the same time and lose the rows written under the other.
    const auto locked = core::appdata::WalletLock::Acquire(id);
    if (locked == core::appdata::WalletLock::Result::InUse) {
        OPENSSL_cleanse(databaseSecret.data(), databaseSecret.size());
        Q_EMIT Informer::Instance().newMessage(
            Notification{4, QObject::tr("This wallet is open in another copy of the program!"),
                         QDateTime::currentDateTime()});
        return;
    }
    const std::optional<QUuid> clientUuid = locked == core::appdata::WalletLock::Result::Held
                                                ? core::appdata::AppData::GetOrCreateClientUuid(id)
                                                : std::nullopt;
    if (!clientUuid) {
        // Every encrypted row's key includes the client UUID: rows written under one that is not
        // saved (a read-only wallet file, a full disk) would be unreadable at the next start.
        VLOG_ERROR(log::Main) << "Failed to get client uuid";
        OPENSSL_cleanse(databaseSecret.data(), databaseSecret.size());
        core::appdata::WalletLock::Release(id);
        Q_EMIT Informer::Instance().newMessage(
            Notification{4,
                         QObject::tr("Failed to save the wallet file: the wallet was not opened. Check "
                                     "the free disk space and the folder's permissions."),
                         QDateTime::currentDateTime()});
        return;
    }
    opening_ = true;
    wallet_id_ = std::make_unique<core::WalletId>(id);
    const std::string& idText = wallet_id_->text;

    config::VelkorConfigurator::InstallConfig(idText);
    config::VelkorConfigurator::InstallBlockchainSettings(idText);
    config::VelkorConfigurator::InstallOrderbookSettings(idText);
    config::VelkorConfigurator::ClearCache(idText);
    config::VelkorConfigurator::Preload(idText);

    auto configurator = std::make_unique<config::VelkorConfigurator>(idText);
    nlohmann::json config;
    configurator->GetConfig(config);
    configurator_ = std::move(configurator);

    auto settings = std::make_unique<core::database::DatabaseSettings>(config);
    settings->SetDirectory(filesystem::GetAppDataPath() + QDir::separator() + QString::fromStdString(idText));
    settings->SetWalletId(*wallet_id_);
    settings->SetClientUuid(*clientUuid);
    settings->SetDatabaseSecret(databaseSecret);
    OPENSSL_cleanse(databaseSecret.data(), databaseSecret.size());
    database_settings_ = std::move(settings);
    {
        auto lock = hd_wallet_wrapper_->Lock();
        lock->SetWalletId(*wallet_id_);
        lock->SetDatabaseSettings(*database_settings_);
    }

    connect(this, &Velkor::VelkorDatabaseUpdated, this, &Velkor::OnVelkorDatabaseUpdated,
            Qt::QueuedConnection);

    WarnOfLostStore();
    InitDatabase();
    WaitForDatabaseStep();
}

void Velkor::WaitForDatabaseStep() {
    // A step of a few milliseconds ends unseen: showing and painting the dialog and the overlay
    // for it cost more than the step itself. Input still waits for the step, as behind the dialog.
    {
        QEventLoop wait;
        connect(this, &Velkor::VelkorDatabaseUpdated, &wait, &QEventLoop::quit, Qt::QueuedConnection);
        QTimer::singleShot(kDatabaseProgressDelayMs, &wait, &QEventLoop::quit);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // The step's end is handled on this thread, so it either ran already or comes later and
    // closes the dialog.
    if (!opening_) {
        return;
    }
    auto* dialog = new widgets::ProgressBar();
    database_dialog_ = dialog;
    dialog->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::FramelessWindowHint);
    dialog->setModal(true);
    dialog->SetTextInfo(QObject::tr("Updating database, please wait..."));
    dialog->SetValueAndMaximum(0, 0);
    connect(
        this, &Velkor::VelkorDatabaseUpdateCallback, dialog,
        [dialog](uint64_t index, uint64_t max) {
            const uint64_t limit = uint64_t(std::numeric_limits<int>::max());
            dialog->SetValueAndMaximum(int(std::min(index, limit)), int(std::min(max, limit)));
        },
        Qt::QueuedConnection);
    Informer::Instance().ShowBusyOverlay(QString());
    dialog->exec();
    Informer::Instance().HideBusyOverlay();
}

void Velkor::InitDatabase() {
    const core::database::DatabaseSettings settings = *database_settings_;
    pool_.submit([this, settings] {
        bool success = false;
        try {
            success = UpdateWalletDatabase(
                core::database::sql::MakeVelkorDatabase(settings),
                [this](uint64_t index, uint64_t max) { Q_EMIT VelkorDatabaseUpdateCallback(index, max); });
        } catch (...) {
            // Only the allocation of the database object can get here.
            VLOG_ERROR(log::Database) << "Failed to get an instance of the database class";
        }
        Q_EMIT VelkorDatabaseUpdated(success);
    });
}

void Velkor::OnVelkorDatabaseUpdated(bool success) {
    opening_ = false;
    if (database_dialog_) {
        database_dialog_->accept();
        database_dialog_->deleteLater();
    }
    if (!success) {
        QString text = QObject::tr("Failed to create or update database");
        const QString cause = StoreRefusal();
        if (!cause.isEmpty()) {
            text += QStringLiteral("<br>") + cause;
        }
        Informer::Instance().ShowMessageBox(QObject::tr("ERROR"), text, QString(), QObject::tr("CLOSE"));
        // A failure must not look like an orderly quit to whatever started the program.
        QCoreApplication::exit(kDatabaseFailureExitCode);
        return;
    }
    CreateWallet();
    QElapsedTimer building;
    building.start();
    Informer::Instance().Clear();
    start_screen_.reset();
    QGuiApplication::setQuitOnLastWindowClosed(true);

    main_window_.reset();
    main_window_ = std::make_unique<MainWindow>(wallet_.get());
    connect(main_window_.get(), &MainWindow::WidgetsSetupComplete, this, &Velkor::OnWidgetsSetupComplete,
            Qt::QueuedConnection);
    Informer::Instance().Attach(main_window_.get());
    main_window_->installEventFilter(&Informer::Instance());
    main_window_->setWindowTitle(QStringLiteral("Orvelle \u2022 Quorvex"));
    main_window_->SetupInternalWidgets();
    main_window_->show();
    main_window_->raise();
    // Laid out to the end before the first paint, so the window is painted once, not once per
    // round of layout requests.
    widgets::SettleLayouts();
    // Once the events queued by the build have run, the window takes the user's input.
    QTimer::singleShot(0, this, [this, built = building.elapsed()] {
        VLOG_INFO(log::Main) << "Main window built in " << built << " ms, usable " << unlock_clock_.elapsed()
                             << " ms after the unlock";
    });
    WarnOfUnreadableSwaps();
}

void Velkor::CreateWallet() {
    utils::WalletRunState::SetActive(wallet_id_->text, true);
    utils::WalletRunState::SetStopping(wallet_id_->text, false);
    utils::WalletRunState::SetUiStopping(wallet_id_->text, false);

    nlohmann::json config;
    if (!configurator_->GetConfig(config)) {
        config = nlohmann::json();
    }
    testnet_ = config::VelkorConfigurator::GetNetType(config, "testnet").value_or("testnet") == "testnet";
    core::wallet::ApplyMarketDataSettings(config::VelkorConfigurator::GetMarketDataSettings(config),
                                          *core::quotes::QuotesManager::Instance());

    wallet_.reset();
    wallet_ =
        std::make_unique<core::wallet::Wallet>(*wallet_id_, *database_settings_, GetNetworkAccessManager(),
                                               hd_wallet_wrapper_.get(), configurator_.get(), this);
    connect(wallet_.get(), &core::wallet::Wallet::Reinit, this, &Velkor::OnWalletReinit,
            Qt::QueuedConnection);
    connect(wallet_.get(), &core::wallet::Wallet::WalletNotification, this, &Velkor::OnWalletNotification);
    if (updater::Updater* updater = wallet_->GetUpdater()) {
        // The manifest is read off this thread (a gateway may take many seconds); its box comes
        // when the read ends.
        updater->OnFirstRead([this, updater] {
            QMetaObject::invokeMethod(this, [this, updater] { ShowUpdateNotice(updater); }, Qt::QueuedConnection);
        });
    }
}

void Velkor::ShowUpdateNotice(const updater::Updater* updater) {
    if (!wallet_ || wallet_->GetUpdater() != updater) {
        return;  // that wallet is gone
    }
    const QString url = QString::fromStdString(updater->GetUpdateUrl());
    if (!updater->IsVersionSupported()) {
        notifications::ShowUpdateRequiredBox(url);
        notifications::QuitForUpdate(main_window_.get());
    } else if (updater->IsUpdateAvailable()) {
        notifications::ShowUpdateAvailableBox(url);
    }
}

void Velkor::WarnOfLostStore() {
    // Creating a store leaves a backup behind (the run backs up before it creates the tables);
    // with one there, a missing or empty file means the stored swaps and orders are gone, not
    // that the wallet is new.
    const QFileInfo store(database_settings_->GetFilePath());
    if (store.exists() && store.size() > 0) {
        return;
    }
    const QString prefix = store.fileName() + QLatin1Char('[');
    for (const QString& name : store.absoluteDir().entryList(QDir::Files)) {
        if (name.startsWith(prefix) && name.endsWith(QStringLiteral("].bkp"))) {
            VLOG_ERROR(log::Database) << "the wallet's database " << store.absoluteFilePath().toStdString()
                                      << " is missing or empty although backups of it exist";
            Q_EMIT Informer::Instance().newMessage(Notification{
                4,
                QObject::tr("The wallet's database is missing or empty: stored swaps and orders are not "
                            "shown. Earlier copies are kept in the wallet's folder."),
                QDateTime::currentDateTime()});
            return;
        }
    }
}

QString Velkor::StoreRefusal() const {
    // The update refuses such a file before it writes anything, so it still shows why.
    if (!database_settings_) {
        return QString();
    }
    const QString path = database_settings_->GetFilePath();
    const QString shown = QDir::toNativeSeparators(path).toHtmlEscaped();
    if (core::database::sql::VelkorDatabase::IsNotADatabaseFile(path)) {
        return QObject::tr("The file \"%1\" is not a database; it was left untouched.").arg(shown);
    }
    if (core::database::sql::VelkorDatabase::IsForeignFile(path)) {
        return QObject::tr("The file \"%1\" is not a database of this wallet; it was left untouched.").arg(shown);
    }
    return QString();
}

void Velkor::WarnOfUnreadableSwaps() {
    // Rows that do not decrypt or read are skipped by every listing and kept as they are; the
    // user hears of them once per start, not only in the log. The count reads and decrypts every
    // stored swap, so it runs on the pool, not on the window's first moments on this thread.
    pool_.submit([this, settings = *database_settings_] {
        core::database::sql::VelkorDatabase store(settings);
        const std::optional<size_t> stored = store.CountCoinSwapRows();
        std::optional<std::vector<core::swaps::coinswap::CoinSwap>> readable;
        if (!stored || !store.GetAllCoinSwaps(readable, std::nullopt, std::nullopt)) {
            return;
        }
        const size_t read = readable ? readable->size() : 0;
        if (*stored <= read) {
            return;
        }
        const size_t unreadable = *stored - read;
        VLOG_ERROR(log::Database) << unreadable << " stored swaps cannot be read";
        QMetaObject::invokeMethod(
            this,
            [unreadable] {
                Q_EMIT Informer::Instance().newMessage(Notification{
                    4,
                    QObject::tr("%1 stored swaps could not be read; they are kept unchanged in the database.")
                        .arg(qulonglong(unreadable)),
                    QDateTime::currentDateTime()});
            },
            Qt::QueuedConnection);
    });
}

void Velkor::OnWidgetsSetupComplete() {
    if (wallet_) {
        wallet_->StartServices();
    }
}

void Velkor::OnWalletReinit() {
    QGuiApplication::setQuitOnLastWindowClosed(false);
    Informer::Instance().Clear();
    main_window_.reset();
    wallet_.reset();
    CloseDatabaseConnections();
    if (database_settings_) {
        opening_ = true;
        InitDatabase();
    }
}

void Velkor::OnWalletNotification(velkor::common::NotificationType type, QString msg) {
    const int level = NotificationLevel(type);
    if (level == 0) {
        return;
    }
    Q_EMIT Informer::Instance().newMessage(Notification{level, msg, QDateTime::currentDateTime()});
}

void Velkor::CloseDatabaseConnections() {
    if (!database_settings_) {
        return;
    }
    if (const auto database = core::database::sql::MakeVelkorDatabase(*database_settings_)) {
        database->CloseConnections();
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
    // A system locale of no shipped language (C.UTF-8, say) gets the English texts, and the
    // language selector names what is shown.
    if (!i18n::InstallTranslator(i18n::GetTranslator(), code)) {
        i18n::InstallTranslator(i18n::GetTranslator(), QStringLiteral("en_US"));
    }
}

uint8_t Velkor::ConfiguredLogSeverity(const std::string& walletId) {
    // A first start has no wallet yet, so no configuration to read.
    if (walletId.empty()) {
        return kDefaultLogSeverity;
    }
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

}  // namespace velkor

#include "moc_Velkor.cpp"
