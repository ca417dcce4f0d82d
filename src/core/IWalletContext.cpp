/*
 * Finds the context of a Wallet through one conversion function held for the whole process; until
 * one is installed, each lookup gives null.
 */
#include "core/IWalletContext.h"

#include <atomic>

namespace velkor::core::wallet {
namespace {

std::atomic<IWalletContext::Conversion>& TheConversion() {
    // Created on first use, so it is ready even for a call made during static initialisation.
    static std::atomic<IWalletContext::Conversion> conversion{nullptr};
    return conversion;
}

}  // namespace

IWalletContext* IWalletContext::Of(Wallet* wallet) {
    // Loaded once, so the pointer tested is the one called; the acquire pairs with the release in
    // InstallConversion.
    const Conversion conversion = TheConversion().load(std::memory_order_acquire);
    return wallet != nullptr && conversion != nullptr ? conversion(wallet) : nullptr;
}

const IWalletContext* IWalletContext::Of(const Wallet* wallet) {
    // The const is dropped only to share the lookup; the caller gets a const context back.
    return Of(const_cast<Wallet*>(wallet));
}

void IWalletContext::InstallConversion(Conversion conversion) {
    TheConversion().store(conversion, std::memory_order_release);
}

}  // namespace velkor::core::wallet
