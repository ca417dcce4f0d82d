#include "app/utils/Log.h"

// Until the channels are set up, records are dropped.
namespace velkor::log {
bool IsEnabled(int, Severity) { return false; }
void Write(int, Severity, const char*, int, const std::string&) {}
}  // namespace velkor::log

namespace velkor {
void SetupLogging(uint8_t, const std::optional<std::string>&) {}
}  // namespace velkor
