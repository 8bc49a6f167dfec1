#pragma once
#include <type_traits>
#include <utility>

#include "game/ui/Dialog.h"
#include "game/ui/DialogContext.h"

// A dialog opened with a typed context record. A concrete dialog reads its parameters from dialogContext
// in its own Show() override. (C++ cannot have a class Dialog and a template Dialog<T> side by side, so the
// typed form is DialogT<T>.)
template <typename T> class DialogT : public Dialog {
    static_assert(std::is_base_of_v<DialogContext, T>, "a dialog's context derives from DialogContext");

public:
    using ContextType = T;

    T dialogContext{};

    void SetContext(T context) { dialogContext = std::move(context); }
    // Stores the context, then shows the dialog.
    void ShowWithContext(T context) {
        SetContext(std::move(context));
        Show();
    }
};
