#include "app/utils/Float100.h"

#include <stdexcept>

namespace velkor::utils {

std::string ToString(const float100_t& value) { return value.str(); }

float100_t ParseFloat100(const std::string& text) {
    try {
        return float100_t(text);
    } catch (const std::exception&) {
        throw std::runtime_error("invalid decimal text: " + text);
    }
}

}  // namespace velkor::utils
