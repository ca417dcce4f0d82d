/*
 * Checks when a PriceWidget counts as valid and how its offset is stepped, formatted and reset.
 * Validity depends on the mode: the fixed mode wants a nonzero limit price, the floating mode a
 * spot price. Inner controls are found by object name, so those names are part of what the tests
 * rely on. Focus and language events are sent directly, so the widget need not be shown.
 */
#include "ui/widgets/InputLineEdit.h"
#include "ui/widgets/PriceWidget.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

using velkor::widgets::InputLineEdit;
using velkor::widgets::PriceWidget;

namespace {

struct Price {
    PriceWidget widget;
    // Member order matters: the widget is built first, so its children exist when these lookups
    // run.
    InputLineEdit* offset = widget.findChild<InputLineEdit*>("floating_price_line_edit");
    QToolButton* plus = widget.findChild<QToolButton*>("plusButton");
    QToolButton* minus = widget.findChild<QToolButton*>("minusButton");
};

}  // namespace

TEST(PriceWidget, StartsFixedAndInvalidWithAZeroOffsetAndAPendingSpotPrice) {
    Price p;
    EXPECT_EQ(p.widget.GetMode(), PriceWidget::Fixed);
    EXPECT_FALSE(p.widget.IsValid());
    EXPECT_EQ(p.offset->text(), "0.00");
    EXPECT_EQ(p.widget.GetSpotPriceText(), "pending...");
    EXPECT_EQ(p.widget.findChild<QLabel*>("floating_price_code_label")->text(), "%");

    p.widget.SetLimitPriceText("0");
    EXPECT_FALSE(p.widget.IsValid());
    p.widget.SetLimitPriceText("151.25");
    EXPECT_TRUE(p.widget.IsValid());

    QSignalSpy switched(&p.widget, &PriceWidget::modeSwitched);
    p.widget.findChild<QPushButton*>("floatingButton")->click();
    ASSERT_EQ(switched.count(), 1);
    EXPECT_EQ(p.widget.GetMode(), PriceWidget::Floating);
    // Floating needs a spot price, whatever the offset.
    EXPECT_FALSE(p.widget.IsValid());
    p.widget.SetSpotPriceText("150.00");
    p.widget.SetOffsetSign(true);
    EXPECT_TRUE(p.widget.IsValid());
    // A sign of true puts a minus before the offset, even at zero, and a zero offset is no
    // obstacle to validity.
    EXPECT_EQ(p.widget.GetSignedOffsetText(), "-0.00");
}

TEST(PriceWidget, StepButtonsMoveTheOffsetByHundredthsWithinItsRange) {
    Price p;
    struct Case {
        double start;
        QToolButton* button;
        QString expected;
    } cases[] = {{0, p.minus, "0.00"}, {0, p.plus, "0.01"}, {99.99, p.plus, "99.99"}, {0.30, p.plus, "0.31"},
                 {1.3, p.minus, "1.29"}};
    // The first and third rows sit at the ends of the range, where a step outwards changes
    // nothing: 0.00 and 99.99 stay. The others move by 0.01, so 1.3 becomes 1.29.
    for (const Case& c : cases) {
        p.widget.SetOffsetValue(c.start);
        c.button->click();
        EXPECT_EQ(p.offset->text(), c.expected) << c.start;
    }
    p.widget.SetOffsetValue(1.3);
    EXPECT_EQ(p.offset->text(), "1.30");
}

TEST(PriceWidget, AnEmptyOffsetBecomesZeroWhenLeftAndTheCurrencyEmptiesTheLimitPrice) {
    Price p;
    p.offset->clear();
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(p.offset, &out);
    EXPECT_EQ(p.offset->text(), "0.00");
    // Only an empty text is replaced on leaving: "1" is not even padded to "1.00".
    p.offset->setText("1");
    QApplication::sendEvent(p.offset, &out);
    EXPECT_EQ(p.offset->text(), "1");

    p.widget.SetCurrency("USDT", 10, 2);
    p.widget.SetLimitPriceText("12.5");
    EXPECT_EQ(p.widget.GetLimitPriceDecimals(), 2);
    // Passing the same currency and decimals again still empties the limit price.
    p.widget.SetCurrency("USDT", 10, 2);
    EXPECT_TRUE(p.widget.GetLimitPriceText().isEmpty());

    // A language change empties the limit price too, but the currency code has to survive it.
    QEvent change(QEvent::LanguageChange);
    p.widget.SetLimitPriceText("3");
    QApplication::sendEvent(&p.widget, &change);
    EXPECT_TRUE(p.widget.GetLimitPriceText().isEmpty());
    EXPECT_EQ(p.widget.findChild<QLabel*>("limit_price_code_label")->text(), "USDT");
}
