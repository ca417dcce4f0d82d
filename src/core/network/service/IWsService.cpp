/*
 * Creates the service's one WebSocket without a Qt parent, so the destructor has to delete it.
 */
#include "core/network/service/IWsService.h"

#include <QWebSocket>

namespace velkor::core::network {

IWsService::IWsService(QObject* parent)
    : INetworkService(parent), socket(new QWebSocket(QString(), QWebSocketProtocol::Version13, nullptr)) {}

IWsService::~IWsService() {
    delete socket;
}

}  // namespace velkor::core::network

#include "moc_IWsService.cpp"
