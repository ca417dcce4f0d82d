/*
 * Hands out the held text as either string type, converting through UTF-8 only when the other type
 * is held.
 */
#include "app/utils/Path.h"

#include <ostream>

namespace velkor::filesystem {

QString Path::ToQString() const {
    if (const auto* text = std::get_if<std::string>(&value_)) {
        return QString::fromStdString(*text);
    }
    if (const auto* text = std::get_if<QString>(&value_)) {
        return *text;
    }
    return QString();
}

std::string Path::ToStdString() const {
    if (const auto* text = std::get_if<QString>(&value_)) {
        return text->toStdString();
    }
    if (const auto* text = std::get_if<std::string>(&value_)) {
        return *text;
    }
    return std::string();
}

// Only a null QString counts; an empty std::string or an empty, non-null QString does not.
bool Path::IsNull() const {
    const auto* text = std::get_if<QString>(&value_);
    return text != nullptr && text->isNull();
}

std::ostream& operator<<(std::ostream& out, const Path& path) {
    // Null is tested first because ToStdString would turn it into empty text.
    return out << (path.IsNull() ? std::string("(null)") : path.ToStdString());
}

}  // namespace velkor::filesystem
