#pragma once

// Drives a send dialog through its widgets, found by object name, as a user would.

#include "ui/common/UiTestHelpers.h"
#include "ui/send/SendCoinsDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include <string>

namespace velkor::test {

class SendDialogDriver {
public:
    // Opens the dialog over `parent` as the side bar does, without the modal loop.
    void Open(core::accounts::IAccount* account, QWidget* parent) {
        dialog_ = new widgets::SendCoinsDialog(account, parent);
        dialog_->resize(430, 428);
        dialog_->show();
    }
    // Closes it and waits until it has deleted itself.
    void Close() {
        if (dialog_) {
            dialog_->close();
            WaitUntil([&] { return dialog_.isNull(); }, 30000);
        }
    }

    template <typename T = QWidget>
    T* Child(const char* name) {
        T* child = dialog_->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QLabel* Label(const char* name) { return Child<QLabel>(name); }
    QLineEdit* Edit(const char* name) { return Child<QLineEdit>(name); }
    QPushButton* Button(const char* name) { return Child<QPushButton>(name); }
    bool Busy() { return !Child("steps_stacked_widget")->isEnabled(); }
    int Step() { return Child<QStackedWidget>("steps_stacked_widget")->currentIndex(); }

    // Types into the two fields as a user would, after clearing them.
    void Type(const std::string& address, const QString& amount) {
        for (const char* name : {"amount_address_line_edit", "amount_coin_line_edit"}) {
            Edit(name)->selectAll();
            QTest::keyClick(Edit(name), Qt::Key_Delete);
        }
        QTest::keyClicks(Edit("amount_address_line_edit"), QString::fromStdString(address));
        QTest::keyClicks(Edit("amount_coin_line_edit"), amount);
    }

    void Grab(const QString& name) {
        QApplication::processEvents();
        GrabForReview(*dialog_, name);
    }

    QPointer<widgets::SendCoinsDialog> dialog_;
};

}  // namespace velkor::test
