/*
 * Parses JSON through nlohmann's SAX interface into an ordinary json value, storing fractional
 * numbers as strings and bounding the nesting. The parser feeds its events to a builder that
 * forwards them to the library's DOM builder; a false return from an event ends the parse, and the
 * caller then gets the discarded value.
 */
#include "core/JsonNumberText.h"

#include <nlohmann/json.hpp>

#include <string>

namespace velkor::core {
namespace {

// The library's own document builder, told to keep a fractional number's text and to stop at
// the nesting limit before anything recurses over the value.
class NumberTextBuilder : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
public:
    NumberTextBuilder(nlohmann::json& root, int maxDepth) : json_sax_dom_parser(root, false), max_depth_(maxDepth) {}

    bool number_float(double /*value*/, const std::string& text) {
        // The base's string handler takes a non-const reference, hence the copy. An integer too
        // large for 64 bits also arrives here and becomes text.
        std::string copy = text;
        return json_sax_dom_parser::string(copy);
    }
    bool start_object(std::size_t size) { return Enter() && json_sax_dom_parser::start_object(size); }
    bool end_object() {
        --depth_;
        return json_sax_dom_parser::end_object();
    }
    bool start_array(std::size_t size) { return Enter() && json_sax_dom_parser::start_array(size); }
    bool end_array() {
        --depth_;
        return json_sax_dom_parser::end_array();
    }

private:
    // The end events undo this count. With a limit of 2, "[[[" is refused at the third bracket.
    bool Enter() { return ++depth_ <= max_depth_; }

    int max_depth_;
    int depth_ = 0;
};

}  // namespace

nlohmann::json ParseKeepingNumberText(const char* begin, const char* end, int maxDepth) {
    nlohmann::json value;
    NumberTextBuilder builder(value, maxDepth);
    bool parsed = false;
    try {
        parsed = nlohmann::json::sax_parse(begin, end, &builder);
    } catch (const nlohmann::json::exception&) {
        parsed = false;
    }
    if (!parsed || builder.is_errored()) {
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
    return value;
}

}  // namespace velkor::core
