// A vertical list inside a horizontal pager: a swipe across the list turns the page, a swipe along it
// scrolls the list, and neither moves the other.
#include <gtest/gtest.h>

#include "engine/ui/UiFixture.h"
#include "game/ui/OneDirectionScrollRect.h"

namespace {

using namespace engine;

// Nests a vertical list in a horizontal pager so that both could claim the same drag. The tests
// then compare the positions of the two contents to see which of them took it.
class OneDirectionScrollTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        MakeEventSystem();
        Canvas* canvas = MakeCanvas("Canvas");
        RectTransform* pagerRect = MakeRect("Pager", canvas, {0.5f, 0.5f}, {0, 0}, {1000, 1000});
        pagerRect->gameObject()->AddComponent<Image>();
        pager = pagerRect->gameObject()->AddComponent<ScrollRect>();
        // Without inertia and with clamped movement, the contents stop where the drag leaves them,
        // so positions can be compared right after the release.
        pager->SetVertical(false);
        pager->SetInertia(false);
        pager->SetMovementType(ScrollRect::MovementType::Clamped);
        // The pages are 3000 wide in a view of 1000, so x can run from 0 down to -2000, and a
        // swipe to the left has room to move them.
        pages = MakeRect("Pages", pagerRect, {0, 1}, {0, 0}, {3000, 1000}, {0, 1});
        pager->SetContent(pages);

        RectTransform* listRect = MakeRect("List", pages, {0, 1}, {500, -500}, {1000, 1000});
        listRect->gameObject()->AddComponent<Image>();
        list = listRect->gameObject()->AddComponent<OneDirectionScrollRect>();
        list->SetHorizontal(false);
        list->SetInertia(false);
        list->SetMovementType(ScrollRect::MovementType::Clamped);
        // The rows are 3000 high in a list of 1000, which leaves 2000 to scroll. An upward drag
        // makes y grow from 0.
        rows = MakeRect("Rows", listRect, {0.5f, 1}, {0, 0}, {1000, 3000}, {0.5f, 1});
        rows->gameObject()->AddComponent<Image>();
        list->SetContent(rows);
        Step();
        centre = RectTransformUtility::ScreenCenter(listRect);
    }

    // A mouse drag from the list's centre by delta, over several frames.
    void Drag(Vector2 delta) {
        // The press gets a step of its own before the pointer moves, so it is registered at the
        // centre. The drag is then spread over six equal moves; for a delta of 400 that is about
        // 67 per step.
        Input::FeedMousePosition(centre);
        Input::FeedMouseButton(0, true);
        Step();
        for (int i = 1; i <= 6; ++i) {
            Input::FeedMousePosition(centre + delta * (static_cast<float>(i) / 6));
            Step();
        }
        Input::FeedMouseButton(0, false);
        Step();
    }

    ScrollRect* pager = nullptr;
    OneDirectionScrollRect* list = nullptr;
    RectTransform* pages = nullptr;
    RectTransform* rows = nullptr;
    Vector2 centre;
};

TEST_F(OneDirectionScrollTest, ASidewaysSwipeOnTheListTurnsThePage) {
    // The swipe is mostly sideways but drifts up by 30, which would shift the rows if the list
    // also reacted to its own axis.
    Drag({-400, 30});
    EXPECT_LT(pages->anchoredPosition().x, -300) << "the pager followed the swipe";
    EXPECT_FLOAT_EQ(rows->anchoredPosition().y, 0) << "the list did not move";
    EXPECT_FALSE(list->routeToParent) << "routing ends with the drag";
    EXPECT_FALSE(pager->dragging());
}

TEST_F(OneDirectionScrollTest, ASwipeAlongTheListScrollsOnlyTheList) {
    // The mirror case: 400 along the list with a sideways drift of 30 that must not reach the
    // pager.
    Drag({30, 400});
    EXPECT_GT(rows->anchoredPosition().y, 300);
    EXPECT_FLOAT_EQ(pages->anchoredPosition().x, 0) << "the pager kept its page";

    // The next sideways swipe is judged afresh.
    float listAt = rows->anchoredPosition().y;
    // The previous drag belonged to the list. If that decision were kept, this one would leave the
    // pages at 0.
    Drag({-400, 0});
    EXPECT_LT(pages->anchoredPosition().x, -300);
    EXPECT_FLOAT_EQ(rows->anchoredPosition().y, listAt);
}

} // namespace
