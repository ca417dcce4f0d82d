#pragma once

// A BIP-32 path as the whole system uses it: the root "m", hardened components, then one or more
// plain ones (m/84'/0'/0'/1/7). The valid flag is recomputed on every change, so holders can
// trust IsValid() without re-checking the components.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velkor::core::hdwallet {

class DerivationPath {
public:
    struct Component {
        Component() = default;
        Component(uint32_t index, bool isRoot, bool hardened)
            : index(index), is_root(isRoot), hardened(hardened) {}
        bool operator==(const Component& other) const = default;

        uint32_t index = 0;  // child number below 2^31, without the hardened offset
        bool is_root = false;
        bool hardened = false;
    };

    DerivationPath() = default;

    // Appends a component and recomputes the valid flag; returns the path for chaining.
    DerivationPath& Add(const Component& component);

    // Parses "m/44'/0'/0'/0/5"; any malformed text gives an empty, invalid path.
    static DerivationPath FromString(const std::string& text);

    // "m" for the root, "/<index>" plus "'" when hardened for the others; empty for no components.
    std::string ToString() const;

    // Index of component 3, 4 or 5 when the path is that long.
    std::optional<uint32_t> GetAccount() const;
    std::optional<uint32_t> GetChange() const;
    std::optional<uint32_t> GetAddressIndex() const;

    // Replace the index of component 3, 4 or 5 and return the new valid flag; false and no change
    // when the value is negative or the component does not exist.
    bool SetAccount(int32_t value);
    bool SetChange(int32_t value);
    bool SetAddressIndex(int32_t value);

    bool IsValid() const { return valid_; }
    const std::vector<Component>& GetComponents() const { return components_; }

    // Equal components; the valid flags are not compared.
    bool operator==(const DerivationPath& other) const { return components_ == other.components_; }
    bool operator!=(const DerivationPath& other) const { return !(*this == other); }

private:
    std::optional<uint32_t> IndexAt(size_t position) const;
    bool SetIndexAt(size_t position, int32_t value);
    void Revalidate();

    bool valid_ = false;
    std::vector<Component> components_;
};

}  // namespace velkor::core::hdwallet
