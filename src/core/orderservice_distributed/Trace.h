#pragma once

#include <string>

namespace velkor::orderservice_distributed {

// Writes one trace line of the order book ("[!VERBOSE] Class::Operation: ...") to standard
// output, whole, even when several threads trace at once.
void Trace(const std::string& line);

}  // namespace velkor::orderservice_distributed
