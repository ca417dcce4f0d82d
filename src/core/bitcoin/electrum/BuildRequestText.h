#pragma once

#include <QString>
#include <QStringList>
#include <QUuid>

namespace velkor::core::bitcoin::electrum {

// The Electrum request line: {"jsonrpc": "2.0", "method": "<method>", "params": [<params joined
// by ",">], "id": "<id with braces>"} and one line feed. Each param must already be JSON text;
// the three parts are substituted in one pass, so a "%" marker inside a param stays as it is.
QString BuildRequestText(const QString& method, const QStringList& params, const QUuid& id);

// A text param written by the JSON writer: quoted, with quotes and control characters escaped,
// so that a value from a server or a peer can never change the request around it.
QString JsonTextParam(const std::string& value);

}  // namespace velkor::core::bitcoin::electrum
