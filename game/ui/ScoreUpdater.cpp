/*
 * Moves currentValue towards toValue, at most one step per Update, and reports each step through
 * onProgress. The Update after the target is reached ends the count and calls onComplete.
 */
#include "game/ui/ScoreUpdater.h"

#include <algorithm>

#include "engine/core/Time.h"

ScoreUpdater::ScoreUpdater(int from, int to, std::function<void(int)> progress,
                           std::function<void(int)> complete)
    : fromValue(from), toValue(to), currentValue(from), onProgress(std::move(progress)),
      onComplete(std::move(complete)), lastTimeSinceStartup(engine::Time::realtimeSinceStartup()) {}

void ScoreUpdater::Update() {
    if (!isUpdatingScore)
        return;
    if (currentValue >= toValue) {
        Complete(true);
        return;
    }
    float now = engine::Time::realtimeSinceStartup();
    if (now - lastTimeSinceStartup < UpdateInterval)
        return;
    // Adding the interval instead of storing now lets later updates catch up after a slow frame.
    lastTimeSinceStartup += UpdateInterval;
    long long d = static_cast<long long>(toValue) - currentValue;
    if (d <= 29) {
        currentValue = toValue;
    } else {
        // The step grows with the distance: 25000 is divided down to 250, giving a step of 3000.
        // Above 1000000 one division comes free, so 5000000 gives 30000, not 300000.
        long long b = d > 1000000 ? d / 10 : d;
        long long step = 30;
        while (b >= 1000) {
            b /= 10;
            step *= 10;
        }
        currentValue = static_cast<int>(std::min<long long>(toValue, currentValue + step));
    }
    if (onProgress)
        onProgress(currentValue);
}

void ScoreUpdater::Complete(bool callsCompletion) {
    if (!isUpdatingScore)
        return;
    // Cleared before the callback, so a Complete called from inside it returns at once.
    isUpdatingScore = false;
    currentValue = toValue;
    if (callsCompletion && onComplete)
        onComplete(toValue);
}
