/*
 * Builds UI object trees from JSON templates and checks that they behave as a working screen. Each
 * test registers the UI component types, parses a template, and then either instantiates it and
 * drives it with clicks, world steps and draw lists, or reads the parse error. Registration comes
 * first because the templates name their components by type. The draw list is collected from the
 * fixture's world, so it shows what the instantiated objects would put on the screen.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/template/Template.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/UiTypes.h"

using namespace engine;

namespace {

class UiTemplateTest : public uitest::UiTest {};

// The button names its target graphic by object and component, so the reference has to resolve to
// the Image beside it. The label stretches over the whole button with raycasts off, which leaves
// the button's own image to take the click.
const char* kDialog = R"({
  "name": "ConfirmDialog",
  "components": [
    {"type": "RectTransform"},
    {"type": "Canvas", "fields": {"sortingLayerName": "UI", "sortingOrder": 4}},
    {"type": "CanvasScaler", "fields": {"matchWidthOrHeight": 1}},
    {"type": "GraphicRaycaster"},
    {"type": "CanvasGroup", "fields": {"alpha": 0.5}}
  ],
  "children": [
    {"name": "OkButton",
     "components": [
       {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
                                            "anchoredPosition": [0, 200], "sizeDelta": [300, 100]}},
       {"type": "Image", "fields": {"sprite": "btn_ok", "type": "Sliced", "color": "#00ff00"}},
       {"type": "Button", "fields": {"targetGraphic": {"ref": "OkButton", "component": "Image"}}}
     ],
     "children": [
       {"name": "Label", "components": [
         {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
         {"type": "Text", "fields": {"text": "<color=#ffffff>OK</color>", "fontSize": 48,
                                     "alignment": "MiddleCenter", "raycastTarget": false}},
         {"type": "Outline", "fields": {"effectDistance": [2, -2]}}
       ]}
     ]}
  ]
})";

} // namespace

TEST_F(UiTemplateTest, DialogTemplateBuildsAWorkingScreen) {
    RegisterUiTypes(TypeRegistry::Instance());
    auto tpl = Template::Parse("Dialogs/ConfirmDialog", kDialog);
    ASSERT_TRUE(tpl) << Template::LastError();
    // The template holds no event system, and the click below needs one to be delivered.
    MakeEventSystem();
    GameObject* root = tpl->Instantiate();
    ASSERT_NE(root, nullptr);

    Transform* ok = root->transform()->Find("OkButton");
    ASSERT_NE(ok, nullptr);
    auto* button = ok->gameObject()->GetComponent<Button>();
    EXPECT_EQ(button->targetGraphic(), ok->gameObject()->GetComponent<Image>());
    int clicks = 0;
    button->onClick.Subscribe([&] { ++clicks; });
    Click(RectTransformUtility::ScreenCenter(ok->gameObject()->GetComponent<RectTransform>()));
    EXPECT_EQ(clicks, 1);

    // The image and the text make the two items; the outline is a flag on the text's item and adds
    // none.
    UiDrawList list = UiDrawList::Collect(world);
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[0].sprite, "btn_ok");
    // The anchor is the bottom centre, at x 540. A width of 300 puts the left edge at 540 - 150 =
    // 390, and a centre 200 up with a height of 100 puts the bottom at 150.
    EXPECT_EQ(list.items[0].screenRect, Rect(540 - 150, 150, 300, 100));
    // The colour text carries no alpha, so the 0.5 comes from the CanvasGroup on the root.
    EXPECT_FLOAT_EQ(list.items[0].color.a, 0.5f);
    EXPECT_EQ(list.items[0].sortingOrder, 4);
    EXPECT_EQ(list.items[1].kind, UiDrawItem::Kind::Text);
    EXPECT_TRUE(list.items[1].outline);
}

TEST_F(UiTemplateTest, UnknownWidgetValuesAreReportedAtLoad) {
    RegisterUiTypes(TypeRegistry::Instance());
    auto tpl =
        Template::Parse("Dialogs/Bad", R"({"components": [{"type": "Image", "fields": {"type": "Round"}}]})");
    EXPECT_FALSE(tpl);
    // The error has to quote the refused value, not just say that parsing failed.
    EXPECT_NE(Template::LastError().find("Round"), std::string::npos) << Template::LastError();
}

TEST_F(UiTemplateTest, ATweenMovingAnObjectThatWasNeverLaidOutIsKeptWhenItIsLaidOut) {
    RegisterUiTypes(TypeRegistry::Instance());
    // A sword of a banner: authored inactive, moved by its Transform before the layout ever saw it.
    auto tpl = Template::Parse("Dialogs/Banner", R"({
      "name": "Banner",
      "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
      "children": [{"name": "Sword", "active": false, "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                                             "anchoredPosition": [-640, 640], "sizeDelta": [100, 100]}}]}]
    })");
    ASSERT_TRUE(tpl) << Template::LastError();
    GameObject* root = tpl->Instantiate();
    Transform* sword = root->transform()->Find("Sword");
    ASSERT_NE(sword, nullptr);
    auto* rt = sword->gameObject()->GetComponent<RectTransform>();
    // Read while the object is still inactive, so the move below starts from the authored place.
    const Vector3 authored = sword->localPosition();
    sword->SetLocalPosition(authored + Vector3(600, -600, 0));
    sword->gameObject()->SetActive(true);
    world.Step(World::kFixedStep);
    UiDrawList::Collect(world);
    // (-640, 640) moved by (600, -600) is (-40, 40): the first layout takes the move into the
    // anchored position instead of restoring the authored one.
    EXPECT_EQ(rt->anchoredPosition(), Vector2(-40, 40));
    EXPECT_FLOAT_EQ(sword->localPosition().x, authored.x + 600);
}
