/*
 * Redirects spdlog's default logger into a string stream for the lifetime of one object. The
 * constructor saves the logger's sinks and level before replacing them, and the destructor puts
 * both back.
 */
#pragma once
#include <memory>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log/Log.h"

namespace data_tests {

// Switches the engine logger on for the scope and collects what it writes (and nothing else).
class LogCapture {
public:
    LogCapture() {
        auto logger = spdlog::default_logger();
        saved_ = logger->sinks();
        savedLevel_ = logger->level();
        sink_ = std::make_shared<spdlog::sinks::ostream_sink_mt>(stream_);
        sink_->set_pattern("%v<END>");
        logger->sinks() = {sink_};
        logger->set_level(spdlog::level::debug);
        engine::Log::SetEnabled(true);
    }
    ~LogCapture() {
        engine::Log::SetEnabled(false);
        auto logger = spdlog::default_logger();
        logger->sinks() = saved_;
        logger->set_level(savedLevel_);
    }
    std::string Text() const { return stream_.str(); }
    // Every message written, in order.
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        std::string all = stream_.str();
        size_t start = 0;
        // The step of 6 covers the five characters of the marker and the newline after it. With
        // "a<END>\nb<END>\n" the markers are found at 1 and 8, the second message starts at 7, and
        // the search from 14 finds nothing.
        for (size_t pos; (pos = all.find("<END>", start)) != std::string::npos; start = pos + 6)
            out.push_back(all.substr(start, pos - start));
        return out;
    }

private:
    // Declared before sink_ because the sink keeps a reference to it; members are destroyed in
    // reverse order, so the stream outlives this object's hold on the sink.
    std::ostringstream stream_;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
    std::vector<spdlog::sink_ptr> saved_;
    spdlog::level::level_enum savedLevel_;
};

} // namespace data_tests
