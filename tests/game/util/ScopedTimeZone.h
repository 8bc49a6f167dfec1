#pragma once
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

// Sets the process time zone (POSIX TZ rules, so no zone database is needed) for one test.
class ScopedTimeZone {
public:
    // Zones the tests use: UTC, a fixed UTC+8, and US Eastern with daylight saving.
    static constexpr const char* UTC = "UTC0";
    static constexpr const char* PLUS8 = "<+08>-8";
    static constexpr const char* EASTERN = "EST5EDT,M3.2.0,M11.1.0";

    explicit ScopedTimeZone(const char* tz) {
        if (const char* old = std::getenv("TZ"))
            saved_ = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> saved_;
};
