#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

// Brings the game up once per process, the first time it becomes active: host bridge, level progress, data
// tables, console commands, player record, level data, sprite catalogue, then the main scene and the camp.
class Launcher : public engine::Behaviour {
public:
    void OnEnable() override;

    // The start-up steps performed so far, in order (also written to the engine log).
    static const std::vector<std::string>& performedSteps();
    // Lets a new run (a test's fresh world) start up again.
    static void ResetForNewRun();

private:
    void RunStartup();
    void CheckSafe();
    void BingTable();
    void BindCommand();
    void GoHome();
    static void Step(const std::string& name);
};
