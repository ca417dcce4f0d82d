#pragma once

#include "core/Error.h"
#include "core/JsonRpcMessage.h"

#include <QUrl>

#include <boost/multiprecision/cpp_int.hpp>
#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace velkor::core::ethereum::etherscan {

// The explorer API URL of one query: the base URL, "/api" unless the base's path already ends in
// it, "?" and the given key and value pairs.
// Every value is percent-encoded, so an address or key text cannot add or change a parameter.
QUrl BuildExplorerUrl(const QUrl& base, const std::vector<std::pair<std::string, std::string>>& query);

// The explorer URL with the "apikey" value replaced, for logs: the key is a credential.
QString RedactedExplorerUrl(const QUrl& url);

// An explorer request whose answer is the list of rows of its "result" array. A "result" text is
// the explorer's refusal ("Max rate limit reached", "historical state is not available"): it
// settles (2, "explorer refused: " and the text) at once, so the caller fails and tries again
// rather than reading an empty list; another "result" that is not an array settles nothing (the
// caller times out); a row of the wrong shape settles (2, the reader's text).
template <typename Record>
class ExplorerRequest : public JsonRpcMessage<std::vector<Record>> {
public:
    const QUrl& GetUrl() const { return url_; }

    void ParseResult(const nlohmann::json& reply) override {
        this->SettleFrom(reply, [](const nlohmann::json& result) -> std::optional<std::vector<Record>> {
            if (result.is_string()) {
                throw velkor::core::Error{2, "explorer refused: " + result.get<std::string>()};
            }
            if (!result.is_array()) {
                return std::nullopt;
            }
            std::vector<Record> rows;
            rows.reserve(result.size());
            for (const nlohmann::json& element : result) {
                Record row;
                if (element.is_object()) {
                    from_json(element, row);
                }
                rows.push_back(std::move(row));
            }
            return rows;
        });
    }

protected:
    // "module=account&action=<action>", the given pairs, the block range, "sort=asc" and the key.
    ExplorerRequest(const QUrl& base, const std::string& apiKey, const std::string& action,
                    std::vector<std::pair<std::string, std::string>> addresses,
                    const boost::multiprecision::uint256_t& firstBlock,
                    const boost::multiprecision::uint256_t& lastBlock) {
        std::vector<std::pair<std::string, std::string>> query{{"module", "account"}, {"action", action}};
        query.insert(query.end(), addresses.begin(), addresses.end());
        query.emplace_back("startblock", firstBlock.str());
        query.emplace_back("endblock", lastBlock.str());
        query.emplace_back("sort", "asc");
        query.emplace_back("apikey", apiKey);
        url_ = BuildExplorerUrl(base, query);
    }

private:
    QUrl url_;
};

}  // namespace velkor::core::ethereum::etherscan
