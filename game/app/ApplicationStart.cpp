/*
 * Silences engine logging in Awake; Boot logs its template error earlier.
 */
#include "game/app/ApplicationStart.h"

#include "engine/log/Log.h"

void ApplicationStart::Awake() {
    engine::Log::SetEnabled(false);
}
