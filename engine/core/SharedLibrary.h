#pragma once
#include <string>

namespace engine {

// A shared library opened while the game runs rather than by the loader at start: the window, sound, font,
// image and network libraries pull in about a hundred others that a headless run never touches, and binding
// them all before main() was most of the time to the first frame. A library once opened stays for the run
// (closing SDL or libcurl under code that may still hold their objects is never safe).
class SharedLibrary {
public:
    // Opens `soname` (or finds it already open); false, with the reason in `error`, when it cannot be found
    // or loaded.
    bool Open(const char* soname, std::string& error);

    // The address of `name` in the open library; null, with the reason in `error`, when it is missing.
    void* Symbol(const char* name, std::string& error) const;

    bool IsOpen() const { return handle_ != nullptr; }
    const std::string& Name() const { return name_; }

private:
    void* handle_ = nullptr;
    std::string name_;
};

} // namespace engine
