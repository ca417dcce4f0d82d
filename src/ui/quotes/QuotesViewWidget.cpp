/*
 * Builds one coin's quote card in code and keeps it filled from the quotes manager. Requests leave
 * through RequestQuote, which sends only the card's symbol. Answers come in through
 * OnQuotesUpdated, which drops those that don't match that symbol and then writes the labels, the
 * chart and the change. The repeat timer is created idle in the constructor and started by the
 * first answer that carries a chart, so until then new requests come only from construction and
 * reconnections.
 */
#include "ui/quotes/QuotesViewWidget.h"

#include "core/coins/Coin.h"
#include "core/quotes/QuotesManager.h"
#include "ui/quotes/QuotesStyle.h"
#include "ui/widgets/SimpleChartWidget.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

namespace {

using velkor::core::quotes::MarketInfo;
using velkor::core::quotes::QuotesManager;

const char* const kValueStyle =
    "color: #b2b2c0;\nfont-family: \"Roboto Mono\";\nfont-size: 12px;\nfont-weight: 400;\nline-height: 28px;";
const char* const kTriangleRed = "image: url(:/res/svg/ui/quotes-triangle-red.svg);";
const char* const kTriangleGreen = "image: url(:/res/svg/ui/quotes-triangle-green.svg);";
const char* const kPercentRed =
    "color: #e83232;font-family: \"Roboto Mono\";font-size: 10px;font-weight: 700;";
const char* const kPercentGreen =
    "color: #7ed321;font-family: \"Roboto Mono\";font-size: 10px;font-weight: 700;";
// No change known yet: neither colour, and no triangle, so nothing reads as a fall or a rise.
const char* const kPercentMissing =
    "color: #9b9b9b;font-family: \"Roboto Mono\";font-size: 10px;font-weight: 700;";

// Whole dollars with English digit grouping after "$ ". The locale may put a negative amount in
// parentheses, which the card does not show; the amount keeps its minus sign instead.
QString MoneyText(std::optional<double> value) {
    // A missing amount reads "-", so it can't be taken for an amount of zero.
    if (!value) {
        return QStringLiteral("-");
    }
    // With no decimals, 1234567.8 becomes "$ 1,234,568". A negative amount that comes back as "($
    // 1,235)" leaves this function as "-$ 1,235".
    QString text = QLocale(QLocale::English, QLocale::UnitedStates).toCurrencyString(*value, QStringLiteral("$ "), 0);
    if (text.contains('(')) {
        text.remove('(');
        text.remove(')');
        text.prepend('-');
    }
    return text;
}

// Makes a label of the lower block, which the parent owns. Captions and values share one style, so
// the rows of the two separate columns keep the same height and line up.
QLabel* MakeValueLabel(QWidget* parent, const char* name, const QString& text, Qt::Alignment alignment) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setStyleSheet(kValueStyle);
    label->setAlignment(alignment);
    return label;
}

}  // namespace

QuotesViewWidget::QuotesViewWidget(std::shared_ptr<velkor::core::coins::Coin> coin, QWidget* parent)
    : QWidget(parent), coin_(std::move(coin)) {
    // A name given before this point is kept; otherwise the class name serves, so that style
    // sheets and lookups by object name can find the card.
    if (objectName().isEmpty()) {
        setObjectName("QuotesViewWidget");
    }
    resize(166, 169);
    setWindowTitle("Form");
    setStyleSheet(QString());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    // Passing the card to the layout installs it, and widgets and layouts below get a parent in
    // the same way. Qt's ownership then frees them with the card, which is why the destructor has
    // nothing to delete.
    auto* grid = new QGridLayout(this);
    grid->setObjectName("gridLayout");
    grid->setSpacing(0);
    grid->setContentsMargins(15, 0, 15, 0);
    auto* info = new QWidget(this);
    info->setObjectName("infoWidget");
    grid->addWidget(info, 0, 0);
    auto* column = new QVBoxLayout(info);
    column->setObjectName("verticalLayout_2");
    column->setSpacing(10);
    column->setContentsMargins(0, 0, 0, 0);

    auto* top = new QWidget(info);
    top->setObjectName("topWidget");
    auto* topRow = new QHBoxLayout(top);
    topRow->setObjectName("horizontalLayout");
    topRow->setSpacing(0);
    topRow->setContentsMargins(0, 0, 0, 0);
    // This text only holds the place; the coin's own code replaces it further down in the
    // constructor.
    label_cur_code_ = new QLabel(QStringLiteral("[XLM]"), top);
    label_cur_code_->setObjectName("labelCurCode");
    label_cur_code_->setStyleSheet(
        "color: #9b9b9b;\nfont-family: \"Roboto Mono\";\nfont-size: 10px;\nfont-weight: 400;\nletter-spacing: "
        "1.08px;\nline-height: 15px;");
    topRow->addWidget(label_cur_code_);
    topRow->addItem(new QSpacerItem(40, 15, QSizePolicy::Expanding, QSizePolicy::Minimum));
    widget_triangle_ = new QWidget(top);
    widget_triangle_->setObjectName("widgetTriangle");
    widget_triangle_->setMinimumSize(16, 16);
    topRow->addWidget(widget_triangle_);
    topRow->addItem(new QSpacerItem(10, 10, QSizePolicy::Fixed, QSizePolicy::Minimum));
    // Until a quote brings the day's change, the card says it has none rather than a red 0.00%.
    label_percent_ = new QLabel(QStringLiteral("-"), top);
    label_percent_->setObjectName("labelPercent");
    label_percent_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label_percent_->setStyleSheet(QString(kPercentMissing).replace(";", ";\n"));
    topRow->addWidget(label_percent_);
    column->addWidget(top);

    simple_chart_widget_ = new velkor::widgets::SimpleChartWidget(info);
    simple_chart_widget_->setObjectName("simple_chart_widget");
    simple_chart_widget_->setMinimumHeight(75);
    column->addWidget(simple_chart_widget_, 1);

    auto* capRow = new QHBoxLayout();
    capRow->setObjectName("mCapLayout");
    capRow->setSpacing(0);
    auto* captions = new QWidget(info);
    captions->setObjectName("mCapWidget");
    auto* captionColumn = new QVBoxLayout(captions);
    captionColumn->setObjectName("verticalLayout");
    captionColumn->setSpacing(6);
    captionColumn->setContentsMargins(0, 0, 0, 0);
    // Both captions start empty because RetranslateUi is the one place that sets their text, at
    // construction and after a change of language.
    label_market_cap_caption_ = MakeValueLabel(captions, "label_2", QString(), Qt::AlignLeft | Qt::AlignVCenter);
    label_volume_caption_ = MakeValueLabel(captions, "label_3", QString(), Qt::AlignLeft | Qt::AlignVCenter);
    captionColumn->addWidget(label_market_cap_caption_);
    captionColumn->addWidget(label_volume_caption_);
    auto* values = new QWidget(info);
    values->setObjectName("mCap2Widget");
    auto* valueColumn = new QVBoxLayout(values);
    valueColumn->setObjectName("verticalLayout_3");
    valueColumn->setSpacing(6);
    valueColumn->setContentsMargins(0, 0, 0, 0);
    market_cap_label_ =
        MakeValueLabel(values, "market_cap_label", QStringLiteral("-"), Qt::AlignRight | Qt::AlignVCenter);
    // This label holds the 24-hour volume and is the second row, beside the volume caption. The
    // order of rows in the two columns has to match, since nothing else ties a caption to its
    // value.
    market_cap_change_24h_label_ =
        MakeValueLabel(values, "market_cap_change_24h_label", QStringLiteral("-"), Qt::AlignRight | Qt::AlignVCenter);
    valueColumn->addWidget(market_cap_label_);
    valueColumn->addWidget(market_cap_change_24h_label_);
    capRow->addWidget(captions);
    capRow->addWidget(values, 1);
    column->addLayout(capRow, 1);

    auto* buttonRow = new QHBoxLayout();
    buttonRow->setObjectName("horizontalLayout_2");
    button_ = velkor::quotes::MakeMoreButton(info);
    buttonRow->addWidget(button_);
    buttonRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column->addLayout(buttonRow);
    // Has to come after both captions exist, because it dereferences them.
    RetranslateUi();

    // Only configured here. OnQuotesUpdated starts it, so a coin that never gets a chart is not
    // asked for periodically.
    update_timer_ = new QTimer(this);
    update_timer_->setInterval(kUpdateIntervalMs);
    connect(update_timer_, &QTimer::timeout, this, &QuotesViewWidget::OnUpdateTime);
    simple_chart_widget_->SetLineColor(QColor(239, 173, 13));
    simple_chart_widget_->SetBackgroundBrush(QBrush(QColor(39, 41, 45)));
    RequestQuote();
    // A null coin is allowed and gives "[]" here and "/USD" as the symbol.
    label_cur_code_->setText("[" + QString::fromStdString(coin_ ? coin_->code : std::string()) + "]");
    connect(button_, &QPushButton::clicked, this, &QuotesViewWidget::Clicked);
    // Queued, so the slot runs from the event loop of the card's thread, whichever thread the
    // manager emits from.
    connect(QuotesManager::Instance(), &QuotesManager::Connected, this, &QuotesViewWidget::OnQuoteManagerConnected,
            Qt::QueuedConnection);
}

QuotesViewWidget::~QuotesViewWidget() = default;

// Serves both as the key of the request and as the filter for answers, so the two can't drift
// apart.
std::string QuotesViewWidget::Symbol() const {
    return (coin_ ? coin_->code : std::string()) + "/USD";
}

void QuotesViewWidget::RequestQuote() {
    // Update is a signal of the manager: emitting it hands over the request, and nothing is
    // returned here. The result reaches the card later through OnQuotesUpdated.
    Q_EMIT QuotesManager::Instance()->Update(Symbol());
}

void QuotesViewWidget::OnQuoteManagerConnected() {
    RequestQuote();
}

void QuotesViewWidget::OnUpdateTime() {
    RequestQuote();
}

void QuotesViewWidget::OnQuotesUpdated(MarketInfo info) {
    // Quotes of other coins may arrive here too; without the comparison of symbols the card would
    // show their figures under its own code.
    if (!info.IsValid() || info.GetSymbol() != Symbol()) {
        return;
    }
    market_cap_label_->setText(MoneyText(info.GetMarketCap()));
    market_cap_change_24h_label_->setText(MoneyText(info.GetVolume24h()));
    const std::optional<std::vector<double>> chart = info.GetChart();
    // An answer without chart points updates the two amounts and stops here: the chart, the change
    // and the timer stay as they were.
    if (!chart || chart->empty()) {
        return;
    }
    // The x value is just the position in the series, so points are evenly spaced: a chart of 3.0
    // and 5.0 gives (0, 3) and (1, 5).
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(chart->size()));
    for (size_t i = 0; i < chart->size(); ++i) {
        points.append(QPointF(static_cast<double>(i), (*chart)[i]));
    }
    simple_chart_widget_->SetPoints(points);
    simple_chart_widget_->repaint();
    // When the change is missing, the previous percentage, colour and triangle stay.
    if (const std::optional<double> change = info.GetChangePercent()) {
        label_percent_->setText(QString::number(*change, 'f', 2) + "%");
        // The sign is taken from the unrounded value, and zero counts as a rise. A change of
        // -0.004 therefore shows "-0.00%" in red, while 0 shows "0.00%" in green.
        const bool falling = *change < 0;
        widget_triangle_->setStyleSheet(falling ? kTriangleRed : kTriangleGreen);
        label_percent_->setStyleSheet(falling ? kPercentRed : kPercentGreen);
    }
    // Starting a running QTimer restarts its interval. The flag prevents that, so quotes that
    // arrive for other reasons don't push the next refresh back.
    if (!update_timer_started_) {
        update_timer_started_ = true;
        update_timer_->start();
    }
}

void QuotesViewWidget::RetranslateUi() {
    label_market_cap_caption_->setText(tr("Market cap:"));
    label_volume_caption_->setText(tr("24h vol:"));
}

// Qt sends LanguageChange when a translator is installed or removed; only the captions are
// translated text, the values are left alone.
void QuotesViewWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        RetranslateUi();
    }
    QWidget::changeEvent(event);
}

#include "moc_QuotesViewWidget.cpp"
