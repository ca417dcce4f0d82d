/*
 * Builds the explorer's query URLs and makes copies of them with the key masked for logs.
 */
#include "core/ethereum/etherscan/ExplorerRequest.h"

#include <QUrlQuery>

namespace velkor::core::ethereum::etherscan {

QUrl BuildExplorerUrl(const QUrl& base, const std::vector<std::pair<std::string, std::string>>& query) {
    QString text = base.toString(QUrl::FullyEncoded);
    // Trailing slashes go first, so that a base path of "/api/" becomes "/api" and passes the test
    // below instead of growing to "/api//api".
    while (text.endsWith(QLatin1Char('/'))) {
        text.chop(1);
    }
    // The shipped configuration and the documentation give the API's own address (".../api");
    // older configurations give the explorer's root. Both reach the one API path.
    if (!QUrl(text).path().endsWith(QStringLiteral("/api"))) {
        text += QStringLiteral("/api");
    }
    text += QLatin1Char('?');
    for (size_t i = 0; i < query.size(); ++i) {
        if (i > 0) {
            text += QLatin1Char('&');
        }
        // Encoding turns "&" into "%26" and "=" into "%3D", which keeps the separators added here
        // the only ones.
        text += QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(query[i].first)));
        text += QLatin1Char('=');
        text += QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(query[i].second)));
    }
    return QUrl(text, QUrl::StrictMode);
}

QString RedactedExplorerUrl(const QUrl& url) {
    QUrl copy(url);
    QUrlQuery query(copy);
    if (query.hasQueryItem(QStringLiteral("apikey"))) {
        // All items of that name are removed before one masked item is added, so a repeated key
        // does not slip into a log; the masked item ends up last.
        query.removeAllQueryItems(QStringLiteral("apikey"));
        query.addQueryItem(QStringLiteral("apikey"), QStringLiteral("***"));
        copy.setQuery(query);
    }
    return copy.toString(QUrl::FullyEncoded);
}

}  // namespace velkor::core::ethereum::etherscan
