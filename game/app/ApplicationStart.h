#pragma once
#include "game/app/MonoSingleton.h"

// Switches the engine logger off as soon as the start scene is created, so the running game writes no log.
class ApplicationStart : public MonoSingleton<ApplicationStart> {
public:
    void Awake() override;
};
