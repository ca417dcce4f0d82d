#pragma once

// The quote record of one symbol ("BTC/USD", "XMR/BTC"): a JSON object with "market_data" (price,
// market capitalisation, volume, change) and "market_chart" (a one-day price series). Records of
// one symbol from several replies are merged into one. A plain value: copies cross threads.

#include <QMetaType>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkor::core::quotes {

class MarketInfo {
public:
    MarketInfo();
    MarketInfo(std::string symbol, nlohmann::json data);

    const std::string& GetSymbol() const { return symbol_; }
    // The document; JSON null for an empty record.
    const nlohmann::json& GetData() const;

    // Price in US dollars: "market_data"/"regularMarketPrice"/"raw"; empty when missing, not a
    // number or not finite. The other getters read their members the same way.
    std::optional<double> GetPrice() const;
    std::optional<double> GetMarketCap() const;
    std::optional<double> GetVolume24h() const;
    // The number at the start of "market_data"/"regularMarketChangePercent"/"fmt" ("+2.35%").
    std::optional<double> GetChangePercent() const;
    // The close prices of "market_chart", oldest first, non-numbers skipped; empty when the
    // record has no series.
    std::optional<std::vector<double>> GetChart() const;
    // True when the document is a JSON object.
    bool IsValid() const;
    // Applies `other`'s document to this one as a JSON merge patch (RFC 7396).
    void Merge(const MarketInfo& other);

private:
    std::string symbol_;
    std::shared_ptr<const nlohmann::json> data_;
};

}  // namespace velkor::core::quotes

Q_DECLARE_METATYPE(velkor::core::quotes::MarketInfo)
