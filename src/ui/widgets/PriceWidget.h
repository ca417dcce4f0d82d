#pragma once

// The price field of an order form: either a fixed limit price in the quote coin or a percentage
// offset from the current spot price. It only holds and checks text; the page writes the spot
// price into it and turns its texts into a price.

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace velkor::widgets {

class InputLineEdit;

class PriceWidget : public QWidget {
    Q_OBJECT

public:
    enum Mode : int { Fixed = 0, Floating = 1 };

    explicit PriceWidget(QWidget* parent = nullptr);
    ~PriceWidget() override;

    Mode GetMode() const { return mode_; }
    // Switches the buttons and the page and emits modeSwitched.
    void SetMode(Mode mode);
    // Fixed: the limit price is a non-zero decimal. Floating: the spot price is a non-zero decimal
    // and the signed offset a decimal.
    bool IsValid() const;

    QString GetLimitPriceText() const;
    void SetLimitPriceText(const QString& text);
    void ClearLimitPrice();
    int GetLimitPriceDecimals() const;
    QString GetSpotPriceText() const;
    void SetSpotPriceText(const QString& text);
    // The sign ("-" or "+") followed by the offset text, e.g. "-1.50".
    QString GetSignedOffsetText() const;
    void SetOffsetSign(bool negative);
    // Writes the offset with two decimals, cut rather than rounded after rounding at the fourth.
    void SetOffsetValue(double value);
    // Shows `code` beside the limit price and limits its digits; empties the limit price.
    void SetCurrency(const QString& code, int integerDigits, int decimalDigits);

    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    void modeSwitched(velkor::widgets::PriceWidget::Mode mode);
    void textChanged(QString text);
    void textEdited(QString text);

private Q_SLOTS:
    void OnFixedButtonClicked();
    void OnFloatingButtonClicked();
    void OnPlusButtonClicked();
    void OnMinusButtonClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Form;

    void StepOffset(double step);
    void RetranslateUi();

    Form* ui_;
    Mode mode_ = Fixed;
    QString currency_code_;
    int integer_digits_ = 0;
    int decimal_digits_ = 0;
};

}  // namespace velkor::widgets
