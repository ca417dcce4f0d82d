#pragma once

// Base58Check text of serialised extended keys, only to compare with the published vectors.

#include <cstdint>
#include <string>
#include <vector>

namespace velkor::test {

std::string Base58CheckEncode(const std::vector<uint8_t>& payload);

}  // namespace velkor::test
