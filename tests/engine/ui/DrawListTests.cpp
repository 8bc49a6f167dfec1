/*
 * Checks the flat list of draw items that UiDrawList::Collect makes from a world's canvases: their
 * order, pixel rects, colours, clips, fills and text runs. Each test builds a small canvas tree
 * with the fixture's helpers, collects a list, and then looks at the order of names or finds the
 * item of one graphic by its id. Where the scene changes within a test, the list is collected
 * again.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/UiDrawList.h"

using namespace engine;

namespace {

class DrawListTest : public uitest::UiTest {
protected:
    // Items hold the id of their source and not a pointer, so each id is resolved back to its
    // component to get a readable name.
    std::vector<std::string> Order() {
        std::vector<std::string> names;
        for (const UiDrawItem& item : UiDrawList::Collect(world).items)
            names.push_back(static_cast<Component*>(Object::Resolve(item.source))->name());
        return names;
    }
    // The result points into list.items, so the list must outlive it and stay unchanged. That is
    // why callers keep the list in a local. It is null when the graphic drew nothing.
    const UiDrawItem* Find(const UiDrawList& list, const Graphic* g) {
        for (const UiDrawItem& item : list.items)
            if (item.source == g->id())
                return &item;
        return nullptr;
    }
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(DrawListTest, CanvasesDrawBySortingThenHierarchy) {
    Canvas* hud = MakeCanvas("hud", 0);
    Canvas* dialog = MakeCanvas("dialog", 0);
    dialog->SetSortingLayerName("UI");
    Canvas* camera = MakeCanvas("camera", 50);
    camera->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    Canvas* top = MakeCanvas("top", 3);
    // Images are made in a different order from that of their canvases, so creation order cannot
    // produce the expected result by accident.
    MakeImage("dialogBg", dialog, {0, 0}, {10, 10});
    MakeImage("hudA", hud, {0, 0}, {10, 10});
    Image* hudB = MakeImage("hudB", hud, {0, 0}, {10, 10});
    MakeImage("hudBChild", hudB, {0, 0}, {10, 10});
    MakeImage("hudC", hud, {0, 0}, {10, 10});
    MakeImage("world", camera, {0, 0}, {10, 10});
    MakeImage("topImg", top, {0, 0}, {10, 10});
    // The camera canvas comes first despite its 50, so render mode outweighs the number. The
    // dialog comes last with 0, so its sorting layer outweighs the 3 of top. Within hud a parent
    // draws before its child, and the child before the parent's next sibling.
    EXPECT_EQ(Order(), (Names{"world", "hudA", "hudB", "hudBChild", "hudC", "topImg", "dialogBg"}));

    // A nested canvas that overrides sorting leaves its parent's place; one that does not stays in it.
    auto* nested = hudB->gameObject()->AddComponent<Canvas>();
    nested->SetOverrideSorting(true);
    // 5 is above the 3 of top, so hudB and its child move behind topImg in the list, yet they stay
    // ahead of the dialog's layer.
    nested->SetSortingOrder(5);
    EXPECT_EQ(Order(), (Names{"world", "hudA", "hudC", "topImg", "hudB", "hudBChild", "dialogBg"}));
    nested->SetOverrideSorting(false);
    // Without the override the nested canvas follows the hierarchy again, so the new sibling
    // position moves hudB together with its child.
    hudB->transform()->SetAsFirstSibling();
    EXPECT_EQ(Order(), (Names{"world", "hudB", "hudBChild", "hudA", "hudC", "topImg", "dialogBg"}));
}

TEST_F(DrawListTest, ItemsCarryScreenRectsColoursClipsAndFills) {
    Screen::SetResolution(540, 960); // half the reference: pixels are half the canvas units
    Canvas* canvas = MakeCanvas("Canvas");
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    // The group sits on the canvas object, so its 0.5 reaches both the panel and the bar.
    group->SetAlpha(0.5f);
    Image* panel = MakeImage("panel", canvas, {100, 200}, {400, 300});
    panel->SetColor({1, 0, 0, 0.8f});
    panel->gameObject()->AddComponent<Mask>();
    Image* bar = MakeImage("bar", panel, {0, 0}, {200, 40});
    bar->SetSprite("hp_fill");
    bar->SetType(Image::Type::Filled);
    bar->SetFillMethod(Image::FillMethod::Horizontal);
    bar->SetFillOrigin(Image::OriginRight);
    bar->SetFillAmount(0.25f);
    Image* empty = MakeImage("empty", panel, {0, 0}, {10, 10});
    empty->SetType(Image::Type::Filled);
    // A fill amount of 0 leaves no area, so this image must not appear in the list.
    empty->SetFillAmount(0);
    MakeImage("hidden", panel, {0, 0}, {10, 10})->gameObject()->SetActive(false);

    UiDrawList list = UiDrawList::Collect(world);
    EXPECT_EQ(list.screenWidth, 540);
    ASSERT_EQ(list.items.size(), 2u); // empty fills and inactive objects draw nothing

    const UiDrawItem* p = Find(list, panel);
    ASSERT_NE(p, nullptr);
    // Position and size are halved: {100, 200} becomes {50, 100}, and {400, 300} becomes {200,
    // 150}.
    EXPECT_EQ(p->screenRect, Rect(50, 100, 200, 150));
    EXPECT_FALSE(p->clipped); // a mask does not clip its own graphic
    // The panel's own 0.8 times the group's 0.5.
    EXPECT_FLOAT_EQ(p->color.a, 0.4f);

    const UiDrawItem* b = Find(list, bar);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->clipped);
    // The clip is the pixel rect of the panel that carries the mask.
    EXPECT_EQ(b->clipRect, Rect(50, 100, 200, 150));
    // The right quarter of the bar, showing the right quarter of the sprite.
    EXPECT_EQ(b->screenRect, Rect(50 + 75, 100, 25, 20));
    // The whole bar is 100 by 20 pixels. Filled to 0.25 from the right it keeps 25 pixels,
    // starting 75 in, and the sprite is cut by the same fractions.
    EXPECT_EQ(b->uvRect, Rect(0.75f, 0, 0.25f, 1));
    EXPECT_EQ(b->sprite, "hp_fill");
    // Only the group's alpha passes down. With the panel's 0.8 multiplied in as well this would be
    // 0.4.
    EXPECT_FLOAT_EQ(b->color.a, 0.5f);
}

TEST_F(DrawListTest, TextsCarryRunsOutlineAndPixelSizes) {
    Screen::SetResolution(540, 960);
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* rt = MakeRect("label", canvas, {0.5f, 0.5f}, {0, 0}, {400, 100});
    auto* text = rt->gameObject()->AddComponent<Text>();
    // The colour tag splits the text in two, and the tag itself is in neither run.
    text->SetText("Wave <color=#ff0000>12</color>");
    text->SetFontSize(40);
    text->SetAlignment(TextAnchor::MiddleCenter);
    auto* outline = rt->gameObject()->AddComponent<Outline>();
    outline->SetEffectDistance({2, -2});
    outline->SetEffectColor({0, 0, 0, 1});
    rt->transform()->SetLocalScale({1.5f, 1.5f, 1});

    UiDrawList list = UiDrawList::Collect(world);
    // The sizes are asserted before indexing, so a wrong count ends the test instead of reading
    // past the end.
    ASSERT_EQ(list.items.size(), 1u);
    const UiDrawItem& item = list.items[0];
    EXPECT_EQ(item.kind, UiDrawItem::Kind::Text);
    ASSERT_EQ(item.runs.size(), 2u);
    EXPECT_EQ(item.runs[0].text, "Wave ");
    EXPECT_EQ(item.runs[1].color, Color(1, 0, 0, 1));
    // Canvas scale and the object's own scale multiply: 40 * 0.5 * 1.5 = 30 pixels.
    EXPECT_FLOAT_EQ(item.fontSize, 40 * 0.5f * 1.5f);
    EXPECT_TRUE(item.outline);
    // The same 0.75 turns the distance 2 into 1.5 and keeps the sign on each axis.
    EXPECT_EQ(item.outlineDistance, Vector2(1.5f, -1.5f));
    EXPECT_EQ(item.alignment, TextAnchor::MiddleCenter);
    // The label is centred on the 540 by 960 screen, at 270, 480. Its 400 by 100 units become 300
    // by 75 pixels, so half of each is taken off for the corner.
    EXPECT_EQ(item.screenRect, Rect(270 - 150, 480 - 37.5f, 300, 75));

    // A label with nothing to say draws nothing.
    text->SetText("");
    EXPECT_TRUE(UiDrawList::Collect(world).items.empty());
}

TEST_F(DrawListTest, NativeSizeAndPreservedAspectUseTheSpriteLookup) {
    // The lookup belongs to the Image class, not to one image. The lambda captures nothing, so it
    // holds no reference to this test's locals.
    Image::SetSpriteLookup([](const std::string& id) -> std::optional<SpriteInfo> {
        if (id == "icon")
            return SpriteInfo{64, 32};
        return std::nullopt;
    });
    Canvas* canvas = MakeCanvas("Canvas");
    Image* icon = MakeImage("icon", canvas, {0, 0}, {10, 10});
    icon->SetSprite("icon");
    icon->SetNativeSize();
    EXPECT_EQ(icon->rectTransform()->rect().size(), Vector2(64, 32));

    icon->rectTransform()->SetSizeDelta({100, 100});
    icon->SetPreserveAspect(true);
    UiDrawList list = UiDrawList::Collect(world);
    const UiDrawItem* item = Find(list, icon);
    ASSERT_NE(item, nullptr);
    // A 64 by 32 sprite is twice as wide as high, so it fits the 100 by 100 rect as 100 by 50,
    // with 25 left over on either side of it.
    EXPECT_EQ(item->screenRect, Rect(0, 25, 100, 50));

    Image* unknown = MakeImage("unknown", canvas, {0, 0}, {10, 10});
    unknown->SetSprite("missing");
    unknown->SetNativeSize();
    // When the lookup knows no size, SetNativeSize leaves the rect as it was.
    EXPECT_EQ(unknown->rectTransform()->rect().size(), Vector2(10, 10));
}
