/*
 * Plays the peer's side of a match negotiation from settings the test makes, and notes what it was
 * asked and told. A request is recorded first, then fails, is answered or is left open; a
 * notification is recorded only if it is not set to fail. Both calls and the two reading methods
 * share one mutex, so the code under test may call from its own threads while the test looks on.
 */
#pragma once

// The negotiation's view of the transceiver, answering as a test says: the peer's answers are
// scripted here, the machines and controllers under test are real.

#include "core/orderservice_distributed/IP2pComSender.h"

#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace velkor::test {

class ScriptedComSender : public orderservice_distributed::IP2pComSender {
public:
    using ConfirmationState = orderservice_distributed::ConfirmationState;
    using MatchAnswer = orderservice_distributed::MatchAnswer;

    enum class Mode { Answer, AnswerWithOtherId, Silent, Throw };

    std::future<MatchAnswer> RequestMatchConfirmation(const std::string& address,
                                                      const orderservice_distributed::MatchCandidate& candidate) override {
        std::lock_guard lock(mutex_);
        requests.push_back(address);
        // Recorded before the throw, so a failed request still counts in RequestCount. Throw also
        // comes before the look-up in answersById, so a scripted id does not get past it.
        if (mode == Mode::Throw) {
            throw std::runtime_error("relay down");
        }
        std::promise<MatchAnswer> promise;
        auto future = promise.get_future();
        if (const auto found = answersById.find(candidate.id); found != answersById.end()) {
            promise.set_value({candidate.id, found->second});
        } else if (mode == Mode::Answer) {
            promise.set_value({candidate.id, answer});
        } else if (mode == Mode::AnswerWithOtherId) {
            promise.set_value({"another", answer});
        } else {
            // The promise has to stay alive: destroying it unanswered would make the future ready
            // with a broken_promise error, where a silent peer leaves it pending.
            silent_.push_back(std::move(promise));
        }
        return future;
    }

    void NotifyMatchStateChange(const std::string& address, const orderservice_distributed::MatchStateChange& change) override {
        std::lock_guard lock(mutex_);
        // With 2 set, the first two calls throw and leave nothing in told; the third is recorded.
        if (failNotifications > 0) {
            --failNotifications;
            throw std::runtime_error("relay down");
        }
        told.push_back(address + " " + orderservice_distributed::ToText(change.state));
    }

    std::vector<std::string> Told() {
        std::lock_guard lock(mutex_);
        return told;
    }
    size_t RequestCount() {
        std::lock_guard lock(mutex_);
        return requests.size();
    }

    Mode mode = Mode::Answer;
    ConfirmationState answer = ConfirmationState::Confirmed;
    int failNotifications = 0;
    // Answers by candidate id, ahead of the mode.
    std::map<std::string, ConfirmationState> answersById;
    std::vector<std::string> requests;
    std::vector<std::string> told;

private:
    std::mutex mutex_;
    std::vector<std::promise<MatchAnswer>> silent_;
};

}  // namespace velkor::test
