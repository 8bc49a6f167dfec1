#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

// Brings the game up once per process, the first time it becomes active: host bridge, level progress, data
// tables, console commands, player record, level data, sprite catalogue, then the main scene and the camp.
class Launcher : public engine::Behaviour {
public:
    // The tip a failed save shows; the game keeps the changes and tries again.
    static constexpr const char* SAVE_FAILED_TIP =
        "Saving failed: your progress is kept and saving is retried";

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
