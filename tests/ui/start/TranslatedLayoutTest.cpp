// The start screen's pages and the message box place their texts at fixed sizes; a translation
// longer than the English text must still fit, in every language.

#include "app/languages/Languages.h"
#include "ui/common/UiTestHelpers.h"
#include "ui/overlays/MessageBoxDialog.h"
#include "ui/start/InitUIWidget.h"
#include "ui/widgets/ProgressBar.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

#include <functional>
#include <memory>

namespace {

// Room a button's or a field's own margins and frame take from its text.
constexpr int kButtonMargin = 4;
constexpr int kFieldPadding = 24;

// The texts under `root` that do not fit the widget that shows them, as "object: text".
QStringList Overflowing(const QWidget& root) {
    QStringList overflowing;
    const auto report = [&](const QWidget* widget, const QString& text, int needed, int room) {
        overflowing << QStringLiteral("%1: \"%2\" needs %3 px, has %4").arg(widget->objectName(), text).arg(needed).arg(room);
    };
    for (QPushButton* button : root.findChildren<QPushButton*>()) {
        button->ensurePolished();
        const int needed = button->fontMetrics().horizontalAdvance(button->text());
        if (!button->text().isEmpty() && needed > button->width() - kButtonMargin) {
            report(button, button->text(), needed, button->width() - kButtonMargin);
        }
    }
    for (QLabel* label : root.findChildren<QLabel*>()) {
        label->ensurePolished();
        const QRect room = label->contentsRect();
        if (label->text().isEmpty()) {
            continue;
        }
        if (!label->wordWrap()) {
            const int needed = label->fontMetrics().horizontalAdvance(label->text());
            if (needed > room.width()) {
                report(label, label->text(), needed, room.width());
            }
            continue;
        }
        const int needed = label->fontMetrics()
                               .boundingRect(QRect(0, 0, room.width(), 10000),
                                             int(label->alignment()) | Qt::TextWordWrap, label->text())
                               .height();
        if (needed > room.height()) {
            report(label, label->text(), needed, room.height());
        }
    }
    for (QLineEdit* field : root.findChildren<QLineEdit*>()) {
        field->ensurePolished();
        const int needed = field->fontMetrics().horizontalAdvance(field->placeholderText());
        if (needed > field->width() - kFieldPadding) {
            report(field, field->placeholderText(), needed, field->width() - kFieldPadding);
        }
    }
    return overflowing;
}

// Builds the widget in each language in turn, shows it and expects all its texts to fit; with
// VELKOR_SCREENSHOT_DIR set, each language's look is saved for review.
void ExpectTextsFitInEveryLanguage(const QString& what, const std::function<std::unique_ptr<QWidget>()>& make) {
    for (const auto& [code, language] : velkor::i18n::Languages) {
        SCOPED_TRACE(code.toStdString());
        ASSERT_TRUE(velkor::i18n::InstallTranslator(velkor::i18n::GetTranslator(), code));
        const std::unique_ptr<QWidget> widget = make();
        widget->show();
        QApplication::processEvents();
        velkor::test::GrabForReview(*widget, code + "-" + what);
        const QStringList overflowing = Overflowing(*widget);
        EXPECT_TRUE(overflowing.isEmpty()) << overflowing.join("\n").toStdString();
    }
}

}  // namespace

TEST(TranslatedLayout, EveryStartPageTextFitsInEveryLanguage) {
    // Every page's controls are checked, whichever page is showing.
    ExpectTextsFitInEveryLanguage("start", [] { return std::make_unique<InitUIWidget>(nullptr); });
}

TEST(TranslatedLayout, TheLongestQuestionFitsTheMessageBoxInEveryLanguage) {
    ExpectTextsFitInEveryLanguage("migration-question", [] {
        return std::make_unique<MessageBoxDialog>(
            QObject::tr("Warning!"),
            QObject::tr("Please complete the wallet migration by entering the current wallet password. If you "
                        "don't do this, you will be asked for the current wallet password again at the next "
                        "startup to try to complete the migration. Do you want to continue the wallet "
                        "migration?"),
            QObject::tr("CONTINUE"), QObject::tr("CANCEL"));
    });
}

TEST(TranslatedLayout, TheDatabaseProgressTextFitsInEveryLanguage) {
    ExpectTextsFitInEveryLanguage("database-progress", [] {
        auto progress = std::make_unique<velkor::widgets::ProgressBar>();
        progress->SetTextInfo(QObject::tr("Updating database, please wait..."));
        return progress;
    });
}
