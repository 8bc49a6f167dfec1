/*
 * Turns a dialog name into a dialog instance by loading the template at the folder prefix plus
 * that name and instantiating it. Creating and showing are separate steps, so the typed variant in
 * the header can check the copy's context type before anything appears. Preloading is optional:
 * CreateDialog asks for the template by the same path either way.
 */
#include "game/ui/DialogUtil.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/template/Instantiate.h"
#include "engine/template/Template.h"
#include "game/app/Reg.h"

namespace {

std::string PathOf(const std::string& dialogName) {
    return DialogUtil::kDialogFolder + dialogName;
}

// Waits for the background read, then compiles the template into the template cache, where CreateDialog
// will find it.
engine::Routine FinishPreLoad(std::shared_ptr<engine::ResourceRequest> request) {
    // The routine's own shared_ptr keeps the request alive across these frames, after PreLoad has
    // returned.
    while (!request->isDone())
        co_await engine::NextFrame{};
    if (request->text())
        engine::Template::Load(request->path());
}

} // namespace

Dialog* DialogUtil::CreateDialog(const std::string& dialogName) {
    if (dialogName.empty())
        return nullptr;
    auto tpl = engine::Template::Load(PathOf(dialogName));
    if (!tpl)
        return nullptr;
    return engine::InstantiateAs<Dialog>(tpl);
}

Dialog* DialogUtil::ShowDialog(const std::string& dialogName) {
    Dialog* dialog = CreateDialog(dialogName);
    if (dialog)
        dialog->Show();
    return dialog;
}

void DialogUtil::PreLoad(const std::string& dialogName) {
    engine::World* world = engine::World::Current();
    if (dialogName.empty() || !world)
        return;
    world->routines().Start(FinishPreLoad(engine::Resources::LoadTextAsync(PathOf(dialogName))));
}

void DialogUtil::HideBanner() {
    Core::Reg::PlatformAPI().HideBanner();
}

// The copy was never shown and so is not on the dialog stack; it is destroyed directly instead of
// through Close.
void DialogUtil::DiscardWrongContext(Dialog* dialog, const std::string& dialogName) {
    engine::Log::Error("dialog " + dialogName + " does not take the context it was opened with");
    engine::Destroy(dialog->gameObject());
}
