#pragma once
#include <string>
#include <string_view>

#include "game/app/EventDispatcher.h"
#include "game/platform/IPlatformAPI.h"

namespace Core {

// The app-wide record: the event bus, the native host bridge, the package name the host class names are built
// from, and the flags screens hand to each other across scenes. Services are made on first use and never
// replaced; the flags start at these values on every run and are not saved.
class Reg {
public:
    static constexpr std::string_view PackageName = "com.vandrel.rerirade.duriduri.battle";

    // The app-wide event bus, a dispatcher with no target.
    static Events::EventDispatcher& EventDispatcher();
    // The native host bridge (an AndroidAPI).
    static IPlatformAPI& PlatformAPI();

    // Result of the last battle: written by the result dialog, read by the camp's guide sequence.
    static inline bool IsWin = true;
    // A guide is running; camp and battle HUD commands are ignored meanwhile.
    static inline bool IsInGuide = false;
    // Heroes cast their skills by themselves.
    static inline bool IsAutoBattle = false;
    // Hero the hero selection dialog points at after the failure guide; 0 or less for none.
    static inline int GuideUpgHero = 0;
    // The host reported the remove-ads purchase.
    static inline bool IsNOAdFree = false;

    // "<PackageName>.<className>", the full name of a host class.
    static std::string GetJavaClassName(std::string_view className);
};

} // namespace Core
