#pragma once

#include "core/JsonRpcMessage.h"

#include <QUrl>

#include <string>

namespace velkor::core::ethereum::etherscan {

// The explorer's liveness call ("module=stats&action=ethsupply"); only the HTTP outcome counts.
class PingRequest : public JsonRpcMessage<std::string> {
public:
    PingRequest(const QUrl& base, const std::string& apiKey);

    const QUrl& GetUrl() const { return url_; }
    void ParseResult(const nlohmann::json& reply) override;

private:
    QUrl url_;
};

}  // namespace velkor::core::ethereum::etherscan
