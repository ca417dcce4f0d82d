#include "core/hdwallet/DerivationPath.h"

namespace velkor::core::hdwallet {

namespace {
constexpr uint32_t kHardenedOffset = 0x80000000u;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// True when the character after `i` is "/" and the one after that a digit.
bool SlashDigitFollows(const std::string& text, size_t i) {
    return i + 2 < text.size() && text[i + 1] == '/' && IsDigit(text[i + 2]);
}
}  // namespace

DerivationPath& DerivationPath::Add(const Component& component) {
    components_.push_back(component);
    Revalidate();
    return *this;
}

void DerivationPath::Revalidate() {
    valid_ = false;
    if (components_.empty() || !components_.front().is_root) {
        return;
    }
    if (components_.back().hardened) {
        return;
    }
    bool seenPlain = false;
    bool hardenedBeforePlain = false;
    for (size_t i = 0; i < components_.size(); ++i) {
        const Component& c = components_[i];
        if (i > 0 && c.is_root) {
            return;
        }
        if (c.hardened) {
            if (seenPlain) {
                return;
            }
            hardenedBeforePlain = true;
        } else {
            seenPlain = true;
        }
    }
    valid_ = hardenedBeforePlain;
}

DerivationPath DerivationPath::FromString(const std::string& text) {
    DerivationPath path;
    uint32_t value = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool last = i + 1 == text.size();
        if (IsDigit(c)) {
            value = value * 10 + static_cast<uint32_t>(c - '0');
            if (value >= kHardenedOffset) {
                return DerivationPath();
            }
            if (last) {
                path.Add(Component(value, false, false));
            }
        } else if (c == 'm' || c == '\'') {
            if (!last && !SlashDigitFollows(text, i)) {
                return DerivationPath();
            }
            path.Add(c == 'm' ? Component(0, true, true) : Component(value, false, true));
            value = 0;
            if (!last) {
                ++i;  // the "/" belongs to this component
            }
        } else if (c == '/') {
            if (last || !IsDigit(text[i + 1])) {
                return DerivationPath();
            }
            path.Add(Component(value, false, false));
            value = 0;
        } else {
            return DerivationPath();
        }
    }
    return path;
}

std::string DerivationPath::ToString() const {
    std::string out;
    for (const Component& c : components_) {
        if (c.is_root) {
            out += 'm';
            continue;
        }
        out += '/';
        out += std::to_string(c.index);
        if (c.hardened) {
            out += '\'';
        }
    }
    return out;
}

std::optional<uint32_t> DerivationPath::IndexAt(size_t position) const {
    if (components_.size() <= position) {
        return std::nullopt;
    }
    return components_[position].index;
}

bool DerivationPath::SetIndexAt(size_t position, int32_t value) {
    if (value < 0 || components_.size() <= position) {
        return false;
    }
    components_[position].index = static_cast<uint32_t>(value);
    Revalidate();
    return valid_;
}

std::optional<uint32_t> DerivationPath::GetAccount() const {
    return IndexAt(3);
}
std::optional<uint32_t> DerivationPath::GetChange() const {
    return IndexAt(4);
}
std::optional<uint32_t> DerivationPath::GetAddressIndex() const {
    return IndexAt(5);
}
bool DerivationPath::SetAccount(int32_t value) {
    return SetIndexAt(3, value);
}
bool DerivationPath::SetChange(int32_t value) {
    return SetIndexAt(4, value);
}
bool DerivationPath::SetAddressIndex(int32_t value) {
    return SetIndexAt(5, value);
}

}  // namespace velkor::core::hdwallet
