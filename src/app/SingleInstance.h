#pragma once

#include <QString>

namespace velkor {

// The single-instance lock file's name: "orvelle-quorvex", then "-" and `walletUuidText` exactly
// as given when the whole text is a non-null UUID written as 36 characters (8-4-4-4-12 hex
// digits) or as 38 with braces, then ".lock". Any other text is ignored, so the variable that
// supplies it can never move the lock file out of the temporary folder.
QString LockFileName(const QString& walletUuidText);

// The folder of the single-instance lock, always one of this user's own: the run-time folder;
// without a usable one, an owner-only folder named after the user id in the temporary folder; if
// another user holds that name, a folder in the user's cache folder; empty when there is none.
// (On Windows, where the temporary folder is per user, the temporary folder.)
QString LockFolder();

// LockFileName of DEV_QUORVEX_LAST_WALLET_UUID, resolved in LockFolder; empty without a folder.
QString LockFilePath();

}  // namespace velkor
