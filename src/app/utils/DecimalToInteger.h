#pragma once

// The whole part of a decimal (the fraction dropped toward zero) as an integer. The library's own
// conversion negates the smallest int for a zero decimal (undefined behaviour) and gives an
// arbitrary number for one out of range; these throw std::range_error for a value that is not
// finite or whose whole part the type cannot hold (any negative one for the unsigned type).

#include "app/utils/Float100.h"

namespace velkor::utils {

uint256_t WholeUint256(const float100_t& value);
int256_t WholeInt256(const float100_t& value);

}  // namespace velkor::utils
