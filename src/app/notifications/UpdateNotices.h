#pragma once

#include <QString>

class QWidget;

namespace velkor::notifications {

// The modal "Update Required" box with a link to `url` (escaped here, since it comes from the
// downloaded manifest) and only a QUIT button; returns when it closes.
void ShowUpdateRequiredBox(const QString& url);

// Ends the program after the "Update Required" box: through `mainWindow`'s own close (null: none),
// which first warns when closing would take the user's orders off the book or freeze running swaps,
// so that the user may keep it open until they are done. False when the user kept it open.
bool QuitForUpdate(QWidget* mainWindow);

// The modal "Update Available" box with a link to `url` (escaped here) and an OK button.
void ShowUpdateAvailableBox(const QString& url);

}  // namespace velkor::notifications
