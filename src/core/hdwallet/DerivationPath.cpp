/*
 * Keeps a derivation path as a list of components, converts it to and from text, and reads or
 * replaces the numbers at fixed positions. Each change to the components goes through Revalidate,
 * which is what keeps the valid flag in step with them.
 */
#include "core/hdwallet/DerivationPath.h"

namespace velkor::core::hdwallet {

namespace {
constexpr uint32_t kHardenedOffset = 0x80000000u;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
}  // namespace

DerivationPath& DerivationPath::Add(const Component& component) {
    components_.push_back(component);
    Revalidate();
    return *this;
}

// The last component must be plain and no hardened one may follow a plain one: m/84'/0'/0'/1/7
// passes, while m/84' and m/84'/0/1' fail. A path built with Add is therefore invalid along the
// way until its first plain component arrives.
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
    // The inverse of ToString: an optional leading "m", then components of digits with an
    // optional "'", each after a "/" (the slash may be left out before a leading component).
    DerivationPath path;
    size_t i = 0;
    if (!text.empty() && text[0] == 'm') {
        // The root carries the hardened mark because Revalidate would count it as plain otherwise,
        // and then refuse the hardened components after it.
        path.Add(Component(0, true, true));
        i = 1;
    }
    while (i < text.size()) {
        if (text[i] == '/') {
            ++i;
        } else if (i != 0) {
            // Past the start a component needs its slash, so "m84" is refused.
            return DerivationPath();
        }
        // Refuses a trailing slash and a doubled one.
        if (i == text.size() || !IsDigit(text[i])) {
            return DerivationPath();
        }
        // Wide enough that no index text can wrap around into a small valid index.
        uint64_t value = 0;
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            value = value * 10 + static_cast<uint64_t>(text[i] - '0');
            // Checked after each digit, so `value` stays small however long the text is;
            // 2147483647 passes and 2147483648 does not.
            if (value >= kHardenedOffset) {
                return DerivationPath();
            }
        }
        const bool hardened = i < text.size() && text[i] == '\'';
        if (hardened) {
            ++i;
        }
        path.Add(Component(static_cast<uint32_t>(value), false, hardened));
    }
    // Well-formed text can still give an invalid path: "m/44'" returns two components with
    // IsValid() false.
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
    // Just the number changes; the root and hardened marks stay. A path that was invalid for its
    // shape has its number replaced and still reports false.
    components_[position].index = static_cast<uint32_t>(value);
    Revalidate();
    return valid_;
}

// Position 0 is the root, so in m/84'/0'/2'/1/7 the account is 2, the change 1 and the address
// index 7.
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
