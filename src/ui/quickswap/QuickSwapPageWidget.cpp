/*
 * Builds a fixed form in the constructor: a title bar above a black panel with the balance line, a
 * grid of fees and rate, and one button. Each widget gets a Qt parent, so the page's widget tree
 * owns them and nothing is deleted by hand. Translatable texts are set apart from construction, in
 * RetranslateUi, which runs once at the end of the constructor and again on a language change. The
 * member pointers exist for that second pass; widgets that need no new text stay local to the
 * constructor.
 */
#include "ui/quickswap/QuickSwapPageWidget.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// The colour replaces %1, so "#b2b2c0" yields a rule starting "color: #b2b2c0;".
QString LabelStyle(const char* colour) {
    return QStringLiteral("color: %1;\nfont-family: \"Roboto Mono\";\nfont-size: 12px;\nbackground: transparent;")
        .arg(colour);
}

// The label belongs to `parent`, but the caller must still add it to a layout. Captions leave
// `text` empty because RetranslateUi fills them.
QLabel* MakeLabel(QWidget* parent, const char* name, const char* colour, const QString& text = QString()) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setStyleSheet(LabelStyle(colour));
    return label;
}

}  // namespace

QuickSwapPageWidget::QuickSwapPageWidget(velkor::core::wallet::Wallet* /*wallet*/, QWidget* parent)
    : QWidget(parent) {
    setObjectName("QuickSwapPageWidget");
    setWindowTitle("Form");
    resize(741, 549);
    auto* page = new QVBoxLayout(this);
    page->setObjectName("verticalLayout");
    page->setSpacing(0);
    page->setContentsMargins(0, 0, 0, 0);

    title_label_ = new QLabel(this);
    title_label_->setObjectName("label");
    title_label_->setMinimumHeight(40);
    title_label_->setContentsMargins(15, 0, 0, 0);
    title_label_->setStyleSheet(
        "color: #efad0d;\nbackground-color: #272a2d;\nfont-family: \"Roboto Mono\";\nfont-size: 14px;\nfont-weight: "
        "700;");
    page->addWidget(title_label_);

    auto* bg = new QWidget(this);
    bg->setObjectName("bg");
    bg->setAttribute(Qt::WA_StyledBackground);
    // The QWidget#bg selector limits the black background to this panel; a bare rule would also
    // reach its child widgets.
    bg->setStyleSheet("QWidget#bg {\nbackground-color: #000000;\n}");
    // Stretch 1 gives the panel the spare height, so the title bar does not grow with the window.
    page->addWidget(bg, 1);
    auto* bgLayout = new QVBoxLayout(bg);
    bgLayout->setObjectName("verticalLayout_2");
    bgLayout->setContentsMargins(30, 30, 30, 30);
    bgLayout->setSpacing(20);

    auto* sides = new QHBoxLayout();
    sides->setObjectName("horizontalLayout");
    sides->setSpacing(20);
    auto* leftLayout = new QVBoxLayout();
    leftLayout->setObjectName("leftLayout");
    available_label_ = MakeLabel(bg, "label_2", "#b2b2c0");
    leftLayout->addWidget(available_label_);
    leftLayout->addStretch(1);
    auto* arrow = new QWidget(bg);
    arrow->setObjectName("widget");
    arrow->setMinimumSize(26, 26);
    arrow->setStyleSheet("image: url(:/res/svg/ui/right-arrow-checked.svg);");
    auto* rightLayout = new QVBoxLayout();
    rightLayout->setObjectName("rightLayout");
    rightLayout->addStretch(1);
    sides->addLayout(leftLayout, 1);
    sides->addWidget(arrow, 0, Qt::AlignVCenter);
    // Both sides have stretch 1 and the arrow 0, so spare width is split between the sides.
    sides->addLayout(rightLayout, 1);
    bgLayout->addLayout(sides);

    auto* summary = new QGridLayout();
    summary->setObjectName("gridLayout");
    summary->setHorizontalSpacing(20);
    summary->setVerticalSpacing(8);
    participate_fee_caption_ = MakeLabel(bg, "participateFeeCaptionLabel", "#ffffff");
    redeem_fee_caption_ = MakeLabel(bg, "redeemFeeCaptionLabel", "#ffffff");
    total_fee_caption_ = MakeLabel(bg, "totalFeeCaptionLabel", "#7ED321");
    rate_caption_ = MakeLabel(bg, "label_3", "#efad0d");
    // Pairs each caption with its value label. The value labels have no member pointer, and their
    // initial texts are outside RetranslateUi, so a language change leaves them as they are.
    const struct {
        QLabel* caption;
        QLabel* value;
    } rows[] = {
        {participate_fee_caption_, MakeLabel(bg, "participateFeeLabel", "#ffffff", "TextLabel")},
        {redeem_fee_caption_, MakeLabel(bg, "redeemFeeLabel", "#ffffff", "TextLabel")},
        {total_fee_caption_, MakeLabel(bg, "totalFeeLabel", "#7ED321", "TextLabel")},
        {rate_caption_, MakeLabel(bg, "rateLabel", "#efad0d", "-")},
    };
    // The array order is the display order: participate fee in row 0, rate in row 3.
    int row = 0;
    for (const auto& entry : rows) {
        entry.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        summary->addWidget(entry.caption, row, 0);
        summary->addWidget(entry.value, row, 1);
        ++row;
    }
    bgLayout->addLayout(summary);
    bgLayout->addStretch(1);

    accept_button_ = new QPushButton(bg);
    accept_button_->setObjectName("btnAccept");
    accept_button_->setMinimumSize(200, 36);
    accept_button_->setStyleSheet(
        "QPushButton {\ncolor: #ffffff;\nfont-family: \"Roboto Mono\";\nfont-size: 12px;\nfont-weight: "
        "700;\nborder-radius: 2px;\nbackground-color: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 "
        "#16e744, stop:1 #098735);\n}");
    bgLayout->addWidget(accept_button_, 0, Qt::AlignHCenter);
    // Must come after all the labels and the button are created, since it dereferences their
    // pointers, which start as null.
    RetranslateUi();
}

// Only replaces texts on existing widgets, so it can be repeated without rebuilding the layout.
void QuickSwapPageWidget::RetranslateUi() {
    title_label_->setText(tr("QUICK SWAP"));
    available_label_->setText(tr("Available:"));
    participate_fee_caption_->setText(tr("participate tx fee:"));
    redeem_fee_caption_->setText(tr("redeem tx fee:"));
    total_fee_caption_->setText(tr("Total fee:"));
    rate_caption_->setText(tr("Rate:"));
    accept_button_->setText(tr("EXCHANGE NOW"));
}

// Qt delivers LanguageChange when the installed translators change. Every event, that one
// included, still goes on to the base class.
void QuickSwapPageWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        RetranslateUi();
    }
    QWidget::changeEvent(event);
}

#include "moc_QuickSwapPageWidget.cpp"
