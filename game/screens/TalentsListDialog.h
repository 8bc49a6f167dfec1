#pragma once
#include "engine/core/Object.h"
#include "engine/template/TemplateRef.h"
#include "game/ui/Dialog.h"

namespace engine {
template <typename C> class TypeBuilder;
class Button;
class Text;
class Transform;
} // namespace engine
class TalentItem;

// The eight talents, each raised one level per skill point: choose one to read what it gives, then upgrade.
class TalentsListDialog : public Dialog {
public:
    static void Reflect(engine::TypeBuilder<TalentsListDialog>& t);

    // Set in the template.
    engine::Ref<engine::Transform> pointsTr;
    engine::Ref<engine::Text> pointsTxt;
    engine::Ref<engine::Transform> contentTr;
    engine::Ref<engine::Transform> bottomTr;
    engine::Ref<engine::Text> descriptionTxt;
    engine::TemplateRef talentItemPrefab;
    engine::Ref<engine::Transform> upgradeTr;
    engine::Ref<engine::Transform> maxTr;
    engine::Ref<engine::Button> upgradeButton;
    engine::Ref<engine::Button> closeButton;

    engine::Ref<TalentItem> chooseItem;

    // Ignored while one is up.
    static TalentsListDialog* ShowDialog();

    void Awake() override;
    using Dialog::Show;
    void Show() override;

    void Choose(TalentItem* item);
    void OnUpgradeClick();

private:
    void RefreshChosen();
    void RefreshPoints();
};
