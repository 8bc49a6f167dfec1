#pragma once

namespace engine {
class Behaviour;
}

// The screens' entry for interstitials. No screen of the game shows one yet, so it shows nothing.
class InterstialAdHelper {
public:
    // Shows nothing; false.
    static bool ShowAd(engine::Behaviour* behaviour);
};
