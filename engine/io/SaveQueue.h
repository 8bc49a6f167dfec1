#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

// Coalesces the writes of every store the player's data lives in (preferences, the encrypted store, the
// player record), so that saving never stalls a frame: a store with changes is written once at the end of
// the frame in which it changed, however often it changed. Outside a frame (start-up, tests, tools) a save
// asked for is written at once. Flush() writes everything now: the game calls it at a battle's end, a scene
// change, a purchase and on quitting.
//
// A write that fails keeps its changes in memory (the store's own business) and is retried at the end of a
// later frame, one second after the failure and then at doubling intervals up to half a minute; every
// Flush() retries at once. The first failure of a run of failures raises onSaveFailed; the store itself
// tells stderr which file failed and why.
class SaveQueue {
public:
    struct Store {
        std::string name;            // the file, for messages
        std::function<bool()> dirty; // has changes not yet written
        std::function<bool()> write; // writes them; false when that failed
    };

    static int Register(Store store);
    static void Unregister(int id);

    // Inside a frame: nothing now, the store is written at the frame's end (true). Outside a frame: writes
    // the store now and answers whether that worked.
    static bool Save(int id);
    // Writes every store with changes now; false when any write failed.
    static bool Flush();
    // True when no store's latest write failed and nothing waits to be written.
    static bool AllSaved();
    // The stores whose latest write failed.
    static std::vector<std::string> FailedStores();

    // The frame loop's bracket. Frames may nest (a frame run from inside another); the outermost end writes.
    static void BeginFrame();
    static void EndFrame();
    static bool InFrame();

    // The first failure of a store after it last saved well, with the store's name.
    static Event<const std::string&>& onSaveFailed();
};

} // namespace engine
