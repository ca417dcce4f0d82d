#pragma once

#include <cstddef>
#include <string>

namespace velkor::core::orders {

// `length` characters drawn uniformly from 0-9, A-Z and a-z with the calling thread's own
// generator, seeded once per thread from the operating system's random source. Order and match
// ids are 32 characters. Throws std::runtime_error when the random source is unavailable.
std::string GenerateOrderId(size_t length);

}  // namespace velkor::core::orders
