#pragma once
#include <string>
#include <utility>

#include "game/ui/Dialog.h"
#include "game/ui/DialogT.h"

// Makes dialogs from their templates: "Dialogs/" followed by the dialog's class name.
class DialogUtil {
public:
    static constexpr const char* kDialogFolder = "Dialogs/";

    // A new copy of the dialog, not yet shown and not on the stack; none for an empty name, a missing
    // template or a template whose root is not a dialog.
    static Dialog* CreateDialog(const std::string& dialogName);
    // CreateDialog, then Show() on it.
    static Dialog* ShowDialog(const std::string& dialogName);
    // CreateDialog taken as a dialog of context T: shown with the context and, with isHideBanner, the
    // banner advertisement hidden. None (and nothing shown) when the template is missing or its dialog
    // takes another context; such a copy is destroyed again rather than left on screen unshown.
    template <typename T>
    static DialogT<T>* ShowDialogWithContext(const std::string& dialogName, T context, bool isHideBanner) {
        Dialog* created = CreateDialog(dialogName);
        if (!created)
            return nullptr;
        auto* dialog = dynamic_cast<DialogT<T>*>(created);
        if (!dialog) {
            DiscardWrongContext(created, dialogName);
            return nullptr;
        }
        dialog->ShowWithContext(std::move(context));
        if (isHideBanner)
            HideBanner();
        return dialog;
    }
    // Starts loading the template in the background, so that a later CreateDialog finds it compiled.
    static void PreLoad(const std::string& dialogName);

private:
    static void HideBanner();
    static void DiscardWrongContext(Dialog* dialog, const std::string& dialogName);
};
