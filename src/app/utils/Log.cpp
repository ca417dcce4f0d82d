#include "app/utils/Log.h"

#include "app/utils/FileSystem.h"
#include "app/utils/RelayLogger.h"
#include "app/utils/ThreadSafety.h"

#include <QDir>
#include <QString>

#include <spdlog/details/os.h>
#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <fmt/format.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <ctime>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace velkor::log {
namespace {

struct ChannelState {
    // Read and replaced atomically: a reset may drop the logger while another thread writes.
    std::shared_ptr<spdlog::logger> logger;
    // Written after the logger, with release order: a reader that sees a severity also sees the
    // logger.
    std::atomic<uint8_t> severity{0};
};

// Guards the set-up and the reset; true while logging is set up.
utils::Mutex& SetupMutex() {
    static utils::Mutex mutex;
    return mutex;
}

bool& IsSetUp() {
    static bool setUp = false;
    return setUp;
}

std::array<ChannelState, kChannelCount>& Channels() {
    static std::array<ChannelState, kChannelCount> channels;
    return channels;
}

// One error or warning text of a channel whose repeats are being counted instead of written.
struct HeldRecord {
    std::chrono::steady_clock::time_point since;  // when it was last written
    uint64_t count = 0;                            // repeats since then, not written
    Severity severity = Severity::Error;
    // Owned: a record is kept past the call that brought it, and a caller's function name may be
    // a string of its own that is gone by the time the count is written (the relay library's).
    std::string function;
    int line = 0;
    std::string message;
};

// A line to write once the repeat table's lock is let go; owned for the same reason.
struct PendingLine {
    Severity severity;
    std::string function;
    int line;
    std::string message;
};

// Texts seen in the repeat window, per channel. Bounded: a channel with ever new texts (each with
// its own address or amount) would otherwise grow it without end.
struct RepeatTable {
    static constexpr size_t kMaxHeld = 256;
    utils::Mutex mutex;
    std::chrono::milliseconds window GUARDED_BY(mutex){0};
    std::unordered_map<std::string, HeldRecord> held GUARDED_BY(mutex);
};

std::array<RepeatTable, kChannelCount>& Repeats() {
    static std::array<RepeatTable, kChannelCount> tables;
    return tables;
}

// The message of a line that stands for itself and `count` earlier repeats over `elapsed`.
std::string WithRepeatCount(const std::string& message, uint64_t count, std::chrono::steady_clock::duration elapsed) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
    return fmt::format("{} (repeated {} more time{} in the last {} s)", message, count, count == 1 ? "" : "s",
                       seconds);
}

// The line a held record still owes: its text with the count of repeats not yet written.
PendingLine CountLine(const HeldRecord& record, std::chrono::steady_clock::time_point now) {
    return {record.severity, record.function, record.line,
            WithRepeatCount(record.message, record.count, now - record.since)};
}

// Decides what a new error or warning writes: itself the first time, nothing while an identical
// one was written within the window, and itself with the count once the window has passed.
std::vector<PendingLine> AdmitRepeatable(int channel, Severity severity, const char* function, int line,
                                         const std::string& message) {
    RepeatTable& table = Repeats()[size_t(channel)];
    std::vector<PendingLine> lines;
    utils::LockGuard guard(table.mutex);
    if (table.window.count() <= 0) {
        lines.push_back({severity, function ? function : "", line, message});
        return lines;
    }
    const auto now = std::chrono::steady_clock::now();
    const std::string name = function ? function : "";
    const std::string key = fmt::format("{}\x1f{}\x1f{}\x1f{}", int(severity), name, line, message);
    const auto found = table.held.find(key);
    if (found == table.held.end()) {
        if (table.held.size() >= RepeatTable::kMaxHeld) {
            auto oldest = table.held.begin();
            for (auto it = table.held.begin(); it != table.held.end(); ++it) {
                if (it->second.since < oldest->second.since) {
                    oldest = it;
                }
            }
            if (oldest->second.count > 0) {
                lines.push_back(CountLine(oldest->second, now));
            }
            table.held.erase(oldest);
        }
        table.held.emplace(key, HeldRecord{now, 0, severity, name, line, message});
        lines.push_back({severity, name, line, message});
        return lines;
    }
    HeldRecord& record = found->second;
    if (now - record.since < table.window) {
        ++record.count;
        return lines;
    }
    lines.push_back(record.count > 0 ? CountLine(record, now) : PendingLine{severity, name, line, message});
    record.since = now;
    record.count = 0;
    return lines;
}

constexpr std::array<const char*, kChannelCount> kFileNames = {
    "quorvex.log",         "accounts.log",
    "database.log",        "bitcoinobserver.log",
    "orvelleobserver.log", "ethereumobserver.log",
    "moneroobserver.log",  "monerowalletrpcserver.log",
    "orderservice.log",    "orderserviceserver.log",
    "indexservice.log",    "peertopeer.log",
    "torservice.log",      "common.log",
    "debug.log",
};

// The set-up order of the channels.
constexpr std::array<int, kChannelCount> kSetupOrder = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 11, 12, 14};

const char* SeverityWord(Severity severity) {
    switch (severity) {
        case Severity::Fatal:
            return "FATAL";
        case Severity::Error:
            return "ERROR";
        case Severity::Warning:
            return "WARN";
        case Severity::Info:
            return "INFO";
        case Severity::Debug:
            return "DEBUG";
        case Severity::Verbose:
            return "VERB";
        case Severity::None:
            break;
    }
    return "NONE";
}

spdlog::level::level_enum SpdlogLevel(Severity severity) {
    switch (severity) {
        case Severity::Fatal:
            return spdlog::level::critical;
        case Severity::Error:
            return spdlog::level::err;
        case Severity::Warning:
            return spdlog::level::warn;
        case Severity::Info:
            return spdlog::level::info;
        case Severity::Debug:
            return spdlog::level::debug;
        default:
            return spdlog::level::trace;
    }
}

bool ValidChannel(int channel) {
    return channel >= 0 && channel < kChannelCount;
}

const std::shared_ptr<spdlog::sinks::sink>& ConsoleSink() {
    static const std::shared_ptr<spdlog::sinks::sink> sink = [] {
        auto s = std::make_shared<spdlog::sinks::stdout_sink_mt>();
        s->set_pattern("%v");
        return s;
    }();
    return sink;
}

// The relay's own code logs through spdlog's default logger, with the operation's name as its
// source. While logging is set up the default logger hands those records to the relay channel, so
// they reach peertopeer.log (and the console) at the configured level like every other record,
// instead of the console alone at every level.
class ChannelSink : public spdlog::sinks::base_sink<std::mutex> {
public:
    explicit ChannelSink(int channel) : channel_(channel) {}

protected:
    void sink_it_(const spdlog::details::log_msg& message) override;
    void flush_() override {}

private:
    const int channel_;
};

// The default logger before the setup replaced it; given back by a reset.
std::shared_ptr<spdlog::logger>& ReplacedDefaultLogger() {
    static std::shared_ptr<spdlog::logger> replaced;
    return replaced;
}

// Skips an operator's symbol after the word "operator" so that "operator()" or "operator<" is not
// read as an argument list or a template bracket.
size_t SkipOperatorSymbol(const std::string& text, size_t pos) {
    if (text.compare(pos, 2, "()") == 0) {
        return pos + 2;
    }
    while (pos < text.size() && text[pos] != '(') {
        ++pos;
    }
    return pos;
}

}  // namespace

std::string QualifiedFunctionName(const char* prettyFunction) {
    if (prettyFunction == nullptr) {
        return {};
    }
    std::string text(prettyFunction);
    if (const size_t with = text.find(" [with "); with != std::string::npos) {
        text.resize(with);
    }
    // The argument list opens at the first "(" outside template brackets.
    size_t open = std::string::npos;
    size_t operatorAt = std::string::npos;
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            --depth;
        } else if (depth == 0 && text.compare(i, 8, "operator") == 0 &&
                   (i == 0 || text[i - 1] == ':' || text[i - 1] == ' ')) {
            operatorAt = i;
            i = SkipOperatorSymbol(text, i + 8) - 1;
        } else if (c == '(' && depth == 0) {
            open = i;
            break;
        }
    }
    if (open == std::string::npos) {
        return text;
    }
    // The name starts after the last blank outside template brackets in front of it (the end of
    // the return type); an operator's own symbol and blank are part of the name.
    const size_t scanEnd = operatorAt != std::string::npos && operatorAt < open ? operatorAt : open;
    size_t begin = 0;
    depth = 0;
    for (size_t i = scanEnd; i-- > 0;) {
        const char c = text[i];
        if (c == '>') {
            ++depth;
        } else if (c == '<') {
            --depth;
        } else if (c == ' ' && depth == 0) {
            begin = i + 1;
            break;
        }
    }
    return text.substr(begin, open - begin);
}

uint8_t GetSeverity(int channel) {
    return ValidChannel(channel) ? Channels()[size_t(channel)].severity.load(std::memory_order_acquire) : 0;
}

const char* ChannelFileName(int channel) {
    return ValidChannel(channel) ? kFileNames[size_t(channel)] : "";
}

bool IsEnabled(int channel, Severity severity) {
    return severity != Severity::None && uint8_t(severity) <= GetSeverity(channel);
}

namespace {

void WriteLine(spdlog::logger& logger, Severity severity, const char* function, int line, const std::string& message) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    try {
        logger.log(
            SpdlogLevel(severity),
            fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:03} {:<5} [{}] [{}@{}] {}",
                        local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                        local.tm_sec, millis, SeverityWord(severity), spdlog::details::os::thread_id(),
                        QualifiedFunctionName(function), line, message));
    } catch (...) {
        // A log record must never take its caller down.
    }
}

}  // namespace

void Write(int channel, Severity severity, const char* function, int line, const std::string& message) {
    if (!IsEnabled(channel, severity)) {
        return;
    }
    const auto logger = std::atomic_load(&Channels()[size_t(channel)].logger);
    if (!logger) {
        return;
    }
    // A lasting fault (a server that stays unreachable) repeats its error every few seconds for
    // as long as the program runs; counting the repeats keeps the log readable and its files small.
    if (severity == Severity::Error || severity == Severity::Warning) {
        try {
            for (const PendingLine& pending : AdmitRepeatable(channel, severity, function, line, message)) {
                WriteLine(*logger, pending.severity, pending.function.c_str(), pending.line, pending.message);
            }
        } catch (...) {
            // A log record must never take its caller down.
        }
        return;
    }
    WriteLine(*logger, severity, function, line, message);
}

namespace {

Severity FromSpdlogLevel(spdlog::level::level_enum level) {
    switch (level) {
        case spdlog::level::critical:
            return Severity::Fatal;
        case spdlog::level::err:
            return Severity::Error;
        case spdlog::level::warn:
            return Severity::Warning;
        case spdlog::level::info:
            return Severity::Info;
        case spdlog::level::debug:
            return Severity::Debug;
        case spdlog::level::trace:
            return Severity::Verbose;
        default:
            return Severity::None;
    }
}

void ChannelSink::sink_it_(const spdlog::details::log_msg& message) {
    const Severity severity = FromSpdlogLevel(message.level);
    if (!IsEnabled(channel_, severity)) {
        return;
    }
    Write(channel_, severity, message.source.funcname, message.source.line,
          std::string(message.payload.data(), message.payload.size()));
}

}  // namespace

}  // namespace velkor::log

namespace velkor {

std::shared_ptr<spdlog::sinks::sink> MakeLogAppender(const QString& folder, const QString& fileName,
                                                     const LogLimits& limits) {
    if (folder.isEmpty() || fileName.isEmpty()) {
        return nullptr;
    }
    const QString path = QDir::fromNativeSeparators(folder + QDir::separator() + fileName);
    try {
        // The library creates each file, the first and every one after a rotation, with the
        // umask's mode; logs name wallets and addresses.
        spdlog::file_event_handlers handlers;
        handlers.after_open = [](const spdlog::filename_t& opened, std::FILE*) {
            filesystem::File::RestrictToOwner(QString::fromStdString(opened));
        };
        // Appends to an existing file and counts its size; a file that reaches the cap is moved
        // aside, so a program left running with a lasting fault never fills the disk.
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
            path.toStdString(), std::max<size_t>(limits.max_file_bytes, 1), limits.kept_files, false, handlers);
        sink->set_pattern("%v");
        return sink;
    } catch (const std::exception&) {
        return nullptr;
    }
}

void SetupLogging(uint8_t severity, const std::optional<std::string>& folder, const LogLimits& limits) {
    utils::LockGuard guard(log::SetupMutex());
    if (log::IsSetUp()) {
        return;
    }
    log::IsSetUp() = true;
    filesystem::Context* context = filesystem::GetContext();
    if (context == nullptr) {
        return;
    }
    const QString logFolder = QDir::fromNativeSeparators(
        folder ? QString::fromStdString(*folder)
               : filesystem::GetAppDataPath() + QDir::separator() + QStringLiteral("logs"));
    if (!filesystem::Dir::Exists(logFolder)) {
        context->dir.MakePath(logFolder);
    }
    filesystem::Dir::RestrictToOwner(logFolder);
    const uint8_t level = std::min<uint8_t>(severity, uint8_t(log::Severity::Verbose));
    for (const int channel : log::kSetupOrder) {
        std::vector<spdlog::sink_ptr> sinks{log::ConsoleSink()};
        if (auto file = MakeLogAppender(logFolder, QString::fromLatin1(log::kFileNames[size_t(channel)]), limits)) {
            sinks.push_back(std::move(file));
        }
        auto logger = std::make_shared<spdlog::logger>(log::kFileNames[size_t(channel)], sinks.begin(),
                                                       sinks.end());
        logger->set_level(spdlog::level::trace);
        logger->flush_on(spdlog::level::trace);
        {
            auto& repeats = log::Repeats()[size_t(channel)];
            utils::LockGuard repeatGuard(repeats.mutex);
            repeats.window = limits.repeat_window;
            repeats.held.clear();
        }
        auto& state = log::Channels()[size_t(channel)];
        std::atomic_store(&state.logger, std::shared_ptr<spdlog::logger>(std::move(logger)));
        state.severity.store(level, std::memory_order_release);
    }
    auto relay = std::make_shared<spdlog::logger>("relay", std::make_shared<log::ChannelSink>(log::PeerToPeer));
    relay->set_level(spdlog::level::trace);
    log::ReplacedDefaultLogger() = log::ReplaceRelayLogger(std::move(relay));
}

void ResetLogging() {
    utils::LockGuard guard(log::SetupMutex());
    const auto now = std::chrono::steady_clock::now();
    for (int channel = 0; channel < log::kChannelCount; ++channel) {
        std::vector<log::PendingLine> owed;
        {
            auto& repeats = log::Repeats()[size_t(channel)];
            utils::LockGuard repeatGuard(repeats.mutex);
            for (const auto& [key, record] : repeats.held) {
                if (record.count > 0) {
                    owed.push_back(log::CountLine(record, now));
                }
            }
            repeats.held.clear();
            repeats.window = std::chrono::milliseconds(0);
        }
        const auto logger = std::atomic_load(&log::Channels()[size_t(channel)].logger);
        for (const auto& line : owed) {
            if (logger) {
                log::WriteLine(*logger, line.severity, line.function.c_str(), line.line, line.message);
            }
        }
    }
    if (auto replaced = std::move(log::ReplacedDefaultLogger())) {
        log::ReplaceRelayLogger(std::move(replaced));
    }
    for (auto& state : log::Channels()) {
        state.severity.store(0, std::memory_order_release);
        std::atomic_store(&state.logger, std::shared_ptr<spdlog::logger>());
    }
    log::IsSetUp() = false;
}

}  // namespace velkor
