#pragma once

#include <QString>

namespace velkor::notifications {

// The modal "Update Required" box with a link to `url` (escaped here, since it comes from the
// downloaded manifest) and only a QUIT button; returns when it closes.
void ShowUpdateRequiredBox(const QString& url);

// The modal "Update Available" box with a link to `url` (escaped here) and an OK button.
void ShowUpdateAvailableBox(const QString& url);

}  // namespace velkor::notifications
