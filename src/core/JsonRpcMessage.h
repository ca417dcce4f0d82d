#pragma once

#include "app/utils/WalletRunState.h"
#include "core/INetworkMessage.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <future>
#include <limits>
#include <optional>

namespace velkor::core {

// A request whose answer is a value of type T, delivered through a one-shot promise: exactly one
// of a value, an error or expiry settles it, whichever comes first.
template <typename T>
class JsonRpcMessage : public INetworkMessage {
public:
    using ResultType = T;

    // A message dropped before it was settled leaves (2, "Message expired") in its promise, so the
    // promise never ends broken.
    ~JsonRpcMessage() override { SetError(Error{2, "Message expired"}); }

    // Settles with the value unless the message is finished (the value is then dropped).
    void SetResult(T value) {
        if (finished_.exchange(true)) {
            return;
        }
        promise_.set_value(std::move(value));
    }

    bool SetError(const Error& error) override {
        if (finished_.exchange(true)) {
            return true;
        }
        promise_.set_exception(std::make_exception_ptr(error));
        return false;
    }

    // True when the reply is an error (the message is then settled with it unless finished);
    // false when ParseResult goes on to read the "result".
    bool CheckError(const nlohmann::json& reply) {
        const auto error = ReadError(reply);
        if (!error) {
            return false;
        }
        SetError(*error);
        return true;
    }

    // Blocks in 250 ms slices until the message is settled, the deadline passes (3, "timeout")
    // or the wallet is no longer active (3, "timeout"); the largest int64 means no deadline, 0 or
    // less one slice. Returns the value or throws the velkor::core::Error. Callable once (a
    // second call throws std::future_error).
    T WaitForResult(int64_t timeoutMs) {
        using Clock = std::chrono::steady_clock;
        constexpr auto kSlice = std::chrono::milliseconds(250);
        auto future = GetFuture();
        const bool forever = timeoutMs == std::numeric_limits<int64_t>::max();
        // Bounded to a century so that adding it to the clock cannot overflow.
        constexpr int64_t kLongestMs = 100LL * 365 * 24 * 3600 * 1000;
        const auto deadline = Clock::now() + std::chrono::milliseconds(forever || timeoutMs < 0 ? 0 : std::min(timeoutMs, kLongestMs));
        for (;;) {
            if (!velkor::utils::WalletRunState::IsActive(GetWalletId())) {
                SetError(Error{3, "timeout"});
                break;
            }
            const auto status = future.wait_for(kSlice);
            if (status == std::future_status::deferred) {
                SetError(Error{1, "future is deferred"});
                break;
            }
            if (status == std::future_status::ready) {
                break;
            }
            if (!forever && Clock::now() >= deadline) {
                SetError(Error{3, "timeout"});
                break;
            }
        }
        return future.get();
    }

    // The result channel itself, for a caller that does not block in WaitForResult; it outlives
    // the message. Taken once: a second call, or WaitForResult afterwards, throws
    // std::future_error.
    std::future<T> GetFuture() { return promise_.get_future(); }

protected:
    // The common shape of ParseResult: an error reply settles its error; otherwise `read` gets
    // the "result" and returns the value, or no value for a result of the wrong type (nothing is
    // settled and the waiter times out). A velkor::core::Error thrown by `read` settles that
    // error; a record reader's exception settles (2, its text), so no reply can escape into the
    // receiving loop.
    template <typename Reader>
    void SettleFrom(const nlohmann::json& reply, Reader&& read) {
        if (CheckError(reply)) {
            return;
        }
        const nlohmann::json* result = FindResult(reply);
        if (result == nullptr) {
            return;
        }
        std::optional<T> value;
        try {
            value = read(*result);
        } catch (const Error& error) {
            SetError(error);
            return;
        } catch (const std::exception& error) {
            SetError(Error{2, error.what()});
            return;
        }
        if (value) {
            SetResult(std::move(*value));
        }
    }

private:
    std::promise<T> promise_;
};

}  // namespace velkor::core
