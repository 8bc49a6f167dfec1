#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

bool SharedLibrary::Open(const char* soname, std::string& error) {
    if (handle_)
        return true;
    // Every symbol is bound at once, so a library that does not fit fails here and not in the middle of a
    // frame.
    void* handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        error = std::string("cannot load ") + soname + " (" + (why ? why : "not found") +
                "); install the Debian package that provides it";
        return false;
    }
    handle_ = handle;
    name_ = soname;
    return true;
}

void* SharedLibrary::Symbol(const char* name, std::string& error) const {
    if (!handle_) {
        error = std::string("cannot find ") + name + ": its library is not loaded";
        return nullptr;
    }
    ::dlerror();
    void* address = ::dlsym(handle_, name);
    if (!address) {
        const char* why = ::dlerror();
        error = name_ + " has no " + name + (why ? std::string(" (") + why + ")" : std::string()) +
                "; it is older than the game needs";
        return nullptr;
    }
    return address;
}

} // namespace engine
