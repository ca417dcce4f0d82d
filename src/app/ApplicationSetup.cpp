/*
 * Applies application-wide settings in two steps, split around the creation of the QApplication
 * because the icon, palette and fonts need it to exist.
 */
#include "app/ApplicationSetup.h"

#include "app/AppIcon.h"
#include "app/AppPalette.h"

#include <QApplication>
#include <QFontDatabase>

namespace velkor {

void PrepareApplication() {
    QApplication::setAttribute(Qt::AA_UseStyleSheetPropagationInWidgetStyles, false);
}

void SetUpApplication() {
    // QSettings and QStandardPaths build their default locations from these names, so changing one
    // moves where such data is looked for.
    QApplication::setOrganizationName(QStringLiteral("Orvelle"));
    QApplication::setOrganizationDomain(QStringLiteral("orvelle.org"));
    QApplication::setApplicationName(QStringLiteral("Quorvex"));
    QApplication::setWindowIcon(ApplicationIcon());
    InstallApplicationPalette();
    // Missing fonts fall back to the system's.
    QFontDatabase::addApplicationFont(QStringLiteral(":/res/fonts/RobotoMono-Regular.ttf"));
    QFontDatabase::addApplicationFont(QStringLiteral(":/res/fonts/Montserrat-Regular.ttf"));
    qputenv("QT_AUTO_SCREEN_SCALE_FACTOR", "1");
}

}  // namespace velkor
