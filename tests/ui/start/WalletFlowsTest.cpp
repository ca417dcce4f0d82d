/*
 * Runs whole wallet flows (create, restore, open, migrate) through the start screen, with an HD
 * wallet and wallet files in the case's data folder, and checks the banners, the log, the files
 * and the unlock signal they leave. A case typically stores a wallet first, then builds a Flow,
 * whose first page depends on the files found, and then types, clicks and reads the signals the
 * Flow has recorded. A message box holds up the click that opens it, so its answer has to be
 * queued with AnswerBoxes before that click. The last two cases run one shared check in a
 * left-to-right and a right-to-left language.
 */
#include "app/languages/Languages.h"
#include "app/notifications/Informer.h"
#include "app/utils/Log.h"
#include "AppDataFile.h"
#include "core/appdata/AppData.h"
#include "core/appdata/WalletFileCipher.h"
#include "core/hdwallet/HDWallet.h"
#include "core/identity/DatabaseSettings.h"
#include "core/identity/WalletId.h"
#include "ui/common/UiTestHelpers.h"
#include "ui/overlays/LockScreen.h"
#include "ui/overlays/MessageBoxDialog.h"
#include "ui/start/InitUIWidget.h"
#include "ui/start/LegacyMigration.h"
#include "ui/start/SeedClipboard.h"
#include "ui/start/StartPageChoice.h"
#include "ui/widgets/PasswordLineEdit.h"
#include "ui/widgets/SeedPhraseView.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

#include <memory>
#include <string>
#include <vector>

using velkor::core::WalletId;
using velkor::core::appdata::AppData;
using velkor::core::appdata::WalletFileCipher;
using velkor::widgets::PasswordLineEdit;

using velkor::test::AppDataFile;

namespace {

// Only the border part of the rejected look; Red() searches for it, so the rest of the style sheet
// may change without touching these cases.
const char* const kRedBorder = "border: 2px solid #68232b";
// 24 words whose last one makes the checksum right: with "abandon" in its place the phrase is
// refused, as the restore page case shows.
const QString kKnownPhrase = QStringList(23, "abandon").join(' ') + " art";

// Splits at plain spaces only and drops empty parts, so runs of spaces do no harm, but tabs and
// line breaks stay inside a word. Phrases given to it must already be normalised.
std::vector<std::string> Words(const QString& phrase) {
    std::vector<std::string> words;
    for (const QString& word : phrase.split(' ', Qt::SkipEmptyParts)) {
        words.push_back(word.toStdString());
    }
    return words;
}

// Reads the file anew on each call and so sees lines written since the last one. A log that cannot
// be opened reads as empty, so call this after a Flow, which sets the logging up, has been built.
QByteArray MainLog() {
    QFile file(AppDataFile("logs/quorvex.log"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A wallet file holding `phrase` (none when empty) under the wallet id of the known phrase or of
// `phrase`, as the store writes it.
WalletId MakeStoredWallet(const QString& idPhrase, const QString& storedPhrase, const std::string& password) {
    // The id comes from `idPhrase` alone. Passing a different `storedPhrase` gives a wallet whose
    // content does not belong to its id, which the collision case needs.
    const WalletId id = velkor::core::MakeWalletUuid(Words(idPhrase));
    EXPECT_TRUE(AppData::Create(id, password, false));
    EXPECT_TRUE(AppData::Load(id, password).first);
    // With an empty `storedPhrase` the wallet file exists and opens with its password, but
    // GetMnemonic() has nothing to return: the state of a creation that was cut short.
    if (!storedPhrase.isEmpty()) {
        EXPECT_TRUE(AppData::SetMnemonic(id, Words(storedPhrase)));
    }
    return id;
}

// The start screen over the application's HD wallet, attached to the notification hub as the
// application object attaches it, with every banner and unlock signal recorded.
struct Flow {
    // Must stay ahead of hdWallet, whose initialiser reads it: members are initialised in the
    // order they are declared.
    velkor::core::database::DatabaseSettings settings;
    velkor::core::hdwallet::HDWallet hdWallet{settings.wallet_id, settings};
    // Declared after hdWallet, which it points to, and therefore destroyed before it.
    std::unique_ptr<InitUIWidget> widget;
    std::unique_ptr<QSignalSpy> banners;
    std::unique_ptr<QSignalSpy> unlocked;

    // The order matters: logging starts before the widget exists, so its lines reach the log, and
    // both spies are connected before the window shows, so no signal of the flow is missed. The
    // window must be active for the focus checks and for the resets that happen when a field is
    // entered.
    Flow() {
        velkor::SetupLogging(3);
        widget = std::make_unique<InitUIWidget>(&hdWallet);
        Informer::Instance().Attach(widget.get());
        banners = std::make_unique<QSignalSpy>(&Informer::Instance(), &Informer::newMessage);
        unlocked = std::make_unique<QSignalSpy>(widget.get(), &InitUIWidget::WalletUnlocked);
        widget->show();
        QApplication::setActiveWindow(widget.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(widget.get()));
    }
    // The body runs before the members are destroyed, so the hub is cleared while the widget
    // attached to it still exists.
    ~Flow() { Informer::Instance().Clear(); }

    template <typename T = QWidget>
    T* Find(const char* name) const {
        // A wrong name is reported here and null is returned; the helpers below use the result
        // without a further check.
        T* child = widget->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QString Page() const { return Find<QStackedWidget>("stackedWidget")->currentWidget()->objectName(); }
    void Click(const char* button) { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }
    PasswordLineEdit* Password(const char* name) const { return Find<PasswordLineEdit>(name); }
    // Replaces the field's content, so a case may call it again for the same field. The text goes
    // in key by key, or in one piece when it holds a tab, a line break or a character outside
    // ASCII.
    void Type(const char* field, const QString& text) {
        // "correct horse" does not match and is typed; a phrase with a tab or a no-break space
        // matches and is inserted whole.
        const bool pasted = text.contains(QRegularExpression("[\\t\\n\\r]|[^\\x{0}-\\x{7f}]"));
        // The seed field is a plain text edit, while the other fields are PasswordLineEdit widgets
        // with a line edit inside, so the two are reached in different ways.
        if (QString(field) == "editSeed") {
            auto* edit = Find<QPlainTextEdit>(field);
            edit->clear();
            if (pasted) {
                edit->insertPlainText(text);  // typed tabs would move the focus instead
            } else {
                QTest::keyClicks(edit, text);
            }
            return;
        }
        QLineEdit* edit = Password(field)->GetLineEdit();
        edit->clear();
        if (pasted) {
            edit->insert(text);  // typed tabs would move the focus instead; pasted spaces have no key
        } else {
            QTest::keyClicks(edit, text);
        }
    }
    // RESTORE WALLET from the first page, the phrase, RESTORE, the password twice, SET PASSWORD.
    void Restore(const QString& seed, const QString& password) {
        // With a wallet to open, the screen starts on the password page, where RESTORE first shows
        // a reminder. The answer is queued before the click, because the click does not return
        // until the box is closed.
        if (Page() == "pageAskPassword") {
            AnswerBoxes({true});  // the reminder to keep the current phrase
            Click("btnRestoreFromAsk");
        } else {
            Click("btnRestoreFromStart");
        }
        Type("editSeed", seed);
        Click("btnRestore");
        // The phrase was refused, so there is no password to enter; the caller finds the reason in
        // LastBanner().
        if (Page() != "pageSetPassword") {
            return;
        }
        Type("editPassword", password);
        Type("editPasswordRepeat", password);
        // The wallet is restored within this click, so callers can check the unlock signal and the
        // files as soon as Restore() returns.
        Click("btnSetPassword");
    }
    // The text and level of the latest banner.
    QString LastBanner() const {
        // Each recorded signal is a list of its arguments; the notification is the first. Without
        // a banner the text is empty, and the level below is -1, which none of the cases expects.
        return banners->isEmpty() ? QString() : banners->last().at(0).value<Notification>().text;
    }
    int LastLevel() const {
        return banners->isEmpty() ? -1 : banners->last().at(0).value<Notification>().level;
    }
    bool Red(const char* field) const {
        // The style sheet is set on the PasswordLineEdit itself, not on the line edit inside it,
        // so that outer widget is the one to ask.
        QWidget* w =
            QString(field) == "editSeed" ? static_cast<QWidget*>(Find<QPlainTextEdit>(field)) : Password(field);
        return w->styleSheet().contains(kRedBorder);
    }
    // Answers the next message boxes in turn, green (true) or red, each as soon as it is shown;
    // collects each box's title and text.
    std::shared_ptr<QStringList> AnswerBoxes(std::vector<bool> answers) {
        // The list is returned empty and filled while the boxes are answered. Each box adds two
        // entries, title then text: two boxes give four, with the second text at index 3. It is
        // shared because the answering step, which may outlive this call, writes to it.
        auto seen = std::make_shared<QStringList>();
        velkor::test::WhenModalRuns(
            widget.get(), BoxAnswerer{this, seen, std::make_shared<std::vector<bool>>(std::move(answers))});
        return seen;
    }

    // One step of AnswerBoxes; each timer holds its own copy, so nothing owns itself (a function
    // holding a pointer to itself would never be freed).
    struct BoxAnswerer {
        Flow* flow;
        std::shared_ptr<QStringList> seen;
        // Shared between the copies, so an answer used up by one step is gone for the next.
        std::shared_ptr<std::vector<bool>> pending;

        // Answers one box per call. It waits in steps of 10 ms until the box is visible, takes the
        // first answer, notes the texts, clicks, and comes back while answers are left. With no
        // answers or no box it stops for good.
        void operator()() const {
            auto* box = flow->widget->findChild<MessageBoxDialog*>();
            if (pending->empty() || box == nullptr) {
                return;
            }
            if (!box->isVisible()) {
                // The widget is the timer's context, so the step is dropped when the widget is
                // destroyed and `flow` is not used after its end.
                QTimer::singleShot(10, flow->widget.get(), *this);
                return;
            }
            const bool green = pending->front();
            // Taken out before the click, because the click can lead straight to the next box,
            // which needs the next answer.
            pending->erase(pending->begin());
            *seen << box->findChild<QLabel*>("caption_label")->text()
                  << box->findChild<QLabel*>("message_label")->text();
            // The texts have been read by now, as the click closes the box and its labels may go
            // with it.
            QTest::mouseClick(box->findChild<QPushButton*>(green ? "green_push_button" : "red_push_button"),
                              Qt::LeftButton);
            if (!pending->empty()) {
                QTimer::singleShot(10, flow->widget.get(), *this);
            }
        }
    };
};

}  // namespace

TEST(WalletFlows, CreatingAWalletWritesItBeforeShowingTheSeedAndUnlocksOnCreateWallet) {
    Flow flow;
    bool writtenBeforeSeedShown = false;
    // Looks at the store at the moment the page changes. After the click has returned, one could
    // no longer tell whether the wallet was written before or after the phrase was shown.
    QObject::connect(flow.Find<QStackedWidget>("stackedWidget"), &QStackedWidget::currentChanged, [&] {
        if (flow.Page() != "pageShowSeed") {
            return;
        }
        const std::optional<QUuid> last = AppData::GetLastWallet();
        // Three things must be true by then: the index names the wallet, its file exists and its
        // phrase can be read back. Otherwise a crash on this page could leave the user with a
        // phrase that has no wallet.
        writtenBeforeSeedShown =
            last && AppData::Exists(WalletId(*last)) && AppData::GetMnemonic(WalletId(*last));
    });
    flow.Click("btnNewWalletFromStart");
    flow.Type("editPassword", "12345678");
    flow.Type("editPasswordRepeat", "12345678");
    flow.Click("btnSetPassword");

    ASSERT_EQ(flow.Page(), "pageShowSeed");
    EXPECT_TRUE(writtenBeforeSeedShown);
    auto* shown = flow.Find<velkor::widgets::SeedPhraseView>("labelSeed");
    const QString phrase = shown->Phrase();
    const std::vector<std::string> words = Words(phrase);
    EXPECT_EQ(words.size(), 24u);
    // Shown as 24 numbered words, in the phrase's order.
    for (size_t i = 0; i < words.size(); ++i) {
        // The labels count from 1 and the words from 0: words[0] is in seedWord1, next to a
        // seedNumber1 that reads "1.".
        const QString n = QString::number(i + 1);
        auto* word = shown->findChild<QLabel*>("seedWord" + n);
        auto* number = shown->findChild<QLabel*>("seedNumber" + n);
        ASSERT_TRUE(word != nullptr && number != nullptr) << i;
        EXPECT_EQ(word->text().toStdString(), words[i]);
        EXPECT_EQ(number->text(), n + ".");
        EXPECT_TRUE(word->isVisible());
    }
    EXPECT_TRUE(flow.Find<QPushButton>("btnCopyToCB")->isEnabled());
    EXPECT_TRUE(velkor::core::hdwallet::HDWallet::IsMnemonicValid(words));
    // Worked out from the phrase on the screen, so the checks below prove that the stored wallet
    // is the one the user was shown.
    const WalletId id = velkor::core::MakeWalletUuid(words);
    EXPECT_EQ(AppData::GetLastWallet(), id.uuid);
    EXPECT_EQ(AppData::GetMnemonic(id), words);
    EXPECT_TRUE(flow.Password("editPassword")->Text().isEmpty());
    EXPECT_EQ(flow.unlocked->count(), 0);  // not before the user has seen the phrase

    flow.Click("btnCopyToCB");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), phrase);
    EXPECT_EQ(flow.LastBanner(), "Seed phrase copied");
    EXPECT_EQ(flow.LastLevel(), 2);
    // The phrase is due to leave the clipboard after a minute (and at quit).
    auto& guard = velkor::ui::start::SeedClipboard::Instance();
    EXPECT_TRUE(guard.Pending());
    EXPECT_EQ(guard.ClearAfterMs(), 60 * 1000);
    // Called by hand instead of waiting for a minute; it also keeps the phrase out of the
    // clipboard for the cases that follow.
    guard.ClearIfHeld();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());

    flow.Click("btnOpenWalletFromSeed");
    EXPECT_EQ(flow.unlocked->count(), 1);
    // The HD wallet is checked after the unlock signal and must hold the very phrase that was
    // shown.
    EXPECT_EQ(flow.hdWallet.GetMnemonic(), phrase.toStdString());
    // Once the wallet opens, the phrase is no longer on any page.
    EXPECT_TRUE(shown->IsEmpty());
    EXPECT_FALSE(flow.Find<QPushButton>("btnCopyToCB")->isEnabled());
}

TEST(WalletFlows, PasswordRulesRejectWithTheirTextsLogLinesAndRedFields) {
    // The rules are tried in this order: empty, too short, mismatch. "1234567" is one character
    // short and is refused although both fields agree; "12345678" has just enough and fails only
    // on the repeat. The first field turns red in each row, the repeat field only on a mismatch.
    const struct {
        const char* password;
        const char* repeat;
        const char* message;
        bool repeatRed;
    } cases[] = {
        {"", "", "Enter password!", false},
        {"1234567", "1234567", "The password must be at least 8 characters!", false},
        {"12345678", "", "Password is mismatch!", true},
        {"12345678", "12345679", "Password is mismatch!", true},
    };
    Flow flow;
    flow.Click("btnNewWalletFromStart");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Without this the red left by the row before would satisfy the check for this one.
        flow.Password("editPassword")->SetFocus();  // back into the field: normal look again
        flow.Type("editPassword", c.password);
        flow.Type("editPasswordRepeat", c.repeat);
        flow.Click("btnSetPassword");
        EXPECT_EQ(flow.Page(), "pageSetPassword");
        EXPECT_EQ(flow.LastBanner(), c.message);
        EXPECT_EQ(flow.LastLevel(), 4);
        EXPECT_TRUE(flow.Red("editPassword"));
        EXPECT_EQ(flow.Red("editPasswordRepeat"), c.repeatRed);
        // The field gives the focus up when it is refused, so entering it again brings the focus
        // change that turns it normal.
        EXPECT_FALSE(flow.Password("editPassword")->GetLineEdit()->hasFocus());
        EXPECT_TRUE(MainLog().contains(c.message));
    }
    // None of the refused passwords may leave a wallet behind.
    EXPECT_FALSE(AppData::GetLastWallet().has_value());
    EXPECT_EQ(flow.unlocked->count(), 0);
}

// The 23 "abandon" are one first word and 11 pairs, and each pair gets a tab, spaces and a line
// break around its words; spaces are added at both ends too. The wallet must still have the id of
// the clean phrase, and the clean phrase must be what is stored.
TEST(WalletFlows, RestoringAKnownPhraseTypedWithStrayWhiteSpaceUnlocksItsWallet) {
    Flow flow;
    flow.Click("btnRestoreFromStart");
    // Return in the repeat field does the same as SET PASSWORD.
    flow.Type("editSeed",
              "  " + QString(kKnownPhrase).replace(" abandon abandon", "\tabandon \r\n  abandon") + " ");
    flow.Click("btnRestore");
    ASSERT_EQ(flow.Page(), "pageSetPassword");
    flow.Type("editPassword", "correct horse");
    flow.Type("editPasswordRepeat", "correct horse");
    QTest::keyClick(flow.Password("editPasswordRepeat")->GetLineEdit(), Qt::Key_Return);

    // The latest banner is printed on failure, since it gives the reason the wallet did not open.
    ASSERT_EQ(flow.unlocked->count(), 1) << flow.LastBanner().toStdString();
    const WalletId id = velkor::core::MakeWalletUuid(Words(kKnownPhrase));
    EXPECT_TRUE(AppData::Exists(id));
    EXPECT_EQ(AppData::GetLastWallet(), id.uuid);
    EXPECT_EQ(AppData::GetMnemonic(id), Words(kKnownPhrase));
    EXPECT_EQ(flow.hdWallet.GetMnemonic(), kKnownPhrase.toStdString());
    // Once the wallet is open, neither the phrase nor the password may stay in a field.
    EXPECT_TRUE(flow.Find<QPlainTextEdit>("editSeed")->toPlainText().isEmpty());
    EXPECT_TRUE(flow.Password("editPassword")->Text().isEmpty());
}

// A phrase pasted from elsewhere looks right and must open the same wallet: capitals, no-break
// and other Unicode spaces, tabs and line breaks, full-width letters.
TEST(WalletFlows, PastedPhrasesInCapitalsOrWithUnicodeSpacesOpenTheSameWallet) {
    const WalletId id = velkor::core::MakeWalletUuid(Words(kKnownPhrase));
    const QString fullWidthAbandon = QString::fromUtf8("\xef\xbd\x81\xef\xbd\x82\xef\xbd\x81\xef\xbd\x8e"
                                                       "\xef\xbd\x84\xef\xbd\x8f\xef\xbd\x8e");
    // The last row puts a full-width first word in front of mid(7), which is the known phrase
    // without its first seven letters, "abandon". In the third row the spaces become tabs, and
    // then the one before "art" becomes line breaks.
    const struct {
        const char* name;
        QString seed;
    } cases[] = {
        {"upper case", kKnownPhrase.toUpper()},
        {"no-break spaces", QString(kKnownPhrase).replace(' ', QChar(0x00a0))},
        {"tabs and line breaks", QString(kKnownPhrase).replace(' ', "\t").replace("\tart", "\r\n\nart")},
        {"ideographic, thin and narrow spaces, mixed case",
         QString(kKnownPhrase).replace(" abandon abandon ", QString(" ABANDON") + QChar(0x3000) + "Abandon" +
                                                                 QChar(0x2009) + QChar(0x202f))},
        {"full-width letters", fullWidthAbandon + kKnownPhrase.mid(7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new screen for each row over the same data folder. The first row starts on the start
        // page and creates the wallet; later rows find it, start on the password page and restore
        // over it, so Restore() takes both of its ways here.
        Flow flow;
        flow.Restore(c.seed, "correct horse");
        ASSERT_EQ(flow.unlocked->count(), 1) << flow.LastBanner().toStdString();
        EXPECT_EQ(flow.hdWallet.GetMnemonic(), kKnownPhrase.toStdString());
        EXPECT_EQ(AppData::GetLastWallet(), id.uuid);
        EXPECT_EQ(AppData::GetMnemonic(id), Words(kKnownPhrase));
    }
}

TEST(WalletFlows, TheRestorePageRejectsBlankAndInvalidPhrasesWithoutLogging) {
    // An unknown word is reported ahead of a wrong word count: the last row has only five words,
    // yet the message names word 2. It is quoted in lower case, "abandn" for the typed "Abandn",
    // and the line break counts as a separator, while the second unknown word, "abandom", goes
    // unmentioned.
    const struct {
        QString seed;
        const char* message;
    } cases[] = {
        {" \t  ", "Enter mnemonic!"},
        {QStringList(24, "abandon").join(' '), "Invalid mnemonic!"},  // bad checksum
        {"abandon ability", "Invalid mnemonic!"},                     // word count
        // The first word not in the list is named, after its place; later ones are not.
        {QStringList(23, "abandon").join(' ') + " notaword",
         "Invalid mnemonic! Word 24, \"notaword\", is not in the word list."},
        {"abandon Abandn abandon\nabandom art", "Invalid mnemonic! Word 2, \"abandn\", is not in the word list."},
    };
    Flow flow;
    flow.Click("btnRestoreFromStart");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Entering the field takes the red of the previous row away, so the check below sees this
        // row's own result.
        flow.Find<QPlainTextEdit>("editSeed")->setFocus();
        flow.Type("editSeed", c.seed);
        flow.Click("btnRestore");
        EXPECT_EQ(flow.Page(), "pageRestore");
        EXPECT_EQ(flow.LastBanner(), c.message);
        EXPECT_TRUE(flow.Red("editSeed"));
    }
    // Both kinds of message contain "mnemonic!", so one search covers them. They are kept out of
    // the log because they can quote what the user typed of a seed phrase.
    EXPECT_FALSE(MainLog().contains("mnemonic!"));
    EXPECT_FALSE(MainLog().contains("notaword"));
}

TEST(WalletFlows, RestoringOntoAnExistingWalletWithItsPasswordStoresAMissingPhrase) {
    // A wallet file whose creation stopped before its phrase was stored.
    const WalletId id = MakeStoredWallet(kKnownPhrase, QString(), "right password");
    // Makes sure the starting state is the intended one; with a phrase already stored, the check
    // after the restore would prove nothing.
    ASSERT_FALSE(AppData::GetMnemonic(id).has_value());

    Flow flow;
    flow.Restore(kKnownPhrase, "right password");
    EXPECT_EQ(flow.unlocked->count(), 1) << flow.LastBanner().toStdString();
    EXPECT_EQ(AppData::GetMnemonic(id), Words(kKnownPhrase));
    // The phrase was added to the existing file, which still opens with the password it was made
    // with.
    EXPECT_TRUE(AppData::Load(id, "right password").first);
}

// A user who kept the phrase but lost the password restores with a new one: the phrase is the
// authority. The wallet file is made again under the new password in the same folder, with the
// same client id, next to the wallet's database and configuration.
TEST(WalletFlows, RestoringWithANewPasswordReplacesOnlyTheWalletFile) {
    const WalletId id = MakeStoredWallet(kKnownPhrase, kKnownPhrase, "forgotten password");
    // Created before the restore, so that the same id afterwards shows it was carried over and not
    // made anew.
    const std::optional<QUuid> clientUuid = AppData::GetOrCreateClientUuid(id);
    ASSERT_TRUE(clientUuid.has_value());
    const QString folder = QFileInfo(QString::fromStdString(AppData::GetWalletFilePath(id))).absolutePath();
    for (const char* name : {"config.json", "quorvex-mainnet.db"}) {
        QFile file(folder + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Each file holds its own name, so a file that was replaced by an empty or a new one can
        // be told from the original.
        file.write(name);
    }

    Flow flow;
    flow.Restore(kKnownPhrase, "a new password");
    ASSERT_EQ(flow.unlocked->count(), 1) << flow.LastBanner().toStdString();
    EXPECT_EQ(flow.hdWallet.GetMnemonic(), kKnownPhrase.toStdString());
    EXPECT_EQ(AppData::GetLastWallet(), id.uuid);

    // The old password has to fail first: the new one working would not show that the old file is
    // gone.
    EXPECT_EQ(AppData::Load(id, "forgotten password"), std::make_pair(false, std::string("invalid password")));
    ASSERT_EQ(AppData::Load(id, "a new password"), std::make_pair(true, std::string()));
    EXPECT_EQ(AppData::GetMnemonic(id), Words(kKnownPhrase));
    EXPECT_EQ(AppData::GetOrCreateClientUuid(id), clientUuid);
    // Sorted by name, so the list can be compared with a fixed one. It also shows that no
    // temporary or backup copy of the wallet file is left in the folder.
    QStringList kept = QDir(folder).entryList(QDir::Files, QDir::Name);
    // The restored wallet is open: its lock file is there while it stays so.
    EXPECT_TRUE(kept.removeOne("quorvex.lock"));
    EXPECT_EQ(kept, (QStringList{"config.json", "quorvex-mainnet.db", "quorvex.wallet"}));
    QFile config(folder + "/config.json");
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    EXPECT_EQ(config.readAll(), "config.json");
}

TEST(WalletFlows, RestoringAPhraseOverAWalletHoldingAnotherPhraseIsRefused) {
    const QString other =
        "legal winner thank year wave sausage worth useful legal winner thank year wave sausage worth useful "
        "legal "
        "winner thank year wave sausage worth title";
    // The other phrase must be valid in itself, or the refusal could come from its checksum rather
    // than from the mismatch.
    ASSERT_TRUE(velkor::core::hdwallet::HDWallet::IsMnemonicValid(Words(other)));
    // Stands in for a real collision: the file lies under the id of the known phrase but holds the
    // other one.
    const WalletId id = MakeStoredWallet(kKnownPhrase, other, "right password");

    Flow flow;
    flow.Restore(kKnownPhrase, "right password");
    EXPECT_EQ(flow.unlocked->count(), 0);
    EXPECT_EQ(flow.LastBanner(), "Mnemonics do not match (probably a collision)");
    // A refused restore must not overwrite the phrase that is already there.
    EXPECT_EQ(AppData::GetMnemonic(id), Words(other));
}

TEST(WalletFlows, OpeningTheLastWalletChecksItsPassword) {
    const WalletId id = MakeStoredWallet(kKnownPhrase, kKnownPhrase, "right password");
    ASSERT_TRUE(AppData::SetLastWallet(id.uuid));

    Flow flow;
    ASSERT_EQ(flow.Page(), "pageAskPassword");
    flow.Click("btnOpenWalletFromAsk");
    EXPECT_EQ(flow.LastBanner(), "Enter password!");
    EXPECT_TRUE(flow.Red("editPasswordFromAsk"));
    // An empty field is told to the user only; a password that the store refuses is logged as
    // well, as checked below.
    EXPECT_FALSE(MainLog().contains("Enter password!"));

    flow.Password("editPasswordFromAsk")->SetFocus();
    EXPECT_FALSE(flow.Red("editPasswordFromAsk"));
    flow.Type("editPasswordFromAsk", "wrong password");
    // Return in the field does the same as the button, which the next attempt uses.
    QTest::keyClick(flow.Password("editPasswordFromAsk")->GetLineEdit(), Qt::Key_Return);
    EXPECT_EQ(flow.LastBanner(), "Failed to load wallet data: invalid password");
    EXPECT_EQ(flow.LastLevel(), 4);
    EXPECT_TRUE(flow.Red("editPasswordFromAsk"));
    EXPECT_TRUE(MainLog().contains("Failed to load wallet data: invalid password"));
    EXPECT_EQ(flow.unlocked->count(), 0);
    // A failed attempt must leave the HD wallet untouched, so that the next one starts afresh.
    EXPECT_FALSE(flow.hdWallet.IsInitialised());

    flow.Password("editPasswordFromAsk")->SetFocus();
    flow.Type("editPasswordFromAsk", "right password");
    flow.Click("btnOpenWalletFromAsk");
    EXPECT_EQ(flow.unlocked->count(), 1);
    EXPECT_EQ(flow.hdWallet.GetMnemonic(), kKnownPhrase.toStdString());
}

TEST(WalletFlows, UnlockingStretchesThePasswordOnceOffTheGuiThreadUnderTheBusyOverlay) {
    // A key that costs time to stretch, as a real one does (a tenth of the shipped cost).
    const WalletFileCipher::KeyParameters fast = WalletFileCipher::WriteParameters();
    // Applies only to the wallet file written on the next line; the unlock further down has to pay
    // the cost stored with that file.
    WalletFileCipher::SetWriteParameters({2, uint64_t{32} << 20});
    const WalletId id = MakeStoredWallet(kKnownPhrase, kKnownPhrase, "right password");
    // The parameters are set for the whole process, so the cheap ones are put back before anything
    // else is written.
    WalletFileCipher::SetWriteParameters(fast);
    ASSERT_TRUE(AppData::SetLastWallet(id.uuid));

    Flow flow;
    flow.Type("editPasswordFromAsk", "right password");
    auto* overlay = flow.widget->findChild<LockScreen*>();
    ASSERT_NE(overlay, nullptr);
    // Ticks of the GUI thread once the stretch has begun and before the overlay goes, which comes
    // only after the work: a stretch on the GUI thread leaves no room for one. How many there are
    // depends on the machine's load and on what the overlay's frames cost to paint, not on the code.
    const uint64_t stretches = WalletFileCipher::StretchCount();
    int ticksWhileStretched = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        // Both conditions are needed: the overlay alone may be up before the work starts, and the
        // count alone does not show that the overlay is still there.
        if (overlay->isVisible() && WalletFileCipher::StretchCount() > stretches) {
            ++ticksWhileStretched;
        }
    });
    tick.start(5);
    // The click returns only after the unlock has ended. The timer can fire in the meantime only
    // if events are still handled while the key is stretched.
    flow.Click("btnOpenWalletFromAsk");
    tick.stop();
    EXPECT_EQ(flow.unlocked->count(), 1);
    // One unlock costs one stretch: checking the password and reading the phrase must share the
    // same derived key.
    EXPECT_EQ(WalletFileCipher::StretchCount(), stretches + 1);
    EXPECT_GE(ticksWhileStretched, 1);
    EXPECT_FALSE(overlay->isVisible());
}

TEST(WalletFlows, AWalletWithoutAStoredPhraseDoesNotOpen) {
    const WalletId id = MakeStoredWallet(kKnownPhrase, QString(), "right password");
    ASSERT_TRUE(AppData::SetLastWallet(id.uuid));
    Flow flow;
    flow.Type("editPasswordFromAsk", "right password");
    flow.Click("btnOpenWalletFromAsk");
    EXPECT_EQ(flow.unlocked->count(), 0);
    // The password is right, so this message differs from the one for a wrong password: the file
    // opens, but there is no phrase to build the HD wallet from.
    EXPECT_EQ(flow.LastBanner(), "Failed to get wallet mnemonic!");
}

// A wallet whose creation was cut short before its phrase was stored, named last over a complete
// one: the start screen says so and reaches the complete wallet, also when its password differs.
TEST(WalletFlows, ALastWalletWithoutAPhraseGivesWayToThePreviousWallet) {
    // Used only to derive a second wallet id; it is never stored in that wallet.
    const QString unfinishedPhrase = QStringList(23, "zoo").join(' ') + " vote";
    const QString notice =
        "The last wallet was never completed and holds no seed phrase; the previous wallet is opened "
        "instead.";
    // The password typed first is that of the unfinished wallet. In the first row it also opens
    // the previous wallet, so one click is enough; in the second row the previous wallet needs a
    // second attempt with its own.
    const struct {
        const char* name;
        std::string previousPassword;
    } cases[] = {{"same password", "new password"}, {"own password", "previous password"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(AppDataFile("wallets.data"));
        const WalletId previous = MakeStoredWallet(kKnownPhrase, kKnownPhrase, c.previousPassword);
        ASSERT_TRUE(AppData::SetLastWallet(previous.uuid));
        const WalletId unfinished = MakeStoredWallet(unfinishedPhrase, QString(), "new password");
        // Named last after the previous wallet was, so that the previous wallet is the next one in
        // line.
        ASSERT_TRUE(AppData::SetLastWallet(unfinished.uuid));

        Flow flow;
        flow.Type("editPasswordFromAsk", "new password");
        flow.Click("btnOpenWalletFromAsk");
        bool told = false;
        // Goes through the whole record, because in the second row the notice is followed by the
        // banner about the wrong password.
        for (const auto& banner : *flow.banners) {
            told = told || banner.at(0).value<Notification>().text == notice;
        }
        EXPECT_TRUE(told);
        // Holds in both rows, even where the previous wallet has not been opened yet: the switch
        // does not wait for its password.
        EXPECT_EQ(AppData::GetLastWallet(), previous.uuid);
        if (c.previousPassword != "new password") {
            EXPECT_EQ(flow.unlocked->count(), 0);
            EXPECT_EQ(flow.LastBanner(), "Failed to load wallet data: invalid password");
            flow.Type("editPasswordFromAsk", QString::fromStdString(c.previousPassword));
            flow.Click("btnOpenWalletFromAsk");
        }
        EXPECT_EQ(flow.unlocked->count(), 1) << flow.LastBanner().toStdString();
        EXPECT_EQ(flow.hdWallet.GetMnemonic(), kKnownPhrase.toStdString());
        EXPECT_TRUE(AppData::Exists(unfinished));  // nothing of the unfinished wallet is deleted
        // Removes both folders, so the next row can create wallets under the same ids.
        for (const WalletId& id : {previous, unfinished}) {
            QDir(AppDataFile(QString::fromStdString(id.text))).removeRecursively();
        }
    }
}

TEST(WalletFlows, OpeningMovesTheOldestLayoutWithItsDatabaseCompanionsIntoTheWalletsFolder) {
    // The legacy wallet as the store writes it, then laid out as the oldest version kept it.
    const WalletId legacy(velkor::core::appdata::GetLegacyWalletUuid());
    ASSERT_TRUE(AppData::Create(legacy, "old password", false));
    ASSERT_TRUE(AppData::Load(legacy, "old password").first);
    ASSERT_TRUE(AppData::SetMnemonic(legacy, Words(kKnownPhrase)));
    const QString legacyFolder = velkor::ui::start::LegacyWalletFolderPath();
    // Moves the wallet file out to the data folder itself, where the oldest layout had it. The
    // folder left over must then be empty, or rmdir() below would fail.
    ASSERT_TRUE(QFile::rename(legacyFolder + "/quorvex.wallet", AppDataFile("quorvex.wallet")));
    ASSERT_TRUE(QDir().rmdir(legacyFolder));
    // What has to travel with the wallet: the database with its two side files, a backup of it,
    // the configuration and a file in a subfolder.
    const QStringList moved = {"quorvex-mainnet.db",
                               "quorvex-mainnet.db-wal",
                               "quorvex-mainnet.db-shm",
                               "quorvex-mainnet.db[01.02.2024-10.11.12.123].bkp",
                               "config.json",
                               "wallets/keys.bin"};
    // Each file is filled with its own relative name, so the loop after the migration can tell
    // that the right content arrived at the right place.
    for (const QString& name : moved) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(AppDataFile(name)).path()));
        QFile file(AppDataFile(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(name.toUtf8());
    }
    // Does not belong to the wallet and must stay where it is.
    QFile unrelated(AppDataFile("notes.txt"));
    ASSERT_TRUE(unrelated.open(QIODevice::WriteOnly));
    unrelated.close();

    Flow flow;
    ASSERT_EQ(flow.Page(), "pageAskPassword");
    flow.Type("editPasswordFromAsk", "old password");
    flow.Click("btnOpenWalletFromAsk");
    ASSERT_EQ(flow.unlocked->count(), 1) << flow.LastBanner().toStdString();

    // The wallet leaves the fixed legacy id: its new folder is named after the id derived from its
    // phrase.
    const WalletId id = velkor::core::MakeWalletUuid(Words(kKnownPhrase));
    const QString folder = AppDataFile(QString::fromStdString(id.text));
    EXPECT_TRUE(QFile::exists(folder + "/quorvex.wallet"));
    for (const QString& name : moved) {
        QFile file(folder + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(file.readAll(), name.toUtf8());
        EXPECT_FALSE(QFile::exists(AppDataFile(name))) << name.toStdString();
    }
    EXPECT_TRUE(QFile::exists(AppDataFile("notes.txt")));
    EXPECT_FALSE(QFile::exists(legacyFolder));
    EXPECT_FALSE(QFile::exists(AppDataFile("quorvex.wallet")));
    EXPECT_EQ(AppData::GetLastWallet(), id.uuid);
}

TEST(WalletFlows, MigrationKeepsWhatItDoesNotKnowAndDeletesNothing) {
    const WalletId legacy(velkor::core::appdata::GetLegacyWalletUuid());
    ASSERT_TRUE(AppData::Create(legacy, "old password", false));
    ASSERT_TRUE(AppData::Load(legacy, "old password").first);
    ASSERT_TRUE(AppData::SetMnemonic(legacy, Words(kKnownPhrase)));
    const QString legacyFolder = velkor::ui::start::LegacyWalletFolderPath();
    // A file the migration has no rule for. It must neither be deleted nor keep the legacy folder
    // alive, so it is expected in the leftover folder afterwards.
    QFile foreign(legacyFolder + "/orderbook-settings.json");
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("{}");
    foreign.close();

    // Called without the screen, so the result and the error text can be checked directly.
    const auto result = velkor::ui::start::MigrateLegacyWallet("old password");
    ASSERT_TRUE(result.ok);
    EXPECT_FALSE(QFile::exists(legacyFolder));
    EXPECT_TRUE(QFile::exists(velkor::ui::start::LegacyLeftoverFolderPath() + "/orderbook-settings.json"));
    EXPECT_TRUE(AppData::Exists(velkor::core::MakeWalletUuid(Words(kKnownPhrase))));

    // A wrong password leaves everything where it was and names the store's error.
    ASSERT_TRUE(AppData::Create(legacy, "other", false));
    const auto refused = velkor::ui::start::MigrateLegacyWallet("not it");
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, "invalid password");
    // The password is checked before anything is moved, so a refused migration can be tried again.
    EXPECT_TRUE(QFile::exists(legacyFolder + "/quorvex.wallet"));
}

TEST(WalletFlows, ThePendingMigrationIsAskedAboutOncePerRunBeforeCreatingAnotherWallet) {
    // An empty legacy folder is enough for the screen to take a migration as pending.
    ASSERT_TRUE(QDir().mkpath(velkor::ui::start::LegacyWalletFolderPath()));
    Flow flow;
    ASSERT_EQ(flow.Page(), "pageAskPassword");

    auto question = flow.AnswerBoxes({true});  // CONTINUE: stay and enter the password
    flow.Click("btnCreateWallet");
    // One box was shown, which gives two entries: its title and its text.
    ASSERT_EQ(question->size(), 2);
    EXPECT_EQ(question->at(0), "Warning!");
    EXPECT_TRUE(question->at(1).startsWith("Please complete the wallet migration"));
    // CONTINUE does not use the question up: the next click on the same button brings it again,
    // ahead of the backup warning.
    EXPECT_EQ(flow.Page(), "pageAskPassword");

    // CANCEL the migration, then CANCEL the backup warning that follows.
    auto both = flow.AnswerBoxes({false, false});
    flow.Click("btnCreateWallet");
    // Two boxes were answered, so index 3 is the text of the second one.
    ASSERT_EQ(both->size(), 4);
    EXPECT_EQ(both->at(3), "Make sure that you have a backup of your 24 words seed phrase");
    EXPECT_EQ(flow.Page(), "pageAskPassword");
    // Giving up at the second box must leave no mode behind, as if the button had not been
    // pressed.
    EXPECT_EQ(flow.widget->CurrentMode(), InitUIWidget::kModeNone);

    // Asked no more in this run: only the backup warning stands before the restore page.
    auto backup = flow.AnswerBoxes({true});
    flow.Click("btnRestoreFromAsk");
    ASSERT_EQ(backup->size(), 2);
    EXPECT_EQ(backup->at(1), "Make sure that you have a backup of your 24 words seed phrase");
    EXPECT_EQ(flow.Page(), "pageRestore");
    EXPECT_EQ(flow.widget->CurrentMode(), InitUIWidget::kModeRestore);
}

TEST(WalletFlows, ANewWalletTakesTheNetworkOfTheLastWalletsConfiguration) {
    EXPECT_FALSE(velkor::ui::start::IsLastWalletTestnet());  // no last wallet
    // Readable JSON without a "net-type" counts as testnet, as the third row shows, while broken
    // JSON and a missing file both count as mainnet.
    const struct {
        const char* uuid;
        const char* config;  // null: no file
        bool testnet;
    } cases[] = {
        {"0b000000-0000-0000-0000-000000000001", R"({"common": {"net-type": "testnet"}})", true},
        {"0b000000-0000-0000-0000-000000000002", R"({"common": {"net-type": "mainnet"}})", false},
        {"0b000000-0000-0000-0000-000000000003", R"({"common": {"log-level": 3}})", true},
        {"0b000000-0000-0000-0000-000000000004", R"({"common": )", false},
        {"0b000000-0000-0000-0000-000000000005", nullptr, false},
    };
    for (const auto& c : cases) {
        // The folder and the index entry are enough here; no wallet file is needed to read the
        // network.
        ASSERT_TRUE(QDir().mkpath(AppDataFile(c.uuid)));
        if (c.config) {
            QFile file(AppDataFile(QString(c.uuid) + "/config.json"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.config);
        }
        ASSERT_TRUE(AppData::SetLastWallet(QUuid::fromString(QString(c.uuid))));
        EXPECT_EQ(velkor::ui::start::IsLastWalletTestnet(), c.testnet) << c.uuid;
    }

    // The restored wallet's keys follow that network.
    Flow flow;
    flow.Click("btnRestoreFromStart");
    // Set after the screen was built, when the last row, without a configuration, was still the
    // last wallet. The restored wallet must be testnet, so the network is looked up during the
    // restore and not when the screen opens.
    ASSERT_TRUE(AppData::SetLastWallet(QUuid::fromString(QString(cases[0].uuid))));
    flow.Type("editSeed", kKnownPhrase);
    flow.Click("btnRestore");
    flow.Type("editPassword", "password1");
    flow.Type("editPasswordRepeat", "password1");
    flow.Click("btnSetPassword");
    ASSERT_EQ(flow.unlocked->count(), 1);
    EXPECT_TRUE(flow.hdWallet.IsTestnet());
}

TEST(WalletFlows, ErrorsReachTheUserInTheirLanguageAndTheLogInEnglish) {
    const WalletId id = MakeStoredWallet(kKnownPhrase, kKnownPhrase, "right password");
    ASSERT_TRUE(AppData::SetLastWallet(id.uuid));
    // Comes before the Flow, so that the screen is built with German texts.
    ASSERT_TRUE(velkor::i18n::InstallTranslator(velkor::i18n::GetTranslator(), "de_DE"));

    Flow flow;
    EXPECT_EQ(flow.Find<QPushButton>("btnOpenWalletFromAsk")->text(), "WALLET ÖFFNEN");
    EXPECT_EQ(flow.Password("editPasswordFromAsk")->GetLineEdit()->placeholderText(), "Passwort");
    flow.Type("editPasswordFromAsk", "wrong password");
    flow.Click("btnOpenWalletFromAsk");
    // The wallet store's own reason is translated too.
    EXPECT_EQ(flow.LastBanner(), "Die Wallet-Daten konnten nicht geladen werden: ungültiges Passwort");
    // The same failure is logged in English with the store's reason untranslated, so a log reads
    // the same whatever language the user has chosen.
    EXPECT_TRUE(MainLog().contains("Failed to load wallet data: invalid password"));
    EXPECT_FALSE(MainLog().contains("ungültiges Passwort"));
}

namespace {

// The first and last pixel columns, in `view`'s coordinates, where `label` draws its text: the
// pixels that differ from its background.
std::pair<int, int> InkColumns(QLabel& label, QWidget& view) {
    const QImage image = label.grab().toImage();
    // The top left pixel is taken as the background, so the text must not reach that corner.
    const QRgb background = image.pixel(0, 0);
    // Starting from the image width and -1, a label that draws nothing ends with first > last and
    // fails the check below.
    int first = image.width();
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(x, y) != background) {
                first = std::min(first, x);
                // The columns are visited from left to right, so the last one with ink is what
                // remains; one differing pixel is enough to count a column.
                last = x;
                break;
            }
        }
    }
    EXPECT_LE(first, last) << label.objectName().toStdString() << " draws nothing";
    // Adds a widget position to image columns, which fits as long as one image pixel is one widget
    // pixel.
    const int offset = label.mapTo(&view, QPoint(0, 0)).x();
    return {first + offset, last + offset};
}

}  // namespace

// The phrase must be read and typed whole in every language: the new wallet's 24 numbered words
// each fit their place, a language switch on the seed page keeps them and what COPY copies, the
// restore field shows a whole phrase, and a rejected phrase names its first unknown word.
void ExpectThePhraseShownNumberedTypedWholeAndItsUnknownWordNamed(const char* language, const char* invalid) {
    // `language` is a code that InstallTranslator knows, and `invalid` is the full banner expected
    // for the misspelt seventh word, in UTF-8. The language is installed first, so both screens
    // below are built in it.
    ASSERT_TRUE(velkor::i18n::InstallTranslator(velkor::i18n::GetTranslator(), language));
    {
        // Lives in its own block, so this screen and its place in the notification hub are gone
        // before the second one is built.
        Flow flow;
        flow.Click("btnRestoreFromStart");
        QString typed = kKnownPhrase;
        // Keeps the first six words and misspells the seventh, so the banner must name word 7,
        // "abandn". The phrase still has 24 words, so its length is not at fault.
        typed.replace(QRegularExpression("^((abandon ){6})abandon"), "\\1abandn");
        flow.Type("editSeed", typed);
        auto* field = flow.Find<QPlainTextEdit>("editSeed");
        QApplication::processEvents();
        EXPECT_EQ(field->verticalScrollBar()->maximum(), 0);  // every word in sight
        flow.Click("btnRestore");
        EXPECT_EQ(flow.Page(), "pageRestore");
        // Read as UTF-8, because the expected text may hold letters outside ASCII.
        EXPECT_EQ(flow.LastBanner(), QString::fromUtf8(invalid));
        EXPECT_TRUE(flow.Red("editSeed"));
        velkor::test::GrabForReview(*flow.widget, QStringLiteral("restore-unknown-word-%1").arg(language));
    }
    Flow flow;
    flow.Click("btnNewWalletFromStart");
    flow.Type("editPassword", "12345678");
    flow.Type("editPasswordRepeat", "12345678");
    flow.Click("btnSetPassword");
    ASSERT_EQ(flow.Page(), "pageShowSeed");
    auto* shown = flow.Find<velkor::widgets::SeedPhraseView>("labelSeed");
    const QString phrase = shown->Phrase();
    ASSERT_EQ(Words(phrase).size(), 24u);
    // A language change while the seed page is shown keeps the words.
    QEvent change(QEvent::LanguageChange);
    // Sent by hand, so the form sets its texts again while the phrase is on the page.
    QCoreApplication::sendEvent(flow.widget.get(), &change);
    QApplication::processEvents();
    EXPECT_EQ(shown->Phrase(), phrase);
    // The view's own coordinates, the same ones the geometry of the labels inside it uses.
    const QRect view = shown->rect();
    // Read in the language's direction, as drawn: each number just before its word and the columns
    // one after the other (words 1-6, then 7-12, ...), from the right in a right-to-left language.
    const bool leftToRight = QApplication::layoutDirection() == Qt::LeftToRight;
    // Space between the ink of two labels in reading order; zero or less means that they overlap
    // or stand in the wrong order. From left to right, ink ending at 20 and the next starting at
    // 26 give 6. From right to left the second label is on the left: ink ending at 20 there and
    // the first starting at 26 give 6 as well.
    const auto gap = [&](QLabel* first, QLabel* second) {
        const auto [firstLeft, firstRight] = InkColumns(*first, *shown);
        const auto [secondLeft, secondRight] = InkColumns(*second, *shown);
        return leftToRight ? secondLeft - firstRight : firstLeft - secondRight;
    };
    for (int i = 1; i <= 24; ++i) {
        auto* word = shown->findChild<QLabel*>(QStringLiteral("seedWord%1").arg(i));
        auto* number = shown->findChild<QLabel*>(QStringLiteral("seedNumber%1").arg(i));
        ASSERT_TRUE(word != nullptr && number != nullptr) << i;
        EXPECT_TRUE(view.contains(word->geometry())) << i;
        // Wide enough for its text, so neither a word nor, below, its number is cut off in this
        // language.
        EXPECT_GE(word->width(), word->fontMetrics().horizontalAdvance(word->text())) << i;
        EXPECT_GE(number->width(), number->fontMetrics().horizontalAdvance(number->text())) << i;
        const int pairGap = gap(number, word);
        EXPECT_GT(pairGap, 0) << i;
        EXPECT_LE(pairGap, 16) << i;  // next to each other, not a column apart
        // The grid runs down columns of six, so word i - 6 is the neighbour in the previous
        // column: number 7 stands beside word 1, number 24 beside word 18. More than 16 pixels
        // must separate them, or a number could be read as belonging to the wrong word.
        if (i > 6) {
            EXPECT_GT(gap(shown->findChild<QLabel*>(QStringLiteral("seedWord%1").arg(i - 6)), number), 16) << i;
        }
    }
    velkor::test::GrabForReview(*flow.widget, QStringLiteral("seed-words-%1").arg(language));
    flow.Click("btnCopyToCB");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), phrase);
    // Takes the phrase off the clipboard at once, so the next run of this check does not find it
    // there.
    velkor::ui::start::SeedClipboard::Instance().ClearIfHeld();
    // The translator is shared by the whole process, so English is put back for whatever runs
    // next.
    ASSERT_TRUE(velkor::i18n::InstallTranslator(velkor::i18n::GetTranslator(), "en_US"));
}

// The left-to-right run: each number has to stand to the left of its word.
TEST(WalletFlows, ThePhraseIsShownNumberedTypedWholeAndItsUnknownWordNamedInEnglish) {
    ExpectThePhraseShownNumberedTypedWholeAndItsUnknownWordNamed(
        "en_US", "Invalid mnemonic! Word 7, \"abandn\", is not in the word list.");
}

// The right-to-left run: numbers stand to the right of their words and the columns go from right
// to left, while the banner still quotes the unknown word as typed.
TEST(WalletFlows, ThePhraseIsShownNumberedTypedWholeAndItsUnknownWordNamedInPersian) {
    ExpectThePhraseShownNumberedTypedWholeAndItsUnknownWordNamed(
        "fa_IR", "عبارت بازیابی نامعتبر است! واژهٔ 7، «abandn»، در فهرست واژه‌ها نیست.");
}
