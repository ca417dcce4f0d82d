/*
 * Lets a user enter either a limit price or a signed percentage offset from spot, and hands both
 * on as text. Form builds the widgets: two exclusive mode buttons and a stack with one page per
 * mode. SetMode is the single path that changes mode, so the buttons, the page and mode_ stay in
 * step, and IsValid looks at the page of the current mode. Both editors feed the same textChanged
 * and textEdited signals. The translated texts are written separately from the layout, and writing
 * them empties the editors, so anything that must survive has to be set again afterwards.
 */
#include "ui/widgets/PriceWidget.h"

#include "app/utils/DecimalUtils.h"
#include "ui/widgets/InputLineEdit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace velkor::widgets {

namespace {

// The largest value that fits the two integer and two decimal digits the constructor allows in the
// offset field. Only the step buttons are held to it; SetOffsetValue does not check it.
constexpr double kMaxOffset = 99.99;

// Shared by both mode buttons. The checked rule is what tells the user which mode is active.
const char* const kModeButtonStyle =
    "QPushButton { font: 700 12px \"Montserrat\"; color: #B2B2C0; background: #4A4C52; border: none; }"
    "QPushButton:checked { color: #272A2D; background: #EFAD0D; }";
// With no selector, these declarations apply to the field's container and to the widgets inside
// it, so the editor and labels share the background unless their own sheet sets another.
const char* const kFieldStyle = "background: #393C43;\nborder-radius: 2px;";

bool IsNonZeroDecimal(const QString& text) {
    return utils::IsDecimalNumber(text.toStdString(), true);
}

}  // namespace

// The child widgets, kept as plain pointers. Qt's parent-child tree owns them, so deleting a Form
// frees only the pointers. They are null until setupUi has run, which must therefore come before
// retranslateUi.
struct PriceWidget::Form {
    QPushButton* fixedButton = nullptr;
    QPushButton* floatingButton = nullptr;
    QWidget* order_type_info_widget = nullptr;
    QStackedWidget* PriceStackedWidget = nullptr;
    QLabel* limit_price_label = nullptr;
    InputLineEdit* limit_price_line_edit = nullptr;
    QLabel* limit_price_code_label = nullptr;
    QLabel* label = nullptr;
    QLabel* floating_price_spot_price_label = nullptr;
    QLabel* floating_price_sign_label = nullptr;
    InputLineEdit* floating_price_line_edit = nullptr;
    QLabel* floating_price_code_label = nullptr;
    QToolButton* plusButton = nullptr;
    QToolButton* minusButton = nullptr;

    void setupUi(QWidget* top) {
        if (top->objectName().isEmpty()) {
            top->setObjectName("PriceWidget");
        }
        top->setWindowTitle("Form");
        auto* grid = new QGridLayout(top);
        grid->setObjectName("gridLayout");
        grid->setVerticalSpacing(0);
        grid->setContentsMargins(0, 0, 0, 0);

        auto* buttons = new QWidget(top);
        buttons->setObjectName("Buttons");
        // Fixed stays on the left under a right-to-left language too. The rounded corners are tied
        // to a physical side, so mirrored buttons would have them meeting in the middle.
        buttons->setLayoutDirection(Qt::LeftToRight);
        auto* buttonsGrid = new QGridLayout(buttons);
        buttonsGrid->setObjectName("gridLayout_2");
        buttonsGrid->setContentsMargins(0, 15, 0, 0);
        buttonsGrid->setHorizontalSpacing(0);
        fixedButton = MakeModeButton(buttons, "fixedButton", "border-top-left-radius: 3px; border-bottom-left-radius: 3px;");
        floatingButton =
            MakeModeButton(buttons, "floatingButton", "border-top-right-radius: 3px; border-bottom-right-radius: 3px;");
        fixedButton->setChecked(true);
        buttonsGrid->addWidget(fixedButton, 1, 0);
        buttonsGrid->addWidget(floatingButton, 1, 1);
        grid->addWidget(buttons, 0, 0);

        auto* infoLayout = new QVBoxLayout();
        infoLayout->setObjectName("verticalLayout");
        infoLayout->setContentsMargins(0, -1, 0, -1);
        // Matches the 15 pixel top margin of the mode buttons, so the help icon starts level with
        // them and not at the top edge.
        infoLayout->addItem(new QSpacerItem(10, 15, QSizePolicy::Minimum, QSizePolicy::Fixed));
        order_type_info_widget = new QWidget(top);
        order_type_info_widget->setObjectName("order_type_info_widget");
        order_type_info_widget->setFixedSize(14, 14);
        order_type_info_widget->setStyleSheet("image: url(:/res/svg/ui/info-helper.svg);");
        infoLayout->addWidget(order_type_info_widget);
        grid->addLayout(infoLayout, 0, 1);

        PriceStackedWidget = new QStackedWidget(top);
        PriceStackedWidget->setObjectName("PriceStackedWidget");
        PriceStackedWidget->setFrameShape(QFrame::NoFrame);
        PriceStackedWidget->setContextMenuPolicy(Qt::NoContextMenu);
        // The pages are made under the stack that keeps them: moving their styled children there
        // once built would style every one of them again.
        PriceStackedWidget->addWidget(MakeFixedPage(PriceStackedWidget));
        // The order matters: SetMode picks index 0 for the fixed page and index 1 for the floating
        // one.
        PriceStackedWidget->addWidget(MakeFloatingPage(PriceStackedWidget));
        PriceStackedWidget->setCurrentIndex(0);
        grid->addWidget(PriceStackedWidget, 0, 2);
        // The stack takes all spare width; the mode buttons and the help icon keep their size.
        grid->setColumnStretch(2, 1);
    }

    // Auto-exclusive buttons exclude each other only among siblings, so both must be made with the
    // same parent. Auto-default is off so that Enter in a surrounding dialog does not press a mode
    // button.
    static QPushButton* MakeModeButton(QWidget* parent, const char* name, const char* corners) {
        auto* button = new QPushButton(parent);
        button->setObjectName(name);
        button->setMinimumSize(90, 30);
        button->setMaximumWidth(90);
        button->setCheckable(true);
        button->setAutoExclusive(true);
        button->setAutoDefault(false);
        button->setStyleSheet(QString(kModeButtonStyle) + QString("QPushButton { %1 }").arg(corners));
        return button;
    }

    // Builds the limit price page and fills in the limit_price_ pointers. The caption, the editor
    // and the currency code share one row, in which only the editor stretches.
    QWidget* MakeFixedPage(QWidget* parent) {
        auto* page = new QWidget(parent);
        page->setObjectName("FixedPricePage");
        auto* pageGrid = new QGridLayout(page);
        pageGrid->setObjectName("gridLayout_5");
        pageGrid->setContentsMargins(0, 0, 0, 0);
        // Stands in for the caption row of the floating page, so the price field sits lower, near
        // the level of the mode buttons.
        pageGrid->addItem(new QSpacerItem(20, 15, QSizePolicy::Minimum, QSizePolicy::Fixed), 0, 0);
        auto* field = new QWidget(page);
        field->setObjectName("FixedPrice");
        field->setMinimumHeight(30);
        field->setStyleSheet(kFieldStyle);
        auto* fieldGrid = new QGridLayout(field);
        fieldGrid->setObjectName("gridLayout_4");
        fieldGrid->setHorizontalSpacing(10);
        fieldGrid->setVerticalSpacing(0);
        fieldGrid->setContentsMargins(10, 0, 10, 0);
        limit_price_label = new QLabel(field);
        limit_price_label->setObjectName("limit_price_label");
        limit_price_label->setStyleSheet("font: 700 10px \"Roboto Mono\"; color: #8C8C8C;");
        // A long caption ("Intengo Yomkhawulo") takes a second line rather than the price's room.
        limit_price_label->setWordWrap(true);
        limit_price_line_edit = new InputLineEdit(field);
        limit_price_line_edit->setObjectName("limit_price_line_edit");
        limit_price_line_edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        limit_price_line_edit->setStyleSheet("font: 500 12px \"Roboto Mono\"; color: #FFFFFF; border: none;");
        limit_price_code_label = new QLabel(field);
        limit_price_code_label->setObjectName("limit_price_code_label");
        limit_price_code_label->setStyleSheet("font: 500 12px \"Roboto Mono\"; color: #FFFFFF;");
        fieldGrid->addWidget(limit_price_label, 0, 0);
        fieldGrid->addWidget(limit_price_line_edit, 0, 1);
        fieldGrid->addWidget(limit_price_code_label, 0, 2);
        fieldGrid->setColumnStretch(1, 1);
        pageGrid->addWidget(field, 1, 0);
        return page;
    }

    // Builds the offset page: spot price, sign, then the offset field with its unit and step
    // buttons. The sign is a label outside the editor, so the editor holds only the size of the
    // offset and GetSignedOffsetText joins the two.
    QWidget* MakeFloatingPage(QWidget* parent) {
        auto* page = new QWidget(parent);
        page->setObjectName("FloatingPricePage");
        auto* pageGrid = new QGridLayout(page);
        pageGrid->setObjectName("gridLayout_3");
        pageGrid->setHorizontalSpacing(10);
        pageGrid->setVerticalSpacing(0);
        pageGrid->setContentsMargins(0, 0, 0, 0);
        label = new QLabel(page);
        label->setObjectName("label");
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet("font: 8px \"Roboto Mono\"; color: #909090;");
        // The digits are only a filler; the constructor replaces them at once.
        floating_price_spot_price_label = new QLabel("000,000.00", page);
        floating_price_spot_price_label->setObjectName("floating_price_spot_price_label");
        floating_price_spot_price_label->setMinimumWidth(80);
        floating_price_spot_price_label->setAlignment(Qt::AlignCenter);
        floating_price_spot_price_label->setStyleSheet("font: 500 12px \"Roboto Mono\"; color: #FFFFFF;");
        floating_price_sign_label = new QLabel("+", page);
        floating_price_sign_label->setObjectName("floating_price_sign_label");
        floating_price_sign_label->setStyleSheet("font: 16px \"Roboto Mono\"; color: #FFFFFF;");
        auto* field = new QWidget(page);
        field->setObjectName("FloatingPrice");
        field->setMinimumSize(140, 30);
        field->setStyleSheet(kFieldStyle);
        auto* fieldGrid = new QGridLayout(field);
        fieldGrid->setObjectName("gridLayout_6");
        fieldGrid->setHorizontalSpacing(10);
        fieldGrid->setVerticalSpacing(0);
        fieldGrid->setContentsMargins(10, 0, 0, 0);
        floating_price_line_edit = new InputLineEdit(field);
        floating_price_line_edit->setObjectName("floating_price_line_edit");
        floating_price_line_edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        floating_price_line_edit->setStyleSheet("font: 500 12px \"Roboto Mono\"; color: #FFFFFF; border: none;");
        floating_price_code_label = new QLabel(field);
        floating_price_code_label->setObjectName("floating_price_code_label");
        floating_price_code_label->setStyleSheet("font: 500 12px \"Roboto Mono\"; color: #FFFFFF;");
        auto* spin = new QWidget(field);
        spin->setObjectName("SpinButtons");
        // Exactly two step buttons of 30 by 30 side by side, with no margins or spacing. Changing
        // the button size means changing this too.
        spin->setFixedSize(60, 30);
        auto* spinGrid = new QGridLayout(spin);
        spinGrid->setObjectName("gridLayout_7");
        spinGrid->setContentsMargins(0, 0, 0, 0);
        spinGrid->setSpacing(0);
        plusButton = MakeStepButton(spin, "plusButton", "+", "#0BBF53", "#203F2F");
        // The typographic minus is for display only. The sign label uses the ASCII "-", because
        // its text becomes part of the number that is checked and read.
        minusButton = MakeStepButton(spin, "minusButton", QString(QChar(0x2212)), "#FB5151", "#452B2E");
        spinGrid->addWidget(plusButton, 0, 0);
        spinGrid->addWidget(minusButton, 0, 1);
        fieldGrid->addWidget(floating_price_line_edit, 0, 0);
        fieldGrid->addWidget(floating_price_code_label, 0, 1);
        fieldGrid->addWidget(spin, 0, 2);
        fieldGrid->setColumnStretch(0, 1);
        pageGrid->addWidget(label, 0, 1);
        pageGrid->addWidget(floating_price_spot_price_label, 1, 1);
        pageGrid->addWidget(floating_price_sign_label, 1, 2);
        pageGrid->addWidget(field, 1, 3);
        pageGrid->setColumnStretch(3, 1);
        return page;
    }

    static QToolButton* MakeStepButton(QWidget* parent, const char* name, const QString& text, const char* hover,
                                       const char* hoverBackground) {
        auto* button = new QToolButton(parent);
        button->setObjectName(name);
        button->setFixedSize(30, 30);
        button->setText(text);
        button->setStyleSheet(QString("QToolButton { font: bold 20px; color: #909090; background: #393C43; border: none; }"
                                      "QToolButton:hover { color: %1; background: %2; }")
                                  .arg(hover, hoverBackground));
        return button;
    }

    // Writes every translated text. The English strings and the "PriceWidget" context are the
    // lookup keys, so a changed string shows untranslated until the translations follow. It also
    // blanks the currency code and both editors, but leaves the spot price, the sign and the "%"
    // unit alone.
    void retranslateUi(QWidget*) {
        fixedButton->setText(QCoreApplication::translate("PriceWidget", "Fixed"));
        floatingButton->setText(QCoreApplication::translate("PriceWidget", "Floating"));
        order_type_info_widget->setToolTip(QCoreApplication::translate("PriceWidget", 
            "<html><head/><body><p>Fixed – Order at a fixed price limit.</p><p>Floating – Order at a constantly "
            "changing % of spot price limit.</p></body></html>"));
        limit_price_label->setText(QCoreApplication::translate("PriceWidget", "Limit Price"));
        limit_price_line_edit->setToolTip(QCoreApplication::translate("PriceWidget", "Limit Price"));
        limit_price_line_edit->setText(QString());
        limit_price_line_edit->setPlaceholderText(QString());
        limit_price_code_label->setText(QString());
        floating_price_line_edit->setToolTip(QCoreApplication::translate("PriceWidget", "Price Offset"));
        floating_price_line_edit->setPlaceholderText(QCoreApplication::translate("PriceWidget", "Price Offset"));
        floating_price_line_edit->setText(QString());
        label->setText(QCoreApplication::translate("PriceWidget", "Current Spot"));
    }
};

PriceWidget::PriceWidget(QWidget* parent) : QWidget(parent), ui_(new Form) {
    ui_->setupUi(this);
    ui_->retranslateUi(this);
    // The starting values come after retranslateUi, which would otherwise empty the offset again.
    // The signals these calls emit reach nobody, since no one can be connected to the widget yet.
    SetMode(Fixed);
    ui_->floating_price_code_label->setText("%");
    ui_->floating_price_line_edit->SetMaxIntegerDigits(2);
    ui_->floating_price_line_edit->SetMaxDecimalDigits(2);
    SetOffsetValue(0);
    SetSpotPriceText("pending...");
    connect(ui_->fixedButton, &QPushButton::clicked, this, &PriceWidget::OnFixedButtonClicked);
    connect(ui_->floatingButton, &QPushButton::clicked, this, &PriceWidget::OnFloatingButtonClicked);
    connect(ui_->plusButton, &QToolButton::clicked, this, &PriceWidget::OnPlusButtonClicked);
    connect(ui_->minusButton, &QToolButton::clicked, this, &PriceWidget::OnMinusButtonClicked);
    for (QLineEdit* edit : {static_cast<QLineEdit*>(ui_->limit_price_line_edit),
                            static_cast<QLineEdit*>(ui_->floating_price_line_edit)}) {
        // Listeners get the text of whichever field changed, without the offset's sign and without
        // being told which field it was. Changes of the sign or the spot price emit neither
        // signal.
        connect(edit, &QLineEdit::textChanged, this, &PriceWidget::textChanged);
        connect(edit, &QLineEdit::textEdited, this, &PriceWidget::textEdited);
    }
    ui_->floating_price_line_edit->installEventFilter(this);
}

PriceWidget::~PriceWidget() {
    delete ui_;
}

void PriceWidget::SetMode(Mode mode) {
    mode_ = mode;
    // Qt refuses to uncheck the checked button of an exclusive group. On a switch to Floating this
    // call therefore does nothing, and checking the other button below is what releases this one.
    ui_->fixedButton->setChecked(mode == Fixed);
    ui_->floatingButton->setChecked(mode != Fixed);
    ui_->PriceStackedWidget->setCurrentIndex(mode == Fixed ? 0 : 1);
    // Sent last, so a receiver already sees the new mode and page. It is sent on every call, even
    // when the mode stays the same.
    Q_EMIT modeSwitched(mode);
}

void PriceWidget::OnFixedButtonClicked() {
    SetMode(Fixed);
}

void PriceWidget::OnFloatingButtonClicked() {
    SetMode(Floating);
}

bool PriceWidget::IsValid() const {
    if (mode_ == Fixed) {
        return IsNonZeroDecimal(GetLimitPriceText());
    }
    // The initial "pending..." is no number, so the floating mode is invalid until a spot price
    // arrives. The offset is checked without the non-zero flag, because an offset of zero simply
    // means the spot price itself.
    return IsNonZeroDecimal(GetSpotPriceText()) && utils::IsDecimalNumber(GetSignedOffsetText().toStdString());
}

QString PriceWidget::GetLimitPriceText() const {
    return ui_->limit_price_line_edit->text();
}

void PriceWidget::SetLimitPriceText(const QString& text) {
    ui_->limit_price_line_edit->setText(text);
}

void PriceWidget::ClearLimitPrice() {
    ui_->limit_price_line_edit->clear();
}

int PriceWidget::GetLimitPriceDecimals() const {
    return ui_->limit_price_line_edit->GetMaxDecimalDigits();
}

QString PriceWidget::GetSpotPriceText() const {
    return ui_->floating_price_spot_price_label->text();
}

void PriceWidget::SetSpotPriceText(const QString& text) {
    ui_->floating_price_spot_price_label->setText(text);
}

// With an empty editor this is the sign alone, for example "+".
QString PriceWidget::GetSignedOffsetText() const {
    return ui_->floating_price_sign_label->text() + ui_->floating_price_line_edit->text();
}

void PriceWidget::SetOffsetSign(bool negative) {
    ui_->floating_price_sign_label->setText(negative ? "-" : "+");
}

// Expects the size of the offset without a sign: -1.5 would put its own minus in the editor, and
// GetSignedOffsetText would return "+-1.50".
void PriceWidget::SetOffsetValue(double value) {
    // Rounding at the fourth decimal first hides the binary representation (0.31 stored as
    // 0.30999...), then the cut keeps two.
    QString text = QString::number(value, 'f', 4);
    // For example, 12.3456 becomes "12.3456" and then "12.34", where plain rounding to two places
    // would give 12.35.
    text.chop(2);
    ui_->floating_price_line_edit->setText(text);
}

// Moves the size of the offset, whatever the sign: with "-" shown, plus makes the discount larger.
// An empty field counts as 0.
void PriceWidget::StepOffset(double step) {
    const QString text = ui_->floating_price_line_edit->text();
    const double current = IsNonZeroDecimal(text) ? text.toDouble() : 0.0;
    // From 0.30 a plus step gives "0.31". At 0.00 a minus step stays at "0.00" instead of turning
    // negative, and at 99.99 a plus step stays at "99.99".
    SetOffsetValue(std::clamp(current + step, 0.0, kMaxOffset));
}

void PriceWidget::OnPlusButtonClicked() {
    StepOffset(0.01);
}

void PriceWidget::OnMinusButtonClicked() {
    StepOffset(-0.01);
}

void PriceWidget::SetCurrency(const QString& code, int integerDigits, int decimalDigits) {
    // Remembered so that changeEvent can put the code and the digit limits back after a language
    // change.
    currency_code_ = code;
    integer_digits_ = integerDigits;
    decimal_digits_ = decimalDigits;
    ui_->limit_price_code_label->setText(code);
    ui_->limit_price_line_edit->SetMaxIntegerDigits(integerDigits);
    ui_->limit_price_line_edit->SetMaxDecimalDigits(decimalDigits);
}

bool PriceWidget::eventFilter(QObject* watched, QEvent* event) {
    // Fills an offset field left blank with a zero as long as its decimal limit, "0.00" for two
    // digits. The event is still passed on, so the editor handles the loss of focus as usual.
    if (watched == ui_->floating_price_line_edit && event->type() == QEvent::FocusOut &&
        ui_->floating_price_line_edit->text().trimmed().isEmpty()) {
        ui_->floating_price_line_edit->setText(
            "0." + QString(ui_->floating_price_line_edit->GetMaxDecimalDigits(), QChar('0')));
    }
    return QWidget::eventFilter(watched, event);
}

void PriceWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        ui_->retranslateUi(this);
        // retranslateUi has just blanked the code label. Before the first SetCurrency there is
        // nothing to restore, and the stored digit limits are still 0, so they must not be
        // applied.
        if (!currency_code_.isEmpty()) {
            ui_->limit_price_code_label->setText(currency_code_);
            ui_->limit_price_line_edit->SetMaxIntegerDigits(integer_digits_);
            ui_->limit_price_line_edit->SetMaxDecimalDigits(decimal_digits_);
        }
    }
    QWidget::changeEvent(event);
}

}  // namespace velkor::widgets

#include "moc_PriceWidget.cpp"
