#pragma once
#include <functional>

#include "game/app/IUpdater.h"

// A number that counts up to its target in visible steps, about thirty times a second of real time.
class ScoreUpdater : public IUpdater {
public:
    static constexpr float UpdateInterval = 0.0333f;

    ScoreUpdater(int fromValue, int toValue, std::function<void(int)> onProgress,
                 std::function<void(int)> onComplete);

    bool IsCompleted() const override { return !isUpdatingScore; }
    void Update() override;
    void Complete(bool callsCompletion) override;

    int fromValue;
    int toValue;
    int currentValue;
    std::function<void(int)> onProgress;
    std::function<void(int)> onComplete;
    bool isUpdatingScore = true;
    float lastTimeSinceStartup;
};
