/*
 * Builds the two update messages as rich text and shows them through Informer, which blocks until
 * the box closes. The QUIT button only closes its box: ending the program is the separate step
 * QuitForUpdate.
 */
#include "app/notifications/UpdateNotices.h"

#include "app/notifications/Informer.h"

#include <QCoreApplication>
#include <QObject>
#include <QWidget>

namespace velkor::notifications {

void ShowUpdateRequiredBox(const QString& url) {
    const QString text = QObject::tr(
                             "You're using an outdated version.<br><br>\u261B <a href=\"%1\">Download the latest "
                             "version</a><br>Your swaps and orders will be restored when you launch the update.")
                             .arg(url.toHtmlEscaped());
    Informer::Instance().ShowMessageBox(QObject::tr("\u26A0 Update Required"), text, QString(), QObject::tr("QUIT"));
}

bool QuitForUpdate(QWidget* mainWindow) {
    // close() answers false when the window refuses the close event; the program then keeps
    // running.
    if (mainWindow != nullptr && !mainWindow->close()) {
        return false;
    }
    // Asks the event loop to end, so the caller still receives true.
    QCoreApplication::quit();
    return true;
}

void ShowUpdateAvailableBox(const QString& url) {
    const QString text = QObject::tr("\u261B <a href=\"%1\">Download the latest version</a>.").arg(url.toHtmlEscaped());
    Informer::Instance().ShowMessageBox(QObject::tr("Update Available"), text, QObject::tr("OK"), QString());
}

}  // namespace velkor::notifications
