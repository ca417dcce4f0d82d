#include "ui/widgets/IconImage.h"

#include <QImage>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using velkor::widgets::IconImage;
using velkor::widgets::SharedIcon;

// `child` at `size` inside a window with a style sheet background, drawn as an image.
QImage Drawn(QWidget* child, QSize size, Qt::LayoutDirection direction, const QString& windowSheet) {
    QWidget window;
    window.setLayoutDirection(direction);
    window.setStyleSheet(windowSheet);
    child->setParent(&window);
    child->setObjectName("image");
    child->setGeometry(QRect(QPoint(0, 0), size));
    window.resize(size);
    return window.grab().toImage();
}

// The widgets drawn from the shared icons replace widgets that drew the same files as a style
// sheet's image: they must look the same to the pixel, scaled up, down and out of proportion, in
// either layout direction, over the background of a sheet.
TEST(IconImage, DrawsAFileAsAStyleSheetImageDoesToThePixel) {
    const QString background = QStringLiteral("QWidget { background-color: #272A2D; }");
    const char* const files[] = {":/res/svg/ui/divider.svg", ":/res/svg/ui/orvelle-logo.svg", ":/res/svg/ui/qr-code.svg"};
    const QSize sizes[] = {{24, 24}, {36, 8}, {90, 30}, {15, 15}, {17, 31}};
    for (const char* file : files) {
        for (const QSize size : sizes) {
            for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
                const QString path = QString::fromLatin1(file);
                const QImage sheet = Drawn(new QWidget(), size, direction,
                                           background + QStringLiteral(" QWidget#image { image: url(%1); }").arg(path));
                auto* shared = new IconImage<QWidget>();
                shared->SetImage(path);
                const QImage drawn = Drawn(shared, size, direction, background);
                EXPECT_FALSE(sheet.isNull());
                EXPECT_EQ(drawn, sheet) << file << " at " << size.width() << "x" << size.height()
                                        << (direction == Qt::RightToLeft ? " right to left" : "");
            }
        }
    }
}

// A label keeps its own transparent sheet and shows the window's background around the image.
TEST(IconImage, ALabelWithATransparentSheetShowsTheBackgroundAroundTheImage) {
    const QString background = QStringLiteral("QWidget { background-color: #2E3136; }");
    const QString path = QStringLiteral(":/res/svg/ui/divider.svg");
    auto* byStyle = new QLabel();
    byStyle->setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 0); image: url(%1);").arg(path));
    const QImage sheet = Drawn(byStyle, QSize(40, 12), Qt::LeftToRight, background);
    auto* shared = new IconImage<QLabel>();
    shared->setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 0);"));
    shared->SetImage(path);
    EXPECT_EQ(Drawn(shared, QSize(40, 12), Qt::LeftToRight, background), sheet);
    EXPECT_EQ(sheet.pixelColor(0, 0), QColor("#2E3136"));
    // An empty path shows nothing but the background.
    shared = new IconImage<QLabel>();
    shared->setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 0);"));
    shared->SetImage(QString());
    const QImage empty = Drawn(shared, QSize(40, 12), Qt::LeftToRight, background);
    EXPECT_EQ(empty.pixelColor(20, 6), QColor("#2E3136"));
}

TEST(IconImage, OneFileGivesOneIconWhoseDrawingsAreShared) {
    const QIcon first = SharedIcon(QStringLiteral(":/res/svg/ui/qr-code.svg"));
    const QIcon again = SharedIcon(QStringLiteral(":/res/svg/ui/qr-code.svg"));
    EXPECT_FALSE(first.isNull());
    EXPECT_EQ(first.cacheKey(), again.cacheKey());
    EXPECT_NE(SharedIcon(QStringLiteral(":/res/svg/ui/divider.svg")).cacheKey(), first.cacheKey());
}

}  // namespace
