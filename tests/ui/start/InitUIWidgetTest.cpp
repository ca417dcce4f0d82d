/*
 * Drives the start screen through clicks, key strokes and events, and checks the page shown, the
 * mode, the focus, the texts and the drawn pixels. The cases after the first build a StartScreen,
 * which shows an InitUIWidget without an HD wallet and looks its controls up by object name, so
 * renaming a control in the form breaks them. The first page depends on what lies in the
 * application data folder, so a case that needs the password page arranges files there before it
 * builds the screen. Flows that open a wallet are not run here.
 */
#include "AppDataFile.h"
#include "core/appdata/AppData.h"
#include "core/identity/WalletId.h"
#include "ui/common/UiTestHelpers.h"
#include "ui/start/InitUIWidget.h"
#include "ui/widgets/PasswordLineEdit.h"
#include "ui/widgets/SeedPhraseView.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <functional>
#include <memory>

using velkor::widgets::PasswordLineEdit;

using velkor::test::AppDataFile;

namespace {

// Differs from kNormalPasswordSheet only in the border, 2px solid #68232b against none. The
// drawing case looks for that colour at the field's edge.
const char* const kRejectedPasswordSheet =
    "QWidget {border-radius: 2px;border: 2px solid #68232b;background-color: #393c43;padding-left: 10px;"
    "padding-right: 10px; }QLineEdit {background-color: rgba(0, 0, 0, 0);border: none;color: #ffffff;"
    "font-weight: 300;font-size: 12px;font-family: \"Roboto Mono\";padding-left: 10px;padding-right: 10px; }";
// Compared with styleSheet() as a whole string, so a change of a single blank in the sheet the
// widget sets makes the comparison fail.
const char* const kNormalPasswordSheet =
    "QWidget {border-radius: 2px;border: none;background-color: #393c43;padding-left: 10px;"
    "padding-right: 10px; }QLineEdit {background-color: rgba(0, 0, 0, 0);border: none;color: #ffffff;"
    "font-weight: 300;font-size: 12px;font-family: \"Roboto Mono\";padding-left: 10px;padding-right: 10px; }";

// Creates the parent folders too, so a wallet file can be placed before its wallet folder exists.
// A failed ASSERT_TRUE leaves only this function: the failure is recorded, but the calling case
// goes on.
void Touch(const QString& path) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

// A start screen shown in an active window, with its controls found by object name.
struct StartScreen {
    // The null argument is the HD wallet; navigation, focus and looks can be checked without one.
    InitUIWidget widget{nullptr};

    // Waits until the window is active, because hasFocus() is true only for a widget in the active
    // window; without the wait the focus checks would depend on timing.
    StartScreen() {
        widget.show();
        QApplication::setActiveWindow(&widget);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&widget));
    }
    template <typename T = QWidget>
    T* Find(const char* name) const {
        // A missing control is reported by name and null is still returned, since ASSERT_NE cannot
        // be used in a function that returns a value. Callers that use the result at once rely on
        // the name being right.
        T* child = widget.findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // Gives the page's object name rather than its index, so a failed check prints a page that can
    // be recognised.
    QString Page() const { return Find<QStackedWidget>("stackedWidget")->currentWidget()->objectName(); }
    // The click is delivered before this returns, so its effect on the page and the mode can be
    // checked on the next line.
    void Click(const char* button) { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }
    PasswordLineEdit* Password(const char* name) const { return Find<PasswordLineEdit>(name); }
};

}  // namespace

TEST(InitUIWidget, FormHoldsItsPagesAndControlsUnderTheirNames) {
    InitUIWidget widget(nullptr);
    EXPECT_EQ(widget.objectName(), "InitUIWidget");
    // The drawing case rests on this size: a page at (86, 111) that is centred in 672 x 572
    // measures 672 - 2 * 86 = 500 by 572 - 2 * 111 = 350.
    EXPECT_EQ(widget.size(), QSize(672, 572));
    auto* stack = widget.findChild<QStackedWidget*>("stackedWidget");
    ASSERT_NE(stack, nullptr);
    // The order counts as well as the names: the loop below compares entry i with the stack's page
    // i.
    const QStringList pages = {"pageStart", "pageSetPassword", "pageShowSeed", "pageAskPassword",
                               "pageRestore"};
    // Ends the case on a wrong count, because widget(i) gives null past the last page and the loop
    // uses its result directly.
    ASSERT_EQ(stack->count(), pages.size());
    for (int i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(stack->widget(i)->objectName(), pages[i]);
    }
    for (const char* name :
         {"btnNewWalletFromStart", "btnRestoreFromStart", "btnSetPassword", "btnBackFromSetPass",
          "btnCopyToCB", "btnOpenWalletFromSeed", "btnOpenWalletFromAsk", "btnRestoreFromAsk",
          "btnCreateWallet", "btnRestore", "btnBackFromRestore"}) {
        EXPECT_NE(widget.findChild<QPushButton*>(name), nullptr) << name;
    }
    for (const char* name : {"editPassword", "editPasswordRepeat", "editPasswordFromAsk"}) {
        EXPECT_NE(widget.findChild<PasswordLineEdit*>(name), nullptr) << name;
    }
    EXPECT_NE(widget.findChild<QPlainTextEdit*>("editSeed"), nullptr);
    EXPECT_NE(widget.findChild<velkor::widgets::SeedPhraseView*>("labelSeed"), nullptr);
    // Nothing to copy before a phrase is shown.
    EXPECT_FALSE(widget.findChild<QPushButton*>("btnCopyToCB")->isEnabled());
    EXPECT_EQ(widget.findChild<PasswordLineEdit*>("editPasswordRepeat")->GetLineEdit()->placeholderText(),
              "Repeat password");
}

TEST(InitUIWidget, OpensOnTheStartPageWhenThereIsNoWalletToOpen) {
    StartScreen screen;
    EXPECT_EQ(screen.Page(), "pageStart");
    // The first control to have the focus is the one for a new wallet, so the keyboard works
    // without a click.
    EXPECT_EQ(screen.widget.focusWidget(), screen.Find("btnNewWalletFromStart"));
    EXPECT_EQ(screen.widget.CurrentMode(), InitUIWidget::kModeNone);
}

TEST(InitUIWidget, OpensOnThePasswordPageWhenAWalletCanBeOpened) {
    using velkor::core::WalletId;
    using velkor::core::appdata::AppData;
    // Only `known` is ever given a wallet file; `other` stands for a wallet that the index names
    // but that has no file.
    const QUuid known = QUuid::createUuid();
    const QUuid other = QUuid::createUuid();
    const struct {
        const char* name;
        // Run after the data folder has been emptied, so each row starts from nothing but what it
        // creates itself.
        std::function<void()> arrange;
        const char* page;
    } cases[] = {
        {"oldest layout: wallet file in the data folder", [] { Touch(AppDataFile("quorvex.wallet")); },
         "pageAskPassword"},
        {"legacy wallet folder",
         [] { ASSERT_TRUE(QDir().mkpath(AppDataFile("ffffffff-ffff-ffff-ffff-ffffffffffff"))); },
         "pageAskPassword"},
        {"last wallet with its wallet file",
         [&] {
             ASSERT_TRUE(AppData::SetLastWallet(known));
             Touch(QString::fromStdString(AppData::GetWalletFilePath(WalletId(known))));
         },
         "pageAskPassword"},
        {"last wallet whose wallet file is missing", [&] { ASSERT_TRUE(AppData::SetLastWallet(other)); },
         "pageStart"},
        {"environment names an existing wallet, index names a missing one",
         [&] {
             // The variable and the index disagree on purpose. `other` has no wallet file, so the
             // password page can come up only if the wallet named by the variable is the one
             // looked for.
             qputenv("DEV_QUORVEX_LAST_WALLET_UUID", known.toString(QUuid::WithoutBraces).toUtf8());
             ASSERT_TRUE(AppData::SetLastWallet(other));
         },
         "pageAskPassword"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Files of an earlier row would decide the page of a later one: the quorvex.wallet of the
        // first row alone is enough for the password page.
        QDir(velkor::filesystem::GetAppDataPath()).removeRecursively();
        qunsetenv("DEV_QUORVEX_LAST_WALLET_UUID");
        // removeRecursively() deletes the folder itself too, so it is made again before anything
        // is stored in it.
        ASSERT_TRUE(QDir().mkpath(velkor::filesystem::GetAppDataPath()));
        // Picks the row about the environment, the one whose name starts with 'e'. A new row with
        // the same first letter would get a wallet file for `known` as well.
        if (c.name[0] == 'e') {
            Touch(QString::fromStdString(AppData::GetWalletFilePath(WalletId(known))));
        }
        c.arrange();
        // Built after arrange() has run, so that the first page reflects the row's files.
        StartScreen screen;
        EXPECT_EQ(screen.Page(), c.page);
        // The row that ends on the start page is left out; the focus there is checked by the case
        // before this one.
        if (screen.Page() == "pageAskPassword") {
            EXPECT_EQ(screen.widget.focusWidget(), screen.Password("editPasswordFromAsk")->GetLineEdit());
        }
    }
    // The variable belongs to the whole process and would otherwise choose the first page of later
    // cases.
    qunsetenv("DEV_QUORVEX_LAST_WALLET_UUID");
}

TEST(InitUIWidget, NewWalletThenBackReturnsToTheStartWithEmptyFields) {
    StartScreen screen;
    screen.Click("btnNewWalletFromStart");
    EXPECT_EQ(screen.Page(), "pageSetPassword");
    EXPECT_EQ(screen.widget.CurrentMode(), InitUIWidget::kModeCreate);
    EXPECT_TRUE(screen.Password("editPassword")->GetLineEdit()->hasFocus());

    // Both fields are filled first, so that finding them empty below proves that BACK cleared
    // them.
    QTest::keyClicks(screen.Password("editPassword")->GetLineEdit(), "correct horse");
    QTest::keyClicks(screen.Password("editPasswordRepeat")->GetLineEdit(), "correct horse");
    screen.Click("btnBackFromSetPass");
    EXPECT_EQ(screen.Page(), "pageStart");
    EXPECT_EQ(screen.widget.CurrentMode(), InitUIWidget::kModeNone);
    EXPECT_TRUE(screen.Password("editPassword")->Text().isEmpty());
    EXPECT_TRUE(screen.Password("editPasswordRepeat")->Text().isEmpty());
}

TEST(InitUIWidget, RestoreThenBackClearsTheTypedPhrase) {
    StartScreen screen;
    screen.Click("btnRestoreFromStart");
    EXPECT_EQ(screen.Page(), "pageRestore");
    EXPECT_EQ(screen.widget.CurrentMode(), InitUIWidget::kModeRestore);
    auto* seed = screen.Find<QPlainTextEdit>("editSeed");
    EXPECT_TRUE(seed->hasFocus());
    EXPECT_EQ(seed->placeholderText(), "Input your mnemonic words");

    QTest::keyClicks(seed, "abandon abandon ability");
    screen.Click("btnBackFromRestore");
    EXPECT_EQ(screen.Page(), "pageStart");
    EXPECT_EQ(screen.widget.CurrentMode(), InitUIWidget::kModeNone);
    EXPECT_TRUE(seed->toPlainText().isEmpty());

    // With the history used up, BACK changes nothing.
    screen.Click("btnBackFromRestore");
    // The click reached the button although the start page was already showing, so this covers a
    // BACK with no page left to return to.
    EXPECT_EQ(screen.Page(), "pageStart");
    EXPECT_EQ(screen.widget.CurrentMode(), InitUIWidget::kModeNone);
}

TEST(InitUIWidget, ARedFieldStaysRedAfterBackAndTurnsNormalWhenEntered) {
    StartScreen screen;
    screen.Click("btnNewWalletFromStart");
    PasswordLineEdit* password = screen.Password("editPassword");
    PasswordLineEdit* repeat = screen.Password("editPasswordRepeat");
    EXPECT_EQ(password->styleSheet(), kNormalPasswordSheet);

    // A rejected password marks both fields, as the create flow does.
    password->setStyleSheet(kRejectedPasswordSheet);
    repeat->setStyleSheet(kRejectedPasswordSheet);
    screen.Find("btnNewWalletFromStart")->setFocus();
    // Only the repeat field is entered, yet both fields must lose the red border: they were
    // rejected together and are reset together.
    QTest::mouseClick(repeat->GetLineEdit(), Qt::LeftButton);
    EXPECT_EQ(password->styleSheet(), kNormalPasswordSheet);
    EXPECT_EQ(repeat->styleSheet(), kNormalPasswordSheet);

    password->setStyleSheet(kRejectedPasswordSheet);
    screen.Click("btnBackFromSetPass");
    // BACK empties the fields but does not touch their look; the red goes only when a field is
    // entered.
    EXPECT_EQ(password->styleSheet(), kRejectedPasswordSheet);
}

TEST(InitUIWidget, LinkButtonsShowThePointingHandWhileHovered) {
    StartScreen screen;
    auto* link = screen.Find<QPushButton>("btnRestoreFromStart");
    // The hover events are made by hand, so the result does not depend on where the real pointer
    // is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(link, &enter);
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(link, &leave);
    // The attribute is off only if the cursor was unset, not replaced by an arrow; the arrow seen
    // below is then the inherited one.
    EXPECT_FALSE(link->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(link->cursor().shape(), Qt::ArrowCursor);
}

TEST(InitUIWidget, LanguageChangeSetsTheFormTextsAgainButNotThePasswordPlaceholdersNorTheShownPhrase) {
    StartScreen screen;
    // "stale" marks texts that the language change has to set again; "kept" and the window title
    // below mark those it must leave as they are.
    screen.Find<QPushButton>("btnNewWalletFromStart")->setText("stale");
    screen.Find<QPlainTextEdit>("editSeed")->setPlaceholderText("stale");
    screen.Find<velkor::widgets::SeedPhraseView>("labelSeed")->SetPhrase("abandon ability able");
    screen.Password("editPassword")->GetLineEdit()->setPlaceholderText("kept");
    screen.widget.setWindowTitle("Orvelle • Quorvex - Init");

    QEvent change(QEvent::LanguageChange);
    // Sent directly, without installing another language, so the texts come back in the language
    // already in use, English.
    QCoreApplication::sendEvent(&screen.widget, &change);
    EXPECT_EQ(screen.Find<QPushButton>("btnNewWalletFromStart")->text(), "NEW WALLET");
    EXPECT_EQ(screen.Find<QPlainTextEdit>("editSeed")->placeholderText(), "Input your mnemonic words");
    // A new wallet's phrase is shown only this once: switching the language must not lose it.
    EXPECT_EQ(screen.Find<velkor::widgets::SeedPhraseView>("labelSeed")->Phrase(), "abandon ability able");
    EXPECT_EQ(screen.Password("editPassword")->GetLineEdit()->placeholderText(), "kept");
    EXPECT_EQ(screen.widget.windowTitle(), "Orvelle • Quorvex - Init");
}

TEST(InitUIWidget, PagesDrawTheirDarkBackgroundLogoAndDivider) {
    StartScreen screen;
    const QImage start = velkor::test::GrabForReview(screen.widget, "start-page").toImage();
    ASSERT_FALSE(start.isNull());
    // The point (5, 5) lies outside the centred page and so shows the window's own background.
    EXPECT_EQ(start.pixelColor(5, 5).name(), "#2e3136");

    screen.Click("btnNewWalletFromStart");
    screen.Password("editPassword")->setStyleSheet(kRejectedPasswordSheet);
    const QImage setPassword = velkor::test::GrabForReview(screen.widget, "set-password-page").toImage();
    // The stack is centred: page (0, 0) is at (86, 111) in the window.
    const QPoint page(86, 111);
    // Page point (250, 132) is window point (336, 243), on the page's vertical middle line, as the
    // page is 500 wide.
    EXPECT_EQ(setPassword.pixelColor(page + QPoint(250, 132)).name(), "#efad0d");  // divider
    bool logoDrawn = false;
    // Walks along row 90 over 120 columns centred on 250 and stops at the first pixel that is not
    // background, so the check does not depend on the logo's exact shape.
    for (int x = 190; x < 310 && !logoDrawn; ++x) {
        logoDrawn = setPassword.pixelColor(page + QPoint(x, 90)).name() != "#2e3136";
    }
    EXPECT_TRUE(logoDrawn);
    // Page point (81, 180) is window point (167, 291); it is red because of the sheet set above.
    EXPECT_EQ(setPassword.pixelColor(page + QPoint(81, 180)).name(), "#68232b");  // red border

    // A full 24-word phrase fits its numbered grid on the seed page, every word whole, above the
    // copy link. The longest words the list has (eight letters) make the longest phrase.
    const QString phrase = QStringList(24, "abstract").join(" ");
    auto* seed = screen.Find<velkor::widgets::SeedPhraseView>("labelSeed");
    seed->SetPhrase(phrase);
    // Switched by hand, since reaching this page by clicks would mean creating a wallet.
    screen.Find<QStackedWidget>("stackedWidget")->setCurrentWidget(screen.Find("pageShowSeed"));
    velkor::test::GrabForReview(screen.widget, "seed-page");
    EXPECT_LE(seed->minimumSizeHint().height(), seed->height());
    // geometry() is relative to the parent widget, so the two edges can be compared only while
    // both controls have the same parent.
    EXPECT_LE(seed->geometry().bottom(), screen.Find("btnCopyToCB")->geometry().top());
    for (int i = 1; i <= 24; ++i) {
        auto* word = seed->findChild<QLabel*>(QStringLiteral("seedWord%1").arg(i));
        ASSERT_NE(word, nullptr) << i;
        // A label narrower than the advance of its text would cut the word off.
        EXPECT_GE(word->width(), word->fontMetrics().horizontalAdvance(word->text())) << i;
    }
    // The restore field shows a whole phrase of the longest words without scrolling.
    screen.Find<QStackedWidget>("stackedWidget")->setCurrentWidget(screen.Find("pageRestore"));
    auto* field = screen.Find<QPlainTextEdit>("editSeed");
    field->setPlainText(phrase);
    // Lets the page be laid out and the scroll bars get their ranges before these are read.
    QApplication::processEvents();
    velkor::test::GrabForReview(screen.widget, "restore-page-full");
    // A maximum of 0 means there is nothing to scroll to, so the whole phrase is in sight.
    EXPECT_EQ(field->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(field->horizontalScrollBar()->maximum(), 0);
    screen.Find<QStackedWidget>("stackedWidget")->setCurrentWidget(screen.Find("pageAskPassword"));
    velkor::test::GrabForReview(screen.widget, "password-page");
}
