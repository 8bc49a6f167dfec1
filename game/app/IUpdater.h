#pragma once

// Something advanced once per frame until it completes (a counting score label, for one).
class IUpdater {
public:
    virtual ~IUpdater() = default;

    virtual bool IsCompleted() const = 0;
    virtual void Update() = 0;
    // Finishes at once; callsCompletion tells whether the completion callback runs.
    virtual void Complete(bool callsCompletion) = 0;
};
