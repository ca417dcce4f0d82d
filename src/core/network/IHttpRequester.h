#pragma once

#include "core/network/HttpResult.h"

namespace velkor::core::network {

class IHttpRequester {
public:
    virtual ~IHttpRequester() = default;

    // One GET of the base URL followed by `path`, blocking the calling thread until the reply
    // ends or `timeoutMs` (> 0) passes. Transport failures come back in the result's error, never
    // thrown; an HTTP error status is not a failure.
    virtual HttpResult Get(const std::string& path, const Headers& headers, int timeoutMs) = 0;
};

}  // namespace velkor::core::network
