#pragma once

// Containers for secrets (seeds, private keys, chain codes): their memory is wiped before it is
// given back, including the old buffer when a vector grows.

#include <openssl/crypto.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velkor::core::bip {

template <typename T>
struct SecureAllocator {
    using value_type = T;

    SecureAllocator() noexcept = default;
    template <typename U>
    SecureAllocator(const SecureAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) { return std::allocator<T>().allocate(n); }
    void deallocate(T* p, std::size_t n) noexcept {
        if (p != nullptr) {
            OPENSSL_cleanse(p, n * sizeof(T));
        }
        std::allocator<T>().deallocate(p, n);
    }

    template <typename U>
    bool operator==(const SecureAllocator<U>&) const noexcept {
        return true;
    }
};

using SecureBytes = std::vector<uint8_t, SecureAllocator<uint8_t>>;

// Wipes the bytes a container holds now (its size, not its capacity).
template <typename Container>
void Cleanse(Container& container) {
    if (!container.empty()) {
        OPENSSL_cleanse(container.data(), container.size() * sizeof(*container.data()));
    }
}

// Wipes every word of a phrase (secret) held in ordinary strings; the list keeps its size.
inline void CleanseWords(std::vector<std::string>& words) {
    for (std::string& word : words) {
        if (!word.empty()) {
            OPENSSL_cleanse(word.data(), word.size());
        }
    }
}

// Wipes a word list when the guard goes, on every path out of a scope that holds a phrase.
class WordsWipe {
public:
    explicit WordsWipe(std::vector<std::string>& words) : words_(words) {}
    ~WordsWipe() { CleanseWords(words_); }
    WordsWipe(const WordsWipe&) = delete;
    WordsWipe& operator=(const WordsWipe&) = delete;

private:
    std::vector<std::string>& words_;
};

}  // namespace velkor::core::bip
