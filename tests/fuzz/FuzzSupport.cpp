/*
 * Backs the fuzz targets: a failed property ends the process, raw bytes become JSON or text
 * without throwing on malformed input, and process-wide setup runs once through function-local
 * statics.
 */
#include "FuzzJson.h"

#include "common/TempHome.h"

#include <google/protobuf/stubs/logging.h>

#include <QCoreApplication>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>

namespace velkor::fuzz {

void Fail(const char* property, const char* file, int line) {
    std::fprintf(stderr, "fuzz property failed: %s (%s:%d)\n", property, file, line);
    std::fflush(stderr);
    // Raises SIGABRT, which the replay driver handles by saving the current input.
    std::abort();
}

std::optional<nlohmann::json> ParseJson(const uint8_t* data, size_t size) {
    // With exceptions off, malformed input yields a discarded value, turned into nullopt below.
    nlohmann::json parsed = nlohmann::json::parse(data, data + size, nullptr, false, true);
    if (parsed.is_discarded()) {
        return std::nullopt;
    }
    return parsed;
}

std::string ToText(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

bool MentionsNaN(const nlohmann::json& written) {
    const std::string text = written.dump();
    // The quotes limit matches to whole strings, keys included: "nan" counts, "banana" does not.
    return text.find("\"nan\"") != std::string::npos || text.find("\"-nan\"") != std::string::npos;
}

void SilenceProtobufLogs() {
    static const bool silent = [] {
        google::protobuf::SetLogHandler(nullptr);
        return true;
    }();
    (void)silent;
}

void UseQtWithPrivateHome() {
    static const bool ready = [] {
        velkor::test::UseTemporaryHome();
        // The last-wallet override of the environment would hide what the wallets index holds.
        qunsetenv("DEV_QUORVEX_LAST_WALLET_UUID");
        // QCoreApplication keeps referring to argc and argv, so they must outlive this lambda.
        static int argc = 1;
        static char name[] = "quorvex-fuzz";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);  // lives until the process ends
        QCoreApplication::setOrganizationName(QStringLiteral("quorvex-fuzz"));
        QCoreApplication::setApplicationName(QStringLiteral("quorvex-fuzz"));
        return true;
    }();
    (void)ready;
}

}  // namespace velkor::fuzz
