#pragma once

#include <QString>

#include <iosfwd>
#include <string>
#include <variant>

namespace velkor::filesystem {

// The path (or text) argument of every file operation: either a Qt text or a UTF-8 std::string,
// converted on demand.
class Path {
public:
    Path() = default;
    Path(const QString& text) : value_(text) {}
    Path(const std::string& text) : value_(text) {}
    Path(const char* text) : value_(std::string(text ? text : "")) {}

    // The path as a Qt text (a std::string alternative is decoded as UTF-8).
    QString ToQString() const;
    // The path as UTF-8 (a Qt text alternative is encoded).
    std::string ToStdString() const;
    // True when the path holds a null Qt text: there is no text at all, not even an empty one.
    bool IsNull() const;

private:
    std::variant<QString, std::string> value_;
};

// Writes the path as UTF-8, or "(null)" for a null Qt text (log records).
std::ostream& operator<<(std::ostream& out, const Path& path);

}  // namespace velkor::filesystem
