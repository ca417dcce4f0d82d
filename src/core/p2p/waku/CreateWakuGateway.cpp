/*
 * Builds the gateway for one wallet folder from the node configuration it puts together.
 */
#include "core/p2p/waku/CreateWakuGateway.h"

#include "core/p2p/waku/WakuConfigProvider.h"
#include "core/p2p/waku/WakuGateway.h"

#include <QDir>

std::unique_ptr<IP2PGateway> CreateWakuGateway(const std::optional<std::vector<std::string>>& bootstrapNodes,
                                               const std::string& walletFolder, const std::string& sharedKey) {
    const QString database = QDir(QString::fromStdString(walletFolder)).filePath(QStringLiteral("p2pnet.db"));
    // An absent bootstrap list and an empty one come to the same here. The gateway's constructor
    // reads the configuration text at once, so provider may end with this function.
    const WakuConfigProvider provider(bootstrapNodes.value_or(std::vector<std::string>{}),
                                      "sqlite3://" + database.toStdString());
    return std::make_unique<WakuGateway>(provider, walletFolder,
                                         sharedKey.empty() ? WakuGateway::kDefaultSharedKey : sharedKey);
}
