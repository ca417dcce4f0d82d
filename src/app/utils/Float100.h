#pragma once

// The 100-digit decimal used for every amount, price, rate and lot size. This header is costly
// to compile (about 2.7 s): include it only where decimal arithmetic is done.

#include <boost/multiprecision/cpp_dec_float.hpp>
#include <boost/multiprecision/cpp_int.hpp>

#include <string>

using float100_t = boost::multiprecision::number<boost::multiprecision::cpp_dec_float<100>>;
using boost::multiprecision::int256_t;
using boost::multiprecision::uint128_t;
using boost::multiprecision::uint256_t;

namespace velkor::utils {

// The decimal's text form: as many significant digits as needed, no trailing zeros, positional
// from 0.0001 upward and exponent form below ("5e-05"), "nan", "inf", "-inf".
std::string ToString(const float100_t& value);

// Parses decimal text (the exponent form too); throws std::runtime_error naming the text.
float100_t ParseFloat100(const std::string& text);

}  // namespace velkor::utils
