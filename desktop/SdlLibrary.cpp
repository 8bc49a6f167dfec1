/*
 * Opens the SDL libraries on demand and points the function pointers of the header at the real
 * functions. Load takes a lock and calls LoadLocked, which opens the library, looks up its
 * functions in kEntries and binds them. The shared State holds the handles and a loaded flag for
 * each library.
 */
#include "desktop/SdlLibrary.h"

#include <array>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "engine/core/SharedLibrary.h"

namespace desktop::sdl {

namespace {

// The run-time names Debian's SDL2 packages have had since SDL 2.0 (libsdl2-2.0-0 and its companions).
constexpr std::array<const char*, 4> kSonames = {"libSDL2-2.0.so.0", "libSDL2_ttf-2.0.so.0",
                                                 "libSDL2_image-2.0.so.0", "libSDL2_mixer-2.0.so.0"};

// One function to look up; bind stores the address in that function's own pointer, cast to its
// type.
struct Entry {
    Library library;
    const char* name;
    void (*bind)(void* address);
};

#define CD_SDL_FUNCTION(library, name)                                                                       \
    Entry{Library::library, #name,                                                                           \
          [](void* address) { name##_ = reinterpret_cast<decltype(name##_)>(address); }},
const Entry kEntries[] = {
#include "desktop/SdlFunctions.inc"
};
#undef CD_SDL_FUNCTION

struct State {
    std::mutex mutex;
    std::array<engine::SharedLibrary, 4> libraries;
    // Atomic so that Load and IsLoaded can read them without the lock.
    std::array<std::atomic<bool>, 4> loaded{};
};

State& Libraries() {
    static State state;
    return state;
}

// The order of the Library enum must match kSonames.
size_t Index(Library library) {
    return static_cast<size_t>(library);
}

// The caller holds state.mutex. Core is loaded by recursion rather than through Load, which would
// lock the same non-recursive mutex again.
bool LoadLocked(State& state, Library library, std::string& error) {
    const size_t i = Index(library);
    if (state.loaded[i])
        return true;
    if (library != Library::Core && !LoadLocked(state, Library::Core, error))
        return false;
    engine::SharedLibrary& lib = state.libraries[i];
    if (!lib.Open(kSonames[i], error))
        return false;
    // Every address first, so a library that lacks one leaves all its stand-ins in place.
    std::vector<std::pair<const Entry*, void*>> found;
    for (const Entry& entry : kEntries) {
        if (entry.library != library)
            continue;
        void* address = lib.Symbol(entry.name, error);
        if (!address)
            return false;
        found.emplace_back(&entry, address);
    }
    for (const auto& [entry, address] : found)
        entry->bind(address);
    // Set last, so a thread that sees true also finds the pointers bound.
    state.loaded[i] = true;
    return true;
}

} // namespace

bool Load(Library library, std::string& error) {
    State& state = Libraries();
    if (state.loaded[Index(library)])
        return true;
    std::lock_guard lock(state.mutex);
    return LoadLocked(state, library, error);
}

bool IsLoaded(Library library) {
    return Libraries().loaded[Index(library)];
}

bool LoadVideo(std::string& error) {
    return Load(Library::Core, error) && Load(Library::Ttf, error) && Load(Library::Image, error);
}

namespace detail {

void FirstCallFailed(const std::string& error) {
    throw std::runtime_error(error);
}

} // namespace detail

} // namespace desktop::sdl
