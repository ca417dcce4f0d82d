/*
 * Puts a logger that writes into a string in place of the relay logger, and restores the one
 * before it when destroyed. Nested captures must therefore end in reverse order.
 */
#pragma once

// Collects the relay's log lines (the default logger), every level, while it lives. It may be
// read while other threads log.

#include "app/utils/RelayLogger.h"

#include <spdlog/details/log_msg.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>
#include <string>

class LogCapture {
public:
    LogCapture() : sink_(std::make_shared<Sink>()) {
        sink_->set_pattern("%l %! %v");
        auto logger = std::make_shared<spdlog::logger>("capture", sink_);
        // An spdlog logger starts at info level, which would drop debug and trace lines before
        // they reach the sink.
        logger->set_level(spdlog::level::trace);
        previous_ = velkor::log::ReplaceRelayLogger(std::move(logger));
    }
    ~LogCapture() { velkor::log::ReplaceRelayLogger(previous_); }

    std::string Text() { return sink_->Text(); }
    size_t Count(const std::string& needle) {
        const std::string text = Text();
        size_t count = 0;
        // The search moves on by one character after a match, so overlapping matches count: "aa"
        // is found twice in "aaa".
        for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) {
            ++count;
        }
        return count;
    }
    bool Contains(const std::string& needle) { return Text().find(needle) != std::string::npos; }

private:
    class Sink : public spdlog::sinks::base_sink<std::mutex> {
    public:
        std::string Text() {
            std::lock_guard lock(mutex_);
            return text_;
        }

    protected:
        // base_sink calls this with mutex_ already held. Text takes the same mutex, so it must not
        // be called from here.
        void sink_it_(const spdlog::details::log_msg& message) override {
            spdlog::memory_buf_t formatted;
            formatter_->format(message, formatted);
            text_.append(formatted.data(), formatted.size());
        }
        void flush_() override {}

    private:
        std::string text_;
    };

    std::shared_ptr<spdlog::logger> previous_;
    std::shared_ptr<Sink> sink_;
};
