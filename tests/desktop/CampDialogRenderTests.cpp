// The camp's small dialogs and its top bar drawn in the game's art: the spotlight leaves its control lit
// over a dimmed screen, and every window draws its frame where the player looks. Set CD_SAVE_PICTURES to a
// folder to keep the pictures.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "desktop/Renderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/template/Instantiate.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiComponents.h"
#include "game/data/TableBindings.h"
#include "game/player/CurrencyManager.h"
#include "game/player/PlayerExpManager.h"
#include "game/screens/CommonGuideDialog.h"
#include "game/screens/ConfirmDialog.h"
#include "game/screens/RateUsDialog.h"
#include "game/screens/UpgradeTipsDialog.h"
#include "support/DialogWorld.h"

namespace {

// SetUp builds a small camp and the helpers read it back as pixels. A test lets game time pass
// with Run, renders one frame with Draw and only then looks at the canvas, which keeps the last
// picture until the next Draw.
class CampDialogRenderTest : public testutil::DialogWorldTest {
protected:
    void SetUp() override {
        DialogWorldTest::SetUp();
        // The renderer draws the 1080x1920 canvas into the 540x960 picture.
        engine::Screen::SetResolution(1080, 1920);
        // The tables and the player's figures are in place before the currency bar is created
        // below.
        BindAllTables();
        CurrencyManager::Instance().SetCoins(12500);
        CurrencyManager::Instance().SetDiamond(320);
        PlayerExpManager::Instance().Init();
        PlayerExpManager::Instance().AddExp(15);
        renderer = std::make_unique<desktop::Renderer>(canvas.renderer());
        renderer->InstallUiServices();

        // A stand-in for the camp screen: a light ground, the top bar and two big buttons.
        engine::GameObject* root = world->CreateGameObject("CampCanvas");
        root->AddComponent<engine::Canvas>();
        auto* scaler = root->AddComponent<engine::CanvasScaler>();
        scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution({1080, 1920});
        root->AddComponent<engine::GraphicRaycaster>();
        engine::GameObject* ground = world->CreateGameObject("Ground");
        ground->transform()->SetParent(root->transform(), false);
        // Anchors from corner to corner with no extra size stretch the ground over its whole
        // parent. It is created before the bar and the buttons, so they draw on top of it.
        auto* g = engine::RectTransform::Of(ground);
        g->SetAnchorMin({0, 0});
        g->SetAnchorMax({1, 1});
        g->SetSizeDelta({0, 0});
        ground->AddComponent<engine::Image>()->SetColor({0.55f, 0.75f, 0.45f, 1});
        ASSERT_NE(engine::Instantiate("Prefabs/UI/CurrencyBar", root->transform()), nullptr);
        wallBtn = Button(root, "wallBtn", {-250, -600}, "ui/button_green");
        Button(root, "archerBtn", {250, -600}, "ui/button_blue");
        Run(0.05);
    }
    void TearDown() override {
        // The world goes first, while the renderer whose services its UI was given still exists.
        // The canvas is a member and outlives both.
        world.reset();
        renderer.reset();
        DialogWorldTest::TearDown();
    }

    engine::Button* Button(engine::GameObject* root, const std::string& name, engine::Vector2 at,
                           const std::string& sprite) {
        engine::GameObject* go = world->CreateGameObject(name);
        go->transform()->SetParent(root->transform(), false);
        auto* rt = engine::RectTransform::Of(go);
        rt->SetSizeDelta({360, 160});
        rt->SetAnchoredPosition(at);
        auto* image = go->AddComponent<engine::Image>();
        image->SetSprite(sprite);
        // Slicing stretches the middle of the sprite and keeps its corners in proportion at this
        // size.
        image->SetType(engine::Image::Type::Sliced);
        return go->AddComponent<engine::Button>();
    }

    void Draw(const std::string& picture) {
        renderer->DrawFrame(*world);
        // A picture that cannot be saved fails the test, but only when the variable asks for
        // pictures.
        if (const char* dir = std::getenv("CD_SAVE_PICTURES")) {
            std::string error;
            EXPECT_TRUE(canvas.SavePng((std::filesystem::path(dir) / (picture + ".png")).string(), error))
                << error;
        }
    }
    // The output pixel at a control's centre (output pixels are top-down).
    uint32_t PixelAtCentreOf(const engine::Component* c) const {
        // Screen points count up from the bottom of a 1080x1920 screen, while pixels count down
        // from the top of a 540x960 picture. A centre at (290, 360) is therefore read at pixel
        // (145, 780). The mask drops the top byte, so only the colour is compared.
        engine::Vector2 p =
            engine::RectTransformUtility::ScreenCenter(c->GetComponent<engine::RectTransform>());
        return canvas.PixelAt(static_cast<int>(p.x / 2), static_cast<int>((1920 - p.y) / 2)) & 0x00ffffff;
    }
    // The sum of the three colour channels, from 0 for black to 765 for white.
    static int Brightness(uint32_t rgb) {
        return static_cast<int>(((rgb >> 16) & 0xff) + ((rgb >> 8) & 0xff) + (rgb & 0xff));
    }

    // Declared before the renderer that draws into it, so it is destroyed after it.
    desktop::OffscreenCanvas canvas{540, 960};
    std::unique_ptr<desktop::Renderer> renderer;
    engine::Button* wallBtn = nullptr;
};

// The same two points are read before and after the guide opens. The button must match exactly, so
// even a faint tint over it fails. The ground's colour adds up to about 446, so it must fall below
// about 267 to count as dimmed.
TEST_F(CampDialogRenderTest, TheSpotlightKeepsItsControlLitOverADimmedScreen) {
    Draw("camp_bar");
    const uint32_t buttonBefore = PixelAtCentreOf(wallBtn);
    const uint32_t groundBefore = canvas.PixelAt(270, 500) & 0x00ffffff;
    ASSERT_NE(CommonGuideDialog::ShowDialog(wallBtn->transform(), wallBtn->transform(),
                                            "Upgrade the wall to make it stronger", nullptr, 1, false, 0, 0,
                                            200, 0),
              nullptr);
    // Gives the guide half a second to finish appearing before its picture is taken.
    Run(0.5);
    Draw("guide");
    EXPECT_EQ(PixelAtCentreOf(wallBtn), buttonBefore) << "the control draws above the backdrop";
    EXPECT_LT(Brightness(canvas.PixelAt(270, 500) & 0x00ffffff), Brightness(groundBefore) * 6 / 10)
        << "the rest of the screen is dimmed";
}

TEST_F(CampDialogRenderTest, TheWindowsDrawTheirFramesOverTheScreen) {
    const uint32_t ground = canvas.PixelAt(270, 420) & 0x00ffffff;
    auto centreChanged = [&](const std::string& picture) {
        Run(0.7);
        Draw(picture);
        return (canvas.PixelAt(270, 420) & 0x00ffffff) != ground;
    };
    ConfirmDialog* quit = ConfirmDialog::ShowDialog("Quit", "Quit the game?", nullptr);
    ASSERT_NE(quit, nullptr);
    EXPECT_TRUE(centreChanged("confirm"));
    // Each window is closed before the next opens, so that a picture shows one window alone.
    Dialog::CloseAllDialogs(false);

    RateUsDialog* rate = RateUsDialog::ShowDialog(nullptr);
    ASSERT_NE(rate, nullptr);
    Run(0.6);
    // Children count from zero, so index 2 is the third star and index 4 below is the fifth.
    Click(rate->StartsParent->GetChild(2)->gameObject()->GetComponent<engine::Button>());
    EXPECT_TRUE(centreChanged("rate_us_three"));
    Click(rate->StartsParent->GetChild(4)->gameObject()->GetComponent<engine::Button>());
    EXPECT_TRUE(centreChanged("rate_us_five"));
    Dialog::CloseAllDialogs(false);

    ASSERT_NE(UpgradeTipsDialog::ShowDialog(wallBtn, "Lv 2"), nullptr);
    Run(0.5);
    Draw("upgrade_tip");
    EXPECT_NE(PixelAtCentreOf(wallBtn), 0u);
}

} // namespace
