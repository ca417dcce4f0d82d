#pragma once

#include <cstddef>
#include <string>

namespace velkor::utils {

// Process-wide run flags per wallet (keyed by the wallet id text): long waits poll them to give
// up early when the wallet shuts down. A wallet never set reads all flags false.
class WalletRunState {
public:
    static constexpr size_t kStop = 1;
    static constexpr size_t kUiStop = 2;
    static constexpr size_t kActive = 3;
    static constexpr size_t kFlagCount = 4;

    // The flag, or false when the wallet has no entry or the index is not below kFlagCount.
    static bool Get(const std::string& walletId, size_t index);
    // Stores the flag, creating the wallet's entry (all false) first; an index not below
    // kFlagCount is ignored and creates nothing.
    static void Set(const std::string& walletId, size_t index, bool value);

    static bool IsActive(const std::string& walletId) { return Get(walletId, kActive); }
    static bool IsStopping(const std::string& walletId) { return Get(walletId, kStop); }
    static bool IsUiStopping(const std::string& walletId) { return Get(walletId, kUiStop); }
    static void SetActive(const std::string& walletId, bool value) { Set(walletId, kActive, value); }
    static void SetStopping(const std::string& walletId, bool value) { Set(walletId, kStop, value); }
    static void SetUiStopping(const std::string& walletId, bool value) { Set(walletId, kUiStop, value); }
};

}  // namespace velkor::utils
