/*
 * Loads a named JSON vector file and converts between hex and bytes. The two Hex overloads go
 * opposite ways, chosen by argument type. A file that cannot be opened throws, so its test fails
 * instead of running over nothing.
 */
#pragma once

// Reading the vector files beside these tests.

#include "app/utils/TextUtils.h"
#include "core/bitcoin/chain/Bytes.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>
#include <string>

namespace velkor::core::bitcoin::chain::test {

inline nlohmann::json LoadVectors(const std::string& name) {
    std::ifstream file(std::string(VELKOR_TESTS_DIR "/core/bitcoin/chain/data/") + name);
    if (!file) {
        throw std::runtime_error("missing test data " + name);
    }
    return nlohmann::json::parse(file);
}

inline Bytes Hex(const std::string& text) { return velkor::utils::FromHex(text); }

inline std::string Hex(const Bytes& bytes) { return velkor::utils::ToHex(bytes); }

}  // namespace velkor::core::bitcoin::chain::test
