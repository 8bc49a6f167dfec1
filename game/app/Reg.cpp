#include "game/app/Reg.h"

#include "game/platform/AndroidAPI.h"

namespace Core {

Events::EventDispatcher& Reg::EventDispatcher() {
    static Events::EventDispatcher bus; // made on first use, lives for the whole process
    return bus;
}

IPlatformAPI& Reg::PlatformAPI() {
    static AndroidAPI api; // made on first use, lives for the whole process
    return api;
}

std::string Reg::GetJavaClassName(std::string_view className) {
    std::string name(PackageName);
    name += '.';
    name += className;
    return name;
}

} // namespace Core
