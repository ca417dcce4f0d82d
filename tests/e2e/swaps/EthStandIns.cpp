/*
 * Answers explorer queries over local HTTPS from two fixed JSON bodies, picked by the request's
 * path alone, so no state is kept between requests.
 */
#include "EthStandIns.h"

#include <stdexcept>
#include <string>

namespace velkor::test {

namespace {

TestHttpReply JsonReply(const std::string& body) {
    TestHttpReply reply = TestHttpReply::Of(200, QByteArray::fromStdString(body));
    reply.headers = {{"Content-Type", "application/json"}};
    return reply;
}

}  // namespace

std::unique_ptr<LocalHttpsServer> StartEmptyExplorer() {
    auto explorer = std::make_unique<LocalHttpsServer>([](const TestHttpRequest& request) {
        // Matches anywhere in the path, so "/api?module=stats&action=ethsupply" gets the "0"
        // result, while a path without this text falls through to the empty list.
        if (request.path.contains("module=stats")) {
            return JsonReply(R"({"status":"1","message":"OK","result":"0"})");
        }
        return JsonReply(R"({"status":"0","message":"No transactions found","result":[]})");
    });
    // On failure the throw also destroys the server, so a caller never holds one that did not
    // start.
    if (!explorer->Start()) {
        throw std::runtime_error("the explorer stand-in cannot listen");
    }
    return explorer;
}

}  // namespace velkor::test
