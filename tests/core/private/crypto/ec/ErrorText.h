#pragma once

#include <stdexcept>
#include <string>

// The text of the std::runtime_error that f throws, or "no error".
template <typename F>
std::string ErrorOf(F&& f) {
    try {
        f();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no error";
}
