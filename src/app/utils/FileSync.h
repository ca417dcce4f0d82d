#pragma once

#include <QString>

namespace velkor::filesystem {

// Forces the data of an open file (a native handle, as QFileDevice::handle gives it) to the
// disk; false when the system reports that it could not, so a save is never called done while
// its bytes may still be lost with the power.
bool SyncFileData(int handle);

// Forces a folder's entries (a rename or a new file in it) to the disk; false when the system
// reports a failure. Platforms whose folders cannot be synced answer true.
bool SyncFolder(const QString& folder);

}  // namespace velkor::filesystem
