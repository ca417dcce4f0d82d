#pragma once

class QLockFile;

namespace velkor::filesystem {

// Takes `lock` within `timeoutMs`, with a stale-lock time of 0: a lock whose process is gone is
// stale whatever its age, and a live holder's lock never is, however long it has been held. A
// lock file without readable content (its writer was killed between creating and filling it)
// is removed when no process holds it, where the library alone would keep it for ever. True
// when the lock is held.
bool TakeLockFile(QLockFile& lock, int timeoutMs);

}  // namespace velkor::filesystem
