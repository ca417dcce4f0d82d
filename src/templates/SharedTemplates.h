#pragma once

// The template code that nearly every file of the tree would otherwise compile again: JSON's
// value, parser, lexer and writer and the 100-digit decimal's arithmetic are generated once, in
// SharedJson.cpp and SharedDecimal.cpp at the release build's optimisation, and every other file
// only calls them (the compiler may still inline their small members). Each file that generated its own copy
// spent about a tenth of its compile time on them (a sixth of a test's). The precompiled headers
// bring this header into every file that takes them, and the targets that take them link the
// library; a file without it still generates its own copies, which the linker merges as before.

#include <boost/multiprecision/cpp_dec_float.hpp>
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace velkor::templates {
using Json = nlohmann::json;
// What nlohmann::json::parse reads a char pointer and a std::string through.
using CharInput = nlohmann::detail::iterator_input_adapter<const char*>;
using StringInput = nlohmann::detail::iterator_input_adapter<std::string::const_iterator>;
// The 100-digit decimal's arithmetic (float100_t in app/utils/Float100.h).
using Decimal = boost::multiprecision::backends::cpp_dec_float<100, int, void>;
}  // namespace velkor::templates

// SharedJson.cpp and SharedDecimal.cpp each turn one group of these declarations into the
// definitions, in two objects, so that a program takes only the group it uses.
#ifdef VELKOR_SHARED_JSON_HERE
#define VELKOR_SHARED_JSON template
#else
#define VELKOR_SHARED_JSON extern template
#endif
#ifdef VELKOR_SHARED_DECIMAL_HERE
#define VELKOR_SHARED_DECIMAL template
#else
#define VELKOR_SHARED_DECIMAL extern template
#endif

VELKOR_SHARED_JSON class nlohmann::basic_json<>;
VELKOR_SHARED_JSON class std::vector<velkor::templates::Json>;
VELKOR_SHARED_JSON class std::map<std::string, velkor::templates::Json, std::less<>>;
VELKOR_SHARED_JSON class nlohmann::detail::serializer<velkor::templates::Json>;
VELKOR_SHARED_JSON class nlohmann::detail::output_string_adapter<char, std::string>;
VELKOR_SHARED_JSON class nlohmann::detail::parser<velkor::templates::Json, velkor::templates::CharInput>;
VELKOR_SHARED_JSON class nlohmann::detail::parser<velkor::templates::Json, velkor::templates::StringInput>;
VELKOR_SHARED_JSON class nlohmann::detail::lexer<velkor::templates::Json, velkor::templates::CharInput>;
VELKOR_SHARED_JSON class nlohmann::detail::lexer<velkor::templates::Json, velkor::templates::StringInput>;
VELKOR_SHARED_JSON class nlohmann::detail::json_sax_dom_parser<velkor::templates::Json>;
VELKOR_SHARED_JSON class nlohmann::detail::json_sax_dom_callback_parser<velkor::templates::Json>;
// The decimal's heavy members one by one, not the whole class: the class's instance would also
// bring its static set-up of the long double limits into every program that takes it, which no
// file of the tree needed and which valgrind, whose long double is narrower, turns into an
// endless loop at start.
VELKOR_SHARED_DECIMAL velkor::templates::Decimal::cpp_dec_float(double, int);
VELKOR_SHARED_DECIMAL velkor::templates::Decimal::initializer::initializer();
VELKOR_SHARED_DECIMAL velkor::templates::Decimal&
    velkor::templates::Decimal::operator+=(const velkor::templates::Decimal&);
VELKOR_SHARED_DECIMAL velkor::templates::Decimal&
    velkor::templates::Decimal::operator-=(const velkor::templates::Decimal&);
VELKOR_SHARED_DECIMAL velkor::templates::Decimal&
    velkor::templates::Decimal::operator*=(const velkor::templates::Decimal&);
VELKOR_SHARED_DECIMAL velkor::templates::Decimal&
    velkor::templates::Decimal::operator/=(const velkor::templates::Decimal&);
VELKOR_SHARED_DECIMAL velkor::templates::Decimal& velkor::templates::Decimal::calculate_inv();
VELKOR_SHARED_DECIMAL bool velkor::templates::Decimal::isone() const;
VELKOR_SHARED_DECIMAL std::string
    velkor::templates::Decimal::str(boost::intmax_t, std::ios_base::fmtflags) const;
VELKOR_SHARED_DECIMAL void velkor::templates::Decimal::from_unsigned_long_long(boost::ulong_long_type);
VELKOR_SHARED_DECIMAL bool velkor::templates::Decimal::rd_string(const char*);
VELKOR_SHARED_DECIMAL boost::long_long_type velkor::templates::Decimal::extract_signed_long_long() const;
VELKOR_SHARED_DECIMAL velkor::templates::Decimal velkor::templates::Decimal::extract_integer_part() const;
VELKOR_SHARED_DECIMAL velkor::templates::Decimal velkor::templates::Decimal::pow2(boost::long_long_type);
VELKOR_SHARED_DECIMAL const velkor::templates::Decimal& (velkor::templates::Decimal::max)();
VELKOR_SHARED_DECIMAL const velkor::templates::Decimal& (velkor::templates::Decimal::min)();

#undef VELKOR_SHARED_JSON
#undef VELKOR_SHARED_DECIMAL
