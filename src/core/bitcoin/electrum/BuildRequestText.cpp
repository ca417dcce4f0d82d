/*
 * Writes the JSON-RPC request lines sent to an Electrum server; params are spliced in as finished
 * JSON, so free text has to pass through JsonTextParam first.
 */
#include "core/bitcoin/electrum/BuildRequestText.h"

#include <nlohmann/json.hpp>

namespace velkor::core::bitcoin::electrum {

QString BuildRequestText(const QString& method, const QStringList& params, const QUuid& id) {
    return QStringLiteral("{\"jsonrpc\": \"2.0\", \"method\": \"%1\", \"params\": [%2], \"id\": \"%3\"}\n")
        .arg(method, params.join(QLatin1Char(',')), id.toString(QUuid::WithBraces));
}

// Invalid UTF-8 becomes the replacement character; the default handler would throw instead.
QString JsonTextParam(const std::string& value) {
    return QString::fromStdString(nlohmann::json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace velkor::core::bitcoin::electrum
