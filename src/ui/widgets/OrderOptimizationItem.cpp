/*
 * Builds a row as a rounded card with a check box, amount, warning icon, fills and fee, and keeps
 * the texts beside the labels that show them. The setters write field and label together, so the
 * getters return what was last set. The check box alone holds the selection, and its toggled
 * signal is passed on as SelectionChanged, whether the user or SetSelected caused the change.
 */
#include "ui/widgets/OrderOptimizationItem.h"

#include "ui/widgets/StyleConstants.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>

namespace velkor::widgets {

namespace {

const char* const kLabelStyle =
    "QLabel {\nfont-family: \"Roboto\";\nfont-size: 14px;\nfont-weight: 400;\ncolor: #FFFFFF;\n}\n";

QLabel* MakeRowLabel(QWidget* parent, const char* name, Qt::Alignment alignment) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setStyleSheet(kLabelStyle);
    label->setAlignment(alignment);
    return label;
}

}  // namespace

// The texts are moved into the fields, so the body reads the fields and not the emptied
// parameters.
OrderOptimizationItem::OrderOptimizationItem(std::string currencyCode, std::string assetCode, std::string amount,
                                             std::string extra, std::string fills, std::string feeText,
                                             QWidget* parent)
    : QWidget(parent),
      currency_code_(std::move(currencyCode)),
      asset_code_(std::move(assetCode)),
      amount_(std::move(amount)),
      extra_(std::move(extra)),
      fills_(std::move(fills)),
      fee_text_(std::move(feeText)) {
    setObjectName("OrderOptimizationItem");
    resize(339, 48);
    setMinimumHeight(48);
    auto* outer = new QGridLayout(this);
    outer->setObjectName("gridLayout_2");
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* central = new QWidget(this);
    central->setObjectName("central_widget");
    // The first rule makes the card's child widgets transparent; the id selector is more specific,
    // so the card itself still gets its grey, rounded background.
    central->setStyleSheet(
        "QWidget {\n\tbackground-color: rgba(0, 0, 0, 0);\n}\n\nQWidget#central_widget {\n\tbackground-color: "
        "#3E4146;\n\tborder-radius: 5px;\n\tborder: none;\n}");
    central->setAttribute(Qt::WA_StyledBackground);
    outer->addWidget(central, 0, 0);
    auto* grid = new QGridLayout(central);
    grid->setObjectName("gridLayout");
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(0);
    grid->setContentsMargins(15, 0, 15, 0);
    check_box_ = new QCheckBox(central);
    check_box_->setObjectName("check_box");
    check_box_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    check_box_->setFixedWidth(30);
    check_box_->setStyleSheet(CheckBoxIndicatorStyleSheet);
    amount_label_ = MakeRowLabel(central, "amount_label", Qt::AlignLeft | Qt::AlignVCenter);
    auto* infoBackground = new QWidget(central);
    infoBackground->setObjectName("info_widget_backgroubd");
    infoBackground->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    // This holder stays visible and keeps its 18 pixels while the icon inside is hidden, so
    // showing a warning does not shift the other columns.
    infoBackground->setMinimumSize(18, 18);
    auto* infoGrid = new QGridLayout(infoBackground);
    infoGrid->setObjectName("gridLayout_3");
    infoGrid->setSpacing(0);
    infoGrid->setContentsMargins(0, 0, 0, 0);
    info_widget_ = new QWidget(infoBackground);
    info_widget_->setObjectName("info_widget");
    info_widget_->setStyleSheet("QWidget {\n\timage: url(:/res/svg/ui/info-helper.svg);\n}");
    infoGrid->addWidget(info_widget_, 0, 0);
    fills_label_ = MakeRowLabel(central, "fills_label", Qt::AlignCenter);
    fee_label_ = MakeRowLabel(central, "fee_label", Qt::AlignRight | Qt::AlignVCenter);
    fee_label_->setText("---");
    grid->addWidget(check_box_, 0, 0);
    grid->addWidget(amount_label_, 0, 1);
    grid->addWidget(infoBackground, 0, 2);
    grid->addWidget(fills_label_, 0, 3);
    grid->addWidget(fee_label_, 0, 4);
    // The three text columns share the spare width equally; the check box and the icon take none
    // of it.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(4, 1);

    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // Lets whatever lies behind the row show through at the card's rounded corners.
    setAttribute(Qt::WA_TranslucentBackground);
    connect(check_box_, &QCheckBox::toggled, this, &OrderOptimizationItem::SelectionChanged);
    check_box_->setChecked(false);
    info_widget_->hide();
    // The setters fill the labels from the fields; passing a field to its own setter only assigns
    // it to itself.
    SetAmount(amount_);
    SetFills(fills_);
    SetFeeText(fee_text_, std::string());
}

bool OrderOptimizationItem::IsSelected() const {
    return check_box_->isChecked();
}

void OrderOptimizationItem::SetSelected(bool selected) {
    check_box_->setChecked(selected);
}

// The field keeps the bare amount and only the label adds the code: "0.5" with code "BTC" shows
// "0.5 BTC" while GetAmount returns "0.5".
void OrderOptimizationItem::SetAmount(const std::string& amount) {
    amount_ = amount;
    amount_label_->setText(QString::fromStdString(amount_ + " " + currency_code_));
}

void OrderOptimizationItem::SetFills(const std::string& fills) {
    fills_ = fills;
    fills_label_->setText(QString::fromStdString(fills_));
}

// The tool tip is replaced on each call, so an empty one removes the last. The numeric fees are
// separate and stay as they were.
void OrderOptimizationItem::SetFeeText(const std::string& text, const std::string& toolTip) {
    fee_text_ = text;
    fee_label_->setText(QString::fromStdString(text));
    fee_label_->setToolTip(QString::fromStdString(toolTip));
}

// Sets only the icon's tool tip; the icon appears through SetWarningVisible.
void OrderOptimizationItem::SetWarning(const std::string& text) {
    info_widget_->setToolTip(QString::fromStdString(text));
}

void OrderOptimizationItem::SetWarningVisible(bool visible) {
    info_widget_->setVisible(visible);
}

// Swaps the whole style sheet and leaves the check box in place, so its column keeps its width and
// IsSelected and SetSelected go on working.
void OrderOptimizationItem::SetIndicatorVisible(bool visible) {
    check_box_->setStyleSheet(visible ? CheckBoxIndicatorStyleSheet
                                      : QStringLiteral("QCheckBox::indicator { border: none; background: none; color: none; }"));
}

void OrderOptimizationItem::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        check_box_->setText(QString());
    }
    QWidget::changeEvent(event);
}

}  // namespace velkor::widgets

#include "moc_OrderOptimizationItem.cpp"
