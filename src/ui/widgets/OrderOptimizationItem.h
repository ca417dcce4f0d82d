#pragma once

#include "app/utils/Float100.h"

#include <QWidget>

#include <optional>
#include <string>

class QCheckBox;
class QLabel;

namespace velkor::widgets {

// One selectable row of the order-optimisation dialog: a lot's amount, fills and network fee,
// with a warning icon. The dialog reads the six texts back from the selected rows.
class OrderOptimizationItem : public QWidget {
    Q_OBJECT

public:
    // The texts, in order: the currency code shown after the amount, the asset code of the lot,
    // the amount, a further text the dialog keeps with the row, the fills and the fee.
    OrderOptimizationItem(std::string currencyCode, std::string assetCode, std::string amount, std::string extra,
                          std::string fills, std::string feeText, QWidget* parent = nullptr);

    bool IsSelected() const;
    // Checks or unchecks the row; a change emits SelectionChanged.
    void SetSelected(bool selected);
    // Shows "<amount> <currency code>".
    void SetAmount(const std::string& amount);
    void SetFills(const std::string& fills);
    void SetFeeText(const std::string& text, const std::string& toolTip);
    void SetFee(const float100_t& fee) { fee_ = fee; }
    void SetFeeFiat(const float100_t& fee) { fee_fiat_ = fee; }
    void SetWarning(const std::string& text);
    void SetWarningVisible(bool visible);
    // Without the indicator the row cannot be toggled by sight (the dialog's row of sums).
    void SetIndicatorVisible(bool visible);

    const std::string& GetCurrencyCode() const { return currency_code_; }
    const std::string& GetAssetCode() const { return asset_code_; }
    const std::string& GetAmount() const { return amount_; }
    const std::string& GetExtra() const { return extra_; }
    const std::string& GetFills() const { return fills_; }
    const std::string& GetFeeText() const { return fee_text_; }
    const std::optional<float100_t>& GetFee() const { return fee_; }
    const std::optional<float100_t>& GetFeeFiat() const { return fee_fiat_; }

Q_SIGNALS:
    void SelectionChanged(bool selected);

protected:
    void changeEvent(QEvent* event) override;

private:
    std::string currency_code_;
    std::string asset_code_;
    std::string amount_;
    std::string extra_;
    std::string fills_;
    std::string fee_text_;
    std::optional<float100_t> fee_;
    std::optional<float100_t> fee_fiat_;
    QCheckBox* check_box_ = nullptr;
    QLabel* amount_label_ = nullptr;
    QWidget* info_widget_ = nullptr;
    QLabel* fills_label_ = nullptr;
    QLabel* fee_label_ = nullptr;
};

}  // namespace velkor::widgets
