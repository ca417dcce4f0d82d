/*
 * Runs the whole application object inside the test process, from the start screen to the main
 * window, and checks what an opening leaves on screen, in memory and on disk. A test first
 * prepares the stored wallet if it needs one, then builds a Velkor, because the page the start
 * screen begins with depends on the last wallet stored by then. StartScreen presses the buttons,
 * and ExpectOpenedAtVersion6 waits for the result of a good opening; ExpectStoreRefused covers the
 * refused ones. Seed derivations are recorded in a list shared by all threads, which a test clears
 * just before the step it measures.
 */
#include "app/DatabaseUpdate.h"
#include "app/Velkor.h"
#include "app/notifications/Informer.h"
#include "app/utils/FileSystem.h"
#include "app/utils/WalletRunState.h"
#include "app/wallet/Wallet.h"
#include "core/appdata/AppData.h"
#include "core/bip/Mnemonic.h"
#include "core/database/sql/MakeVelkorDatabase.h"
#include "core/database/sql/VelkorDatabase.h"
#include "core/hdwallet/HDWallet.h"
#include "core/hdwallet/HDWalletWrapper.h"
#include "core/identity/DatabaseSecret.h"
#include "core/identity/DatabaseSettings.h"
#include "core/identity/WalletId.h"
#include "protocol/coin-swap-msg-confirm.pb.h"
#include "ui/common/UiTestHelpers.h"
#include "ui/main/MainWindow.h"
#include "ui/start/InitUIWidget.h"
#include "ui/overlays/MessageBoxDialog.h"
#include "ui/widgets/PasswordLineEdit.h"
#include "ui/widgets/ProgressBar.h"
#include "ui/widgets/SeedPhraseView.h"
#include "common/FastWalletKey.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <openssl/evp.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Every BIP-39 seed derivation of this process (2048 rounds of HMAC-SHA512) and the threads that
// ran them; the wallet file's key stretch is another function.
std::mutex seedDerivationsMutex;
// Holds one entry per derivation, so its size is the count and each entry tells on which thread
// the work ran.
std::vector<std::thread::id> seedDerivations;

// Returns a copy taken under the lock, so a test can examine it while other threads may still add
// entries.
std::vector<std::thread::id> SeedDerivations() {
    std::lock_guard lock(seedDerivationsMutex);
    return seedDerivations;
}

// To be called directly before the measured step, so that derivations made while the test prepared
// its wallet do not count.
void ForgetSeedDerivations() {
    std::lock_guard lock(seedDerivationsMutex);
    seedDerivations.clear();
}

}  // namespace

// Defined in the test program, so the program's calls reach it first; it counts and hands the call
// on to the library's own function.
extern "C" int PKCS5_PBKDF2_HMAC(const char* pass, int passlen, const unsigned char* salt, int saltlen,
                                 int iter, const EVP_MD* digest, int keylen, unsigned char* out) {
    using Real =
        int (*)(const char*, int, const unsigned char*, int, int, const EVP_MD*, int, unsigned char*);
    // RTLD_NEXT finds the definition that comes after this one in the search order, which is the
    // library's. Calling the function by its name would come back here without end. The static
    // keeps the address after the first call, and its initialization is thread-safe.
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "PKCS5_PBKDF2_HMAC"));
    // Both conditions must hold, so calls with another round count or digest pass through
    // unrecorded. The digest is compared by address, which works because EVP_sha512() returns a
    // pointer to one fixed object.
    if (iter == 2048 && digest == EVP_sha512()) {
        // The lock ends with this block, before the real derivation starts, so two threads can
        // derive at the same time.
        std::lock_guard lock(seedDerivationsMutex);
        seedDerivations.push_back(std::this_thread::get_id());
    }
    return real(pass, passlen, salt, saltlen, iter, digest, keylen, out);
}

namespace velkor {
namespace {

// The initializer runs before main, and so before a test makes its first wallet. The comma
// expression only supplies a value for the constant; the call is what matters.
[[maybe_unused]] const bool kFastKey = (velkor::test::UseFastWalletKey(), true);

// 23 times "abandon" and then "art" make 24 words. The last word of a BIP-39 phrase carries its
// checksum, so it cannot be swapped for just any other word of the list.
const QString kKnownPhrase = QStringList(23, "abandon").join(' ') + " art";
// The three escaped bytes are the UTF-8 form of a bullet. The space after them matters: a hex
// escape goes on as long as hex digits follow.
const QString kTitle = QString::fromUtf8("Orvelle \xE2\x80\xA2 Quorvex");

// Splits at each single space and keeps empty parts, so a doubled space would show up as an
// additional, empty word in the count.
std::vector<std::string> Words(const QString& phrase) {
    std::vector<std::string> words;
    for (const QString& word : phrase.split(' ')) {
        words.push_back(word.toStdString());
    }
    return words;
}

// The text form of the id names the folder; the uuid form is what SetLastWallet takes.
QString WalletFolder(const core::WalletId& id) {
    return filesystem::GetAppDataPath() + "/" + QString::fromStdString(id.text);
}

// The highest schema version recorded in a database file; -1 when it cannot be read.
int SchemaVersion(const QString& file) {
    // A missing table leaves -1, as the query then has no row. An empty table gives 0 instead: MAX
    // still returns one row, whose null converts to 0.
    int version = -1;
    {
        // The inner block destroys the query and the connection object before removeDatabase runs.
        // Qt requires this: a connection must not be in use when it is removed, and the fixed name
        // can then be used again by the next call.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "schema-version-check");
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery query("SELECT MAX(database_version) FROM version", db);
            if (query.next()) {
                version = query.value(0).toInt();
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase("schema-version-check");
    return version;
}

// Drives the start screen of an application object.
struct StartScreen {
    // Not owned. Once a wallet has opened, Velkor has no start screen any more, so the helper must
    // not be used after that point.
    QWidget* widget;

    template <typename T = QWidget>
    T* Find(const char* name) const {
        // ASSERT cannot be used in a function that returns a value, so a missing child is reported
        // with its name and null is returned. The type counts too: a child of that name but of
        // another class is not found.
        T* child = widget->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QString Page() const { return Find<QStackedWidget>("stackedWidget")->currentWidget()->objectName(); }
    // The click is delivered before this returns, so a test may look at Page() on the next line.
    // Whatever the button starts through the event loop or another thread has to be waited for.
    void Click(const char* button) { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }
    // Replaces the field's text instead of adding to it, so a second password can be typed after a
    // rejected one. Only "editSeed" is a plain text edit; the other fields wrap their line edit in
    // a PasswordLineEdit.
    void Type(const char* field, const QString& text) {
        if (QString(field) == "editSeed") {
            auto* seed = Find<QPlainTextEdit>(field);
            seed->clear();
            QTest::keyClicks(seed, text);
            return;
        }
        QLineEdit* edit = Find<widgets::PasswordLineEdit>(field)->GetLineEdit();
        edit->clear();
        QTest::keyClicks(edit, text);
    }
};

// Makes the wallet of the known phrase with `password` and names it the last one used.
bool MakeLastWallet(const core::WalletId& id, const std::string& password) {
    // The && chain keeps the order and stops at the first failure: the wallet is created, loaded
    // with its password, given its phrase and then named the last one. That last step makes the
    // next Velkor begin on "pageAskPassword" instead of "pageStart".
    return core::appdata::AppData::Create(id, password, false) && core::appdata::AppData::Load(id, password).first &&
           core::appdata::AppData::SetMnemonic(id, Words(kKnownPhrase)) &&
           core::appdata::AppData::SetLastWallet(id.uuid);
}

// Runs the event loop until the window is visible, for 30 s at most. A timeout is not reported
// here: the result is then null if no window exists, which is why callers assert on it.
MainWindow* WaitForMainWindow(Velkor& velkor) {
    test::WaitUntil(
        [&] { return velkor.MainWindowWidget() != nullptr && velkor.MainWindowWidget()->isVisible(); },
        30000);
    return qobject_cast<MainWindow*>(velkor.MainWindowWidget());
}

// The end state common to the successful openings. It waits for the window itself, so it can
// follow the last click directly. A failed ASSERT leaves only this function, and the calling test
// goes on.
void ExpectOpenedAtVersion6(Velkor& velkor, const core::WalletId& id) {
    MainWindow* window = WaitForMainWindow(velkor);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), kTitle);
    EXPECT_EQ(velkor.StartScreen(), nullptr);
    ASSERT_NE(velkor.GetWallet(), nullptr);
    // The expected id was computed from the phrase by the test, so these two lines tie both the
    // wallet and its keys to that phrase and not merely to each other.
    EXPECT_EQ(velkor.GetWallet()->GetWalletId(), id);
    EXPECT_EQ(velkor.GetHDWalletWrapper()->Lock()->GetWalletId(), id);
    EXPECT_EQ(window->CurrentPage(), MainWindow::kPageExchange);
    EXPECT_TRUE(utils::WalletRunState::IsActive(id.text));
    EXPECT_FALSE(utils::WalletRunState::IsStopping(id.text));
    // The built-in configuration selects the main network and its database.
    EXPECT_FALSE(velkor.IsTestnet());
    EXPECT_EQ(velkor.GetDatabaseSettings()->GetFilePath(), WalletFolder(id) + "/quorvex-mainnet.db");
    EXPECT_EQ(SchemaVersion(WalletFolder(id) + "/quorvex-mainnet.db"), 6);
    EXPECT_FALSE(velkor.GetDatabaseSettings()->client_uuid.isNull());
    // Without the seed's secret the encrypted swap, order and confirmation rows cannot be used.
    EXPECT_TRUE(core::database::IsDatabaseSecret(velkor.GetDatabaseSettings()->database_secret));
    EXPECT_TRUE(QFile::exists(WalletFolder(id) + "/config.json"));
    // The progress dialog went with the update.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        EXPECT_EQ(qobject_cast<widgets::ProgressBar*>(top), nullptr);
    }
}

// The phrase is new on each run, so the expected id and secret are computed from the words shown
// on the seed page.
TEST(VelkorOpening, ANewWalletReachesTheMainWindowWithItsDatabaseAtVersion6) {
    Velkor velkor(qApp);
    StartScreen start{velkor.StartScreen()};
    ASSERT_NE(start.widget, nullptr);
    ASSERT_EQ(start.Page(), "pageStart");
    test::GrabForReview(*start.widget, "app-start-page");
    start.Click("btnNewWalletFromStart");
    start.Type("editPassword", "password1");
    start.Type("editPasswordRepeat", "password1");
    start.Click("btnSetPassword");
    ASSERT_EQ(start.Page(), "pageShowSeed");
    test::GrabForReview(*start.widget, "app-seed-page");
    const auto words = Words(start.Find<widgets::SeedPhraseView>("labelSeed")->Phrase());
    ASSERT_EQ(words.size(), 24u);
    // Set up before the click, since a spy records only the signals sent after it was made.
    QSignalSpy progress(&velkor, &Velkor::VelkorDatabaseUpdateCallback);
    // By now the seed page is shown and the seed of its phrase exists. Whatever is recorded from
    // here on comes from the opening or from the MakeWalletUuid call below, and the list is
    // expected to stay empty.
    ForgetSeedDerivations();
    start.Click("btnOpenWalletFromSeed");

    const core::WalletId id = core::MakeWalletUuid(words);
    ExpectOpenedAtVersion6(velkor, id);
    // The seed made with the phrase serves the opening too.
    EXPECT_TRUE(SeedDerivations().empty());
    // Derived only after the list was checked, because this call would be recorded as well.
    const core::bip::SecureBytes seed = core::bip::MnemonicToSeed(words);
    EXPECT_EQ(velkor.GetDatabaseSettings()->database_secret,
              core::database::MakeDatabaseSecret(seed.data(), seed.size()));
    // The new file's schema steps were reported, each against the step count.
    ASSERT_FALSE(progress.isEmpty());
    // Argument 0 is the step and argument 1 the count. A step equal to the count is allowed, a
    // count of 0 is not.
    for (const QList<QVariant>& step : progress) {
        EXPECT_GT(step.at(1).toULongLong(), 0u);
        EXPECT_LE(step.at(0).toULongLong(), step.at(1).toULongLong());
    }
    test::GrabForReview(*velkor.MainWindowWidget(), "app-main-window");
}

TEST(VelkorOpening, TheLastWalletOpensWithItsPasswordAfterAWrongOneDerivingItsSeedOnce) {
    const core::WalletId id = core::MakeWalletUuid(Words(kKnownPhrase));
    ASSERT_TRUE(MakeLastWallet(id, "right password"));

    Velkor velkor(qApp);
    StartScreen start{velkor.StartScreen()};
    ASSERT_EQ(start.Page(), "pageAskPassword");
    start.Type("editPasswordFromAsk", "wrong password");
    start.Click("btnOpenWalletFromAsk");
    // The answer to a password comes later through the event loop, and there is no signal here for
    // a wallet that does not open. The red border checked below shows that the rejection had
    // arrived, so the missing wallet is not just a matter of looking too early.
    QTest::qWait(100);
    EXPECT_EQ(velkor.GetWallet(), nullptr);
    EXPECT_TRUE(start.Find("editPasswordFromAsk")->styleSheet().contains("border: 2px solid #68232b"));
    test::GrabForReview(*start.widget, "app-password-page-rejected");

    start.Find<widgets::PasswordLineEdit>("editPasswordFromAsk")->SetFocus();
    start.Type("editPasswordFromAsk", "right password");
    // Cleared after the preparation and the rejected attempt, so that only the accepted password's
    // opening is counted.
    ForgetSeedDerivations();
    // The first attempt used the button; this one submits with the Return key, so both ways are
    // covered.
    QTest::keyClick(start.Find<widgets::PasswordLineEdit>("editPasswordFromAsk")->GetLineEdit(),
                    Qt::Key_Return);
    ExpectOpenedAtVersion6(velkor, id);

    // The phrase's seed is derived once, beside the key stretch, and keys both the HD wallet and
    // the store's encrypted rows.
    const std::vector<std::thread::id> derivations = SeedDerivations();
    ASSERT_EQ(derivations.size(), 1u);
    // The test runs on the GUI thread, so a different thread id shows that the derivation did not
    // hold up the window.
    EXPECT_NE(derivations.front(), std::this_thread::get_id());
    const core::bip::SecureBytes seed = core::bip::MnemonicToSeed(Words(kKnownPhrase));
    EXPECT_EQ(velkor.GetDatabaseSettings()->database_secret,
              core::database::MakeDatabaseSecret(seed.data(), seed.size()));
    // Comparing the HD wallet's seed as well as the database secret shows that the one derivation
    // served both.
    EXPECT_EQ(velkor.GetHDWalletWrapper()->Lock()->GetSeed(), seed);
}

// The geometry of each widget shown on the exchange page when the main window is first painted.
class FirstPaintRecorder : public QObject {
public:
    // A filter on the application object sees the events of all widgets, so it can be installed
    // before the main window exists. The recorder keeps a reference to `velkor` and must therefore
    // be declared after it, to be destroyed first.
    explicit FirstPaintRecorder(Velkor& velkor) : velkor_(velkor) { qApp->installEventFilter(this); }
    ~FirstPaintRecorder() override { qApp->removeEventFilter(this); }

    bool Painted() const { return painted_; }
    const std::vector<std::pair<QPointer<QWidget>, QRect>>& Geometries() const { return geometries_; }

protected:
    // Runs before the widget handles its event, so the recorded geometries are the ones about to
    // be painted. It returns false on each path, because true would swallow the event.
    bool eventFilter(QObject* object, QEvent* event) override {
        QWidget* window = velkor_.MainWindowWidget();
        // Only the first paint inside the main window counts. Paints of the start screen or of
        // other top-level windows are passed over by the window() comparison.
        if (painted_ || event->type() != QEvent::Paint || window == nullptr || !object->isWidgetType() ||
            static_cast<QWidget*>(object)->window() != window) {
            return false;
        }
        painted_ = true;
        // If the page is not found the list stays empty, and the test's check on the number of
        // widgets fails.
        auto* page = window->findChild<QWidget*>("ExchangePageWidget");
        for (QWidget* widget : page ? page->findChildren<QWidget*>() : QList<QWidget*>()) {
            // A hidden widget may still move freely, as nothing of it has been painted.
            if (widget->isVisible()) {
                geometries_.emplace_back(widget, widget->geometry());
            }
        }
        return false;
    }

private:
    Velkor& velkor_;
    bool painted_ = false;
    // QPointer turns null when its widget is destroyed, so widgets deleted between the paint and
    // the comparison are skipped instead of being read.
    std::vector<std::pair<QPointer<QWidget>, QRect>> geometries_;
};

TEST(VelkorOpening, TheMainWindowIsFirstPaintedWithItsLayoutDone) {
    const core::WalletId id = core::MakeWalletUuid(Words(kKnownPhrase));
    ASSERT_TRUE(MakeLastWallet(id, "right password"));
    Velkor velkor(qApp);
    // Installed before the password is entered, so the first paint cannot be missed.
    FirstPaintRecorder recorder(velkor);
    StartScreen start{velkor.StartScreen()};
    start.Type("editPasswordFromAsk", "right password");
    start.Click("btnOpenWalletFromAsk");
    test::WaitUntil([&] { return recorder.Painted(); }, 30000);
    ASSERT_TRUE(recorder.Painted());
    // Whatever layout requests are still waiting are delivered now: none may move a widget that
    // was painted already (before, the trade page's panels were painted with the sizes of a
    // half-done layout, and moved and painted again once the requests came).
    for (int round = 0; round < 16; ++round) {
        // Delivers only layout requests, to all receivers. Handling one can post another, for
        // example to the parent, so one round would not be enough to settle nested layouts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    // Keeps the comparison from passing on an empty or nearly empty list.
    ASSERT_GT(recorder.Geometries().size(), 50u);
    QStringList moved;
    for (const auto& [widget, painted] : recorder.Geometries()) {
        // The whole rectangle is compared, position included, but the message shows sizes only. A
        // widget that moved without resizing reads like "name 40x20 -> 40x20".
        if (widget && widget->geometry() != painted) {
            moved << QStringLiteral("%1 %2x%3 -> %4x%5")
                         .arg(widget->objectName())
                         .arg(painted.width())
                         .arg(painted.height())
                         .arg(widget->width())
                         .arg(widget->height());
        }
    }
    EXPECT_TRUE(moved.isEmpty()) << moved.join(", ").toStdString();
}

// Every file below the application-data folder readable and writable by its owner only, every
// folder (the application-data folder included) searchable by its owner only; the entries seen.
QStringList ExpectPrivateTree() {
    // The paths are returned relative to this folder so that callers can check which entries
    // exist; the permission checks alone would also pass on an empty folder.
    const QString root = filesystem::GetAppDataPath();
    QStringList seen;
    struct stat info {};
    EXPECT_EQ(::stat(root.toLocal8Bit().constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << root.toStdString();
    // Hidden and System are needed to include dot files and special entries, which the iterator
    // would otherwise leave out.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // lstat looks at the entry itself, not at what a link points to. A symbolic link on Linux
        // has mode 0777 and would be reported here.
        EXPECT_EQ(::lstat(path.toLocal8Bit().constData(), &info), 0);
        const unsigned expected = S_ISDIR(info.st_mode) ? 0700u : 0600u;
        // The mask drops the file type and keeps the nine permission bits: a folder with st_mode
        // 040755 gives 0755, which is not the expected 0700.
        EXPECT_EQ(info.st_mode & 0777, expected) << path.toStdString();
        seen << QDir(root).relativeFilePath(path);
    }
    return seen;
}

// With umask 022 a file created with default rights gets 0644 and a folder 0755. The private modes
// must therefore come from the program and not from the environment the test happens to run in.
TEST(VelkorOpening, EveryFileAndFolderOfANewWalletIsPrivateToItsOwner) {
    ::umask(022);
    Velkor velkor(qApp);
    StartScreen start{velkor.StartScreen()};
    start.Click("btnNewWalletFromStart");
    start.Type("editPassword", "password1");
    start.Type("editPasswordRepeat", "password1");
    start.Click("btnSetPassword");
    ASSERT_EQ(start.Page(), "pageShowSeed");
    // The phrase has to be read before the click below, because the start screen goes away with
    // the opening.
    const core::WalletId id = core::MakeWalletUuid(Words(start.Find<widgets::SeedPhraseView>("labelSeed")->Phrase()));
    start.Click("btnOpenWalletFromSeed");
    ExpectOpenedAtVersion6(velkor, id);

    const QStringList seen = ExpectPrivateTree();
    const QString folder = QString::fromStdString(id.text);
    for (const QString& expected :
         {QStringLiteral("wallets.data"), QStringLiteral("logs"), QStringLiteral("logs/quorvex.log"),
          QStringLiteral("logs/database.log"), folder, folder + "/quorvex.wallet", folder + "/config.json",
          folder + "/blockchain-settings.json", folder + "/quorvex-mainnet.db"}) {
        EXPECT_TRUE(seen.contains(expected)) << expected.toStdString();
    }
    // The database's backup copy is there too, and checked above.
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const QString& path) { return path.endsWith(".bkp"); }));
}

// The modes are loosened after the wallet was made and before the Velkor is built, so the opening
// meets existing files instead of creating them with the right modes.
TEST(VelkorOpening, OpeningAWalletMakesWhatOthersCouldReadPrivate) {
    ::umask(022);
    const core::WalletId id = core::MakeWalletUuid(Words(kKnownPhrase));
    ASSERT_TRUE(MakeLastWallet(id, "right password"));
    // As an earlier version, or a copy from elsewhere, left them.
    QFile extra(WalletFolder(id) + "/session.bin");
    // A file the test invents, so tightening a fixed list of the wallet's known files would not be
    // enough to pass.
    ASSERT_TRUE(extra.open(QIODevice::WriteOnly));
    extra.close();
    const QString root = filesystem::GetAppDataPath();
    for (const QString& path : {root, WalletFolder(id)}) {
        ASSERT_EQ(::chmod(path.toLocal8Bit().constData(), 0755), 0);
    }
    for (const QString& path : {root + "/wallets.data", WalletFolder(id) + "/quorvex.wallet",
                                WalletFolder(id) + "/session.bin"}) {
        ASSERT_EQ(::chmod(path.toLocal8Bit().constData(), 0644), 0);
    }

    Velkor velkor(qApp);
    StartScreen start{velkor.StartScreen()};
    ASSERT_EQ(start.Page(), "pageAskPassword");
    start.Type("editPasswordFromAsk", "right password");
    start.Click("btnOpenWalletFromAsk");
    ExpectOpenedAtVersion6(velkor, id);
    // Checks the modes of the whole tree, and that the additional file is still there and was
    // among those checked.
    EXPECT_TRUE(ExpectPrivateTree().contains(QString::fromStdString(id.text) + "/session.bin"));
}

// The user kept the phrase but lost the password: restoring the phrase with a new password opens
// the same wallet, and its store (encrypted rows included) reads back; the old password is gone.
TEST(VelkorOpening, RestoringWithANewPasswordKeepsTheWalletsStoreReadable) {
    // The steps of MakeLastWallet are written out because the client uuid is also needed, to build
    // the same store settings that the application will use later.
    const std::vector<std::string> words = Words(kKnownPhrase);
    const core::WalletId id = core::MakeWalletUuid(words);
    ASSERT_TRUE(core::appdata::AppData::Create(id, "forgotten password", false));
    ASSERT_TRUE(core::appdata::AppData::Load(id, "forgotten password").first);
    ASSERT_TRUE(core::appdata::AppData::SetMnemonic(id, words));
    const std::optional<QUuid> clientUuid = core::appdata::AppData::GetOrCreateClientUuid(id);
    ASSERT_TRUE(clientUuid.has_value());
    ASSERT_TRUE(core::appdata::AppData::SetLastWallet(id.uuid));

    // The store as an earlier run left it: one encrypted acknowledgement row.
    core::database::DatabaseSettings before;
    before.SetDirectory(WalletFolder(id));
    before.name = "quorvex-mainnet.db";
    before.SetWalletId(id);
    before.SetClientUuid(*clientUuid);
    const core::bip::SecureBytes seed = core::bip::MnemonicToSeed(words);
    // The secret comes from the phrase's seed and not from the password. That is why a store
    // written under the old password can be read after a restore with a new one.
    before.SetDatabaseSecret(core::database::MakeDatabaseSecret(seed.data(), seed.size()));
    auto store = std::make_shared<core::database::sql::VelkorDatabase>(before);
    // Creates the tables first; the row below needs them.
    ASSERT_TRUE(UpdateWalletDatabase(store, [](uint64_t, uint64_t) {}));
    swaps::coinswap::protocol::MessageConfirm confirm;
    confirm.set_uuid("ack-1");
    confirm.set_msg_uuid("message-1");
    confirm.set_confirmed(true);
    confirm.set_timestamp_ms(1234);
    ASSERT_TRUE(store->AddOrUpdateMessageConfirm(confirm));
    // Lets go of this test's store before the application opens the same file.
    store.reset();

    Velkor velkor(qApp);
    StartScreen start{velkor.StartScreen()};
    ASSERT_EQ(start.Page(), "pageAskPassword");
    // Registered before the click, because the click does not return while the confirmation box is
    // open. The handler waits for the box to become visible and then accepts it with the green
    // button.
    test::WhenModalRuns(start.widget, [&] {
        auto* box = start.widget->findChild<MessageBoxDialog*>();
        ASSERT_NE(box, nullptr);
        test::WaitUntil([&] { return box->isVisible(); }, 5000);
        QTest::mouseClick(box->findChild<QPushButton*>("green_push_button"), Qt::LeftButton);
    });
    start.Click("btnRestoreFromAsk");
    ASSERT_EQ(start.Page(), "pageRestore");
    start.Type("editSeed", kKnownPhrase);
    start.Click("btnRestore");
    start.Type("editPassword", "a brand new password");
    start.Type("editPasswordRepeat", "a brand new password");
    start.Click("btnSetPassword");
    ExpectOpenedAtVersion6(velkor, id);

    // The restore must keep the client uuid made before it, not create a second one.
    EXPECT_EQ(velkor.GetDatabaseSettings()->client_uuid, *clientUuid);
    // Opened with the settings the application built itself, so reading the row back proves that
    // its secret matches the one the row was written with.
    auto reopened = core::database::sql::MakeVelkorDatabase(*velkor.GetDatabaseSettings());
    std::optional<swaps::coinswap::protocol::MessageConfirm> read;
    // The row is looked up by the uuid of the message it confirms, "message-1", and not by its own
    // uuid, "ack-1".
    ASSERT_TRUE(reopened->GetMessageConfirm("message-1", read));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->uuid(), "ack-1");
    EXPECT_EQ(read->timestamp_ms(), 1234);
    // The old password has to be refused with this very text; a load that failed for another
    // reason would not match.
    EXPECT_EQ(core::appdata::AppData::Load(id, "forgotten password"),
              std::make_pair(false, std::string("invalid password")));
    EXPECT_TRUE(core::appdata::AppData::Load(id, "a brand new password").first);
}

// Restores the known wallet over a store `damage` has put where the wallet keeps it, and expects
// the error box with `text`, a failure status and the damaged file left as it was.
void ExpectStoreRefused(const std::function<void(const QString& store)>& damage, const QString& text) {
    const core::WalletId id = core::MakeWalletUuid(Words(kKnownPhrase));
    // The wallet's folder does not exist yet, and `damage` needs it to put something at the
    // store's path.
    ASSERT_TRUE(QDir().mkpath(WalletFolder(id)));
    const QString store = WalletFolder(id) + "/quorvex-mainnet.db";
    damage(store);
    QFile before(store);
    // When the store is a folder it cannot be opened, and the bytes are empty both here and after
    // the attempt, so the comparison below serves this case too.
    const QByteArray bytes = before.open(QIODevice::ReadOnly) ? before.readAll() : QByteArray();

    Velkor velkor(qApp);
    StartScreen start{velkor.StartScreen()};
    QStringList box;
    // Starts as true so that a box that was never examined fails the check below.
    bool greenShown = true;
    // Looks every 20 ms until the error box is visible, by scheduling itself again. It is a
    // std::function because a lambda held in an auto variable could not name itself. The
    // references it captures stay valid while exec() below runs.
    std::function<void()> answer = [&] {
        auto* dialog = velkor.StartScreen() ? velkor.StartScreen()->findChild<MessageBoxDialog*>() : nullptr;
        if (dialog == nullptr || !dialog->isVisible()) {
            QTimer::singleShot(20, qApp, answer);
            return;
        }
        // The texts are collected before the click on the red button, which closes the box.
        box << dialog->findChild<QLabel*>("caption_label")->text()
            << dialog->findChild<QLabel*>("message_label")->text()
            << dialog->findChild<QPushButton*>("red_push_button")->text();
        greenShown = dialog->findChild<QPushButton*>("green_push_button")->isVisible();
        QTest::mouseClick(dialog->findChild<QPushButton*>("red_push_button"), Qt::LeftButton);
    };
    // The clicks are made from inside the event loop, since an exit requested before exec() has
    // started would have no effect and the status could not be observed.
    QTimer::singleShot(0, qApp, [&] {
        start.Click("btnRestoreFromStart");
        start.Type("editSeed", kKnownPhrase);
        start.Click("btnRestore");
        start.Type("editPassword", "password1");
        start.Type("editPasswordRepeat", "password1");
        // Scheduled ahead of the last click, so the box is answered even if it opens while that
        // click is still being handled.
        QTimer::singleShot(0, qApp, answer);
        start.Click("btnSetPassword");
    });
    QTimer::singleShot(60000, qApp, [] { QCoreApplication::exit(99); });  // a hang fails, not blocks
    // The program ends with a failure status, not as after an orderly quit.
    EXPECT_EQ(QApplication::exec(), 1);
    EXPECT_EQ(box, (QStringList{"ERROR", text, "CLOSE"}));
    EXPECT_FALSE(greenShown);
    EXPECT_EQ(velkor.GetWallet(), nullptr);
    EXPECT_EQ(velkor.MainWindowWidget(), nullptr);
    QFile after(store);
    // Read again after the loop has ended; a repair or a rewrite of the refused file would change
    // the bytes.
    EXPECT_EQ(after.open(QIODevice::ReadOnly) ? after.readAll() : QByteArray(), bytes);
    QFile log(filesystem::GetAppDataPath() + "/logs/database.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Failed to create or update database"));
}

TEST(VelkorOpening, ADatabaseThatCannotBeUpdatedShowsTheErrorAndEndsTheProgram) {
    // A folder where the database file belongs: the update fails, with no more to say.
    ExpectStoreRefused([](const QString& store) { ASSERT_TRUE(QDir().mkpath(store)); },
                       "Failed to create or update database");
}

// The error box's text when the restored wallet's store is not `what`.
QString RefusedStoreText(const char* what) {
    // Builds the same path as ExpectStoreRefused does, since the message names the file. With "a
    // database" the text ends in "is not a database; it was left untouched."
    const QString store = WalletFolder(core::MakeWalletUuid(Words(kKnownPhrase))) + "/quorvex-mainnet.db";
    return "Failed to create or update database<br>The file \"" + QDir::toNativeSeparators(store) + "\" is not " +
           what + "; it was left untouched.";
}

TEST(VelkorOpening, AStoreThatIsNoDatabaseIsNamedInTheErrorAndLeftUntouched) {
    ExpectStoreRefused(
        [](const QString& store) {
            QFile broken(store);
            ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
            // The content must be neither empty nor begin with SQLite's header: SQLite takes an
            // empty file for a new database and would simply fill it.
            broken.write(QByteArray(4096, 'x'));
        },
        RefusedStoreText("a database"));
}

TEST(VelkorOpening, AnotherProgramsDatabaseIsNamedInTheErrorAndLeftUntouched) {
    ExpectStoreRefused(
        [](const QString& store) {
            {
                // A valid SQLite file with a table of its own passes as a database, so the refusal
                // has to come from looking at its contents. The inner block again ends the
                // connection's use before it is removed.
                QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "foreign-store");
                db.setDatabaseName(store);
                ASSERT_TRUE(db.open());
                ASSERT_TRUE(QSqlQuery("CREATE TABLE places (id INTEGER, url TEXT);", db).isActive());
                db.close();
            }
            QSqlDatabase::removeDatabase("foreign-store");
        },
        RefusedStoreText("a database of this wallet"));
}

TEST(VelkorOpening, AReinitRebuildsTheWalletAndTheWindowWithoutAProgressDialog) {
    const core::WalletId id = core::MakeWalletUuid(Words(kKnownPhrase));
    ASSERT_TRUE(MakeLastWallet(id, "right password"));
    Velkor velkor(qApp);
    StartScreen start{velkor.StartScreen()};
    start.Type("editPasswordFromAsk", "right password");
    start.Click("btnOpenWalletFromAsk");
    ASSERT_NE(WaitForMainWindow(velkor), nullptr);
    // Created after the first opening, so a count of 1 belongs to the rebuild alone.
    QSignalSpy updated(&velkor, &Velkor::VelkorDatabaseUpdated);

    bool dialogSeen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            // Once true the flag stays true, so a dialog seen at a single poll is remembered after
            // it has closed.
            dialogSeen = dialogSeen || (qobject_cast<widgets::ProgressBar*>(top) && top->isVisible());
        }
    });
    poll.start(1);
    Q_EMIT velkor.GetWallet()->Reinit();
    // Waiting for the window alone could succeed at once with the old one. The signal's count
    // shows that the rebuild's database step has ended.
    ASSERT_TRUE(
        test::WaitUntil([&] { return updated.count() == 1 && velkor.MainWindowWidget() != nullptr; }, 30000));
    EXPECT_TRUE(updated.at(0).at(0).toBool());
    ExpectOpenedAtVersion6(velkor, id);
    EXPECT_FALSE(dialogSeen);
}

// The progress dialog and the busy overlay come only when the database step of an opening runs
// longer than the delay: a short step ends unseen, a long one (a slow disk, a machine under load)
// is shown. Either way the window opens and the dialog is gone with the step.
TEST(VelkorOpening, TheDatabaseProgressIsShownOnlyForAStepThatRunsLong) {
    const core::WalletId id = core::MakeWalletUuid(Words(kKnownPhrase));
    ASSERT_TRUE(MakeLastWallet(id, "right password"));
    Velkor velkor(qApp);
    QElapsedTimer step;
    // Stays -1 until the database step reports its end, which the ASSERT_GE below relies on.
    qint64 stepMs = -1;
    // The step is timed from outside, from the unlock to the signal that the database is updated.
    // The result decides below which behavior to expect, so the test holds on fast and on slow
    // machines.
    QObject::connect(qobject_cast<InitUIWidget*>(velkor.StartScreen()), &InitUIWidget::WalletUnlocked, [&] {
        step.start();
    });
    QObject::connect(&velkor, &Velkor::VelkorDatabaseUpdated, [&] { stepMs = step.elapsed(); });
    bool dialogSeen = false;
    bool overlaySeen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            dialogSeen = dialogSeen || (qobject_cast<widgets::ProgressBar*>(top) && top->isVisible());
        }
        // The key stretch before the unlock has the overlay of its own.
        overlaySeen = overlaySeen || (step.isValid() && Informer::Instance().IsBusy());
    });
    poll.start(1);
    StartScreen start{velkor.StartScreen()};
    start.Type("editPasswordFromAsk", "right password");
    start.Click("btnOpenWalletFromAsk");
    ExpectOpenedAtVersion6(velkor, id);
    poll.stop();
    ASSERT_GE(stepMs, 0);
    // Away from the delay, so that the dialog's timer and the step cannot come in either order.
    constexpr qint64 kMargin = 100;
    // A step within 100 ms of the delay, on either side, is not judged; the final check on the
    // busy state still applies to it.
    if (stepMs < Velkor::kDatabaseProgressDelayMs - kMargin) {
        EXPECT_FALSE(dialogSeen) << "step of " << stepMs << " ms";
        EXPECT_FALSE(overlaySeen) << "step of " << stepMs << " ms";
    } else if (stepMs > Velkor::kDatabaseProgressDelayMs + kMargin) {
        EXPECT_TRUE(dialogSeen) << "step of " << stepMs << " ms";
        EXPECT_TRUE(overlaySeen) << "step of " << stepMs << " ms";
    }
    // The overlay must be gone in each case, whether it was shown or not.
    EXPECT_FALSE(Informer::Instance().IsBusy());
}

// Three levels are used: 2 for information, connected and notice, 3 for disconnected, 4 for error
// and critical. The type None sends no banner at all.
TEST(VelkorOpening, WalletNotificationsBecomeBannersOfTheirLevel) {
    Velkor velkor(qApp);
    QSignalSpy banners(&Informer::Instance(), &Informer::newMessage);
    const struct {
        common::NotificationType type;
        int level;  // 0: no banner
    } cases[] = {{common::None, 0},    {common::Information, 2},  {common::Connected, 2},
                 {common::Notice, 2},  {common::Disconnected, 3}, {common::Error, 4},
                 {common::Critical, 4}};
    for (const auto& c : cases) {
        // Cleared for each case, so that the count and the banner at index 0 belong to the current
        // type.
        banners.clear();
        velkor.OnWalletNotification(c.type, "text");
        ASSERT_EQ(banners.count(), c.level == 0 ? 0 : 1) << int(c.type);
        if (c.level != 0) {
            const auto notification = banners.at(0).at(0).value<Notification>();
            EXPECT_EQ(notification.level, c.level) << int(c.type);
            EXPECT_EQ(notification.text, "text");
            EXPECT_TRUE(notification.time.isValid());
        }
    }
}

TEST(VelkorOpening, AnUnlockedWalletWithoutAStoredPhraseIsNotOpened) {
    Velkor velkor(qApp);
    StartScreen start{velkor.StartScreen()};
    QSignalSpy banners(&Informer::Instance(), &Informer::newMessage);
    start.Click("btnRestoreFromStart");
    start.Type("editSeed", kKnownPhrase);
    start.Click("btnRestore");
    start.Type("editPassword", "password1");
    start.Type("editPasswordRepeat", "password1");
    // The unlock is delivered later; before that the stored phrase goes missing.
    start.Find<QPushButton>("btnSetPassword")->click();
    const core::WalletId id = core::MakeWalletUuid(Words(kKnownPhrase));
    // The event loop must not run between the click and this line, or the unlock would find the
    // phrase still stored. That the call succeeds shows that the wallet was already created during
    // the click.
    ASSERT_TRUE(core::appdata::AppData::SetMnemonic(id, {}));
    // Lets the waiting unlock be delivered and refused.
    QTest::qWait(200);
    EXPECT_EQ(velkor.GetWalletId(), nullptr);
    EXPECT_EQ(velkor.GetWallet(), nullptr);
    EXPECT_NE(velkor.StartScreen(), nullptr);
    ASSERT_FALSE(banners.isEmpty());
    EXPECT_EQ(banners.last().at(0).value<Notification>().text, "Failed to get wallet mnemonic!");
    // The refusal comes before the database step, so no store may have been left behind.
    EXPECT_FALSE(QFile::exists(WalletFolder(id) + "/quorvex-mainnet.db"));
}

// A database whose schema step throws, as stored JSON or number errors do.
class ThrowingDatabase : public core::database::sql::VelkorDatabase {
public:
    using VelkorDatabase::VelkorDatabase;
    // Throws before touching the file, so the same settings can be used for a good database
    // afterwards.
    bool CreateOrUpdate(const std::optional<core::database::ProgressCallback>&) override {
        throw std::runtime_error("stored value is not a number");
    }
};

TEST(VelkorOpening, TheDatabaseStepAnswersFalseWhenAStepThrowsOrThereIsNoDatabase) {
    core::database::DatabaseSettings settings;
    settings.SetDirectory(filesystem::GetAppDataPath() + "/throwing");
    settings.name = "quorvex-mainnet.db";
    settings.SetClientUuid(QUuid::fromString(QStringLiteral("{5e3f7a10-2b4c-4d6e-8f90-a1b2c3d4e5f6}")));
    // The exception must end as a false result and not reach the caller. The empty callback shows
    // that progress reporting is optional.
    EXPECT_FALSE(UpdateWalletDatabase(std::make_shared<ThrowingDatabase>(settings), {}));
    EXPECT_FALSE(UpdateWalletDatabase(nullptr, {}));

    // The same step on a good file reports its progress and succeeds.
    std::vector<std::pair<uint64_t, uint64_t>> steps;
    // Uses the path of the attempt that threw, which shows that a failed step does not stand in
    // the way of a later one.
    EXPECT_TRUE(UpdateWalletDatabase(std::make_shared<core::database::sql::VelkorDatabase>(settings),
                                     [&](uint64_t index, uint64_t max) { steps.emplace_back(index, max); }));
    EXPECT_FALSE(steps.empty());
    EXPECT_EQ(SchemaVersion(settings.GetFilePath()), 6);
}

}  // namespace
}  // namespace velkor
