// The update boxes a user meets when the wallet opens: the wallet's configuration points the
// updater at a local manifest server, the wallet is opened from the start screen, and what the
// manifest says decides the box, its text and its buttons, and whether the program goes on.

#include "UpdateTestSupport.h"
#include "app/Velkor.h"
#include "app/utils/FileSystem.h"
#include "app/wallet/Wallet.h"
#include "common/FastWalletKey.h"
#include "core/appdata/AppData.h"
#include "core/identity/WalletId.h"
#include "ui/common/UiTestHelpers.h"
#include "ui/overlays/MessageBoxDialog.h"
#include "ui/widgets/PasswordLineEdit.h"
#include "updater/Updater.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace velkor {
namespace {

[[maybe_unused]] const bool kCheapWalletKey = (test::UseFastWalletKey(), true);

// The loop's end when the main window stands with no box open: the program goes on.
constexpr int kStillRunning = 5;

struct BoxCase {
    const char* name;
    const char* minimum;
    const char* newest;
    const char* address;  // the manifest's update address
    // What the box shows; no title: no box.
    const char* title;
    const char* text;
    const char* green;  // empty: hidden
    const char* red;
    bool quits;
};

const BoxCase kCases[] = {
    {"UpdateAvailable", "2.9.9", "3.1.0", "https://dl.test/get?v=3.1&os=linux", "Update Available",
     "\u261B <a href=\"https://dl.test/get?v=3.1&amp;os=linux\">Download the latest version</a>.", "OK", "",
     false},
    {"UpdateRequired", "3.0.1", "3.1.0", "https://dl.test/new?a=1&b=2", "\u26A0 Update Required",
     "You're using an outdated version.<br><br>\u261B <a "
     "href=\"https://dl.test/new?a=1&amp;b=2\">Download the latest "
     "version</a><br>Your swaps and orders will be restored when you launch the update.",
     "", "QUIT", true},
    {"Neither", "3.0.0", "3.0.0", "https://dl.test/current", nullptr, nullptr, nullptr, nullptr, false},
};

void PrintTo(const BoxCase& c, std::ostream* out) {
    *out << c.name;
}

// What one shown box held.
struct SeenBox {
    std::string title;
    std::string text;
    std::string green;  // empty when the button was hidden
    std::string red;
};

std::string ButtonText(const MessageBoxDialog& box, const char* name) {
    const auto* button = box.findChild<QPushButton*>(name);
    return button != nullptr && button->isVisible() ? button->text().toStdString() : std::string();
}

MessageBoxDialog* VisibleBox() {
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* box = qobject_cast<MessageBoxDialog*>(widget); box != nullptr && box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

// A wallet the start screen offers to open with "password1", whose configuration is the
// built-in one with the updater pointed at `server`'s gateways `prefixes` and trusting the test key.
bool MakeWalletReadingUpdatesFrom(const test::ManifestServer& server, const std::vector<std::string>& prefixes = {"/m"}) {
    std::vector<std::string> words(23, "abandon");
    words.push_back("art");
    const core::WalletId id = core::MakeWalletUuid(words);
    if (!core::appdata::AppData::Create(id, "password1", false) || !core::appdata::AppData::Load(id, "password1").first ||
        !core::appdata::AppData::SetMnemonic(id, words) || !core::appdata::AppData::SetLastWallet(id.uuid)) {
        return false;
    }
    QFile builtIn(QStringLiteral(":/config/config.json"));
    if (!builtIn.open(QIODevice::ReadOnly)) {
        return false;
    }
    nlohmann::json config = nlohmann::json::parse(builtIn.readAll().toStdString());
    const updater::UpdaterSettings updater = server.Settings(prefixes);
    config["updater"] = {{"ipns-name", updater.ipns_name},
                         {"gateways", updater.gateways},
                         {"ca-file", updater.ca_file},
                         {"signing-public-key", updater.signing_public_key}};
    QFile file(filesystem::GetAppDataPath() + "/" + QString::fromStdString(id.text) + "/config.json");
    return file.open(QIODevice::WriteOnly) && file.write(QByteArray::fromStdString(config.dump(2))) > 0;
}

// Notes the program's request to end (QCoreApplication::quit sends the application a Quit event).
class QuitWatch : public QObject {
public:
    QuitWatch() { qApp->installEventFilter(this); }
    ~QuitWatch() override { qApp->removeEventFilter(this); }
    bool asked = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        asked = asked || (watched == qApp && event->type() == QEvent::Quit);
        return false;
    }
};

class VelkorUpdateBoxes : public ::testing::TestWithParam<BoxCase> {};

TEST_P(VelkorUpdateBoxes, OpeningTheWalletShowsWhatTheManifestSays) {
    const BoxCase& c = GetParam();
    test::ManifestServer server;
    ASSERT_TRUE(server.Started());
    server.Set(test::ManifestServer::Path("/m"), test::TestHttpReply::Of(200, test::SignedManifest(c.minimum, c.newest, c.address)));
    ASSERT_TRUE(MakeWalletReadingUpdatesFrom(server));

    Velkor velkor(qApp);
    QWidget* start = velkor.StartScreen();
    ASSERT_NE(start, nullptr);
    std::vector<SeenBox> seen;
    const MessageBoxDialog* answered = nullptr;
    int quietTicks = 0;
    QuitWatch quit;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        MessageBoxDialog* box = VisibleBox();
        if (box != nullptr && box != answered) {
            // Each box is read and answered once, as a user would: OK where there is one, else
            // its only button.
            answered = box;
            seen.push_back({box->findChild<QLabel*>("caption_label")->text().toStdString(),
                            box->findChild<QLabel*>("message_label")->text().toStdString(),
                            ButtonText(*box, "green_push_button"), ButtonText(*box, "red_push_button")});
            test::GrabForReview(*box->window(), QStringLiteral("update-box-") + c.name);
            const char* button = seen.back().green.empty() ? "red_push_button" : "green_push_button";
            QTest::mouseClick(box->findChild<QPushButton*>(button), Qt::LeftButton);
        } else if (box == nullptr && !quit.asked && velkor.MainWindowWidget() != nullptr &&
                   velkor.MainWindowWidget()->isVisible() && velkor.GetWallet()->GetUpdater()->ReadsDone() >= 1 &&
                   ++quietTicks > 5) {
            // The manifest is read off the GUI thread: its box, if any, comes after the read.
            if (c.title == nullptr) {
                test::GrabForReview(*velkor.MainWindowWidget(), QStringLiteral("update-box-") + c.name);
            }
            QCoreApplication::exit(kStillRunning);
        }
    });
    QTimer::singleShot(0, qApp, [&] {
        QTest::keyClicks(start->findChild<widgets::PasswordLineEdit*>("editPasswordFromAsk")->GetLineEdit(),
                         "password1");
        poll.start(20);
        QTest::mouseClick(start->findChild<QPushButton*>("btnOpenWalletFromAsk"), Qt::LeftButton);
    });
    QTimer::singleShot(120000, qApp, [] { QCoreApplication::exit(99); });  // a hang fails, not blocks
    const int end = QApplication::exec();
    poll.stop();

    // An unsupported version ends the program with the box's button, asking nothing more.
    EXPECT_EQ(quit.asked, c.quits);
    EXPECT_EQ(end, c.quits ? 0 : kStillRunning);
    EXPECT_EQ(server.Count(test::ManifestServer::Path("/m")), 1);
    ASSERT_NE(velkor.GetWallet(), nullptr);
    ASSERT_NE(velkor.GetWallet()->GetUpdater(), nullptr);
    EXPECT_EQ(velkor.GetWallet()->GetUpdater()->GetUpdateUrl(), c.address);
    if (c.title == nullptr) {
        EXPECT_TRUE(seen.empty()) << seen.front().title;
        return;
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, c.title);
    EXPECT_EQ(seen[0].text, c.text);
    EXPECT_EQ(seen[0].green, c.green);
    EXPECT_EQ(seen[0].red, c.red);
}

INSTANTIATE_TEST_SUITE_P(Manifests, VelkorUpdateBoxes, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

TEST(VelkorUpdates, OpeningAndClosingTheWalletDoNotWaitForGatewaysThatNeverAnswer) {
    test::ManifestServer server;
    ASSERT_TRUE(server.Started());
    const std::vector<std::string> prefixes = {"/h1", "/h2", "/h3"};
    for (const std::string& prefix : prefixes) {
        server.Set(test::ManifestServer::Path(prefix), test::TestHttpReply::Hang());
    }
    ASSERT_TRUE(MakeWalletReadingUpdatesFrom(server, prefixes));

    auto velkor = std::make_unique<Velkor>(qApp);
    QWidget* start = velkor->StartScreen();
    ASSERT_NE(start, nullptr);
    QElapsedTimer opening;
    qint64 openedAfterMs = -1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (velkor->MainWindowWidget() != nullptr && velkor->MainWindowWidget()->isVisible()) {
            openedAfterMs = opening.elapsed();
            QCoreApplication::exit(kStillRunning);
        }
    });
    QTimer::singleShot(0, qApp, [&] {
        QTest::keyClicks(start->findChild<widgets::PasswordLineEdit*>("editPasswordFromAsk")->GetLineEdit(),
                         "password1");
        poll.start(20);
        opening.start();
        QTest::mouseClick(start->findChild<QPushButton*>("btnOpenWalletFromAsk"), Qt::LeftButton);
    });
    QTimer::singleShot(120000, qApp, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QApplication::exec(), kStillRunning);
    poll.stop();

    // Three gateways that hang are 30 s of reading; the window stands long before that, while the
    // first gateway still holds the read.
    EXPECT_GE(openedAfterMs, 0);
    EXPECT_LT(openedAfterMs, 15000);
    ASSERT_NE(velkor->GetWallet(), nullptr);
    EXPECT_EQ(server.Count(test::ManifestServer::Path("/h1")), 1);
    EXPECT_EQ(velkor->GetWallet()->GetUpdater()->ReadsDone(), 0u);
    EXPECT_EQ(VisibleBox(), nullptr);

    QElapsedTimer closing;
    closing.start();
    velkor.reset();
    EXPECT_LT(closing.elapsed(), 10000);
    EXPECT_EQ(server.Count(test::ManifestServer::Path("/h2")), 0);
}

}  // namespace
}  // namespace velkor
