/*
 * Turns the market-data settings into endpoints and extra certificate authorities, and hands them
 * to the price index or the quotes manager. Both overloads read the same PEM file through one
 * helper, afresh on each call.
 */
#include "app/wallet/MarketDataSetup.h"

#include "app/utils/Log.h"
#include "core/indexservice/IndexService.h"
#include "core/quotes/QuotesManager.h"

#include <QSslCertificate>

namespace velkor::core::wallet {

namespace {

// The certificate authorities of the configured PEM file; none when no file is named.
QList<QSslCertificate> LoadCaCertificates(const std::string& path) {
    if (path.empty()) {
        return {};
    }
    // FixedString takes the path literally, so characters such as * or [ in a file name are not
    // read as a pattern.
    const QList<QSslCertificate> certificates =
        QSslCertificate::fromPath(QString::fromStdString(path), QSsl::Pem, QSslCertificate::PatternSyntax::FixedString);
    // A missing file or one without certificates is only logged; the empty list is still passed on
    // with the endpoints.
    if (certificates.isEmpty()) {
        VLOG_ERROR(log::Main) << "market-data: no certificate in " << path;
    }
    return certificates;
}

}  // namespace

void ApplyMarketDataSettings(const config::MarketDataSettings& settings, indexservice::IndexService& index) {
    index.SetProviderEndpoints(settings.exchange_urls, LoadCaCertificates(settings.ca_file));
}

void ApplyMarketDataSettings(const config::MarketDataSettings& settings, quotes::QuotesManager& quotes) {
    // Starts from the defaults, so an empty setting leaves its member as QuotesEndpoints
    // initialises it.
    quotes::QuotesEndpoints endpoints;
    if (!settings.finance_cookie_url.empty()) {
        endpoints.finance_cookie_url = QString::fromStdString(settings.finance_cookie_url);
    }
    if (!settings.finance_api_url.empty()) {
        endpoints.finance_api_url = QString::fromStdString(settings.finance_api_url);
    }
    if (!settings.nonkyc_api_url.empty()) {
        endpoints.nonkyc_api_url = QString::fromStdString(settings.nonkyc_api_url);
    }
    endpoints.ca_certificates = LoadCaCertificates(settings.ca_file);
    quotes.SetEndpoints(endpoints);
}

}  // namespace velkor::core::wallet
