#pragma once

// JSON helpers of the fuzz targets: reading with the errors the decoders document for bad input,
// and the stored-form round trip of the plain records.

#include "FuzzSupport.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>

namespace velkor::fuzz {

// Runs `read`; false when it threw what the decoders throw for bad input (the JSON library's
// errors, std::runtime_error for unreadable decimals and numbers). Anything else escapes.
template <typename Read>
bool ReadsWithoutError(Read&& read) {
    try {
        read();
        return true;
    } catch (const nlohmann::json::exception&) {
    } catch (const std::runtime_error&) {
    }
    return false;
}

// The record read by the JSON library's conversion, or nothing on a documented error.
template <typename Record>
std::optional<Record> ReadAs(const nlohmann::json& json) {
    std::optional<Record> record;
    ReadsWithoutError([&] { record = json.template get<Record>(); });
    return record;
}

// The record's JSON, as text and parsed again, reads back to an equal record.
template <typename Record>
void CheckReadsBack(const Record& record) {
    const nlohmann::json written = record;
    FUZZ_CHECK(nlohmann::json::parse(written.dump()).template get<Record>() == record);
}

// Writes the object (a class with ToJson and FromJson), reads that text into a fresh object and
// checks that it writes the same JSON again; our own output must read without an error. Returns
// the object read back, with the first JSON in `written`.
template <typename Object>
Object CheckWrittenReadsBack(const Object& object, nlohmann::json& written) {
    object.ToJson(written);
    const nlohmann::json reparsed = nlohmann::json::parse(written.dump());
    FUZZ_CHECK(reparsed == written);
    Object back;
    back.FromJson(reparsed);
    nlohmann::json again;
    back.ToJson(again);
    FUZZ_CHECK(again == written);
    return back;
}

// True when written JSON holds a decimal text for NaN, which equals nothing, so object
// equality cannot be asked of it (the JSON comparison still can).
bool MentionsNaN(const nlohmann::json& written);

}  // namespace velkor::fuzz
