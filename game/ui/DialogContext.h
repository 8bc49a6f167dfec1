#pragma once
#include <string>
#include <utility>

// What a dialog is opened with. The base carries only where it was opened from; each dialog's own context
// adds its parameters. The game builds every context with From left empty.
class DialogContext {
public:
    const std::string& From() const { return from_; }
    void SetFrom(std::string from) { from_ = std::move(from); }

private:
    std::string from_;
};
