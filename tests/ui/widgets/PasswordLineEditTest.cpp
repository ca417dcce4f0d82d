/*
 * Drives the show/hide button inside PasswordLineEdit with simulated input and checks that echo
 * mode, checked state and icon change together, whether by click or by SetPasswordVisible. The
 * text sits in an inner QLineEdit reached through GetLineEdit. Tests about focus need two fields
 * in an active window; the others use a field that is not shown.
 */
#include "ui/widgets/PasswordLineEdit.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using velkor::widgets::PasswordLineEdit;

namespace {

// Looks up by type alone, so it relies on the field holding a single QPushButton; the result is
// null if there is none.
QPushButton* Peephole(PasswordLineEdit& field) {
    return field.findChild<QPushButton*>();
}

// A window with two fields, shown and active so that focus changes are real.
struct TwoFields {
    QWidget window;
    PasswordLineEdit* first = new PasswordLineEdit(&window);
    PasswordLineEdit* second = new PasswordLineEdit(&window);

    TwoFields() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        window.show();
        // Qt gives keyboard focus only inside the active window, so without this wait the hasFocus
        // checks would fail. The check is an EXPECT because ASSERT macros return a value-less
        // result, which a constructor does not permit.
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

}  // namespace

TEST(PasswordLineEdit, PeepholeTogglesEchoAndIconAndKeepsFocus) {
    TwoFields form;
    PasswordLineEdit& field = *form.first;
    QPushButton* eye = Peephole(field);
    ASSERT_NE(eye, nullptr);
    field.GetLineEdit()->setText("secret");

    EXPECT_EQ(field.GetLineEdit()->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(eye->styleSheet().contains("peephole-hide.svg"));
    EXPECT_FALSE(eye->isChecked());

    // Focus is moved away first, so that finding it in the first field afterwards proves the click
    // brought it there.
    form.second->SetFocus();
    QTest::mouseClick(eye, Qt::LeftButton);
    EXPECT_EQ(field.GetLineEdit()->echoMode(), QLineEdit::Normal);
    EXPECT_TRUE(eye->styleSheet().contains("peephole-show.svg"));
    EXPECT_TRUE(field.GetLineEdit()->hasFocus());

    QTest::mouseClick(eye, Qt::LeftButton);
    EXPECT_EQ(field.GetLineEdit()->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(eye->styleSheet().contains("peephole-hide.svg"));
    EXPECT_EQ(field.Text(), "secret");
}

TEST(PasswordLineEdit, SetPasswordVisibleFalseHidesAShownPassword) {
    PasswordLineEdit field;
    // The password is shown through the button, so hiding it from code also has to uncheck the
    // button and swap its icon.
    QTest::mouseClick(Peephole(field), Qt::LeftButton);
    ASSERT_EQ(field.GetLineEdit()->echoMode(), QLineEdit::Normal);

    field.SetPasswordVisible(false);
    EXPECT_EQ(field.GetLineEdit()->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(Peephole(field)->isChecked());
    EXPECT_TRUE(Peephole(field)->styleSheet().contains("peephole-hide.svg"));

    field.SetPasswordVisible(true);
    EXPECT_EQ(field.GetLineEdit()->echoMode(), QLineEdit::Normal);
    EXPECT_TRUE(Peephole(field)->isChecked());
}

TEST(PasswordLineEdit, TabGoesFromFieldToFieldSkippingTheEye) {
    TwoFields form;
    form.first->SetFocus();
    ASSERT_TRUE(form.first->GetLineEdit()->hasFocus());

    // A single Tab has to reach the second field; a button that took part in the tab order could
    // stop it.
    QTest::keyClick(form.first->GetLineEdit(), Qt::Key_Tab);
    EXPECT_TRUE(form.second->GetLineEdit()->hasFocus());
    EXPECT_FALSE(Peephole(*form.first)->hasFocus());
}

TEST(PasswordLineEdit, ClearEmptiesTheField) {
    PasswordLineEdit field;
    QTest::keyClicks(field.GetLineEdit(), "hunter22");
    EXPECT_EQ(field.Text(), "hunter22");
    field.Clear();
    EXPECT_TRUE(field.Text().isEmpty());
}
