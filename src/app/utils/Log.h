#pragma once

// Logging channels. Every area writes to its own channel; each channel writes to the console and
// to its own file in the log folder. Usage:
//
//     VLOG_ERROR(velkor::log::Database) << "Failed to create or update database";
//
// The stream is only evaluated when the channel's severity lets the record through. Never pass
// secrets (keys, seed words, passwords, decrypted records) to a log record.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace velkor::log {

enum Channel : int {
    Main = 0,                   // quorvex.log
    Accounts = 1,               // accounts.log
    Database = 2,               // database.log
    BitcoinObserver = 3,        // bitcoinobserver.log
    OrvelleObserver = 4,        // orvelleobserver.log
    EthereumObserver = 5,       // ethereumobserver.log
    MoneroObserver = 6,         // moneroobserver.log
    MoneroWalletRpcServer = 7,  // monerowalletrpcserver.log
    OrderService = 8,           // orderservice.log
    OrderServiceServer = 9,     // orderserviceserver.log
    IndexService = 10,          // indexservice.log
    PeerToPeer = 11,            // peertopeer.log
    TorService = 12,            // torservice.log
    Common = 13,                // common.log
    Debug = 14,                 // debug.log
};

constexpr int kChannelCount = 15;

// Severities: a channel writes a record whose severity is at most the channel's severity.
enum class Severity : uint8_t {
    None = 0,
    Fatal = 1,
    Error = 2,
    Warning = 3,
    Info = 4,
    Debug = 5,
    Verbose = 6
};

// True when `channel` currently writes records of `severity`.
bool IsEnabled(int channel, Severity severity);

// Writes one record (already formatted message) with its source function and line.
void Write(int channel, Severity severity, const char* function, int line, const std::string& message);

// The severity a channel writes up to (0 before the channels are set up, or for a bad channel).
uint8_t GetSeverity(int channel);

// The channel's file name in the log folder ("quorvex.log" for Main); empty for a bad channel.
const char* ChannelFileName(int channel);

// The qualified function name inside a compiler's pretty function text: return type, template
// arguments of the signature and the argument list removed ("velkor::filesystem::Dir::Exists").
std::string QualifiedFunctionName(const char* prettyFunction);

// One log statement: collects the streamed message and writes it when it goes out of scope.
class Record {
public:
    Record(int channel, Severity severity, const char* function, int line)
        : channel_(channel), severity_(severity), function_(function), line_(line) {}
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;
    ~Record() { Write(channel_, severity_, function_, line_, stream_.str()); }

    template <typename T>
    Record& operator<<(const T& value) {
        stream_ << value;
        return *this;
    }

private:
    int channel_;
    Severity severity_;
    const char* function_;
    int line_;
    std::ostringstream stream_;
};

}  // namespace velkor::log

class QString;

namespace spdlog::sinks {
class sink;
}

namespace velkor {

// Bounds on what the log may cost a program left running with a lasting fault.
struct LogLimits {
    // An error or warning identical to one written less than this long ago (same channel, source
    // and text) is only counted; the first one after the window is written with the count. Zero
    // writes every record.
    std::chrono::milliseconds repeat_window = std::chrono::minutes(5);
    // A channel's file is renamed to "<name>.1.log" (the older ones to ".2", ...) before a record
    // would make it larger than this; the oldest beyond `kept_files` is deleted.
    size_t max_file_bytes = size_t(5) * 1024 * 1024;
    size_t kept_files = 2;
};

// Sets up the fifteen channels once with one severity (0 none, 1 fatal ... 6
// verbose; larger values act as 6); `folder` defaults to the "logs" folder in the
// application-data folder. Every channel writes to the shared console output and appends to its
// own file, within `limits`. Later calls change nothing: the first set-up stays in force for the
// whole run, or until ResetLogging.
void SetupLogging(uint8_t severity, const std::optional<std::string>& folder = std::nullopt,
                  const LogLimits& limits = LogLimits());

// Ends the set-up: every channel writes the counts of repeats it still holds back, stops writing
// and closes its file, and the next SetupLogging sets logging up afresh (a test binary gives each
// of its cases its own log folder this way).
void ResetLogging();

// The appending file output for `fileName` in `folder`, rotated within `limits`; null when either
// is empty or the file cannot be opened.
std::shared_ptr<spdlog::sinks::sink> MakeLogAppender(const QString& folder, const QString& fileName,
                                                     const LogLimits& limits = LogLimits());

}  // namespace velkor

#define VLOG(channel, severity)                             \
    if (!::velkor::log::IsEnabled((channel), (severity))) { \
    } else                                                  \
        ::velkor::log::Record((channel), (severity), __PRETTY_FUNCTION__, __LINE__)

#define VLOG_FATAL(channel) VLOG(channel, ::velkor::log::Severity::Fatal)
#define VLOG_ERROR(channel) VLOG(channel, ::velkor::log::Severity::Error)
#define VLOG_WARN(channel) VLOG(channel, ::velkor::log::Severity::Warning)
#define VLOG_INFO(channel) VLOG(channel, ::velkor::log::Severity::Info)
#define VLOG_DEBUG(channel) VLOG(channel, ::velkor::log::Severity::Debug)
#define VLOG_VERBOSE(channel) VLOG(channel, ::velkor::log::Severity::Verbose)
