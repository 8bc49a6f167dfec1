/*
 * Swaps the sinks of spdlog's default logger for one that writes into a string stream, and puts
 * the former sinks, level and enabled flag back on destruction. The text queries all work from
 * that stream, splitting it at an end marker that the sink's pattern adds to each message.
 * Captures that overlap must end in reverse order, since each restores the state it found.
 */
#pragma once
#include <algorithm>
#include <memory>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log/Log.h"

// Switches the engine logger on for the scope and collects what it writes instead of printing it.
// Shared by every test suite: one definition, so the suites link into one executable safely.
class LogCapture {
public:
    LogCapture() {
        auto logger = spdlog::default_logger();
        saved_ = logger->sinks();
        savedLevel_ = logger->level();
        sink_ = std::make_shared<spdlog::sinks::ostream_sink_mt>(stream_);
        // The marker, not the newline, ends a message, so one that spans several lines stays
        // whole.
        sink_->set_pattern("%v<END>");
        logger->sinks() = {sink_};
        logger->set_level(spdlog::level::debug);
        wasEnabled_ = engine::Log::Enabled();
        engine::Log::SetEnabled(true);
    }
    ~LogCapture() {
        engine::Log::SetEnabled(wasEnabled_);
        auto logger = spdlog::default_logger();
        // Drops the logger's hold on the capturing sink, which refers to stream_ and must not be
        // written to once that is gone.
        logger->sinks() = saved_;
        logger->set_level(savedLevel_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string Text() const { return stream_.str(); }
    // Every message written, in order.
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        std::string all = stream_.str();
        size_t start = 0;
        for (size_t pos; (pos = all.find("<END>", start)) != std::string::npos;) {
            out.push_back(all.substr(start, pos - start));
            // Skips the five characters of the marker, then the line ending: in "a<END>\nb<END>\n"
            // the second message starts at 7.
            start = pos + 5;
            while (start < all.size() && (all[start] == '\n' || all[start] == '\r'))
                ++start;
        }
        return out;
    }
    std::vector<std::string> Lines() const { return Messages(); }
    bool Contains(const std::string& text) const { return Count(text) > 0; }
    // Counts messages, not occurrences: a message holding the text twice adds one.
    size_t Count(const std::string& text) const {
        auto lines = Messages();
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(text) != std::string::npos;
        }));
    }

private:
    std::ostringstream stream_;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
    std::vector<spdlog::sink_ptr> saved_;
    spdlog::level::level_enum savedLevel_ = spdlog::level::info;
    bool wasEnabled_ = false;
};
