#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace velkor::test {

// Runs `action` from the event loop as soon as it is entered: the way to answer a modal dialog
// whose exec() blocks the test. A fatal check that fails inside `action` leaves it before it
// answered the dialog; the modal it found is then hidden, which ends its exec(), so that the test
// reports the failure at once instead of waiting in the dialog's loop until its time limit.
inline void WhenModalRuns(QObject* context, std::function<void()> action) {
    QTimer::singleShot(0, context, [action = std::move(action)] {
        const QPointer<QWidget> modal = QApplication::activeModalWidget();
        action();
        if (!::testing::Test::HasFatalFailure()) {
            return;
        }
        for (const QPointer<QWidget>& open : {modal, QPointer<QWidget>(QApplication::activeModalWidget())}) {
            if (open && open->isVisible()) {
                open->hide();
            }
        }
    });
}

// Processes events until `condition` holds or `timeoutMs` has passed; answers the condition.
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QTest::qWait(10);
    }
    return true;
}

// Saves a grab of `widget` as <name>.png when VELKOR_SCREENSHOT_DIR names a folder, so the
// look can be checked by eye; answers the grab.
inline QPixmap GrabForReview(QWidget& widget, const QString& name) {
    const QPixmap pixmap = widget.grab();
    const QString folder = qEnvironmentVariable("VELKOR_SCREENSHOT_DIR");
    if (!folder.isEmpty() && QDir().mkpath(folder)) {
        pixmap.save(QDir(folder).filePath(name + ".png"));
    }
    return pixmap;
}

// The text zbarimg (an independent QR decoder) reads from `picture`, byte for byte; empty when it
// finds no code or is not installed.
inline std::string DecodeQr(const QPixmap& picture) {
    QTemporaryDir dir;
    const QString file = dir.filePath("qr.png");
    const QString zbarimg = QStandardPaths::findExecutable("zbarimg");
    if (zbarimg.isEmpty() || !picture.save(file)) {
        return {};
    }
    QProcess zbar;
    zbar.start(zbarimg, {"--quiet", "--raw", "-Sbinary", file});
    zbar.waitForFinished(30000);
    return zbar.readAllStandardOutput().toStdString();
}

// The widgets Tab visits from `start` (which must hold the focus in an active window) until
// the focus comes back to it, in order; at most `limit` presses.
inline QList<QWidget*> TabCycle(QWidget* start, int limit = 50) {
    QList<QWidget*> visited{start};
    for (int i = 0; i < limit; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (now == nullptr || now == start) {
            break;
        }
        visited.append(now);
    }
    return visited;
}

}  // namespace velkor::test
