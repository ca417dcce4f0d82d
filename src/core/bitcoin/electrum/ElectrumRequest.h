#pragma once

#include "core/JsonRpcMessage.h"
#include "core/bitcoin/electrum/BuildRequestText.h"

namespace velkor::core::bitcoin::electrum {

// An Electrum request whose answer has type T: the request text is built once, with the
// message's own id.
template <typename T>
class ElectrumRequest : public JsonRpcMessage<T> {
public:
    const QString& GetRequestText() const { return request_text_; }

protected:
    ElectrumRequest(const QString& method, const QStringList& params)
        : request_text_(BuildRequestText(method, params, this->GetId())) {}

private:
    QString request_text_;
};

}  // namespace velkor::core::bitcoin::electrum
