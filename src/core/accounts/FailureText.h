#pragma once

#include <exception>
#include <string>

namespace velkor::core::accounts {

// The text a build or send result carries for a failure: a request error's message, a standard
// exception's what(), else "unknown error".
std::string FailureText(std::exception_ptr error);

}  // namespace velkor::core::accounts
