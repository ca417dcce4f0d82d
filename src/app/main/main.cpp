#include "app/AppIcon.h"
#include "app/AppPalette.h"
#include "app/SingleInstance.h"
#include "app/TerminationSignals.h"
#include "app/Velkor.h"
#include "app/utils/LockFiles.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLockFile>

#include <cstdlib>
#include <ctime>

int main(int argc, char** argv) {
    std::srand(unsigned(std::time(nullptr)));
    QApplication::setAttribute(Qt::AA_UseStyleSheetPropagationInWidgetStyles, false);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Orvelle"));
    QApplication::setOrganizationDomain(QStringLiteral("orvelle.org"));
    QApplication::setApplicationName(QStringLiteral("Quorvex"));
    QApplication::setWindowIcon(velkor::ApplicationIcon());
    velkor::InstallApplicationPalette();
    // Missing fonts fall back to the system's.
    QFontDatabase::addApplicationFont(QStringLiteral(":/res/fonts/RobotoMono-Regular.ttf"));
    QFontDatabase::addApplicationFont(QStringLiteral(":/res/fonts/Montserrat-Regular.ttf"));
    qputenv("QT_AUTO_SCREEN_SCALE_FACTOR", "1");

    // One copy per lock name and user: a second start for the same lock leaves silently (the
    // wallet itself has its own lock while it is open).
    QLockFile lock(velkor::LockFilePath());
    if (!velkor::filesystem::TakeLockFile(lock, 250)) {
        return 1;
    }
    velkor::TerminationSignals termination(&app);
    velkor::Velkor velkor(&app);
    return QApplication::exec();
}
