#pragma once

class QNetworkAccessManager;

namespace velkor {

// The process-wide network manager that every HTTP user shares (GUI thread only); null before the
// application object made one and after it shut down.
QNetworkAccessManager* GetNetworkAccessManager();

// Makes `manager` (owned from now on) the process-wide one and deletes the one held before; null
// only deletes. A manager still held when the process ends is deleted then.
void SetNetworkAccessManager(QNetworkAccessManager* manager);

}  // namespace velkor
