#pragma once

#include "core/network/service/INetworkService.h"

#include <QByteArray>
#include <QString>

class QWebSocket;

namespace velkor::core::network {

// A network service that speaks over one WebSocket, kept for the service's lifetime.
class IWsService : public INetworkService {
    Q_OBJECT

public:
    explicit IWsService(QObject* parent = nullptr);
    ~IWsService() override;

public Q_SLOTS:
    virtual void OnTextMessageReceived(QString message) = 0;
    virtual void OnBinaryMessageReceived(QByteArray message) = 0;

protected:
    QWebSocket* socket;
};

}  // namespace velkor::core::network
