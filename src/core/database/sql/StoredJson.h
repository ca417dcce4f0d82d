#pragma once

#include <nlohmann/json.hpp>

#include <QString>

#include <optional>

namespace velkor::core::database::sql {

// Stored JSON read leniently: text that does not parse, or the value null, gives nothing (the
// row counts as absent); comments are skipped.
inline std::optional<nlohmann::json> ParseStoredJson(const QString& text) {
    auto json = nlohmann::json::parse(text.toStdString(), nullptr, false, true);
    if (json.is_discarded() || json.is_null()) {
        return std::nullopt;
    }
    return json;
}

}  // namespace velkor::core::database::sql
