#pragma once

// What the transactions log must show of a payment the wallet has just sent, whatever its coin:
// listed before the next history pass of its account, once, as sent, for the amount the recipient
// gets, to the recipient, not mined; and after the pass that sees it mined, still once, mined.

#include "ui/common/HistoryRows.h"
#include "ui/common/UiTestHelpers.h"
#include "ui/models/TransactionsHistoryTableModel.h"
#include "ui/send/SendDialogDriver.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <functional>

namespace velkor::test {

// Sends `amount` to `to` with the dialog of `account` over `parent`, through its three steps as a
// user would, once it shows a balance that `available` accepts; each step may take `ms`. The hash
// the Done step shows, empty when a step did not come. The dialog is closed again.
inline QString SendWithDialog(SendDialogDriver& driver, core::accounts::IAccount* account, QWidget* parent,
                              const std::function<bool(const QString&)>& available, const QString& to,
                              const QString& amount, int ms) {
    driver.Open(account, parent);
    const auto send = [&]() -> QString {
        if (!WaitUntil([&] { return available(driver.Label("amount_available_label")->text()) && !driver.Busy(); }, ms)) {
            return {};
        }
        driver.Type(to.toStdString(), amount);
        if (!WaitUntil([&] { return !driver.Label("amount_fee_coin_label")->text().startsWith("0 "); }, ms)) {
            return {};
        }
        driver.Button("amount_continue_push_button")->click();
        if (!WaitUntil([&] { return driver.Step() == widgets::SendCoinsDialog::Summary && !driver.Busy(); }, ms)) {
            return {};
        }
        driver.Button("summary_send_push_button")->click();
        if (!WaitUntil([&] { return driver.Step() == widgets::SendCoinsDialog::Done && !driver.Busy(); }, ms)) {
            return {};
        }
        return driver.Label("done_tx_ref_label")->toolTip();
    };
    const QString hash = send();
    EXPECT_FALSE(hash.isEmpty()) << "the dialog stopped at step " << driver.Step() << ": "
                                 << driver.Label("summary_error_label")->text().toStdString();
    driver.Close();
    return hash;
}

// The longest the log may take to list a sent payment: far below a history pass's period, and
// above the queued signal's way to the model on a loaded machine.
constexpr int kSentRowWithinMs = 5000;

// Waits, serving the event loop, for the log to list `hash`, at most kSentRowWithinMs; then
// checks the row as a fresh send's: sent, `amount` ("<number> <code>"), to `recipient` (letter
// case aside), not mined, listed once and above every mined row.
inline void ExpectFreshSentRow(const models::TransactionsHistoryTableModel& model, const QString& hash,
                               const QString& amount, const QString& recipient) {
    using Model = models::TransactionsHistoryTableModel;
    QElapsedTimer waited;
    waited.start();
    ASSERT_TRUE(WaitUntil([&] { return RowOfTransaction(model, hash) >= 0; }, kSentRowWithinMs))
        << hash.toStdString() << " not listed " << waited.elapsed() << " ms after the send";
    const int row = RowOfTransaction(model, hash);
    for (int above = 0; above < row; ++above) {
        EXPECT_EQ(model.GetTransaction(above)->timestamp, 0) << "a mined row above the sent one";
    }
    EXPECT_EQ(CountRowsOfTransaction(model, hash), 1);
    const auto item = model.GetTransaction(row);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->direction, 1);
    EXPECT_FALSE(item->mined);
    EXPECT_EQ(model.index(row, Model::kAmountColumn).data().toString(), amount);
    EXPECT_EQ(model.index(row, Model::kAddressColumn).data().toString().toLower(), recipient.toLower());
    EXPECT_EQ(model.index(row, Model::kDateColumn).data().toString(), "Not mined");
}

// Runs `pass` (a history pass of the account) until the row of `hash` shows it mined, at most
// `ms`; then checks that it is still one row, of the same amount and recipient, with a date.
inline void ExpectConfirmedOnce(const models::TransactionsHistoryTableModel& model, const QString& hash,
                                const QString& amount, const QString& recipient, const std::function<void()>& pass,
                                int ms) {
    using Model = models::TransactionsHistoryTableModel;
    ASSERT_TRUE(WaitUntil(
        [&] {
            const auto item = model.GetTransaction(RowOfTransaction(model, hash));
            if (item && item->mined && item->timestamp > 0) {
                return true;
            }
            pass();
            return false;
        },
        ms));
    EXPECT_EQ(CountRowsOfTransaction(model, hash), 1);
    const int row = RowOfTransaction(model, hash);
    EXPECT_EQ(model.GetTransaction(row)->direction, 1);
    EXPECT_EQ(model.index(row, Model::kAmountColumn).data().toString(), amount);
    EXPECT_EQ(model.index(row, Model::kAddressColumn).data().toString().toLower(), recipient.toLower());
    EXPECT_NE(model.index(row, Model::kDateColumn).data().toString(), "Not mined");
}

}  // namespace velkor::test
