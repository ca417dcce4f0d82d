/*
 * Drives the settings pages through their real widgets, found by object name, over a test wallet
 * with one BTC and one ETH account. Page builds the wallet, its password-protected data and the
 * settings widget, and records the banners sent through Informer; a test then clicks or types and
 * reads the last banner, the stored file or the widgets. The translator, the clipboard and
 * Informer are shared by the whole process, so what one test leaves there can be seen by the next.
 * Failed writes are provoked by putting a folder where the file belongs.
 */
#include "app/languages/Languages.h"
#include "app/utils/FileSystem.h"
#include "core/appdata/AppData.h"
#include "ui/common/TestWallet.h"
#include "ui/common/UiTestHelpers.h"
#include "ui/settings/KeyLineWidget.h"
#include "ui/settings/SettingsKeysPage.h"
#include "ui/settings/SettingsPageWidget.h"
#include "ui/settings/SettingsSecPage.h"
#include "ui/start/SeedClipboard.h"
#include "ui/widgets/PasswordLineEdit.h"
#include "ui/widgets/SeedPhraseView.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>

#include <array>
#include <set>

using velkor::core::appdata::AppData;
using velkor::test::TestAccount;
using velkor::test::TestWallet;
using velkor::test::WaitUntil;
using velkor::test::WhenModalRuns;
using velkor::widgets::PasswordLineEdit;

namespace {

// The password Page creates the wallet data with. A test that needs the right password has to
// start from this one.
const char* const kPassword = "correct horse 1";

// A 24-word phrase whose last word carries the BIP39 checksum. As the other 23 words are equal,
// only a wrong place for the last word would show up as a changed order.
std::vector<std::string> Phrase() {
    std::vector<std::string> words(23, "abandon");
    words.push_back("art");
    return words;
}

// The member order matters. The page is given a raw pointer to the wallet, so the wallet must be
// declared first: it is then built before the page and destroyed after it.
struct Page {
    TestWallet w{Phrase()};
    TestAccount* btc = w.Add("BTC");
    TestAccount* eth = w.Add("ETH");
    SettingsPageWidget page{w.wallet.get()};
    // Declared after the page, so banners raised while the page is being built are not recorded.
    QSignalSpy banners{&Informer::Instance(), &Informer::newMessage};

    // The data has to be created before it can be loaded. These are EXPECTs because gtest's ASSERT
    // macros cannot be used in a constructor; a failure is recorded and the test body still runs.
    Page() {
        EXPECT_TRUE(AppData::Create(w.wallet->GetWalletId(), kPassword, true));
        EXPECT_TRUE(AppData::Load(w.wallet->GetWalletId(), kPassword).first);
        page.resize(900, 600);
    }
    template <typename T = QPushButton>
    T* Find(const char* name) const {
        // A missing child is reported by name and then returned as null, so the log names the
        // widget before a caller uses the pointer.
        T* child = page.findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // The last banner's level and text.
    std::pair<int, QString> LastBanner() const {
        // With no banner yet, the level is 0 and the text empty, which matches none of the
        // expected banners. In these tests level 2 goes with success and level 4 with a refusal or
        // failure.
        if (banners.isEmpty()) {
            return {0, QString()};
        }
        const auto note = banners.last().at(0).value<Notification>();
        return {note.level, note.text};
    }
};

// Reads the file anew on each call, so it shows what is really on disk. A missing file or broken
// JSON gives an empty object, which looks the same as an index without the key asked for.
QJsonObject WalletsIndex() {
    QFile file(QDir(velkor::filesystem::GetAppDataPath()).filePath("wallets.data"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The mark is recognised by its colour in the style sheet. If the widget's colour changes, this
// text must follow, or the checks that expect no mark would pass without testing anything.
bool IsMarked(const PasswordLineEdit* field) {
    return field->styleSheet().contains("#68232b");
}

}  // namespace

TEST(SettingsPageWidget, OpensOnGeneralAndAsksForAddressesOnlyWhenMyAddressesIsSelected) {
    Page p;
    auto* stack = p.page.Stack();
    // Must stop the test: widget(3) would be null on a shorter stack, and the name checks
    // dereference it.
    ASSERT_EQ(stack->count(), 4);
    EXPECT_EQ(stack->widget(0)->objectName(), "SettingsGeneralPage");
    EXPECT_EQ(stack->widget(1)->objectName(), "SettingsSecPage");
    EXPECT_EQ(stack->widget(2)->objectName(), "SettingsKeysPage");
    EXPECT_EQ(stack->widget(3)->objectName(), "SettingsKeysPassPage");
    // Sub-pages count from 1 and the stack from 0, so General is sub-page 1 at index 0 and the
    // security page is sub-page 2 at index 1.
    EXPECT_EQ(p.page.CurrentSubPage(), 1);
    EXPECT_TRUE(p.Find("btnGeneral")->isChecked());
    EXPECT_EQ(p.btc->AddressRequests(), 0);

    p.Find("btnSec")->click();
    // The second click on a selected tab must leave it selected and not toggle it off.
    p.Find("btnSec")->click();
    EXPECT_EQ(p.page.CurrentSubPage(), 2);
    EXPECT_EQ(stack->currentIndex(), 1);
    p.Find("btnKeys")->click();
    // Clicked twice on purpose: each account must still have been asked exactly once.
    p.Find("btnKeys")->click();
    EXPECT_EQ(stack->currentIndex(), 2);
    EXPECT_EQ(p.btc->AddressRequests(), 1);
    EXPECT_EQ(p.eth->AddressRequests(), 1);
}

TEST(SettingsGeneralPage, AppliesAndStoresALanguageAtOnceAndSaveStoresItAgain) {
    // The translator is process-wide, so the starting language is set here before the page is
    // built and reads it.
    ASSERT_TRUE(velkor::i18n::InstallTranslator(velkor::i18n::GetTranslator(), "en_GB"));
    Page p;
    auto* combo = p.Find<QComboBox>("languageComboBox");
    ASSERT_EQ(combo->count(), 12);
    EXPECT_EQ(combo->itemText(0), "Deutsch");
    EXPECT_EQ(combo->currentText(), "English");  // en_GB is not in the table: same two letters
    EXPECT_EQ(QApplication::layoutDirection(), Qt::LeftToRight);

    // On a combo box that is not editable, setCurrentText() selects the item with exactly this
    // text and so raises the same change signal as a choice by hand. A text without a matching
    // item would change nothing.
    combo->setCurrentText("فارسی");
    EXPECT_EQ(QApplication::layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(velkor::i18n::GetTranslator().locale, "fa_IR");
    // Choosing stores the language for the next start: in Persian the SAVE button has moved.
    EXPECT_EQ(WalletsIndex().value("language").toString(), "fa_IR");
    p.Find("btnSave")->click();
    EXPECT_EQ(WalletsIndex().value("language").toString(), "fa_IR");
    EXPECT_EQ(p.LastBanner().first, 2);

    combo->setCurrentText("English");
    EXPECT_EQ(QApplication::layoutDirection(), Qt::LeftToRight);
    // The selector stores the locale of its own table entry, so en_US is written although en_GB
    // was installed at the start.
    EXPECT_EQ(WalletsIndex().value("language").toString(), "en_US");
    // The page that was already open must take its texts back into English without being rebuilt.
    EXPECT_EQ(p.Find("btnSave")->text(), "SAVE");
    EXPECT_EQ(p.Find("btnGeneral")->text(), "GENERAL");
}

TEST(SettingsGeneralPage, WithoutAnInstalledLanguageTheSelectorNamesTheEnglishTextsShown) {
    // As under a C.UTF-8 locale: no language of the table is installed, the texts are English.
    ASSERT_FALSE(velkor::i18n::InstallTranslator(velkor::i18n::GetTranslator(), "C_"));
    Page p;
    // The first entry is Deutsch, so a selector that simply stayed on its first item would fail
    // here.
    EXPECT_EQ(p.Find<QComboBox>("languageComboBox")->currentText(), "English");
    EXPECT_FALSE(WalletsIndex().contains("language"));  // showing the selector stores nothing
}

TEST(SettingsGeneralPage, SaveThatStoresNothingSaysSo) {
    Page p;
    // The wallets index cannot be written where a folder stands in its place.
    const QString index = QDir(velkor::filesystem::GetAppDataPath()).filePath("wallets.data");
    // The result is not checked, because all that matters is that no file is in the way of the
    // folder made next. The subfolder keeps that folder from being empty, so it cannot be removed
    // with a plain directory removal.
    QFile::remove(index);
    ASSERT_TRUE(QDir().mkpath(index + "/blocked"));
    p.Find("btnSave")->click();
    EXPECT_EQ(p.LastBanner().first, 4);
    EXPECT_EQ(p.LastBanner().second, "Failed to save configuration changes!");
}

TEST(SettingsSecPage, RejectsBadInputInOrderAndMarksTheFields) {
    Page p;
    auto* oldField = p.Find<PasswordLineEdit>("editOldPassword");
    auto* newField = p.Find<PasswordLineEdit>("editNewPassword");
    auto* repeatField = p.Find<PasswordLineEdit>("editNewPasswordRepeat");
    // Checks run from the old password to the new one, its length, the repeat and the match, and
    // the first failure decides the message. The 7-character row repeats its password correctly,
    // so length is its one fault. The old password "x" is wrong too, yet the later rows do not
    // complain about it: the form is judged before the password is tried.
    const struct {
        const char* old;
        const char* fresh;
        const char* repeat;
        const char* message;
        std::array<bool, 3> marked;
    } cases[] = {
        {"", "", "", "Enter old password!", {true, false, false}},
        {"x", "", "", "Enter new password!", {false, true, false}},
        {"x", "1234567", "1234567", "The password must be at least 8 characters!", {false, true, false}},
        {"x", "12345678", "", "Enter new repeated password!", {false, true, true}},
        {"x", "12345678", "12345679", "Password is mismatch!", {false, true, true}},
    };
    p.page.show();
    p.Find("btnSec")->click();
    p.page.activateWindow();
    // Focus events reach only the active window, and the clearing of the marks below depends on
    // them.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p.page));
    for (const auto& c : cases) {
        for (auto* field : {oldField, newField, repeatField}) {
            field->Clear();
        }
        // Focus coming into a field clears the marks of an earlier rejection.
        p.Find("btnChange")->setFocus();
        // Focus was moved to the button first because setFocus() on a widget that already has it
        // sends no focus event. Entering this one field must clear the marks on all three.
        oldField->GetLineEdit()->setFocus();
        ASSERT_TRUE(WaitUntil([&] { return !IsMarked(oldField) && !IsMarked(newField) && !IsMarked(repeatField); }, 2000))
            << c.message;
        oldField->GetLineEdit()->setText(c.old);
        newField->GetLineEdit()->setText(c.fresh);
        repeatField->GetLineEdit()->setText(c.repeat);
        p.Find("btnChange")->click();
        EXPECT_EQ(p.LastBanner(), std::make_pair(4, QString(c.message)));
        EXPECT_EQ(IsMarked(oldField), c.marked[0]) << c.message;
        EXPECT_EQ(IsMarked(newField), c.marked[1]) << c.message;
        EXPECT_EQ(IsMarked(repeatField), c.marked[2]) << c.message;
        // A rejection keeps what was typed.
        EXPECT_EQ(newField->Text(), c.fresh);
    }
}

// Three attempts on one wallet: wrong old password, success, then a write that cannot succeed.
// Each starts from the password the previous one left valid.
TEST(SettingsSecPage, ChangesThePasswordAndTellsAWrongOldOneFromAFailedWrite) {
    Page p;
    const velkor::core::WalletId id = p.w.wallet->GetWalletId();
    auto* oldField = p.Find<PasswordLineEdit>("editOldPassword");
    auto* newField = p.Find<PasswordLineEdit>("editNewPassword");
    auto* repeatField = p.Find<PasswordLineEdit>("editNewPasswordRepeat");
    auto change = [&](const QString& old, const QString& fresh) {
        oldField->GetLineEdit()->setText(old);
        newField->GetLineEdit()->setText(fresh);
        repeatField->GetLineEdit()->setText(fresh);
        // Shows the typed text, so the later check for a hidden echo mode proves that a successful
        // change resets it.
        repeatField->SetPasswordVisible(true);
        QTest::keyClick(repeatField->GetLineEdit(), Qt::Key_Return);  // Return presses CHANGE
    };
    change("wrong one", "new password 2");
    EXPECT_EQ(p.LastBanner(), std::make_pair(4, QString("Failed to change password: invalid old password!")));
    // A refused change must leave the wallet opening with its old password.
    EXPECT_TRUE(AppData::CheckPassword(id, kPassword));

    change(kPassword, "new password 2");
    EXPECT_EQ(p.LastBanner(), std::make_pair(2, QString("Password changed!")));
    EXPECT_TRUE(AppData::CheckPassword(id, "new password 2"));
    // CheckPassword alone would not show that the data can still be read, so it is loaded with the
    // new password as well.
    EXPECT_TRUE(AppData::Load(id, "new password 2").first);
    for (auto* field : {oldField, newField, repeatField}) {
        EXPECT_TRUE(field->Text().isEmpty());
        EXPECT_EQ(field->GetLineEdit()->echoMode(), QLineEdit::Password);
        EXPECT_FALSE(IsMarked(field));
    }

    // A wallet file that cannot be replaced: the old password was right, the write failed.
    const QString file = QString::fromStdString(AppData::GetWalletFilePath(id));
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkpath(file + "/blocked"));
    change("new password 2", "third password");
    EXPECT_EQ(p.LastBanner(),
              std::make_pair(4, QString("Failed to change password: the wallet file could not be written!")));
    // This holds although a folder now stands at the wallet file's path, so the answer does not
    // come from reading that path. The failed change must not have moved the accepted password on
    // to the third one.
    EXPECT_TRUE(AppData::CheckPassword(id, "new password 2"));
}

// The dialog runs its own modal loop inside the click that opens it, so the steps within it are a
// callback prepared beforehand, and most results are checked after the click returns.
TEST(SeedPhraseDialog, ShowsThePhraseOnlyAfterTheRightPasswordAndWipesItOnClose) {
    Page p;
    p.page.show();
    p.Find("btnSec")->click();
    const QString phrase = QString::fromStdString(QStringList(23, "abandon").join(' ').toStdString() + " art");
    QString shownAfterWrong;
    QString shownAfterRight;
    // The starting values here and below are the opposite of what is expected, so the test fails
    // if the callback did not run or the dialog did not finish.
    QString leftAfterClose = "not closed";
    bool wrongMarked = false;
    bool copyEnabledBefore = true;
    QString overlayText;
    // Must be set up before the button is pressed, since that click does not return until the
    // dialog closes. An ASSERT inside the callback leaves the callback alone, not the test.
    WhenModalRuns(&p.page, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(dialog->objectName(), "SeedPhraseDialog");
        auto* field = dialog->findChild<PasswordLineEdit*>("line_edit_password");
        auto* label = dialog->findChild<velkor::widgets::SeedPhraseView*>("label_seed_phrase");
        auto* copy = dialog->findChild<QPushButton*>("pb_seed_phrase_copy");
        // The title is shown by the main window's overlay, not by the dialog, so it is looked up
        // in the test window.
        overlayText = p.w.window.findChild<QLabel*>("statusLabel")->text();
        copyEnabledBefore = copy->isEnabled();
        field->GetLineEdit()->setText("wrong");
        // The wrong password goes in with Return and the right one with the button, so both ways
        // of submitting are covered.
        QTest::keyClick(field->GetLineEdit(), Qt::Key_Return);
        shownAfterWrong = label->Phrase();
        wrongMarked = IsMarked(field);
        field->GetLineEdit()->setText(kPassword);
        dialog->findChild<QPushButton*>("pb_seed_phrase_show")->click();
        shownAfterRight = label->Phrase();
        // Numbered words in the phrase's order.
        const QStringList words = shownAfterRight.split(' ');
        ASSERT_EQ(words.size(), 24);
        for (int i = 0; i < words.size(); ++i) {
            // Object names count from 1, like the numbers shown, while the list counts from 0.
            auto* word = label->findChild<QLabel*>(QStringLiteral("seedWord%1").arg(i + 1));
            ASSERT_NE(word, nullptr) << i;
            EXPECT_EQ(word->text(), words[i]);
            EXPECT_EQ(label->findChild<QLabel*>(QStringLiteral("seedNumber%1").arg(i + 1))->text(),
                      QString::number(i + 1) + ".");
            EXPECT_TRUE(word->isVisible());
        }
        EXPECT_TRUE(copy->isEnabled());
        // Once the phrase is shown, the password field is locked.
        EXPECT_FALSE(field->isEnabled());
        copy->click();
        velkor::test::GrabForReview(*dialog, "seed_phrase_dialog");
        // finished is emitted before the opening click returns, while the view still exists. The
        // label pointer is captured by value because it is local to the callback; the result
        // string belongs to the test and outlives the dialog. An empty phrase and no labels left
        // give "" + "0", the "0" expected below.
        QObject::connect(qobject_cast<QDialog*>(dialog), &QDialog::finished, [&, label] {
            // The words leave the view too, not only the phrase.
            leftAfterClose = label->Phrase() + QString::number(label->findChildren<QLabel*>().size());
        });
        dialog->findChild<QPushButton*>("pb_close")->click();
    });
    // Blocks until the callback has closed the dialog, so everything below sees the final state.
    p.Find("pb_seed_pharse_show")->click();
    EXPECT_EQ(overlayText, "Seed phrase");
    EXPECT_FALSE(copyEnabledBefore);
    EXPECT_TRUE(shownAfterWrong.isEmpty());
    EXPECT_TRUE(wrongMarked);
    EXPECT_EQ(shownAfterRight, phrase);
    EXPECT_EQ(QApplication::clipboard()->text(), phrase);
    EXPECT_TRUE(velkor::ui::start::SeedClipboard::Instance().Pending());  // to be cleared again
    // Clears the phrase at once instead of leaving it on the shared clipboard for later tests.
    velkor::ui::start::SeedClipboard::Instance().ClearIfHeld();
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
    EXPECT_EQ(leftAfterClose, "0");
    bool invalidSeen = false;
    // The copy banner came after the refusal, so the refusal has to be searched for in the whole
    // record.
    for (const auto& banner : p.banners) {
        invalidSeen = invalidSeen || banner.at(0).value<Notification>().text == "Invalid password!";
    }
    EXPECT_TRUE(invalidSeen);
    EXPECT_EQ(p.LastBanner(), std::make_pair(2, QString("Seed phrase copied")));
    EXPECT_FALSE(p.w.window.findChild<QWidget*>("background")->isVisible());
}

TEST(SettingsKeysPage, ListsEveryAddressWithAlternatingShadesAndFilters) {
    Page p;
    // Set before the tab is clicked, because that click is what asks the accounts for their
    // addresses.
    p.btc->SetAllAddresses({"tb1qaaa", "tb1qbbb"});
    p.eth->SetAllAddresses({"0xabc1", "0xBtC2", "0xdef3"});
    auto* keys = p.page.findChild<SettingsKeysPage*>();
    ASSERT_NE(keys, nullptr);
    p.Find("btnKeys")->click();
    // Answers arrive through the event loop, so the test waits for all 2 + 3 rows.
    ASSERT_TRUE(WaitUntil([&] { return keys->GetShownRows().size() == 5; }, 5000));
    for (size_t i = 0; i < keys->GetShownRows().size(); ++i) {
        // Shading follows the position in the whole list, not within one coin: rows 0, 2 and 4 are
        // shaded, across the border between BTC and ETH.
        EXPECT_EQ(keys->GetShownRows()[i]->IsShaded(), i % 2 == 0) << i;
    }
    auto* search = p.Find<QLineEdit>("search_line_edit");
    // The filter ignores case and looks at the coin code as well as the address, so DEF finds
    // 0xdef3, and btc finds both BTC rows and 0xBtC2. Empty text brings all the rows back.
    const struct {
        QString text;
        std::set<QString> rows;
    } cases[] = {
        {"btc", {"tb1qaaa", "tb1qbbb", "0xBtC2"}},  // the BTC code, and an address holding those letters
        {"DEF", {"0xdef3"}},
        {"", {"tb1qaaa", "tb1qbbb", "0xabc1", "0xBtC2", "0xdef3"}},
    };
    for (const auto& c : cases) {
        search->setText(c.text);
        ASSERT_TRUE(WaitUntil([&] { return keys->GetShownRows().size() == c.rows.size(); }, 5000)) << c.text.toStdString();
        // The right count may be reached for a moment before a late answer adds a row; the pause
        // gives such a row time to appear.
        QTest::qWait(50);
        std::set<QString> shown;
        for (KeyLineWidget* row : keys->GetShownRows()) {
            shown.insert(row->GetAddress());
        }
        EXPECT_EQ(shown, c.rows) << c.text.toStdString();
    }

    // Answers to an older request never add rows after a newer one was sent.
    p.btc->SetAnswerAddressRequests(false);
    // With answers held back, the two searches below are both still open when answering is
    // switched on again.
    p.eth->SetAnswerAddressRequests(false);
    search->setText("tb1");
    search->setText("0x");
    p.btc->SetAnswerAddressRequests(true);
    p.eth->SetAnswerAddressRequests(true);
    // 0x matches the three ETH addresses. If the answer to the older tb1 search were still
    // accepted, its two rows would make it 5, and the wait after this line gives them the chance
    // to turn up.
    ASSERT_TRUE(WaitUntil([&] { return keys->GetShownRows().size() == 3; }, 5000));
    QTest::qWait(200);
    EXPECT_EQ(keys->GetShownRows().size(), 3u);

    // A click copies the whole address.
    KeyLineWidget* row = keys->GetShownRows().front();
    QTest::mouseClick(row, Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), row->GetAddress());
    EXPECT_EQ(p.LastBanner(), std::make_pair(2, QString("Copied to clipboard")));
}

// A password field's inner input takes the focus, not the field itself, which is why the names are
// translated before they are compared.
TEST(SettingsPageWidget, TabReachesEveryControlOnceAndEnterPressesTheFocusedButton) {
    Page p;
    p.page.show();
    p.page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p.page));
    auto names = [](const QList<QWidget*>& widgets) {
        QStringList list;
        for (QWidget* w : widgets) {
            // A password field's input has no name of its own: name it by its field.
            QWidget* named = w->objectName().isEmpty() && w->parentWidget() ? w->parentWidget() : w;
            list << named->objectName();
        }
        return list;
    };
    const QStringList tabs{"btnGeneral", "btnSec", "btnKeys"};
    // The controls in the order Tab should reach them, after the three tab buttons that start each
    // cycle. The button opening the seed dialog is spelled as in the form, since lookup is by
    // exact name.
    const struct {
        const char* tab;
        QStringList controls;
    } pages[] = {
        {"btnGeneral", {"languageComboBox", "btnSave"}},
        {"btnSec", {"editOldPassword", "editNewPassword", "editNewPasswordRepeat", "btnChange", "pb_seed_pharse_show"}},
        {"btnKeys", {"search_line_edit", "scrollArea"}},
    };
    for (const auto& page : pages) {
        p.Find(page.tab)->click();
        // Selecting a tab may leave the focus elsewhere, so each cycle is started from the same
        // button to give comparable lists.
        p.Find("btnGeneral")->setFocus();
        // Compared as one joined string, so a control that is missing, visited twice or out of
        // order shows up in a single message.
        EXPECT_EQ(names(velkor::test::TabCycle(p.Find("btnGeneral"))).join(' ').toStdString(),
                  (tabs + page.controls).join(' ').toStdString());
    }
    // Enter on a focused button presses it.
    p.Find("btnSec")->setFocus();
    QTest::keyClick(p.Find("btnSec"), Qt::Key_Return);
    EXPECT_EQ(p.page.CurrentSubPage(), 2);
    p.Find("btnGeneral")->setFocus();
    // Qt has separate codes for the main Return key and the keypad's Enter, so both are tried.
    QTest::keyClick(p.Find("btnGeneral"), Qt::Key_Enter);
    EXPECT_EQ(p.page.CurrentSubPage(), 1);
    p.Find("btnSave")->setFocus();
    QTest::keyClick(p.Find("btnSave"), Qt::Key_Return);
    EXPECT_EQ(p.LastBanner().first, 2);
}
