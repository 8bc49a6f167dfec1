/*
 * Swaps the sinks of spdlog's default logger for an in-memory ring buffer while an object of this
 * class lives, and lets a test search the captured lines. The constructor saves the previous state
 * and the destructor restores it, so captures that overlap must end in reverse order.
 */
#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include "engine/log/Log.h"

// Switches the engine logger on for one test and keeps its lines instead of printing them.
class LogCapture {
public:
    // The buffer holds the latest 256 messages; older ones are overwritten and can no longer be
    // found.
    LogCapture() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256)) {
        auto logger = spdlog::default_logger();
        savedSinks_ = logger->sinks();
        savedLevel_ = logger->level();
        // Keeps the bare message, without time or level, so tests can compare plain text.
        sink_->set_pattern("%v");
        logger->sinks() = {sink_};
        logger->set_level(spdlog::level::debug);
        wasEnabled_ = engine::Log::Enabled();
        engine::Log::SetEnabled(true);
    }
    ~LogCapture() {
        engine::Log::SetEnabled(wasEnabled_);
        auto logger = spdlog::default_logger();
        logger->sinks() = savedSinks_;
        logger->set_level(savedLevel_);
    }

    std::vector<std::string> Lines() const {
        // The formatter ends each message with a line break, which is stripped so that a line
        // equals its message.
        std::vector<std::string> lines = sink_->last_formatted();
        for (auto& line : lines)
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                line.pop_back();
        return lines;
    }
    bool Contains(const std::string& text) const {
        auto lines = Lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    // Counts matching lines, so a text that occurs twice in one line counts once.
    size_t Count(const std::string& text) const {
        auto lines = Lines();
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(text) != std::string::npos;
        }));
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
    std::vector<spdlog::sink_ptr> savedSinks_;
    spdlog::level::level_enum savedLevel_ = spdlog::level::info;
    bool wasEnabled_ = false;
};
